// The first windows a user meets: the splash, the login windows, the about box and the status window,
// as they are painted, and the program entry that shows the splash first.
#include "FormTest.h"
#include "app/ControleUsuarios.h"
#include "app/ControleUsuariosForms.h"
#include "app/Entrada.h"
#include "app/FInicio.h"
#include "app/FPrincipal.h"
#include "app/FSenha.h"
#include "app/FSobre.h"
#include "app/LigaAcoes.h"
#include "app/ufrmStatus.h"
#include "comum/U_DMAcao.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// The program's folder, where the login looks for its picture.
class JanelasTest : public FormTest
{
protected:
    // Starts empty, so each dialog has no picture until a test copies one here; SetUp points
    // ZVK_EXE_DIR at it and TearDown removes the variable.
    QTemporaryDir pasta;

    void SetUp() override { qputenv("ZVK_EXE_DIR", pasta.path().toUtf8()); }
    void TearDown() override
    {
        // Tests that create DMAcao leave it set; it is freed here so the next test starts without
        // actions.
        DMAcao.reset();
        qunsetenv("ZVK_EXE_DIR");
        FormTest::TearDown();
    }
};

// Every label with a text is shown inside its window with a size, and its text is painted so that it
// can be read: the picture of its place holds, beside its most common colour (what lies behind the
// text), a colour far from it.
void confereRotulos(QWidget& janela, const QString& arquivo)
{
    // The window is activated and pending events run so layout and painting are done before it is
    // grabbed.
    activate(janela);
    QCoreApplication::processEvents();
    const QImage imagem = janela.grab().toImage();
    EXPECT_TRUE(savePicture(janela, arquivo));
    // Labels are searched among all children; at least one must exist, and labels without text are
    // skipped.
    const QList<QLabel*> rotulos = janela.findChildren<QLabel*>();
    ASSERT_FALSE(rotulos.isEmpty());
    for (const QLabel* rotulo : rotulos) {
        if (rotulo->text().isEmpty())
            continue;
        SCOPED_TRACE(rotulo->text().toStdString());
        EXPECT_TRUE(rotulo->isVisible());
        EXPECT_EQ(rotulo->window(), &janela);
        // The label's rectangle in window coordinates, which must lie wholly inside the window so
        // every counted pixel belongs to the grab.
        const QRect onde(rotulo->mapTo(&janela, QPoint(0, 0)), rotulo->size());
        EXPECT_FALSE(onde.isEmpty());
        EXPECT_TRUE(janela.rect().contains(onde))
            << onde.x() << "," << onde.y() << " " << onde.width() << "x" << onde.height();
        // Counts how many pixels of that rectangle have each colour.
        QHash<QRgb, int> cores;
        for (int y = onde.top(); y <= onde.bottom(); ++y)
            for (int x = onde.left(); x <= onde.right(); ++x)
                ++cores[imagem.pixel(x, y)];
        // The most frequent colour is taken as the background; fundo starts at 0, whose count
        // reads as 0 when that colour is absent, so the first counted colour replaces it, and
        // among equal counts the hash order decides.
        QRgb fundo = 0;
        for (auto c = cores.cbegin(); c != cores.cend(); ++c)
            if (c.value() > cores.value(fundo))
                fundo = c.key();
        // Contrast is the largest single-channel distance from the background: on white, text at
        // grey 128 gives 127 and passes, while grey 200 gives 55 and fails the threshold of 96.
        int contraste = 0;
        for (auto c = cores.cbegin(); c != cores.cend(); ++c)
            contraste = std::max({contraste, std::abs(qRed(c.key()) - qRed(fundo)),
                                  std::abs(qGreen(c.key()) - qGreen(fundo)),
                                  std::abs(qBlue(c.key()) - qBlue(fundo))});
        EXPECT_GE(contraste, 96) << "no readable text on " << QColor(fundo).name().toStdString();
    }
}

} // namespace

TEST_F(JanelasTest, TheLabelsOfTheLoginSplashAboutAndStatusWindowsArePainted)
{
    // Each window is checked in turn; the status label is given a long text first so its painted
    // text is checked too.
    TF_Senha senha;
    confereRotulos(senha, "login.png");
    TControleUsuarios controle;
    TF_UCLogin login(controle, &senha); // chained: over the login dialog
    confereRotulos(login, "login_usuarios.png");
    TF_Inicio inicio;
    confereRotulos(inicio, "inicio.png");
    TF_Sobre sobre;
    confereRotulos(sobre, "sobre.png");
    TfrmStatus status;
    status.lblStatus->setText(QString::fromUtf8("Atualizando histórico de pedidos"));
    confereRotulos(status, "status.png");
}

