/*
 * Tests a data-aware navigator bound to the city client dataset from DataFormTest. A small
 * registration form holds two data edits and the navigator, and its key handler turns F5 to F8
 * into navigator clicks. The fixture records the dataset's state each time the navigator's clicked
 * signal fires, which shows that the click event ran after the action. The tests check that a
 * mouse click on a button and a click() from code give the same result, and that the buttons'
 * enabled state follows the dataset's position and state. They also check that Delete waits on a
 * confirmation answered by the queued dialog answers.
 */
#include "platform/ui/DBNavigator.h"
#include "DataFormTest.h"
#include "platform/ui/DBEdit.h"

#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Nav = ui::DBNavigator;

// F5 to F8 click the navigator's buttons, as the registration forms do.
struct CidadeForm : ui::Form
{
    // Created by the member initializer, so it already exists when the constructor body lays it
    // out and binds it.
    Nav* nav = new Nav(this);
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;

    explicit CidadeForm(data::DataSource* ds)
    {
        edtCodigo = new ui::DBEdit(ds, "COD_CIDADE", this);
        edtNome = new ui::DBEdit(ds, "DES_NOME", this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edtCodigo);
        layout->addWidget(edtNome);
        layout->addWidget(nav);
        nav->setDataSource(ds);
        // Insert, Delete and Cancel stay hidden; the first test relies on F5 inserting even though
        // Insert is not visible.
        nav->setVisibleButtons({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Edit, Nav::Post});
        setKeyPreview(true);
    }

protected:
    void formKeyPressEvent(QKeyEvent* e) override
    {
        // In Insert state this is true as well, which is why F7 can post a freshly inserted record
        // in the first test.
        const bool editing = nav->dataSource()->dataSet()->isEditing();
        const std::pair<int, Nav::Button> keys[] = {{Qt::Key_F5, Nav::Insert},
                                                    {Qt::Key_F6, Nav::Edit},
                                                    {Qt::Key_F7, Nav::Post},
                                                    {Qt::Key_F8, Nav::Cancel}};
        // F5 and F6 click only while browsing, and F7 and F8 only while editing. For example, F7
        // in Browse gives editing false but the key test true; they differ, so nothing is clicked.
        for (const auto& [key, button] : keys)
            if (e->key() == key && editing == (key == Qt::Key_F7 || key == Qt::Key_F8))
                nav->click(button);
    }
};

struct DBNavigatorTest : DataFormTest
{
    // Built after the DataFormTest base, so dsCidade exists and cdsCidade is already open and
    // indexed.
    CidadeForm cidade{&dsCidade};
    QList<data::State> statesAfterClick;

    DBNavigatorTest()
    {
        // The state is read when clicked fires, so the list shows the state the action left, not
        // the one before it.
        QObject::connect(cidade.nav, &Nav::clicked, [this] { statesAfterClick << cdsCidade.state(); });
        activate(cidade);
    }
};

} // namespace

TEST_F(DBNavigatorTest, FunctionKeysInsertAndPostThroughTheNavigatorEvenWithItsButtonHidden)
{
    EXPECT_FALSE(cidade.nav->button(Nav::Insert)->isVisible());
    press(cidade, Qt::Key_F5);
    EXPECT_EQ(cdsCidade.state(), data::State::Insert);
    type(cidade.edtCodigo, "90");
    type(cidade.edtNome, "trindade");
    press(cidade, Qt::Key_F7);
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    // The row is in the database because the afterPost hook installed by DataFormTest applies
    // updates after every post.
    EXPECT_EQ(db.scalar("select DES_NOME from CIDADE where COD_CIDADE = 90"), "trindade");
    // The navigator's click event ran after each action.
    EXPECT_EQ(statesAfterClick, QList<data::State>({data::State::Insert, data::State::Browse}));
    // A second F7, now in Browse, fails the editing test in formKeyPressEvent and emits no click.
    press(cidade, Qt::Key_F7);
    EXPECT_EQ(statesAfterClick.size(), 2) << "F7 while browsing does nothing";
}

