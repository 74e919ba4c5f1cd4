// Writing a client dataset's changes back: generated statements, refused rows, units of work.
#include "CommitWhenWaitedOn.h"
#include "DataTestSupport.h"
#include "platform/data/Error.h"
#include "platform/db/Error.h"

#include <gtest/gtest.h>

using data::UpdateKind;
using data::UpdateStatus;

namespace {

class ApplyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Row 1 has a price and a text blob, row 2 a NULL price and row 3 only a name; QTD is not
        // null with default 0.
        cn.execute("create table DT_PRODUTO (COD_EMP integer not null, COD_PRODUTO integer not null, "
                   "DES_PRODUTO varchar(40), VLR_PRECO numeric(15,2), DAT_MOVIMENTO date, "
                   "OBS blob sub_type 1, QTD integer default 0 not null, "
                   "constraint PK_DT_PRODUTO primary key (COD_EMP, COD_PRODUTO))");
        cn.execute("insert into DT_PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, VLR_PRECO, OBS) "
                   "values (1, 1, 'ARROZ', 10.50, 'texto longo')");
        cn.execute("insert into DT_PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, VLR_PRECO) "
                   "values (1, 2, 'FEIJAO', null)");
        cn.execute("insert into DT_PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO) values (1, 3, 'SAL')");
        chain.cds.open();
    }

    // A second workstation on the same database.
    db::Connection& other()
    {
        // Opened on first use as a separate connection, so its statements belong to its own
        // transactions.
        if (!m_other) {
            m_other = std::make_unique<db::Connection>();
            m_other->open(db.params());
        }
        return *m_other;
    }

    // Members are initialized in declaration order: db before cn, cn before chain, each built from
    // the one before.
    TestDatabase db{TestDatabase::Seed::Base};
    db::Connection& cn = db.connection();
    Chain chain{cn, "Select * from DT_PRODUTO order by COD_PRODUTO", "Produto"};
    data::ClientDataSet& cds = chain.cds;
    // Declared last, so it is destroyed before db.
    std::unique_ptr<db::Connection> m_other;
};

} // namespace

TEST_F(ApplyTest, InsertUpdateAndDeleteInBothUpdateModes)
{
    // The same three changes in each update mode; the end of the loop restores the table and
    // rereads it.
    for (data::UpdateMode mode : {data::UpdateMode::WhereAll, data::UpdateMode::KeyOnly}) {
        chain.dsp.setUpdateMode(mode);
        addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 10, "MILHO"});
        ASSERT_TRUE(cds.locate("COD_PRODUTO", {1}));
        cds.edit();
        cds.field("VLR_PRECO").setValue(db::Decimal::parse(u"11.25"));
        cds.post();
        ASSERT_TRUE(cds.locate("COD_PRODUTO", {3}));
        cds.remove();
        // Three pending changes: the insert of 10, the edit of 1 and the delete of 3.
        EXPECT_EQ(cds.changeCount(), 3);
        // The argument is the number of refused rows allowed; the result is the number refused.
        EXPECT_EQ(cds.applyUpdates(0), 0);
        EXPECT_EQ(cds.changeCount(), 0);
        EXPECT_EQ(db.scalar("select DES_PRODUTO from DT_PRODUTO where COD_PRODUTO = 10"), "MILHO");
        // The generated insert leaves the NULL QTD out, so the column default 0 applies rather
        // than breaking the not-null rule.
        EXPECT_EQ(db.scalar("select QTD from DT_PRODUTO where COD_PRODUTO = 10"), "0"); // NULL left out
        EXPECT_EQ(db.scalar("select VLR_PRECO from DT_PRODUTO where COD_PRODUTO = 1"), "11.25");
        EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO = 3"), 0);
        // Back to the start for the other mode.
        cn.execute("delete from DT_PRODUTO where COD_PRODUTO = 10");
        cn.execute("insert into DT_PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO) values (1, 3, 'SAL')");
        cn.execute("update DT_PRODUTO set VLR_PRECO = 10.50 where COD_PRODUTO = 1");
        // Reopening rereads the restored rows, so the next mode starts clean.
        cds.close();
        cds.open();
    }
}

