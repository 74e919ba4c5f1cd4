// "&Copiar produto": under a counted code, under a typed one, and on two workstations at once.
#include "ProdutoTeste.h"
#include "platform/db/Error.h"
#include "platform/ui/BitBtn.h"

#include <QApplication>
#include <QSet>
#include <QTabWidget>
#include <atomic>
#include <chrono>
#include <thread>

using data::State;

namespace {

// Goes between the parts of the copy message: a carriage return, 46 spaces and another carriage
// return.
const QString Separador = "\r" + QString(46, u' ') + "\r";

// Builds the whole success message for a new code, which appears twice in it. For 42 it reads
// "…Novo código gerado: 42…Consulte o produto pelo código: 42…".
QString copiado(int codigo)
{
    const QString c = QString::number(codigo);
    return "Produto copiado com sucesso." + Separador + "Novo código gerado: " + c + Separador +
           "Consulte o produto pelo código: " + c + Separador +
           "Altere a descrição para o novo produto e posteriormente precifique o novo item.";
}

} // namespace

TEST_F(ProdutoTest, ACopyUnderACountedCodeTakesThePackagesAndTaxRowsAndShowsTheNewProduct)
{
    TF_Produto form;
    mostra(form);
    ASSERT_TRUE(produtos().locate("COD_PRODUTO", {2}));
    // F5 starts an unsaved row, and the copy button stays disabled while it is open. F8 then
    // discards that row, and product 2 has to be located again.
    press(form, Qt::Key_F5);
    EXPECT_FALSE(form.btnCopiar->isEnabled()) << "only a stored product is copied";
    press(form, Qt::Key_F8);
    ASSERT_TRUE(produtos().locate("COD_PRODUTO", {2}));
    EXPECT_TRUE(form.btnCopiar->isEnabled());
    press(form, Qt::Key_F2);
    // Read before the click because the copy draws its code from this counter. The check below
    // shows the counter advanced by exactly one.
    const int novo = contador("COD_PRODUTO") + 1;
    click(form.btnCopiar);
    EXPECT_EQ(dialogs.lastMessage(), copiado(novo));
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
    EXPECT_EQ(contador("COD_PRODUTO"), novo);
    // Counts one product's rows of a table in company 1. Product 2 must have at least one package
    // row and one tax row, so equal counts prove those rows were copied.
    auto linhas = [&](const char* tabela, int produto) {
        return db.count(tabela, QString("COD_EMP = 1 and COD_PRODUTO = %1").arg(produto));
    };
    // The copy keeps the source description. Its stock quantity is expected as zero.
    EXPECT_EQ(db.scalar("select DES_PRODUTO || '/' || QTD_EST from PRODUTO where COD_PRODUTO = :C", {novo}),
              "ARROZ TIPO 1 AGULHINHA 1KG/0.000");
    EXPECT_GT(linhas("EMBALAGEM", 2), 0);
    EXPECT_EQ(linhas("EMBALAGEM", novo), linhas("EMBALAGEM", 2));
    EXPECT_GT(linhas("PRODUTO_FISCAL", 2), 0);
    EXPECT_EQ(linhas("PRODUTO_FISCAL", novo), linhas("PRODUTO_FISCAL", 2));
    // The list stands on the copy, searched by code; the data tab shows it, the description focused.
    EXPECT_EQ(produtos().field("COD_PRODUTO").asInteger(), novo);
    // After copying, the list's search is switched to code (index 0) and filled with the new code.
    EXPECT_EQ(form.Pesquisa->RdgConsulta->itemIndex(), 0);
    EXPECT_EQ(form.Pesquisa->EdtConsulta->text(), QString::number(novo));
    EXPECT_EQ(form.PageControl1->currentWidget(), form.Cadastro);
    EXPECT_EQ(form.pgcProduto->currentWidget(), TF_CadastroPadrao::pageOf(form.tbsGeral));
    EXPECT_EQ(QApplication::focusWidget(), form.edtDescricao);
    EXPECT_EQ(form.edtDescricao->text(), "ARROZ TIPO 1 AGULHINHA 1KG");
}

