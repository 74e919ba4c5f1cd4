// Generation of a sale table's prices.
#include "sales/FGeraTabelaVenda.h"
#include "TabelasTeste.h"
#include "comum/U_Filtro.h"
#include "platform/db/Statement.h"

#include <QMap>

namespace {

// Cents rounded half away from zero, as the database rounds a price.
db::Decimal centavos(const db::Decimal& valor)
{
    // Adding 0.005 and then cutting to two places rounds a positive value up from the half cent.
    // For example, 186.80625 becomes 186.81125 and is cut to 186.81, while 184.0725 becomes
    // 184.0775 and is cut to 184.07.
    return (valor + db::Decimal(5, 3)).truncated(2);
}

// Prices (and discounts) of a sale table of company 1, by package: "product/package" -> "price|discount".
QMap<QString, QString> precos(db::Connection& cn, int tabela)
{
    // Only company 1's rows of the given table are read. The key keeps each package of a product
    // apart. The value uses the decimals' own text, so a comparison also checks their scale, for
    // example "5.000" and not "5".
    db::Statement st(cn, "select COD_PRODUTO, COD_EMBALAGEM, VLR_PRECO_AVISTA, PER_DESC from TABELA_PRECO "
                         "where COD_EMP = 1 and COD_TABELA_VENDA = :T");
    st.bind("T", tabela);
    st.execute();
    // A QMap keeps its keys sorted, so two maps compare equal whatever order the select returned.
    // A repeated product/package key would keep only its last row.
    QMap<QString, QString> linhas;
    while (st.next())
        linhas[st.value(0).toString() + "/" + st.value(1).toString()] =
            st.value(2).toDecimal().toString() + "|" + st.value(3).toDecimal().toString();
    return linhas;
}

// Every test starts from the TabelasTest data plus an empty, active sale table 5 of company 1.
// That table is selected in Filtro, and the form shows and fills it. A test may select another
// table in Filtro before it builds its form.
class GeraTabelaVendaTest : public TabelasTest
{
protected:
    void SetUp() override
    {
        // The base data goes in first, because the insert below uses company 1.
        TabelasTest::SetUp();
        db.connection().execute("insert into TABELA_VENDA (COD_EMP, COD_TABELA_VENDA, DES_NOM, TIP_STA) "
                                "values (1, 5, 'TABELA NOVA', 'S')");
        Filtro.CodTabelaVenda = 5;
    }

    // The user fills the form (custo: the item of " Gerar tabela apartir do preço de custo ", -1 none)
    // and clicks "&Gerar".
    void gera(TF_GeraTabelaVenda& form, const QString& perc, int custo, int atualizaItem = 1)
    {
        // An empty perc leaves the box as the form filled it, which produces the
        // missing-percentage refusal.
        if (!perc.isEmpty())
            type(form.edtPerc, perc);
        // A custo of -1 leaves the group with no item chosen, which produces the "Selecione se
        // gera..." refusal.
        if (custo >= 0)
            marca(form.rdgCusto, custo);
        // With 1 (the default), table 2 keeps its own discounts. With 0, it takes the general
        // table's discounts (see TheDiscountsChangeOnlyWhenAskedTo).
        marca(form.rdgAtualizaItem, atualizaItem);
        click(form.btnGerar);
    }
};

} // namespace

// Each case must give exactly one message and leave the form open. Table 1 is refused as the
// general table even when the percentage and the cost item are both valid.
TEST_F(GeraTabelaVendaTest, RefusesTheGeneralTableAndAsksForWhatIsMissing)
{
    struct Caso
    {
        int tabela;
        const char* perc;
        int custo;
        const char* mensagem;
    };
    const Caso casos[] = {
        {1, "10", 0, "Tabela geral ou padrão não pode ser escolhida para esta operação"},
        {5, "10", -1, "Selecione se gera tabela apartir do custo ou não!"},
        {5, "", 0, "Por favor!!!\rInforme o valor em percentual!!!"},
    };
    // Each case builds a new form and clears the dialogs, so messages() holds only that case's
    // message.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        Filtro.CodTabelaVenda = c.tabela;
        dialogs.clear();
        TF_GeraTabelaVenda form;
        form.show();
        gera(form, c.perc, c.custo);
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(form.isVisible());
    }
    // Checked after all cases: no refused run wrote a price into table 5.
    EXPECT_EQ(db.count("TABELA_PRECO", "COD_TABELA_VENDA = 5"), 0);
}

