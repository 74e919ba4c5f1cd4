// States, event order and the checks a post runs, on in-memory client datasets.
#include "DataTestSupport.h"
#include "platform/data/Error.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using data::ClientDataSet;
using data::DataSet;
using data::FieldType;
using data::State;

namespace {

// Every test starts on CdsLocal, an in-memory dataset with no provider, with COD required and
// labelled 'Código', NOME a text of 10, and VLR a decimal whose default expression is 0.
class EditingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cds.addField("COD", FieldType::Integer)
            .setRequired(true)
            .setDisplayLabel(QString::fromUtf8("Código"));
        cds.addField("NOME", FieldType::String, 10);
        cds.addField("VLR", FieldType::Decimal, 0, data::FieldKind::Data, 2).setDefaultExpression("0");
        // createDataSet makes the added fields an open empty dataset, so the tests can append
        // right away.
        cds.createDataSet();
    }

    // Installs a recording handler on every event; the guards go with the fixture.
    void record()
    {
        // Each entry logged is the event's name, a slash and the state number the dataset had
        // while the handler ran.
        const std::pair<const char*, data::Event<DataSet&>*> events[] = {
            {"BeforeInsert", &cds.beforeInsert}, {"AfterInsert", &cds.afterInsert},
            {"BeforeEdit", &cds.beforeEdit},     {"AfterEdit", &cds.afterEdit},
            {"BeforePost", &cds.beforePost},     {"AfterPost", &cds.afterPost},
            {"BeforeCancel", &cds.beforeCancel}, {"AfterCancel", &cds.afterCancel},
            {"BeforeDelete", &cds.beforeDelete}, {"AfterDelete", &cds.afterDelete}};
        for (const auto& [name, ev] : events)
            guards.push_back(ev->install([this, n = QString(name)](DataSet& ds) {
                log << n + "/" + QString::number(int(ds.state()));
            }));
    }

    ClientDataSet cds{nullptr, "CdsLocal"};
    QStringList log;
    std::vector<data::Guard> guards;
};

} // namespace

// Runs append and post, edit and cancel, then delete. Before events log the state before the
// change and After events the new one: BeforePost logs Insert and AfterPost logs Browse.
TEST_F(EditingTest, EventsRunInOrderAndStatesFollow)
{
    record();
    cds.append();
    EXPECT_EQ(cds.state(), State::Insert);
    EXPECT_EQ(cds.recNo(), -1); // a new row not yet posted
    cds.field("COD").setValue(1);
    cds.post();
    cds.edit();
    cds.field("NOME").setValue("A");
    cds.cancel();
    // remove deletes the one posted row, so the dataset ends empty, and both delete events see
    // Browse.
    cds.remove();
    const int browse = int(State::Browse), insert = int(State::Insert), edit = int(State::Edit);
    const QStringList expected = {
        QString("BeforeInsert/%1").arg(browse), QString("AfterInsert/%1").arg(insert),
        QString("BeforePost/%1").arg(insert),   QString("AfterPost/%1").arg(browse),
        QString("BeforeEdit/%1").arg(browse),   QString("AfterEdit/%1").arg(edit),
        QString("BeforeCancel/%1").arg(edit),   QString("AfterCancel/%1").arg(browse),
        QString("BeforeDelete/%1").arg(browse), QString("AfterDelete/%1").arg(browse)};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(cds.isEmpty());
}

// Cancel during an edit puts back the values from before the edit. Cancel on an insert drops the
// new row, and the cursor is back on the remaining one, COD 1.
TEST_F(EditingTest, CancelRestoresTheRowAndDropsANewOne)
{
    addRow(cds, {"COD", "NOME"}, {1, "ANTES"});
    cds.edit();
    cds.field("NOME").setValue("DEPOIS");
    EXPECT_EQ(cds.field("NOME").asString(), "DEPOIS");
    cds.cancel();
    EXPECT_EQ(cds.field("NOME").asString(), "ANTES");

    cds.insert();
    cds.field("COD").setValue(2);
    cds.cancel();
    EXPECT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.field("COD").asInteger(), 1);
}

// On an empty dataset edit acts as an append: AfterInsert runs once, VLR gets its default
// expression and NOME stays null.
TEST_F(EditingTest, EditOnAnEmptyDatasetStartsANewRowWithItsDefaults)
{
    int inserted = 0;
    auto g = cds.afterInsert.install([&] { ++inserted; });
    cds.edit();
    EXPECT_EQ(cds.state(), State::Insert);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(cds.field("VLR").asDecimal(), db::Decimal::parse(u"0"));
    EXPECT_TRUE(cds.field("NOME").isNull());
}