TEST_F(ApplyTest, ARowChangedByAnotherWorkstationIsRefusedAndReconciled)
{
    // Done before this dataset reads row 1's edit, so the dataset still holds the old description
    // ARROZ.
    other().execute("update DT_PRODUTO set DES_PRODUTO = 'ARROZ TIPO 1' where COD_PRODUTO = 1");
    cds.first();
    cds.edit();
    cds.field("VLR_PRECO").setValue(12);
    cds.post();
    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 11, "TRIGO"});

    QList<UpdateKind> kinds;
    QString message;
    auto g = cds.onReconcileError.install(
        [&](data::ClientDataSet&, const data::ReconcileError& e, UpdateKind kind, data::ReconcileAction&) {
            kinds.append(kind);
            message = e.message();
        });
    // In where-all mode the update's where carries DES_PRODUTO = 'ARROZ', which no longer matches,
    // so one row is refused; with -1 the insert of 11 is still written.
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    EXPECT_EQ(kinds, QList<UpdateKind>({UpdateKind::Modify}));
    EXPECT_EQ(message, "Registro não encontrado ou alterado por outro usuário");
    // The accepted row stays applied, the refused one pending.
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO = 11"), 1);
    // The refused edit left the price unchanged.
    EXPECT_EQ(db.scalar("select VLR_PRECO from DT_PRODUTO where COD_PRODUTO = 1"), "10.50");
    EXPECT_EQ(cds.changeCount(), 1);
    cds.first();
    EXPECT_EQ(cds.updateStatus(), UpdateStatus::Modified);

    // Key-only mode does not see the other change and writes.
    chain.dsp.setUpdateMode(data::UpdateMode::KeyOnly);
    // In key-only mode the where uses just the key, so the same pending edit now finds its row.
    EXPECT_EQ(cds.applyUpdates(-1), 0);
    EXPECT_EQ(db.scalar("select VLR_PRECO from DT_PRODUTO where COD_PRODUTO = 1"), "12.00");
}

TEST_F(ApplyTest, ARowAnotherTransactionHoldsIsReconciledAsAConflictAndAKeyViolationIsNot)
{
    // Another workstation changes row 1 and commits only once this apply waits for the row.
    db::Connection& outra = other();
    outra.startTransaction();
    outra.execute("update DT_PRODUTO set DES_PRODUTO = 'ARROZ TIPO 1' where COD_PRODUTO = 1");
    // Must be created after outra holds row 1 and before the apply that will wait on it.
    CommitWhenWaitedOn confirma(outra, db.params(), "DT_PRODUTO");
    cds.first();
    cds.edit();
    cds.field("VLR_PRECO").setValue(12);
    cds.post();
    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 2, "DUPLICADO"});
    QList<bool> conflitos;
    QStringList mensagens;
    auto g = cds.onReconcileError.install(
        [&](data::ClientDataSet&, const data::ReconcileError& e, UpdateKind, data::ReconcileAction&) {
            conflitos.append(e.isConflict());
            mensagens.append(e.message());
        });
    chain.dsp.setUpdateMode(data::UpdateMode::KeyOnly);
    // Both rows are refused: row 1 once the other transaction commits, and the insert of key 2,
    // which already exists.
    EXPECT_EQ(cds.applyUpdates(-1), 2);
    confirma.join();
    // An empty failure means the helper committed without error.
    EXPECT_EQ(confirma.failure(), "");
    EXPECT_EQ(conflitos, QList<bool>({true, false}));
    // In the user's words, not the engine's ("deadlock / update conflicts with concurrent update").
    EXPECT_EQ(mensagens.value(0),
              QString::fromUtf8("O registro foi alterado por outra estação; grave novamente."));
    // Row 1 keeps the other station's description and the old price, so the edit was not written.
    EXPECT_EQ(db.scalar("select VLR_PRECO || DES_PRODUTO from DT_PRODUTO where COD_PRODUTO = 1"),
              "10.50ARROZ TIPO 1");
}

TEST_F(ApplyTest, ACancelledReconcileUndoesTheChangeInMemory)
{
    // Row 2 is gone from the table, so the edit below finds nothing; the Cancel action makes the
    // dataset drop the change.
    other().execute("delete from DT_PRODUTO where COD_PRODUTO = 2");
    cds.locate("COD_PRODUTO", {2});
    cds.edit();
    cds.field("DES_PRODUTO").setValue("FEIJAO PRETO");
    cds.post();
    auto g = cds.onReconcileError.install(
        [](data::ClientDataSet&, const data::ReconcileError&, UpdateKind, data::ReconcileAction& action) {
            action = data::ReconcileAction::Cancel;
        });
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    EXPECT_EQ(cds.changeCount(), 0);
    // The cancelled edit puts the read value back.
    EXPECT_EQ(cds.field("DES_PRODUTO").asString(), "FEIJAO");
}

