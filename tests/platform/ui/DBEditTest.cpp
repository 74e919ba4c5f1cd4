#include "platform/ui/DBEdit.h"
#include "DataFormTest.h"
#include "platform/ui/DBNavigator.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct DBEditTest : DataFormTest
{
    ui::DBEdit* edtNome = new ui::DBEdit(&dsCidade, "DES_NOME", &form);
    ui::DBEdit* edtPopulacao = new ui::DBEdit(&dsCidade, "VLR_POPULACAO", &form);
    ui::DBNavigator* nav = new ui::DBNavigator(&form);

    DBEditTest()
    {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(edtNome);
        layout->addWidget(edtPopulacao);
        layout->addWidget(nav);
        nav->setDataSource(&dsCidade);
        edtNome->setUpperCase(true);
        activate(form);
    }
};

} // namespace

TEST_F(DBEditTest, ShowsTheFieldOfTheCurrentRecord)
{
    EXPECT_EQ(edtNome->text(), "GOIÂNIA");
    cdsCidade.next();
    EXPECT_EQ(edtNome->text(), "ANÁPOLIS");
    nav->click(ui::DBNavigator::Insert);
    EXPECT_EQ(edtNome->text(), "");
    nav->click(ui::DBNavigator::Cancel);
    EXPECT_EQ(edtNome->text(), "ANÁPOLIS");
}

TEST_F(DBEditTest, TypingEditsTheRecordAndThePostWritesItUpperCased)
{
    edtNome->selectAll();
    type(edtNome, "goiania velha");
    EXPECT_EQ(cdsCidade.state(), data::State::Edit) << "typing put the browsing dataset into edit";
    EXPECT_EQ(cdsCidade.field("DES_NOME").asString(), "GOIÂNIA") << "not written before the post";
    nav->click(ui::DBNavigator::Post);
    EXPECT_EQ(cdsCidade.state(), data::State::Browse);
    EXPECT_EQ(db.scalar("select DES_NOME from CIDADE where COD_CIDADE = 1"), "GOIANIA VELHA");
}

TEST_F(DBEditTest, LeavingTheEditWritesTheFieldAndEscapeTakesTheTypingBack)
{
    edtPopulacao->selectAll();
    type(edtPopulacao, "12a3");
    EXPECT_EQ(edtPopulacao->text(), "123") << "a letter cannot go into an integer field";
    press(edtPopulacao, Qt::Key_Escape);
    EXPECT_EQ(edtPopulacao->text(), "1437237");

    edtPopulacao->selectAll();
    type(edtPopulacao, "500");
    press(edtPopulacao, Qt::Key_Return); // Enter moves the focus on, and leaving writes the field
    EXPECT_NE(QApplication::focusWidget(), edtPopulacao);
    EXPECT_EQ(cdsCidade.field("VLR_POPULACAO").asInteger(), 500);
}

TEST_F(DBEditTest, ARefusedValueIsShownAndTheFocusComesBack)
{
    auto guard = cdsCidade.field("VLR_POPULACAO").onValidate.install([](data::Field& f) {
        if (f.asInteger() < 0)
            throw data::Error("População inválida.");
    });
    edtPopulacao->selectAll();
    type(edtPopulacao, "-5");
    press(edtPopulacao, Qt::Key_Return);
    EXPECT_EQ(dialogs.lastMessage(), "População inválida.");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edtPopulacao);
    EXPECT_EQ(cdsCidade.field("VLR_POPULACAO").asInteger(), 1437237);
}

TEST_F(DBEditTest, TheFieldCallsItsEditToTheFocusEvenOnAHiddenPage)
{
    QTabWidget tabs;
    auto* page = new QWidget;
    auto* edit = new ui::DBEdit(&dsCidade, "COD_UF", page);
    tabs.addTab(new QWidget, "Consulta");
    tabs.addTab(page, "Cadastro");
    activate(tabs);
    cdsCidade.field("COD_UF").focusControl();
    EXPECT_EQ(tabs.currentWidget(), page);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}