// Values set in onNewRecord count as defaults and leave isModified false, so checkBrowseMode drops
// the row; a value set in afterInsert marks the row modified instead.
TEST_F(EditingTest, ANewRowsOwnValuesLeaveItUntouchedUnlikeThoseSetAfterTheInsert)
{
    int nova = 0;
    auto g = cds.onNewRecord.install([&](DataSet& ds) {
        EXPECT_EQ(ds.state(), State::Insert);
        ds.field("NOME").setValue("PADRAO");
        ++nova;
    });
    cds.append();
    EXPECT_EQ(nova, 1);
    EXPECT_EQ(cds.field("NOME").asString(), "PADRAO");
    EXPECT_FALSE(cds.isModified());
    cds.checkBrowseMode(); // an untouched new row is dropped
    EXPECT_EQ(cds.state(), State::Browse);
    EXPECT_TRUE(cds.isEmpty());

    auto depois = cds.afterInsert.install([](DataSet& ds) { ds.field("COD").setValue(7); });
    cds.append();
    EXPECT_TRUE(cds.isModified());

    // A refusal leaves no row.
    cds.cancel();
    // The cancel above dropped the row the afterInsert handler changed, and that handler is still
    // installed; the Abort from onNewRecord comes out of append as itself.
    auto recusa = cds.onNewRecord.install([] { throw data::Abort(); });
    EXPECT_THROW(cds.append(), data::Abort);
    EXPECT_EQ(cds.state(), State::Browse);
    EXPECT_TRUE(cds.isEmpty());
}

// An Abort in beforeInsert stops append before any row is added, and the dataset stays in Browse.
TEST_F(EditingTest, ABeforeInsertAbortLeavesNoRow)
{
    auto g = cds.beforeInsert.install([] { throw data::Abort(); });
    EXPECT_THROW(cds.append(), data::Abort);
    EXPECT_EQ(cds.state(), State::Browse);
    EXPECT_EQ(cds.recordCount(), 0);
}

// The required check runs after beforePost. Its error names the display label, not the field name;
// the dataset stays in Insert, and the DataSource asks once for focus on COD.
TEST_F(EditingTest, RequiredFieldRefusesThePostNamingItsLabelAfterBeforePost)
{
    data::DataSource source(&cds);
    QSignalSpy focus(&source, &data::DataSource::focusRequested);
    bool beforePostRan = false;
    auto g = cds.beforePost.install([&] { beforePostRan = true; });
    cds.append();
    try {
        cds.post();
        FAIL() << "post accepted a row without COD";
    } catch (const data::Error& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("O campo 'Código' deve ser preenchido"));
    }
    EXPECT_TRUE(beforePostRan);
    EXPECT_EQ(cds.state(), State::Insert);
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.at(0).at(0).value<data::Field*>(), &cds.field("COD"));
}

// The unique index makes a second COD 1 a key violation at post. The handler cancels the row and
// sets Abort, so post throws data::Abort and the one earlier row remains.
TEST_F(EditingTest, PostErrorHandlerSeesTheKeyViolationAndAbortsSilently)
{
    cds.addIndex("CHAVE", "COD", {.unique = true});
    cds.setIndexName("CHAVE");
    addRow(cds, {"COD", "NOME"}, {1, "A"});
    QString seen;
    auto g = cds.onPostError.install([&](DataSet& ds, const std::exception& e, data::DataAction& action) {
        seen = data::errorMessage(e).trimmed();
        if (seen == "Key violation.") {
            ds.cancel();
            action = data::DataAction::Abort;
        }
    });
    cds.append();
    cds.field("COD").setValue(1);
    EXPECT_THROW(cds.post(), data::Abort);
    EXPECT_EQ(seen, "Key violation.");
    EXPECT_EQ(cds.state(), State::Browse);
    EXPECT_EQ(cds.recordCount(), 1);

    g.reset(); // without a handler the error itself comes through
    cds.append();
    cds.field("COD").setValue(1);
    EXPECT_THROW(cds.post(), data::KeyViolation);
}

// onValidate sees the new value already in the field. A throw from it puts back the old value, 1,
// while a value within the limit, 50, is kept.
TEST_F(EditingTest, ValidateHandlerRefusesAValueAndTheOldOneStays)
{
    addRow(cds, {"COD"}, {1});
    auto g = cds.field("COD").onValidate.install([](data::Field& f) {
        if (f.asInteger() > 100) // the handler reads the new value
            throw data::Error("grande demais");
    });
    cds.edit();
    EXPECT_THROW(cds.field("COD").setValue(500), data::Error);
    EXPECT_EQ(cds.field("COD").asInteger(), 1);
    cds.field("COD").setValue(50);
    EXPECT_EQ(cds.field("COD").asInteger(), 50);
}