TEST_F(ApplyTest, NullValuesAsReadStillLocateTheirRowAndBlobsStayOutOfTheWhere)
{
    // Row 2 has a NULL price and date; row 1 a text blob. Both are found in where-all mode.
    cds.locate("COD_PRODUTO", {2});
    cds.edit();
    cds.field("VLR_PRECO").setValue(7);
    cds.post();
    cds.locate("COD_PRODUTO", {1});
    cds.edit();
    cds.field("DAT_MOVIMENTO").setValue(QDate(2024, 3, 5));
    cds.post();
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(db.scalar("select VLR_PRECO from DT_PRODUTO where COD_PRODUTO = 2"), "7.00");
    EXPECT_EQ(db.scalar("select DAT_MOVIMENTO from DT_PRODUTO where COD_PRODUTO = 1"), "2024-03-05");
}

TEST_F(ApplyTest, WithNoErrorAllowedOneRefusedRowWritesNothing)
{
    // Three inserts with the middle one refused; with no error allowed the other two are not kept
    // either, so the table still has 3 rows and all 3 stay pending.
    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 20, "A"});
    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 2, "DUPLICADO"}); // key taken
    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 21, "B"});
    int reconciled = 0;
    auto g = cds.onReconcileError.install([&] { ++reconciled; });
    EXPECT_EQ(cds.applyUpdates(0), 1);
    EXPECT_EQ(reconciled, 1);
    EXPECT_EQ(db.count("DT_PRODUTO"), 3);
    EXPECT_EQ(cds.changeCount(), 3);
    // Drops the three inserts, leaving the three rows read.
    cds.cancelUpdates();
    EXPECT_EQ(cds.recordCount(), 3);
}

TEST_F(ApplyTest, OneApplyJoinsAnOpenTransactionOfItsConnection)
{
    // With cn already in a transaction the apply writes inside it and does not commit: the other
    // connection sees no row 30 and the rollback removes it.
    cn.startTransaction();
    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 30, "X"});
    EXPECT_EQ(cds.applyUpdates(-1), 0);
    EXPECT_TRUE(cn.inTransaction());
    EXPECT_EQ(other().scalar("select count(*) from DT_PRODUTO where COD_PRODUTO = 30").toInt(), 0);
    cn.rollback();
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO = 30"), 0);

    // Inside a transaction, an apply over its error limit undoes only its own writes.
    cn.execute("insert into DT_PRODUTO (COD_EMP, COD_PRODUTO) values (1, 40)"); // committed at once
    cn.startTransaction();
    cn.execute("insert into DT_PRODUTO (COD_EMP, COD_PRODUTO) values (1, 41)");
    addRow(cds, {"COD_EMP", "COD_PRODUTO"}, {1, 42});
    addRow(cds, {"COD_EMP", "COD_PRODUTO"}, {1, 40});
    EXPECT_EQ(cds.applyUpdates(0), 1);
    cn.commit();
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO in (40, 41)"), 2);
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO = 42"), 0);
}

TEST_F(ApplyTest, RowsWrittenInsideATransactionStayPendingUntilItCommits)
{
    // Two datasets written in one unit of work; the second is refused, the caller rolls back.
    Chain outra(cn, "Select * from DT_PRODUTO where COD_PRODUTO > 100", "Outra");
    outra.cds.open();
    cds.locate("COD_PRODUTO", {1});
    cds.edit();
    cds.field("DES_PRODUTO").setValue("ARROZ TIPO 1");
    cds.post();
    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 50, "AVEIA"});
    cds.locate("COD_PRODUTO", {3});
    cds.remove();
    addRow(outra.cds, {"COD_EMP", "COD_PRODUTO"}, {1, 2}); // key taken
    cn.startTransaction();
    // Applied inside the transaction: nothing is refused, yet all three changes stay pending until
    // the commit.
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(cds.changeCount(), 3);   // written, not yet kept
    // Returns 0 again without resending, so the insert of 50 does not collide with itself.
    EXPECT_EQ(cds.applyUpdates(0), 0); // sent once only
    EXPECT_EQ(outra.cds.applyUpdates(0), 1);
    // After the rollback cds still holds its three changes: the edited name, row 50 as inserted
    // and row 3 gone from memory, while the table has row 3 back and no row 50.
    cn.rollback();
    EXPECT_EQ(cds.changeCount(), 3);
    EXPECT_EQ(column(cds, "DES_PRODUTO"), QStringList({"ARROZ TIPO 1", "FEIJAO", "AVEIA"}));
    cds.locate("COD_PRODUTO", {50});
    EXPECT_EQ(cds.updateStatus(), UpdateStatus::Inserted);
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO in (3, 50)"), 1);

    // Corrected, the same rows are written again and kept at the commit.
    outra.cds.edit();
    // 102 is a free key, so the corrected row can be written.
    outra.cds.field("COD_PRODUTO").setValue(102);
    outra.cds.post();
    cn.startTransaction();
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(outra.cds.applyUpdates(0), 0);
    // The commit clears the pending changes of both datasets.
    cn.commit();
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(outra.cds.changeCount(), 0);
    EXPECT_EQ(cds.recordCount(), 3);
    // coalesce turns row 102's NULL name into an empty string so the row still shows in the list.
    EXPECT_EQ(db.scalar("select list(COD_PRODUTO || coalesce(DES_PRODUTO, '')) from DT_PRODUTO"),
              "1ARROZ TIPO 1,2FEIJAO,50AVEIA,102");
    // Allowed because nothing is pending; the reread brings in row 102 from the other dataset.
    cds.refresh(); // nothing pending
    EXPECT_EQ(column(cds, "COD_PRODUTO"), QStringList({"1", "2", "50", "102"}));
}

