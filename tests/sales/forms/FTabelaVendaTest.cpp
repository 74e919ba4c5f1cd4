// The sale-table form and its menu.
#include "sales/FTabelaVenda.h"
#include "TabelasTeste.h"
#include "comum/U_Acesso.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"

#include <QDir>

using data::State;

// The logged company is 2 while the new table must be of company 1. A first F7 without a name is
// refused and keeps the dataset in Insert. After the name is typed, F7 saves it, the description
// is stored in upper case and status index 0 is stored as 'S'.
TEST_F(TabelasTest, TabelaVendaNewTableIsOfCompanyOneActiveAndNumbered)
{
    ControleAcesso.CodEmp = 2; // a new table is of company 1 whoever is logged
    TF_TabelaVenda form;
    form.resize(640, 480);
    form.show();
    // The counter is read before F5 opens the insert, so the expected code is its value plus one:
    // a counter of 5 gives "6".
    const int codigo = contador("COD_TABELA_VENDA") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(form.edtCodEmpresa->text(), "1");
    EXPECT_EQ(form.rdgStatus->itemIndex(), 0);

    press(form, Qt::Key_F7); // no name yet
    EXPECT_EQ(dialogs.lastMessage(), "Por favor!!!\rDigite dados do campo - Descrição nome");
    EXPECT_EQ(DMCadastro->CdsTabelaVenda.state(), State::Insert);

    type(form.edtDescricao, "tabela promocional");
    // The folder is created first because saving the image does not create missing folders.
    QDir().mkpath(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts");
    EXPECT_TRUE(form.grab().save(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts/tabela_venda.png"));
    press(form, Qt::Key_F7);
    EXPECT_EQ(DMCadastro->CdsTabelaVenda.state(), State::Browse);
    EXPECT_EQ(db.scalar("select COD_EMP || '/' || DES_NOM || '/' || TIP_STA from TABELA_VENDA where "
                        "COD_TABELA_VENDA = :C",
                        {codigo}),
              "1/TABELA PROMOCIONAL/S");
    // The log row carries company 2, the logged one, not the table's company 1.
    EXPECT_EQ(db.count("LOG_DADOS", "ACAO = 'Inserido' and TABELA = 'DspTabelaVenda' and COD_EMP = 2"), 1);
    EXPECT_EQ(auditados(), 1);
}

// Each case pairs a form state with a menu item. While editing, items 0 to 2 demand a save and
// item 3 still opens. An inactive table opens nothing and shows nothing, and an active table opens
// each item's form.
TEST_F(TabelasTest, TabelaVendaMenuChecksTheStateAndTheStatusThenOpensForTheTable)
{
    // Table 7 is inserted inactive for the Inativa cases, and the other cases use table 2.
    db.connection().execute("insert into TABELA_VENDA (COD_EMP, COD_TABELA_VENDA, DES_NOM, TIP_STA) "
                            "values (1, 7, 'INATIVA', 'N')");
    enum Estado
    {
        Editando,
        Inativa,
        Ativa
    };
    struct Caso
    {
        Estado estado;
        int item;
        const char* mensagem; // "" when none is shown
        const char* abre;     // "" when nothing opens
    };
    const Caso casos[] = {
        {Editando, 0, "Necessário salvar o registro atual,\rpara se cadastrar a tabela de preço.", ""},
        {Editando, 1, "Necessário salvar o registro atual,\rpara se cadastrar os prazos.", ""},
        {Editando, 2, "Necessário salvar o registro atual,\rpara se gerar a tabela de preços.", ""},
        {Editando, 3, "", "TF_AltVariosPrecos"},
        {Inativa, 0, "", ""},
        {Inativa, 1, "", ""},
        {Inativa, 2, "", ""},
        {Inativa, 3, "", ""},
        {Ativa, 0, "", "TF_TabelaPreco"},
        {Ativa, 1, "", "TF_PrazoTabela"},
        {Ativa, 2, "", "TF_GeraTabelaVenda"},
        {Ativa, 3, "", "TF_AltVariosPrecos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estado << "/" << c.item);
        TF_TabelaVenda form;
        form.show();
        data::ClientDataSet& tabelas = DMCadastro->CdsTabelaVenda;
        // The Inativa cases move to table 7 and the others to table 2.
        ASSERT_TRUE(tabelas.locate("COD_EMP;COD_TABELA_VENDA", {1, c.estado == Inativa ? 7 : 2}));
        if (c.estado == Editando)
            press(form, Qt::Key_F6);
        // Filtro.CodTabelaVenda is set to -1 so the check below can tell whether the menu wrote
        // the table's code (2) into it.
        Filtro.CodTabelaVenda = -1;
        dialogs.clear();
        abertos.clear();
        if (*c.abre)
            fechaProximos(1);
        // The order of the actions matches Caso::item: 0 price table, 1 terms, 2 generate, 3
        // change several prices.
        QAction* itens[] = {form.TabeladePreco, form.PrazodaTabela, form.GerarTabela,
                            form.AlterarVariosPrecos};
        aciona(itens[c.item]);
        if (*c.mensagem) {
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
        } else {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
        }
        EXPECT_EQ(abertos, *c.abre ? QStringList{c.abre} : QStringList{});
        EXPECT_EQ(Filtro.CodTabelaVenda, *c.abre ? 2 : -1);
        // The menu never saves or cancels. An edited record stays in Edit, even when item 3 opens
        // a form.
        EXPECT_EQ(tabelas.state(), c.estado == Editando ? State::Edit : State::Browse);
        // DMCadastro outlives each case's form, so the edit is dropped here before the next case
        // locates its table.
        tabelas.cancel();
    }
}
