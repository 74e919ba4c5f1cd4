// The companion programs started from the main menu, and the updater.
#include "FormTest.h"
#include "app/FPrincipal.h"
#include "comum/U_Acesso.h"
#include "comum/U_DMAcao.h"

#include "platform/sys/Programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <signal.h>

namespace {

class ProgramasTest : public FormTest
{
protected:
    // Serves as the program folder through ZVK_EXE_DIR, so the recording scripts, their ".args"
    // files, the "invadido" marker and LogErr.afb all land here and are removed with the fixture.
    QTemporaryDir pasta;

    void SetUp() override
    {
        qputenv("ZVK_EXE_DIR", pasta.path().toUtf8());
        ControleAcesso.CodUsuario = 7;
        ControleAcesso.NomUsuario = "JOSE D'AVILA";
        // Shaped as shell command substitution: if any command line passed through a shell, touch
        // would create "invadido" in the folder, and the first test checks that it never appears.
        ControleAcesso.DesSenha = "$(touch${IFS}" + pasta.filePath("invadido") + ");X";
    }
    void TearDown() override
    {
        // Resets the global access record so that the next test does not inherit user 7 and this
        // password.
        ControleAcesso = TControleAcesso();
        qunsetenv("ZVK_EXE_DIR");
        FormTest::TearDown();
    }

    // A program that records its arguments in its own name + ".args", whole or not at all.
    QString gravador(const QString& nome)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Each argument is written with a NUL after it into "$0.tmp", then renamed to "$0.args".
        // The rename makes the file appear only when it is complete, so argumentos never reads
        // half a list. Arguments "a" and "b" give "a\0b\0".
        f.write("#!/bin/sh\n"
                "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.tmp\"\n"
                "mv \"$0.tmp\" \"$0.args\"\n");
        f.close();
        // Only the owner bits, execute among them, so the script can be started directly by its
        // path.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return caminho;
    }
    // The arguments the program received ("(nothing)" when it did not run within the time).
    static QStringList argumentos(const QString& programa, int esperaMs = 5000)
    {
        QElapsedTimer relogio;
        relogio.start();
        // Programs start asynchronously, so the file is polled every 20 ms until it exists or
        // esperaMs has passed; a missing file then gives "(nothing)".
        while (!QFile::exists(programa + ".args") && relogio.elapsed() < esperaMs)
            QThread::msleep(20);
        QFile f(programa + ".args");
        if (!f.open(QIODevice::ReadOnly))
            return {"(nothing)"};
        QStringList lista = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
        // Each argument ends in NUL, so the split leaves one empty string at the end: "7\0JOSE\0"
        // gives ["7", "JOSE", ""]. With no arguments the file is empty and the split gives [""],
        // so the result is an empty list.
        lista.removeLast();
        return lista;
    }
};

} // namespace

// The password reaches the program unchanged as one word, and the "invadido" marker must not
// exist, which shows that no shell ever evaluated the command line.
TEST_F(ProgramasTest, EachProgramGetsTheWordsOfItsCommandLineAndNoShell)
{
    TF_Principal principal;
    principal.ComandoCom = gravador("comercial");
    // The quoted words stay one argument, "MATRIZ GOIANIA", with the quotes removed.
    principal.ComandoFin = gravador("financeiro") + " --empresa \"MATRIZ GOIANIA\"";
    principal.ComandoBol = gravador("boleto") + " cliente";
    principal.ProgramaComercialClick();
    principal.ProgramaFinanceiroClick();
    principal.ImprimeBoletobancrio1Click();
    // The code, the name word by word and the password, as the program always received them.
    EXPECT_EQ(argumentos(pasta.filePath("comercial")),
              QStringList({"7", "JOSE", "D'AVILA", "$(touch${IFS}" + pasta.filePath("invadido") + ");X"}));
    EXPECT_EQ(argumentos(pasta.filePath("financeiro")), QStringList({"--empresa", "MATRIZ GOIANIA"}));
    EXPECT_EQ(argumentos(pasta.filePath("boleto")), QStringList({"cliente"}));
    EXPECT_FALSE(QFile::exists(pasta.filePath("invadido")));
    // No dialog at all means that all three programs started.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ProgramasTest, AFailedStartNamesTheProgramButNeverThePassword)
{
    TF_Principal principal;
    ControleAcesso.DesSenha = "SEGREDO";
    // Nothing is written at this path, so the start fails and the message must carry the path.
    principal.ComandoCom = pasta.filePath("Comercial.exe");
    principal.ProgramaComercialClick();
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString dito = dialogs.lastMessage();
    // The message is the fixed prefix, the program path, ": ", then the reason for the failure.
    EXPECT_TRUE(dito.startsWith(QString::fromUtf8("Não foi possível iniciar o programa ") +
                                pasta.filePath("Comercial.exe") + ": "))
        << dito.toStdString();
    EXPECT_FALSE(dito.contains("SEGREDO"));

    // No command line: nothing started, the user's words are never taken for a program.
    principal.ComandoCom.clear();
    // With an empty command the message names no program and gives a reason of its own.
    principal.ProgramaComercialClick();
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Não foi possível iniciar o programa : Nenhum programa informado"));
    EXPECT_FALSE(dialogs.lastMessage().contains("SEGREDO"));
}

TEST_F(ProgramasTest, TheSenderIsNotStartedWhileItRuns)
{
    // A name of this test run alone, so that runs side by side do not see each other's sender.
    const QString nome = QStringLiteral("Tarvelo%1").arg(QCoreApplication::applicationPid());
    // A copy of /bin/sleep under a name unique to this process, started with " 30" so it is still
    // running when the second click comes; isRunning finds it by that name.
    const QString remetente = pasta.filePath(nome);
    ASSERT_TRUE(QFile::copy("/bin/sleep", remetente));
    QFile::setPermissions(remetente, QFile::ReadOwner | QFile::ExeOwner);
    TF_Principal principal;
    principal.ComandoNfe = remetente + " 30";

    principal.Envia1Click();
    QElapsedTimer relogio;
    relogio.start();
    // Polls for up to 3 s, since the sender starts asynchronously.
    while (!sys::Programs::isRunning(nome) && relogio.elapsed() < 3000)
        QThread::msleep(20);
    ASSERT_TRUE(sys::Programs::isRunning(nome));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The second click while the sender runs gives only the information message and starts
    // nothing.
    principal.Envia1Click();
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Aplicação ja esta em execução.")});
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
    // Still one sender.
    int quantos = 0;
    // Counts every process whose /proc executable link is the copy, and kills each one so that
    // none outlives the test.
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget("/proc/" + pid + "/exe") == remetente) {
            ++quantos;
            ::kill(pid.toInt(), SIGKILL);
        }
    EXPECT_EQ(quantos, 1);
}