TEST_F(ApplyTest, ADatasetClosedOrCancelledBeforeTheCommitForgetsWhatItWrote)
{
    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 60, "X"});
    cn.startTransaction();
    EXPECT_EQ(cds.applyUpdates(0), 0);
    // The statement for 60 was sent before the cancel, so the commit below keeps row 60.
    cds.cancelUpdates(); // the row is gone from memory, the statement stays in the transaction
    EXPECT_EQ(cds.recordCount(), 3);
    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 61, "Y"});
    cn.commit();
    // Row 61 was added after the apply, so the commit does not clear it.
    EXPECT_EQ(cds.changeCount(), 1); // the later row was never sent
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO = 60"), 1);

    cn.startTransaction();
    EXPECT_EQ(cds.applyUpdates(0), 0);
    // Closed before the commit: after reopening nothing is pending and 61 is read back from the
    // table.
    cds.close();
    cn.commit();
    cds.open();
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO = 61"), 1);
}

TEST_F(ApplyTest, TheWriteThroughHookAuditsAppliesAndRefreshesEachPost)
{
    // As the action module hooks every dataset of a module: audit before the apply, apply and refresh
    // after each post, refused changes cancelled without a message.
    cn.execute("create table DT_LOG (ACAO varchar(8), TABELA varchar(50))");
    // Rereads each written row, which brings QTD's default into the dataset.
    chain.dsp.setOptions({.autoRefresh = true});
    // Runs over the delta before the rows are written and logs each status with the provider's
    // name.
    chain.dsp.onUpdateData.set([&](data::Provider& p, data::Delta& delta) {
        for (; !delta.eof(); delta.next()) {
            const UpdateStatus s = delta.updateStatus();
            const QString action = s == UpdateStatus::Deleted    ? "Apagado"
                                   : s == UpdateStatus::Modified ? "Alterado"
                                   : s == UpdateStatus::Inserted ? "Inserido"
                                                                 : QString();
            if (!action.isEmpty())
                cn.execute("insert into DT_LOG values (?, ?)", {action, p.name()});
        }
    });
    // Each post is written and then reread at once, so at most one change is pending at a time.
    cds.afterPost.set([](data::DataSet& ds) {
        auto& c = static_cast<data::ClientDataSet&>(ds);
        c.applyUpdates(-1);
        c.refresh();
    });
    cds.onReconcileError.set([](data::ClientDataSet&, const data::ReconcileError&, UpdateKind,
                                data::ReconcileAction& action) { action = data::ReconcileAction::Cancel; });

    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 50, "NOVO"});
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO = 50"), 1);
    EXPECT_EQ(cds.field("COD_PRODUTO").asInteger(), 50); // still on the posted row after the refresh
    EXPECT_EQ(cds.field("QTD").asInteger(), 0);          // the database's default, read back
    cds.edit();
    cds.field("DES_PRODUTO").setValue("NOVO 2");
    cds.post();
    cds.edit();
    // The change is refused and cancelled, yet the log gets its second Alterado, because the audit
    // runs before the database refuses.
    cds.field("COD_PRODUTO").setValue(1); // a key another row has: refused, cancelled
    cds.post();
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(db.scalar("select list(ACAO || ':' || TABELA, ',') from DT_LOG"),
              "Inserido:DspProduto,Alterado:DspProduto,Alterado:DspProduto");
    // Row 50 keeps NOVO 2; the refused key change was not written.
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO = 50 and DES_PRODUTO = 'NOVO 2'"), 1);
}