// setValue is refused in Browse, and a read-only field refuses it even in Edit.
TEST_F(EditingTest, SettingAFieldOutsideEditIsRefused)
{
    addRow(cds, {"COD"}, {1});
    EXPECT_THROW(cds.field("COD").setValue(2), data::Error);
    cds.field("NOME").setReadOnly(true);
    cds.edit();
    EXPECT_THROW(cds.field("NOME").setValue("X"), data::Error);
}

// next on a changed row posts it first, so the dataset is back in Browse and the new NOME is there
// on return.
TEST_F(EditingTest, MovingTheCursorPostsAChangedRow)
{
    addRow(cds, {"COD"}, {1});
    addRow(cds, {"COD"}, {2});
    cds.first();
    cds.edit();
    cds.field("NOME").setValue("MUDOU");
    cds.next();
    EXPECT_EQ(cds.state(), State::Browse);
    cds.first();
    EXPECT_EQ(cds.field("NOME").asString(), "MUDOU");
}

// While ControlsDisabled lives, the DataSource signals nothing for five appends and a move. Its
// end sends one dataChanged and one scrolled, and later moves signal as usual.
TEST_F(EditingTest, ControlsHearNothingWhileDisabledAndOneChangeAfter)
{
    data::DataSource source(&cds);
    QSignalSpy changed(&source, &data::DataSource::dataChanged);
    QSignalSpy scrolled(&source, &data::DataSource::scrolled);
    {
        data::ControlsDisabled frozen(cds);
        for (int i = 1; i <= 5; ++i)
            addRow(cds, {"COD"}, {i});
        cds.first();
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(scrolled.count(), 0);
    }
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(scrolled.count(), 1);
    cds.next();
    EXPECT_EQ(scrolled.count(), 2);
}

// A bookmark follows its row when a row before it goes: COD 3 moves from recNo 3 to 2. Once that
// row is removed too, the bookmark is invalid and going to it throws.
TEST_F(EditingTest, BookmarksAndRecordNumbersFollowRows)
{
    for (int i = 1; i <= 4; ++i)
        addRow(cds, {"COD"}, {i});
    cds.setRecNo(3);
    const data::Bookmark mark = cds.bookmark();
    cds.first();
    cds.remove(); // the row before the marked one goes
    cds.gotoBookmark(mark);
    EXPECT_EQ(cds.field("COD").asInteger(), 3);
    EXPECT_EQ(cds.recNo(), 2);
    cds.remove();
    EXPECT_FALSE(cds.bookmarkValid(mark));
    EXPECT_THROW(cds.gotoBookmark(mark), data::Error);

    // A row's bookmark read by its place in the view, the cursor staying on a new row.
    cds.first(); // rows 2 and 4 are left
    const data::Bookmark second = cds.bookmark();
    cds.next();
    const data::Bookmark fourth = cds.bookmark();
    cds.first();
    cds.insert(); // shown at place 0, before row 2
    int scrolls = 0;
    auto counting = cds.afterScroll.install([&] { ++scrolls; });
    // viewBookmark reads by place in the view without moving the cursor. The unposted row at 0 and
    // places outside 1..2 give invalid bookmarks, the dataset stays in Insert and afterScroll
    // never runs.
    EXPECT_FALSE(cds.viewBookmark(0).isValid());
    EXPECT_EQ(cds.viewBookmark(1), second);
    EXPECT_EQ(cds.viewBookmark(2), fourth);
    EXPECT_FALSE(cds.viewBookmark(3).isValid());
    EXPECT_FALSE(cds.viewBookmark(-1).isValid());
    EXPECT_EQ(cds.state(), State::Insert);
    EXPECT_EQ(scrolls, 0);
}

// bof is set after first; eof is set only by a next past the last row, which leaves the cursor on
// that row. An emptied dataset sets both, and its fields read null.
TEST_F(EditingTest, NavigationSetsEofAndBof)
{
    addRow(cds, {"COD"}, {1});
    addRow(cds, {"COD"}, {2});
    cds.first();
    EXPECT_TRUE(cds.bof());
    EXPECT_FALSE(cds.eof());
    cds.next();
    EXPECT_FALSE(cds.eof());
    cds.next();
    EXPECT_TRUE(cds.eof());
    EXPECT_EQ(cds.field("COD").asInteger(), 2); // stays on the last row
    int visited = 0;
    for (cds.first(); !cds.eof(); cds.next())
        ++visited;
    EXPECT_EQ(visited, 2);
    cds.emptyDataSet();
    cds.first();
    EXPECT_TRUE(cds.eof() && cds.bof());
    EXPECT_TRUE(cds.field("COD").isNull());
}