TEST_F(ProgramasTest, TheUpdateButtonAsksThenStartsTheUpdaterAndEnds)
{
    TF_Principal principal;
    principal.show();
    // The first answer is No: the question is checked and the window stays.
    dialogs.answer(ui::ModalResult::No);
    principal.Button2->click();
    EXPECT_EQ(dialogs.last()->text,
              QString::fromUtf8("O sistema sera fechado para atualização. Deseja continuar ?"));
    EXPECT_EQ(dialogs.last()->caption, QString::fromUtf8("Atenção"));
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Warning);
    EXPECT_EQ(dialogs.last()->buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(principal.isVisible());

    // Missing: the system's text (in Portuguese, as Qt gives it), and the program stays.
    dialogs.answer(ui::ModalResult::Yes);
    // Yes, but no updater exists in the folder. Three messages means both questions and the
    // failure text.
    principal.Button2->click();
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_TRUE(dialogs.lastMessage().endsWith(QString::fromUtf8("Não existe o arquivo ou pasta")))
        << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(principal.isVisible());

    // Found without its ".exe": started with "2", and the program ends with its log saved.
    const QString atualizador = gravador("atualizador");
    dialogs.answer(ui::ModalResult::Yes);
    principal.Button2->click();
    EXPECT_EQ(argumentos(atualizador), QStringList{"2"});
    EXPECT_FALSE(principal.isVisible());
    // Ending the program writes LogErr.afb into the program folder.
    EXPECT_TRUE(QFile::exists(pasta.filePath("LogErr.afb")));
}

TEST_F(ProgramasTest, TheFourMenuItemsStartTheirPrograms)
{
    // The inner block destroys the window before the action module is reset at the end.
    DMAcao = std::make_unique<TDMAcao>();
    {
        TF_Principal principal;
        principal.ComandoCom = gravador("comercial");
        principal.ComandoFin = gravador("financeiro");
        principal.ComandoBol = gravador("boleto");
        principal.ComandoNfe = gravador("envia");
        // An item by the captions of its menus, from the menu bar.
        auto acha = [&](const QStringList& caminho) -> QAction* {
            QList<QAction*> itens = principal.MainMenu1->actions();
            QAction* achado = nullptr;
            for (const QString& texto : caminho) {
                const auto a =
                    std::find_if(itens.begin(), itens.end(), [&](QAction* x) { return x->text() == texto; });
                if (a == itens.end())
                    return nullptr;
                achado = *a;
                // An item without a submenu leaves an empty list, so a path that goes on past a
                // leaf fails.
                itens = achado->menu() ? achado->menu()->actions() : QList<QAction*>();
            }
            return achado;
        };
        const std::pair<QStringList, QString> itens[] = {
            {{QString::fromUtf8("&Administração comercial"),
              QString::fromUtf8("Administração Comercial (Orvane)")},
             "comercial"},
            {{QString::fromUtf8("Administração Financeira"),
              QString::fromUtf8("Administração Financeira (Orvane)")},
             "financeiro"},
            {{"Faturamento", QString::fromUtf8("Emitir boleto bancário por "), "&Cliente"}, "boleto"},
            {{"Faturamento", QString::fromUtf8("Envia nota fiscal eletrônica")}, "envia"},
        };
        for (const auto& [caminho, programa] : itens) {
            QAction* item = acha(caminho);
            ASSERT_NE(item, nullptr) << caminho.join(" > ").toStdString();
            item->trigger();
            // Only checks that the program ran, with whatever arguments; the first test covers
            // their content.
            EXPECT_NE(argumentos(pasta.filePath(programa)), QStringList{"(nothing)"})
                << programa.toStdString();
        }
    }
    DMAcao.reset();
}