TEST_F(ApplyTest, AnUpdateDataHandlerThatThrowsStopsTheApply)
{
    // The exception comes out of applyUpdates, no row is written and the insert stays pending.
    auto g = chain.dsp.onUpdateData.install([] { throw data::Error("auditoria falhou"); });
    addRow(cds, {"COD_EMP", "COD_PRODUTO"}, {1, 60});
    EXPECT_THROW(cds.applyUpdates(-1), data::Error);
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO = 60"), 0);
    EXPECT_EQ(cds.changeCount(), 1);
}

TEST_F(ApplyTest, RefreshNeedsNoPendingChangeAndRereadsTheRows)
{
    cds.locate("COD_PRODUTO", {2});
    other().execute("update DT_PRODUTO set DES_PRODUTO = 'FEIJAO CARIOCA' where COD_PRODUTO = 2");
    // Key 0 sorts first, so row 2 moves from the second to the third place.
    other().execute("insert into DT_PRODUTO (COD_EMP, COD_PRODUTO) values (1, 0)");
    cds.refresh();
    EXPECT_EQ(cds.field("DES_PRODUTO").asString(), "FEIJAO CARIOCA"); // same row, new place
    EXPECT_EQ(cds.recNo(), 3);
    cds.edit();
    cds.field("DES_PRODUTO").setValue("Y");
    cds.post();
    // A pending edit makes refresh throw.
    EXPECT_THROW(cds.refresh(), data::Error);
}

// All or nothing: the first refusal is told and every row stays pending; a row another transaction
// holds is a conflict to run again; a clean apply tells nothing. The dataset's own handler never runs.
TEST_F(ApplyTest, AllOrNothingTellsTheFirstRefusalAndRaisesAConflict)
{
    int proprio = 0;
    auto g = cds.onReconcileError.install([&](data::ClientDataSet&, const data::ReconcileError&, UpdateKind,
                                              data::ReconcileAction&) { ++proprio; });
    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 20, "MILHO"});
    addRow(cds, {"COD_EMP", "COD_PRODUTO", "DES_PRODUTO"}, {1, 2, "DUPLICADO"});
    // Gives the text of the first refusal, or std::nullopt when every row is written.
    const std::optional<QString> recusa = data::applyAllOrNothing(cds);
    ASSERT_TRUE(recusa.has_value());
    // The key violation is worded from the key fields and their values.
    EXPECT_EQ(*recusa, "Já existe um registro com esta chave: COD_EMP 1, COD_PRODUTO 2.");
    EXPECT_EQ(cds.changeCount(), 2);
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO = 20"), 0);

    ASSERT_TRUE(cds.locate("COD_PRODUTO", {2}));
    // Removing an inserted row drops it, so only the insert of 20 and the edit below stay pending.
    cds.remove(); // the duplicate goes; the good row stays pending
    ASSERT_TRUE(cds.locate("COD_PRODUTO", {1}));
    cds.edit();
    cds.field("VLR_PRECO").setValue(13);
    cds.post();
    chain.dsp.setUpdateMode(data::UpdateMode::KeyOnly);
    db::Connection& outra = other();
    outra.startTransaction();
    outra.execute("update DT_PRODUTO set DES_PRODUTO = 'ARROZ TIPO 1' where COD_PRODUTO = 1");
    CommitWhenWaitedOn confirma(outra, db.params(), "DT_PRODUTO");
    // A conflict is thrown as db::UpdateConflict instead of being returned as text.
    EXPECT_THROW(data::applyAllOrNothing(cds), db::UpdateConflict);
    confirma.join();
    EXPECT_EQ(confirma.failure(), "");

    // Once the other station has committed, the same pending rows are written: price 13 on row 1
    // and row 20.
    EXPECT_EQ(data::applyAllOrNothing(cds), std::nullopt);
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(db.scalar("select VLR_PRECO || DES_PRODUTO from DT_PRODUTO where COD_PRODUTO = 1"),
              "13.00ARROZ TIPO 1");
    EXPECT_EQ(db.count("DT_PRODUTO", "COD_PRODUTO = 20"), 1);
    // Zero: the dataset's own reconcile handler never ran.
    EXPECT_EQ(proprio, 0);
}
