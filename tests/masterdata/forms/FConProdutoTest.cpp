// The product lookup as its callers (price table, purchase entry) use it: opened by its action,
// closed with Enter or otherwise, the product read back from Filtro.
#include "masterdata/FConProduto.h"
#include "CadastrosTeste.h"
#include "comum/U_Acesso.h"
#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"

#include <QTest>

namespace {

struct Escolha
{
    int codigo = -1;
    double fator = -1;
    QString descricao = "?";
};

// The lookup opened by its action; what the user does in it; what the caller then reads.
Escolha consulta(std::function<void(TF_ConProduto&)> usuario, ui::DialogScript& dialogs)
{
    Filtro.CodProduto = -1;
    Filtro.QtdUndCx = -1;
    Filtro.DesProduto = "?";
    dialogs.answerForm([&](ui::Form& f) { usuario(static_cast<TF_ConProduto&>(f)); });
    DMAcao->actConProduto->execute();
    return {Filtro.CodProduto, Filtro.QtdUndCx, Filtro.DesProduto};
}

} // namespace

TEST_F(CadastrosTest, ConProdutoListsTheLoggedCompanysProductsUnderItsFiveTitles)
{
    db.connection().execute("insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, QTD_UND_CX) "
                            "values (2, 900, 'PRODUTO DE OUTRA EMPRESA', 1)");
    const int daEmpresa = db.count("PRODUTO", "COD_EMP = 1");
    consulta(
        [&](TF_ConProduto& form) {
            QStringList titulos;
            for (int i = 0; i < form.dbgrdConsulta->gridColumnCount(); ++i)
                titulos << form.dbgrdConsulta->columnTitle(i);
            EXPECT_EQ(titulos, (QStringList{"Descrição do Produto", "Cód. Produto", "Fator Conversão",
                                            "Qtd. Estoque", "Qtde. Reservada"}));
            data::ClientDataSet& lista = form.cdsConsulta;
            EXPECT_TRUE(lista.isEmpty()) << "nothing listed before the first search";
            form.btnBusca->click(); // empty text: every row of the base query, read as the grid scrolls
            EXPECT_FALSE(lista.locate("COD_PRODUTO", {900}));
            EXPECT_EQ(lista.recordCount(), daEmpresa);
            form.close();
        },
        dialogs);
}

TEST_F(CadastrosTest, ConProdutoHandsOverTheProductItStandsOnHoweverItCloses)
{
    const QString arroz = db.scalar("select DES_PRODUTO from PRODUTO where COD_EMP = 1 and COD_PRODUTO = 2");
    const QString fator = db.scalar("select QTD_UND_CX from PRODUTO where COD_EMP = 1 and COD_PRODUTO = 2");
    // Enter in the list closes it.
    Escolha e = consulta(
        [](TF_ConProduto& form) {
            click(form.btnBusca);
            ASSERT_TRUE(form.cdsConsulta.locate("COD_PRODUTO", {2}));
            press(form.dbgrdConsulta, Qt::Key_Return);
            EXPECT_FALSE(form.isVisible());
        },
        dialogs);
    EXPECT_EQ(e.codigo, 2);
    EXPECT_EQ(e.descricao, arroz);
    EXPECT_EQ(QString::number(e.fator, 'f', 3), fator);

    // The window closed another way hands over all the same.
    e = consulta(
        [](TF_ConProduto& form) {
            type(form.EdtPesquisa, "feijao");
            form.btnBusca->click();
            ASSERT_GT(form.cdsConsulta.recordCount(), 0);
            form.close();
        },
        dialogs);
    EXPECT_TRUE(e.descricao.startsWith("FEIJAO")) << e.descricao.toStdString();
    EXPECT_GT(e.codigo, 0);

    // Nothing to stand on: product 0, no units, no description. So it is when the lookup is closed
    // before any search (the company's products are not listed yet), and after a search that found
    // nothing.
    for (const bool busca : {false, true}) {
        SCOPED_TRACE(busca ? "a search without rows" : "closed at once");
        ControleAcesso.CodEmp = busca ? 7 : 1; // company 7 has no products
        e = consulta(
            [busca](TF_ConProduto& form) {
                if (busca)
                    click(form.btnBusca);
                form.close();
            },
            dialogs);
        EXPECT_EQ(e.codigo, 0);
        EXPECT_EQ(e.fator, 0);
        EXPECT_EQ(e.descricao, "");
    }
}
