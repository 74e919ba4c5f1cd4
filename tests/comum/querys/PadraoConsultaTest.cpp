/*
 * Tests the standard lookup dialog opened by PADRAOCONSULTA, over vehicles and over delivery
 * people, with the module connected to the test database. While the dialog is modal, a callback
 * registered through answerForm plays the user: it picks a radio option, types into the search
 * edit, presses keys or clicks, and records what the grid lists. After the call returns, the tests
 * check the boolean result, the row left current in Query_Pesquisa, and TextoRetorno.
 */
#include "FormTest.h"
#include "comum/forms/unt_padraoconsulta.h"
#include "comum/md_modulo.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace {

struct PadraoConsultaTest : FormTest
{
    PadraoConsultaTest()
    {
        // The module is connected before any dialog runs, since every lookup queries through it.
        dm_modulo = std::make_unique<Tdm_modulo>();
        dm_modulo->Conecta(db.params());
    }
    ~PadraoConsultaTest() override { dm_modulo.reset(); }

    // The vehicle lookup: the user's hands on the dialog are `usuario`.
    bool consultaVeiculo(Tfrm_padraoconsulta& dlg, bool automatica,
                         std::function<void(Tfrm_padraoconsulta&)> usuario)
    {
        // The callback must be registered before PADRAOCONSULTA opens the dialog, because it runs
        // only while the dialog is modal. The reference capture of usuario is valid because the
        // call has returned by the time this function ends.
        dialogs.answerForm([&](ui::Form& f) { usuario(static_cast<Tfrm_padraoconsulta&>(f)); });
        // The arguments are the search field, the listed columns with their titles (which name the
        // "Placa" column), an empty filter, the label text, the key field, the table and the
        // dialog title. The last argument turns automatic search on or off.
        return dlg.PADRAOCONSULTA("DES_VEICULO", "COD_PLACA \"Placa\", DES_VEICULO \"Descrição\"", "",
                                  QString::fromUtf8("Veículo"), "COD_PLACA", "VEICULO", "S",
                                  QString::fromUtf8("Veículos"), automatica);
    }

    static void opcao(Tfrm_padraoconsulta& f, int item)
    {
        // The option's button is found by position among the group's radio buttons, and the
        // assertion confirms that the click really selected that index.
        QRadioButton* botao = f.RadioGroup_Opcoes->findChildren<QRadioButton*>().at(item);
        click(botao, QPoint(8, botao->height() / 2)); // on the button's circle
        ASSERT_EQ(f.RadioGroup_Opcoes->itemIndex(), item);
    }

    // Reads the plates in the order the grid shows them, by the titled column.
    static QStringList placas(data::DataSet& ds)
    {
        QStringList r;
        for (int i = 0; i < ds.viewCount(); ++i)
            r << ds.viewValue(i, ds.field("Placa")).toString();
        return r;
    }
};

} // namespace