TEST_F(DBNavigatorTest, AClickOnAButtonAndAClickFromCodeDoTheSame)
{
    struct Case
    {
        const char* name;
        Nav::Button button;
        data::State state;
        int city;
    };
    // The trailing number is the COD_CIDADE expected after the button, so the table assumes cities
    // 1 and 2 come first under the COD_CIDADE index.
    const Case cases[] = {
        {"last", Nav::Last, data::State::Browse, 0},   {"prior", Nav::Prior, data::State::Browse, 0},
        {"first", Nav::First, data::State::Browse, 1}, {"next", Nav::Next, data::State::Browse, 2},
        {"edit", Nav::Edit, data::State::Edit, 2},     {"cancel", Nav::Cancel, data::State::Browse, 2},
    };
    data::ClientDataSet& cds = cdsCidade;
    // Two passes over the same table: the first by mouse, the second through click(). Cancel ends
    // the first pass in Browse, so the second pass starts like the first.
    for (bool byMouse : {true, false}) {
        // Moves to the last and second-to-last records to learn their codes, then goes back to the
        // first record so that Last and Prior have somewhere to move.
        cds.first();
        cds.last();
        const int last = int(cds.field("COD_CIDADE").asInteger());
        cds.prior();
        const int beforeLast = int(cds.field("COD_CIDADE").asInteger());
        cds.first();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byMouse ? " by mouse" : " by code"));
            // Buttons such as Cancel are hidden by the form, and a mouse click on a hidden button
            // would not reach it.
            cidade.nav->button(c.button)->setVisible(true);
            if (byMouse)
                QTest::mouseClick(cidade.nav->button(c.button), Qt::LeftButton);
            else
                cidade.nav->click(c.button);
            EXPECT_EQ(cds.state(), c.state);
            // Last and Prior depend on how many cities there are, so their expected codes come
            // from the values read above.
            const int expected = c.button == Nav::Last ? last : c.button == Nav::Prior ? beforeLast : c.city;
            EXPECT_EQ(cds.field("COD_CIDADE").asInteger(), expected);
        }
    }
}

TEST_F(DBNavigatorTest, ButtonsFollowTheDataSet)
{
    // Cancel is hidden, but its enabled state is still tracked and is checked below.
    auto enabled = [&](Nav::Button b) { return cidade.nav->button(b)->isEnabled(); };
    cdsCidade.first();
    EXPECT_FALSE(enabled(Nav::First));
    EXPECT_TRUE(enabled(Nav::Next));
    // Post is disabled while browsing. After edit(), Post and Cancel turn on and Edit turns off.
    EXPECT_FALSE(enabled(Nav::Post));
    cdsCidade.last();
    EXPECT_FALSE(enabled(Nav::Last));
    cdsCidade.edit();
    EXPECT_TRUE(enabled(Nav::Post));
    EXPECT_TRUE(enabled(Nav::Cancel));
    EXPECT_FALSE(enabled(Nav::Edit));
}

TEST_F(DBNavigatorTest, DeleteAsksFirst)
{
    const int before = db.count("CIDADE");
    // Without this, the deletion would stay in the client dataset and the database count would not
    // change.
    cdsCidade.afterDelete.set([this] { cdsCidade.applyUpdates(0); });
    cdsCidade.last();
    // The answer is queued before the click, so the confirmation takes Cancel and the row is kept.
    dialogs.answer(ui::ModalResult::Cancel);
    cidade.nav->click(Nav::Delete);
    EXPECT_EQ(db.count("CIDADE"), before);
    dialogs.answer(ui::ModalResult::Ok);
    cidade.nav->click(Nav::Delete);
    EXPECT_EQ(db.count("CIDADE"), before - 1);
    // The confirmation offered OK and Cancel, not Yes and No.
    EXPECT_EQ(dialogs.last()->buttons, ui::Buttons::OkCancel);
}