TEST_F(JanelasTest, TheLoginDrawsOnItsPictureOrOnAPlainFillNeverOnBlack)
{
    const QPoint canto(3, 190); // below the buttons, beside nothing
    {
        // Built before any picture is copied, so Fundo is empty and the corner shows the plain
        // CorFundo fill.
        TF_Senha senha;
        activate(senha);
        EXPECT_TRUE(senha.Fundo.isNull());
        EXPECT_EQ(senha.grab().toImage().pixelColor(canto), TF_Senha::CorFundo);
    }
    // Copies the picture into the folder; only a dialog built after the copy finds it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZVK_SOURCE_DIR) + "/resources/FundoLogin.png",
                            pasta.filePath("FundoLogin.png")));
    TF_Senha senha;
    activate(senha);
    ASSERT_FALSE(senha.Fundo.isNull());
    const QImage imagem = senha.grab().toImage();
    // The corner then shows the picture's own pixel there, and that pixel must not be black.
    EXPECT_EQ(imagem.pixelColor(canto), senha.Fundo.toImage().pixelColor(canto));
    EXPECT_NE(imagem.pixelColor(canto), QColor(Qt::black));
}

TEST_F(JanelasTest, TheSplashIsASmallWhiteBorderlessWindowWhoseKeysDoNothingWhileItsButtonIsHidden)
{
    TF_Inicio inicio;
    inicio.show();
    EXPECT_EQ(inicio.size(), QSize(400, 97));
    EXPECT_EQ(inicio.windowTitle(), "Z.V.K.");
    EXPECT_TRUE(inicio.windowFlags() & Qt::FramelessWindowHint);
    // An opacity of 200 out of 255 is about 0.784, checked within 0.01.
    EXPECT_NEAR(inicio.windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_EQ(inicio.lblTitulo->text(), "Orvane");
    EXPECT_EQ(inicio.lblTitulo->font().pixelSize(), 23);
    EXPECT_TRUE(inicio.lblTitulo->font().bold() && inicio.lblTitulo->font().italic());
    EXPECT_EQ(inicio.lblContato->text(), "Z.V.K - Faturamento");
    EXPECT_EQ(inicio.btnSair->text(), "&Sair");
    EXPECT_TRUE(inicio.btnSair->isFlat());
    EXPECT_TRUE(inicio.btnSair->toolTip().contains("Volta ao sistema"));
    EXPECT_FALSE(inicio.btnSair->isVisible());
    const QImage imagem = inicio.grab().toImage();
    EXPECT_EQ(imagem.pixelColor(2, 2), QColor(Qt::white));
    // With its button hidden the splash ignores every key, even Return and Escape.
    for (int tecla : {Qt::Key_A, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
        press(inicio, tecla);
        EXPECT_TRUE(inicio.isVisible()) << tecla;
    }
}

TEST_F(JanelasTest, ActInicioShowsTheSplashUntilAKeyClicksItsButton)
{
    DMAcao = std::make_unique<TDMAcao>();
    LigaAcoes(*DMAcao);
    bool botao = false, fechou = false;
    // Runs while the action shows the splash modally: the button is visible then, and a key press
    // closes the splash and hides the button again.
    dialogs.answerForm([&](ui::Form& form) {
        auto& inicio = dynamic_cast<TF_Inicio&>(form);
        botao = inicio.btnSair->isVisible();
        press(inicio, Qt::Key_X);
        fechou = !inicio.isVisible() && !inicio.btnSair->isVisible();
    });
    DMAcao->actInicio->execute();
    // The recorded caption is the form's class name, TF_Inicio.
    EXPECT_EQ(dialogs.last()->caption, "TF_Inicio");
    EXPECT_TRUE(botao);
    EXPECT_TRUE(fechou);
}

TEST_F(JanelasTest, TheAboutBoxClosesWithOkOnEnterEscapeOrItsButtonAndOpensFromUtilitarios)
{
    {
        TF_Sobre sobre;
        sobre.show();
        EXPECT_EQ(sobre.windowTitle(), "Z.V.K. - [Sobre do sistema]");
        // Equal minimum and maximum sizes fix the box at 476 by 355.
        EXPECT_EQ(sobre.minimumSize(), QSize(476, 355));
        EXPECT_EQ(sobre.maximumSize(), QSize(476, 355));
        EXPECT_EQ(sobre.lbl1->text(), "Z.V.K. - Orvane");
        EXPECT_TRUE(sobre.mmo1->isReadOnly());
        EXPECT_EQ(sobre.mmo1->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        EXPECT_FALSE(sobre.mmo1->toPlainText().isEmpty());
        EXPECT_EQ(sobre.btn1->text(), "&Concordo");
        // btn1 is both the default and the cancel button, so Return and Escape below both close
        // with Ok.
        EXPECT_TRUE(sobre.btn1->isDefault() && sobre.btn1->isCancel());
        click(sobre.btn2);
        EXPECT_TRUE(sobre.isVisible()) << ">> does nothing";
    }
    for (int tecla : {Qt::Key_Return, Qt::Key_Escape}) {
        TF_Sobre sobre;
        activate(sobre);
        press(sobre, tecla);
        EXPECT_FALSE(sobre.isVisible()) << tecla;
        EXPECT_EQ(sobre.modalResult(), ui::ModalResult::Ok) << tecla;
    }

    DMAcao = std::make_unique<TDMAcao>();
    LigaAcoes(*DMAcao);
    TF_Principal principal;
    QMenu* utilitarios = nullptr;
    // The about item is found by its texts, Utilitarios and then &Sobre sistema, in the main
    // window's menu.
    for (QAction* a : principal.MainMenu1->actions())
        if (a->text() == "Utilitarios")
            utilitarios = a->menu();
    ASSERT_NE(utilitarios, nullptr);
    QAction* item = nullptr;
    for (QAction* a : utilitarios->actions())
        if (a->text() == "&Sobre sistema")
            item = a;
    ASSERT_NE(item, nullptr);
    QString titulo;
    // The answer records the title the modal box shows, then closes it.
    dialogs.answerForm([&](ui::Form& form) {
        titulo = form.windowTitle();
        form.close();
    });
    item->trigger();
    EXPECT_EQ(dialogs.last()->caption, "TF_Sobre");
    EXPECT_EQ(titulo, "Z.V.K. - [Sobre do sistema]");
}

TEST_F(JanelasTest, TheStatusWindowShowsWhatTheMaintenanceWritesOnItsColours)
{
    TfrmStatus status;
    status.show();
    EXPECT_EQ(status.size(), QSize(481, 45));
    EXPECT_TRUE(status.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(status.lbl1->text(), "Status do Processamento:");
    status.lblStatus->setText("Gravando estoque do dia");
    EXPECT_EQ(status.lblStatus->text(), "Gravando estoque do dia");
    const QImage imagem = status.grab().toImage();
    const QPoint titulo = status.lbl1->mapTo(&status, QPoint(1, 1));
    // The title lies on a fixed sky blue, the status text on the palette's highlight colour, and
    // the pixel at (1, 1) is black.
    EXPECT_EQ(imagem.pixelColor(titulo), QColor(0xA6, 0xCA, 0xF0)); // sky blue
    const QPoint texto = status.lblStatus->mapTo(&status, QPoint(1, 1));
    EXPECT_EQ(imagem.pixelColor(texto), status.palette().color(QPalette::Highlight));
    EXPECT_EQ(imagem.pixelColor(1, 1), QColor(Qt::black));
    // Bold may come from the label's font or from a style sheet on the label or its parent.
    EXPECT_TRUE(status.lbl1->font().bold() || status.lbl1->styleSheet().contains("bold") ||
                status.lbl1->parentWidget()->styleSheet().contains("bold"));
}

TEST_F(JanelasTest, TheEntryShowsTheSplashFirstAndClosesItBeforeTheLoop)
{
    // Records each show, paint and hide of a TF_Inicio with whether F_Principal and DMAcao already
    // exist; a step equal to the last one is kept once, so many paints count as one.
    struct Observador : QObject
    {
        QStringList passos;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (!qobject_cast<TF_Inicio*>(o))
                return false;
            const QString antes = QString(F_Principal ? "with" : "without") + " main window, " +
                                  (DMAcao ? "with" : "without") + " actions";
            QString passo;
            if (e->type() == QEvent::Show)
                passo = "splash shown " + antes;
            else if (e->type() == QEvent::Paint)
                passo = "splash painted " + antes;
            else if (e->type() == QEvent::Hide)
                passo = "splash hidden " + antes;
            if (!passo.isEmpty() && (passos.isEmpty() || passos.last() != passo))
                passos << passo;
            return false;
        }
    } observador;
    // Installed on the whole application so the splash, created inside PreparaEntrada, is seen
    // from its first event.
    qApp->installEventFilter(&observador);
    // The title is saved first and set back at the end, since the entry changes the application
    // title.
    const QString titulo = ui::Application::title();
    std::unique_ptr<TF_Principal> principal = PreparaEntrada();
    qApp->removeEventFilter(&observador);

    // The splash is shown and painted before the main window and the actions exist, and hidden
    // only after both are made.
    EXPECT_EQ(observador.passos, QStringList({"splash shown without main window, without actions",
                                              "splash painted without main window, without actions",
                                              "splash hidden with main window, with actions"}));
    // No TF_Inicio is left among the top-level widgets once the entry returns.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TF_Inicio*>(w), nullptr) << "the splash is freed";
    EXPECT_EQ(ui::Application::title(), "Z.V.K - Faturamento");
    EXPECT_EQ(F_Principal, principal.get());
    EXPECT_FALSE(principal->isVisible()); // the loop's first show starts the program up

    // The main window fills the screen's free area (this screen is smaller than the window can be).
    TF_Principal::ExecutaLogin = [] { return false; };
    MostraPrincipal(*principal);
    const QRect livre = principal->screen()->availableGeometry();
    // Maximized, the window is at least as large as the screen's available area.
    EXPECT_TRUE(principal->isMaximized());
    EXPECT_GE(principal->width(), livre.width());
    EXPECT_GE(principal->height(), livre.height());
    principal->hide();
    TF_Principal::ExecutaLogin = nullptr;
    ui::Application::setTitle(titulo);
}
