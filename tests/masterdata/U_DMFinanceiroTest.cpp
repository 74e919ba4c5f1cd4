/*
 * Checks the financial module TDMFinanceiro on a seeded test database, a fresh one for each test.
 * The tests cover the fields of its client datasets against their tables and the order in which
 * the module lists them, that only the agencies open at construction, the required fields and
 * labels, and how an account's update leaves three columns to the database.
 */
#include "masterdata/U_DMFinanceiro.h"
#include "CadeiasTeste.h"
#include "TestDatabase.h"
#include "platform/data/Error.h"
#include "platform/text/Format.h"

#include <gtest/gtest.h>

namespace {

// Declaration order matters: the database first, then its connection, then the module built on it.
class DMFinanceiroTest : public ::testing::Test
{
protected:
    TestDatabase db;
    db::Connection& cn = db.connection();
    TDMFinanceiro dm{cn};
};

// Unlike a sorted list, the names keep the dataset's field order, so each expected string also
// fixes that order. A dataset with no required field gives "".
QString obrigatorios(const data::DataSet& ds)
{
    QStringList nomes;
    for (const data::Field* f : ds.fields())
        if (f->isRequired())
            nomes.append(f->name());
    return nomes.join(u';');
}

} // namespace

TEST_F(DMFinanceiroTest, EveryDeclaredFieldIsAColumnOfItsTableWithTheSameTypeSizeAndScale)
{
    ConfereCadeias(dm, cn);
    QStringList cadeias;
    // ClientDataSets() must list exactly these five datasets, in this order.
    for (const data::ClientDataSet* cds : dm.ClientDataSets())
        cadeias.append(cds->name());
    EXPECT_EQ(cadeias,
              QStringList({"CdsBanco", "CdsAgencia", "CdsCaixa", "CdsHistoricoFin", "CdsContaCorrente"}));
}

TEST_F(DMFinanceiroTest, OnlyTheAgenciesAreOpenFromTheStart)
{
    // Only CdsAgencia is active after construction, and it has loaded every row of AGENCIA.
    for (const data::ClientDataSet* cds : dm.ClientDataSets())
        EXPECT_EQ(cds->isActive(), cds == &dm.CdsAgencia) << cds->name().toStdString();
    EXPECT_EQ(dm.CdsAgencia.recordCount(), db.count("AGENCIA"));
}

TEST_F(DMFinanceiroTest, RequiredColumnsAndLabels)
{
    EXPECT_EQ(obrigatorios(dm.CdsBanco), "COD_BANCO");
    EXPECT_EQ(obrigatorios(dm.CdsAgencia), "COD_BANCO;COD_AGENCIA");
    EXPECT_EQ(obrigatorios(dm.CdsCaixa), "COD_EMP;COD_CAIXA");
    EXPECT_EQ(obrigatorios(dm.CdsHistoricoFin), "");
    EXPECT_EQ(obrigatorios(dm.CdsContaCorrente),
              "COD_EMP;COD_BANCO;COD_AGENCIA;COD_CONTA_CORRENTE;COD_TIP_DOC");
    EXPECT_EQ(dm.CdsBanco.field("STA_ATIVO").displayLabel(), "Status ativo");
    EXPECT_EQ(dm.CdsCaixa.field("COD_EMP").displayLabel(), QString::fromUtf8("Código empresa"));
    EXPECT_EQ(dm.CdsHistoricoFin.field("DES_HISTORICO").displayLabel(),
              QString::fromUtf8("Descrição historico"));
    // The agency and account columns have no labels: messages name them by their column.
    EXPECT_EQ(dm.CdsAgencia.field("DES_FAX").displayLabel(), "DES_FAX");

    // A bank with no COD_BANCO is refused at post(), and the dataset stays in Insert.
    dm.CdsBanco.open();
    dm.CdsBanco.append();
    dm.CdsBanco.field("NOM_BANCO").setValue("SEM NUMERO");
    EXPECT_THROW(dm.CdsBanco.post(), data::Error);
    EXPECT_EQ(dm.CdsBanco.state(), data::State::Insert);
}

TEST_F(DMFinanceiroTest, AnAccountLeavesItsDigitAgreementAndRemittanceCounterToTheDatabase)
{
    dm.CdsContaCorrente.open();
    // The dataset's 14 fields leave out the three columns below, so its updates and inserts never
    // write them.
    EXPECT_EQ(dm.CdsContaCorrente.fieldCount(), 14);
    for (const char* coluna : {"DIGITO_CONTA_CORRENTE", "CONVENIO", "COD_REMESSA"})
        EXPECT_EQ(dm.CdsContaCorrente.findField(coluna), nullptr) << coluna;

    // The database change to COD_REMESSA is made before the edit; after the apply, 7 is still
    // stored because the update does not carry that column.
    cn.execute("update CONTA_CORRENTE set COD_REMESSA = 7 where COD_BANCO = 341");
    dm.CdsContaCorrente.refresh();
    ASSERT_TRUE(dm.CdsContaCorrente.locate("COD_BANCO", {341}));
    dm.CdsContaCorrente.edit();
    // The settings are saved so they can be restored after the display check; with the Brazilian
    // settings 75000.50 shows as "75.000,50".
    const text::FormatSettings anterior = text::formatSettings();
    dm.CdsContaCorrente.field("VLR_LIMITE").setValue(db::Decimal::parse(u"75000.50"));
    dm.CdsContaCorrente.post();
    text::setFormatSettings(text::FormatSettings::brazilian());
    EXPECT_EQ(dm.CdsContaCorrente.field("VLR_LIMITE").displayText(), "75.000,50");
    text::setFormatSettings(anterior);

    // The new account sets only the five required fields, and the apply reports no failed rows.
    dm.CdsContaCorrente.append();
    for (const auto& [campo, valor] : {std::pair<const char*, db::Value>{"COD_EMP", 1},
                                       {"COD_BANCO", 341},
                                       {"COD_AGENCIA", "1584"},
                                       {"COD_CONTA_CORRENTE", "99999"},
                                       {"COD_TIP_DOC", 1}})
        dm.CdsContaCorrente.field(campo).setValue(valor);
    dm.CdsContaCorrente.post();
    EXPECT_EQ(dm.CdsContaCorrente.applyUpdates(-1), 0);

    EXPECT_EQ(db.scalar("select VLR_LIMITE || '/' || COD_REMESSA || '/' || CONVENIO || '/' || "
                        "DIGITO_CONTA_CORRENTE from CONTA_CORRENTE where COD_BANCO = 341 and "
                        "COD_CONTA_CORRENTE = '23456'"),
              "75000.50/7/2345671/7");
    // The new account's COD_REMESSA, which the dataset never sends, reads "0" from the database.
    EXPECT_EQ(db.scalar("select COD_REMESSA from CONTA_CORRENTE where COD_CONTA_CORRENTE = '99999'"), "0");
}