// Item 0 generates from cost. Each package's expected price is the product's unit cost times the
// package's quantity, raised by 10% and rounded to cents. The discount is copied from general
// table 1, or is 0 where that table has no row.
TEST_F(GeraTabelaVendaTest, FromCostEachPackageGetsItsCostRaisedByThePercentage)
{
    TF_GeraTabelaVenda form;
    form.show();
    EXPECT_EQ(form.edtEmpresa->text(), "DISTRIBUIDORA SERRA DOURADA LTDA");
    EXPECT_EQ(form.edtCodTabela->text() + " " + form.edtTabela->text(), "5 TABELA NOVA");
    gera(form, "10", 0);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Geração ocorrida com sucesso.")});
    // A successful generation closes the form after its one message.
    EXPECT_FALSE(form.isVisible());

    // Only packages with a positive cost and a positive quantity are expected. The map equality
    // then also proves that no other package got a price.
    db::Statement st(
        db.connection(),
        "select e.COD_PRODUTO, e.COD_EMBALAGEM, p.VLR_CUE, e.QTD_A_RETIRAR, coalesce(g.PER_DESC, 0) "
        "from EMBALAGEM e join PRODUTO p on p.COD_EMP = e.COD_EMP and p.COD_PRODUTO = e.COD_PRODUTO "
        "left join TABELA_PRECO g on g.COD_EMP = 1 and g.COD_TABELA_VENDA = 1 and "
        "g.COD_PRODUTO = e.COD_PRODUTO and g.COD_EMBALAGEM = e.COD_EMBALAGEM "
        "where e.COD_EMP = 1 and p.VLR_CUE > 0 and e.QTD_A_RETIRAR > 0");
    st.execute();
    QMap<QString, QString> esperados;
    while (st.next()) {
        // For example, a unit cost of 2.00 in a package of 6 gives a cost of 12.00, and 12.00 x
        // 1.10 gives an expected price of 13.20.
        const db::Decimal custo = st.value(2).toDecimal() * st.value(3).toDecimal();
        esperados[st.value(0).toString() + "/" + st.value(1).toString()] =
            centavos(custo * db::Decimal::parse(u"1.10")).toString() + "|" +
            st.value(4).toDecimal().toString();
    }
    // The size guard stops the comparison from passing on an empty or near-empty set of packages.
    ASSERT_GT(esperados.size(), 50);
    EXPECT_EQ(precos(db.connection(), 5), esperados);
}

TEST_F(GeraTabelaVendaTest, FromTheGeneralTableEachPriceIsRaisedByAnExactPercentage)
{
    TF_GeraTabelaVenda form;
    form.show();
    // The percentage is typed with a comma. The expected factor is exactly 1.025, so the form must
    // read "2,5" without loss.
    gera(form, "2,5", 1);
    QMap<QString, QString> esperados;
    const QMap<QString, QString> geral = precos(db.connection(), 1);
    // Every row of table 1 must reappear in table 5 under the same key, with its price raised and
    // its discount text unchanged.
    for (auto i = geral.begin(); i != geral.end(); ++i) {
        const QStringList preco = i.value().split(u'|');
        esperados[i.key()] =
            centavos(db::Decimal::parse(preco[0]) * db::Decimal::parse(u"1.025")).toString() + "|" + preco[1];
    }
    EXPECT_EQ(precos(db.connection(), 5), esperados);
    EXPECT_EQ(precos(db.connection(), 5).value("1/0"), "186.81|5.000"); // 182,25 x 1,025 = 186,80625
}

// Table 2 is generated twice from the general table at 1%, first keeping its discounts and then
// replacing them. Both runs must give a price of 184.07 (182.25 x 1.01 = 184.0725). This shows the
// second run recomputes from the general table and does not raise the prices of the first run
// again.
TEST_F(GeraTabelaVendaTest, TheDiscountsChangeOnlyWhenAskedTo)
{
    Filtro.CodTabelaVenda = 2; // discounts of 3 %; the general table gives 5 %
    const std::pair<int, const char*> casos[] = {{1, "3.000"}, {0, "5.000"}}; // "Não", then "Sim"
    for (const auto& [item, desconto] : casos) {
        SCOPED_TRACE(desconto);
        TF_GeraTabelaVenda form;
        form.show();
        gera(form, "1", 1, item);
        // Counting the rows with any other discount proves that every row of table 2 holds the
        // expected one.
        EXPECT_EQ(db.count("TABELA_PRECO", QString("COD_TABELA_VENDA = 2 and PER_DESC <> %1").arg(desconto)),
                  0);
        EXPECT_EQ(preco(2, 1, 0, "VLR_PRECO_AVISTA"), "184.07"); // 182,25 + 1 %
    }
}

// The trigger rejects only product 3 of table 5, so the generation fails partway through. The
// expected outcome is one message carrying the exception's text, the form still open, and no row
// in table 5, so rows inserted earlier in the run must not remain.
TEST_F(GeraTabelaVendaTest, AFailingProcedureShowsTheDatabasesMessageAndWritesNothing)
{
    db.connection().execute("create exception E_TESTE 'Produto recusado pelo teste'");
    db.connection().execute(
        "create trigger T_TESTE for TABELA_PRECO active before insert position 10 as "
        "begin if (new.COD_TABELA_VENDA = 5 and new.COD_PRODUTO = 3) then exception E_TESTE; "
        "end");
    TF_GeraTabelaVenda form;
    form.show();
    gera(form, "10", 1);
    // The ASSERT stops the test before lastMessage() is read when the number of dialogs is not
    // exactly one.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("Produto recusado pelo teste"))
        << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(db.count("TABELA_PRECO", "COD_TABELA_VENDA = 5"), 0);
}