TEST_F(PadraoConsultaTest, EachOptionComparesTheTypedTextAndOkReturnsTheRowPicked)
{
    struct Caso
    {
        int opcao;
        const char* texto;
        QStringList placas;
    };
    // Worked cases: with option 0, "ford" finds one plate and empty text finds all three; with
    // option 1, only the full "ford cargo 816" matches, and empty text finds none; with option 2,
    // "e" finds two. The texts holding a quote find nothing, and no error message is raised.
    const QList<Caso> casos = {
        {0, "ford", {"OGA-1207"}},
        {0, "", {"KDJ-4521", "NFG-3390", "OGA-1207"}},
        {1, "ford", {}},
        {1, "ford cargo 816", {"OGA-1207"}},
        {1, "", {}},
        {2, "e", {"KDJ-4521", "NFG-3390"}},
        {2, "d'a", {}},
        {2, "' union select RDB$RELATION_NAME, RDB$RELATION_NAME from RDB$RELATIONS --", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // A new dialog for each case, so no search or return text carries over.
        Tfrm_padraoconsulta dlg;
        QStringList vistas;
        bool grade = false;
        const bool escolheu = consultaVeiculo(dlg, false, [&](Tfrm_padraoconsulta& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Consulta Veículos"));
            EXPECT_FALSE(f.BitBtn_OK->isEnabled());
            opcao(f, c.opcao);
            type(f.Edit_Pesquisa, QString::fromUtf8(c.texto));
            press(f.Edit_Pesquisa, Qt::Key_Return); // on to "...", which searches
            vistas = placas(f.Query_Pesquisa);
            // Captured inside the callback, because once the dialog closes its grid no longer
            // shows these rows.
            grade = f.DBGrid->hasFocus() && f.DBGrid->model()->rowCount() == vistas.size();
            EXPECT_TRUE(f.BitBtn_OK->isEnabled());
            click(f.BitBtn_OK);
        });
        EXPECT_EQ(vistas, c.placas);
        EXPECT_TRUE(grade) << "the grid lists the rows and has the focus";
        // OK on a non-empty list returns true; OK with nothing listed returns false and leaves
        // TextoRetorno empty.
        EXPECT_EQ(escolheu, !c.placas.isEmpty()) << "OK on an empty list ends as a cancel";
        if (escolheu && !c.placas.isEmpty()) {
            EXPECT_EQ(dlg.Query_Pesquisa.field("Placa").asString(), c.placas.first());
            // The returned text is the typed text in upper case, for example "ford" gives "FORD".
            EXPECT_EQ(dlg.TextoRetorno, QString::fromUtf8(c.texto).toUpper());
        } else {
            EXPECT_EQ(dlg.TextoRetorno, "");
        }
    }
    EXPECT_EQ(dialogs.messages(), QStringList());
}

TEST_F(PadraoConsultaTest, AutomaticSearchRunsOnEveryLetterAndADoubleClickPicks)
{
    Tfrm_padraoconsulta dlg;
    QList<QStringList> aCadaLetra;
    // With automatic search, typing a letter runs the query without Enter, and the focus stays in
    // the edit.
    const bool escolheu = consultaVeiculo(dlg, true, [&](Tfrm_padraoconsulta& f) {
        opcao(f, 2);
        for (const char* letra : {"o", "r"}) {
            type(f.Edit_Pesquisa, letra);
            aCadaLetra << placas(f.Query_Pesquisa);
            EXPECT_TRUE(f.Edit_Pesquisa->hasFocus());
        }
        const QRect celula = f.DBGrid->visualRect(f.DBGrid->model()->index(0, 0));
        // A double click as the mouse sends it: a click, then the second press.
        QTest::mouseClick(f.DBGrid->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(f.DBGrid->viewport(), Qt::LeftButton, {}, celula.center());
    });
    // "o" alone still lists all three plates, and "or" narrows them to OGA-1207, which the double
    // click then picks.
    EXPECT_EQ(aCadaLetra, (QList<QStringList>{{"KDJ-4521", "NFG-3390", "OGA-1207"}, {"OGA-1207"}}));
    EXPECT_TRUE(escolheu);
    EXPECT_EQ(dlg.Query_Pesquisa.field("Placa").asString(), "OGA-1207");
    EXPECT_EQ(dlg.TextoRetorno, "OR");
}

TEST_F(PadraoConsultaTest, ANameColumnIsSizedFromTheSearchColumnsLengthAndCancelReturnsNothing)
{
    Tfrm_padraoconsulta dlg;
    dialogs.answerForm([](ui::Form& form) {
        auto& f = static_cast<Tfrm_padraoconsulta&>(form);
        EXPECT_EQ(f.Label_Campo->text(), "Nome");
        // Tab leaving the empty edit runs the search, which fills the grid and its columns.
        press(f.Edit_Pesquisa, Qt::Key_Tab);
        ASSERT_EQ(f.DBGrid->gridColumnCount(), 2);
        // A 40-character name column gets 400 pixels, while the second column keeps -1, left
        // unsized.
        EXPECT_EQ(f.DBGrid->columnWidth(0), 400); // NOM_ENTREGADOR varchar(40)
        EXPECT_EQ(f.DBGrid->column(1).width, -1);
        EXPECT_EQ(f.DBGrid->column(1).titleAlignment, Qt::AlignCenter);
        EXPECT_EQ(f.Query_Pesquisa.recordCount(), 3);
        click(f.BitBtn_Cancelar);
    });
    // The filter COD_EMP = 1 limits the list to three people, and cancelling makes the call return
    // false with no text.
    EXPECT_FALSE(dlg.PADRAOCONSULTA("NOM_ENTREGADOR", "NOM_ENTREGADOR \"Nome\", COD_CPF \"CPF\"",
                                    "COD_EMP = 1", "Nome", "NOM_ENTREGADOR", "ENTREGADOR", "S", "Entregador",
                                    false));
    EXPECT_EQ(dlg.TextoRetorno, "");
}