TEST_F(ProdutoTest, ACopyUnderATypedCodeTakesOnlyAWholeFreeCodeInRange)
{
    // With the switch set to "S", a copy asks for its code in an input box instead of counting
    // one.
    digitaCodigo("S");
    struct Caso
    {
        std::optional<QString> digitado; // none: the box is cancelled
        QString mensagem;                // "" copies
    };
    // A cancelled box is refused with the same message as letters, and "12,5" is refused as not
    // whole. Spaces around " 7000 " do not stop the copy under 7000. Code 1 is refused because it
    // already exists, with a message naming the key columns.
    const QList<Caso> casos = {
        {"abc", "Código só permite números"},
        {std::nullopt, "Código só permite números"},
        {"12,5", "Código só permite números"},
        {"0", "Código de produto 0 inválido: o código vai de 1 a 214748363."},
        {"214748364", "Código de produto 214748364 inválido: o código vai de 1 a 214748363."},
        {"1", QString::fromUtf8("Já existe um registro com esta chave: COD_EMP 1, COD_PRODUTO 1.")}, // taken
        {" 7000 ", ""},
    };
    TF_Produto form;
    mostra(form);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado.value_or("(cancelled)").toStdString());
        dialogs.clear();
        // Each case starts again on product 3 and records the product count, so a refused case can
        // be shown to add no row.
        ASSERT_TRUE(produtos().locate("COD_PRODUTO", {3}));
        const int produtosAntes = db.count("PRODUTO");
        // The answer is queued before the click because the box opens inside the click's handling.
        if (c.digitado)
            dialogs.answerInput(*c.digitado);
        else
            dialogs.cancelInput();
        click(form.btnCopiar);
        // Every case, even a cancelled one, must first show the input box with this caption and
        // label.
        ASSERT_NE(dialogs.shown().size(), 0);
        EXPECT_EQ(dialogs.shown().first().caption, "Informe o código para próximo item");
        EXPECT_EQ(dialogs.shown().first().text, "Código");
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(dialogs.lastMessage(), copiado(7000));
            EXPECT_EQ(db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = 7000"),
                      "ARROZ PARBOILIZADO 1KG");
            EXPECT_EQ(produtos().field("COD_PRODUTO").asInteger(), 7000);
        } else {
            EXPECT_TRUE(dialogs.lastMessage().contains(c.mensagem)) << dialogs.lastMessage().toStdString();
            EXPECT_EQ(db.count("PRODUTO"), produtosAntes);
        }
    }
}

TEST_F(ProdutoTest, ASwitchNeitherSNorNCopiesUnderACountedCode)
{
    // An empty value and "X" both act like anything other than "S": the copy takes the counted
    // code without asking.
    for (const QString& valor : {QString(), QString("X")}) {
        SCOPED_TRACE(valor.toStdString());
        dialogs.clear();
        digitaCodigo(valor);
        TF_Produto form;
        mostra(form);
        ASSERT_TRUE(produtos().locate("COD_PRODUTO", {4}));
        const int novo = contador("COD_PRODUTO") + 1;
        click(form.btnCopiar);
        EXPECT_EQ(dialogs.lastMessage(), copiado(novo));
        EXPECT_EQ(db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = :C", {novo}),
                  "FEIJAO CARIOCA TIPO 1 1KG");
    }
}

TEST_F(ProdutoTest, TwoWorkstationsCopyingAtOnceEachGetTheirOwnCopysCode)
{
    // Each workstation, with its own connection and master-data module, copies its own product,
    // while a third one keeps drawing product codes for new products.
    const int copias = 50;
    struct Estacao
    {
        int origem;
        QList<int> codigos;
        // Holds the exception text. A worker thread cannot fail the test itself, so the main
        // thread asserts on this afterwards.
        std::string falha;
    };
    Estacao estacoes[] = {{1, {}, {}}, {7, {}, {}}};
    // Each station opens its own connection and master-data module on it. It copies its own origin
    // product 50 times in company 1 and collects every returned code.
    auto copia = [&](Estacao& e) {
        try {
            db::Connection cn;
            cn.open(db.params());
            TDMCadastro modulo(cn);
            for (int i = 0; i < copias; ++i)
                e.codigos << modulo.CopiaProduto(1, e.origem);
        } catch (const std::exception& erro) {
            e.falha = erro.what();
        }
    };
    std::atomic<bool> copiando{true};
    std::atomic<int> sorteados{0};
    // Keeps bumping the COD_PRODUTO counter directly until the copies end. When a copy holds the
    // counter row, the update conflicts; that attempt is not counted and is retried after the
    // pause.
    auto sorteia = [&] {
        db::Connection cn;
        cn.open(db.params());
        while (copiando) {
            try {
                cn.execute("update CONTROLE_NUM set VLR_CODIGO = VLR_CODIGO + 1 "
                           "where COD_EMP = 1 and DES_CODIGO = 'COD_PRODUTO'");
                ++sorteados;
            } catch (const db::UpdateConflict&) {
                // a copy holds the counter: draw again
            }
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    };
    // The drawing thread starts before the copiers, so the counter is already contended when the
    // first copy runs.
    std::thread outra(sorteia);
    std::thread a(copia, std::ref(estacoes[0])), b(copia, std::ref(estacoes[1]));
    a.join();
    b.join();
    // Cleared only after both copiers have joined, so outside draws go on for the whole copying.
    copiando = false;
    outra.join();
    // The number of successful outside draws goes into the test report, which makes the contention
    // visible.
    RecordProperty("codes_drawn_meanwhile", sorteados.load());
    QSet<int> todos;
    for (const Estacao& e : estacoes) {
        SCOPED_TRACE(e.origem);
        ASSERT_EQ(e.falha, "");
        ASSERT_EQ(e.codigos.size(), copias);
        const QString descricao =
            db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = :P", {e.origem});
        // Every code a station got must hold its own origin's description. A code that pointed at
        // the other station's copy, or at an outsider's number, would fail here.
        for (int codigo : e.codigos) {
            todos << codigo;
            EXPECT_EQ(db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = :P", {codigo}),
                      descricao)
                << "code " << codigo << " is not this workstation's copy";
        }
    }
    // 100 distinct codes mean no code was handed to two copies.
    EXPECT_EQ(todos.size(), 2 * copias);
    EXPECT_GT(sorteados.load(), 0);
}
