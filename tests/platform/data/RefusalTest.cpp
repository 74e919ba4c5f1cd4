// What the user reads when the database refuses a row: in Portuguese, the key or the field named.
#include "platform/data/Refusal.h"
#include "DataTestSupport.h"
#include "platform/db/Error.h"

#include <gtest/gtest.h>

namespace {

class RefusalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cn.execute("create table DT_CONTA (COD_EMP integer not null, COD_CONTA integer not null, "
                   "SIGLA varchar(4), PRAZO smallint, NOME varchar(20) not null, "
                   "COD_UF varchar(2) references UF (COD_UF), "
                   "constraint PK_DT_CONTA primary key (COD_EMP, COD_CONTA), "
                   "constraint CK_DT_CONTA_PRAZO check (PRAZO between 0 and 90))");
        cn.execute("create unique index UQ_DT_CONTA_SIGLA on DT_CONTA (SIGLA)");
        cn.execute("insert into DT_CONTA (COD_EMP, COD_CONTA, SIGLA, NOME) values (1, 1, 'CX', 'CAIXA')");
        cds.open();
        for (const auto& [field, label] : {std::pair{"COD_EMP", "Empresa"},
                                           {"COD_CONTA", "Conta"},
                                           {"SIGLA", "Sigla"},
                                           {"PRAZO", "Prazo"},
                                           {"NOME", "Nome"}})
            cds.field(field).setDisplayLabel(label);
    }

    // The message the reconcile handler is given for a new row of these values.
    QString refusal(const QList<db::Value>& values)
    {
        QString told;
        auto g = cds.onReconcileError.install([&told](data::ClientDataSet&, const data::ReconcileError& e,
                                                      data::UpdateKind, data::ReconcileAction& a) {
            told = e.message();
            a = data::ReconcileAction::Cancel;
        });
        addRow(cds, {"COD_EMP", "COD_CONTA", "SIGLA", "PRAZO", "NOME", "COD_UF"}, values);
        EXPECT_EQ(cds.applyUpdates(-1), 1);
        return told;
    }

    TestDatabase db{TestDatabase::Seed::Base};
    db::Connection& cn = db.connection();
    Chain chain{cn, "Select * from DT_CONTA", "Conta"};
    data::ClientDataSet& cds = chain.cds;
};

} // namespace

TEST_F(RefusalTest, TheKeyOrTheFieldIsNamedByItsLabel)
{
    const db::Value none;
    struct Case
    {
        const char* name;
        QList<db::Value> values; // COD_EMP, COD_CONTA, SIGLA, PRAZO, NOME, COD_UF
        QString message;
    };
    const Case cases[] = {
        {"primary key",
         {1, 1, "BB", none, "BANCO", none},
         "Já existe um registro com esta chave: Empresa 1, Conta 1."},
        {"unique index",
         {1, 2, "CX", none, "OUTRO", none},
         "Já existe um registro com esta chave: Sigla CX."},
        {"too large", {1, 3, none, 70000, "X", none}, "O valor de Prazo excede o limite da coluna."},
        {"a rule", {1, 4, none, 120, "X", none}, "O valor de Prazo não atende à regra CK_DT_CONTA_PRAZO."},
        {"a value missing", {1, 5, none, none, none, none}, "O campo 'Nome' deve ser preenchido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.values), c.message);
    }
    EXPECT_EQ(db.count("DT_CONTA"), 1);
}

TEST_F(RefusalTest, AFieldIsNamedAsTheScreenShowsItAndOtherRefusalsInTheDatabasesWords)
{
    data::DataSource shown(&cds);
    QObject::connect(&shown, &data::DataSource::captionRequested,
                     [this](const data::Field* f, QString* caption) {
                         if (f == &cds.field("PRAZO"))
                             *caption = "Prazo de pagamento";
                     });
    EXPECT_EQ(refusal({1, 3, db::Value(), 70000, "X", db::Value()}),
              "O valor de Prazo de pagamento excede o limite da coluna.");
    EXPECT_TRUE(refusal({1, 6, db::Value(), db::Value(), "X", "ZZ"}).startsWith("violation of FOREIGN KEY"));
}

// The server names neither the column nor the value of a text too long for it.
TEST_F(RefusalTest, ATextTooLongIsTheFirstTextLongerThanItsColumn)
{
    QList<data::FieldDef> fields;
    for (const auto& [name, size] : {std::pair{"NOME", 20}, {"SIGLA", 4}}) {
        data::FieldDef f;
        f.name = name;
        f.type = data::FieldType::String;
        f.size = size;
        f.table = "DT_CONTA";
        f.column = name;
        fields << f;
    }
    const std::vector<db::Value> values{db::Value("CAIXA"), db::Value("CAIXINHA")};
    try {
        cn.execute("insert into DT_CONTA (COD_EMP, COD_CONTA, NOME, SIGLA) values (1, 9, ?, ?)",
                   {values[0], values[1]});
        FAIL() << "the database took a text too long";
    } catch (const db::ValueTooLarge& e) {
        const data::Refusal r = data::refusalOf(e, "DT_CONTA", fields, values, -1, &cn);
        EXPECT_EQ(r.kind, data::Refusal::Kind::TooLarge);
        EXPECT_EQ(r.fields, QStringList{"SIGLA"});
        EXPECT_EQ(data::refusalMessage(r, [](const QString& n) { return n.toLower(); }),
                  "O valor de sigla excede o limite da coluna.");
    }
}
