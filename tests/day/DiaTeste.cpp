#include "DiaTeste.h"
#include "SaidaEmArquivo.h"

#include "app/ControleUsuariosForms.h"
#include "app/Entrada.h"
#include "app/FPrincipal.h"
#include "comum/U_Acesso.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/md_modulo.h"
#include "comum/reports/U_DMRelatorio.h"
#include "fiscal/U_DMEntrada.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "sales/U_DMVenda.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

void DiaTest::SetUp()
{
    // The installation: the program's INI beside it, the folder it names on drive C with the database
    // INI, the settings and the report project as installed.
    qputenv("ZVK_EXE_DIR", exe.path().toUtf8());
    writeFile(exe.filePath("Zvk.ini"), "[validade]\r\ncPasta=\\ZVK\\\r\n");
    writeFile(drive.file("ZVK/Executavel/Zvk.ini"), "[validade]\r\n");
    writeFile(drive.file("ZVK/Banco/ZvkDB.ini"), (db.iniLines().join("\r\n") + "\r\n").toUtf8());
    QFile projeto(QStringLiteral(ZVK_SOURCE_DIR "/resources/Executavel/Relatorios/ZVK.rav"));
    ASSERT_TRUE(projeto.open(QIODevice::ReadOnly));
    writeFile(drive.file("ZVK/Executavel/Relatorios/ZVK.rav"), projeto.readAll());

    // The program's entry, then its start-up with the login typed as a user types it.
    principal = PreparaEntrada();
    // The login dialog shows the permissions component's login window over it, where the user types.
    dialogs.answerForm([](ui::Form&) { QApplication::processEvents(); });
    dialogs.answerForm([](ui::Form& f) {
        auto& login = dynamic_cast<TF_UCLogin&>(f);
        type(login.EdtLogin, "admin");
        type(login.EdtSenha, "#mungos");
        click(login.BtnEntrar);
    });
    principal->show();
    const QDeadlineTimer limite(30000);
    while (!principal->Iniciado() && principal->isVisible() && !limite.hasExpired())
        QTest::qWait(10);
    ASSERT_TRUE(principal->Iniciado()) << dialogs.lastMessage().toStdString();

    // What the user would see in the preview or take from the printer goes into PDF files.
    SaidaEmArquivo(DMPrincipal->RvSystem, pdf(), impressora());
}

void DiaTest::TearDown()
{
    // The program's end, as its entry ends it.
    principal.reset();
    EncerraModulos();
    ControleAcesso = TControleAcesso();
    Filtro = TFiltro();
    qunsetenv("ZVK_EXE_DIR");
    FormTest::TearDown();
}

QAction* DiaTest::item(const QStringList& Caminho) const
{
    auto semAtalho = [](QString texto) { return texto.remove(u'&').trimmed(); };
    QList<QAction*> itens = principal->MainMenu1->actions();
    QAction* achado = nullptr;
    for (const QString& passo : Caminho) {
        achado = nullptr;
        for (QAction* a : itens)
            if (semAtalho(a->text()) == passo)
                achado = a;
        if (!achado)
            return nullptr;
        itens = achado->menu() ? achado->menu()->actions() : QList<QAction*>();
    }
    return achado;
}

void DiaTest::aciona(const QStringList& Caminho)
{
    QAction* a = item(Caminho);
    ASSERT_NE(a, nullptr) << Caminho.join(" > ").toStdString();
    ASSERT_TRUE(a->isEnabled() && a->isVisible()) << Caminho.join(" > ").toStdString();
    a->trigger();
    QCoreApplication::processEvents();
}
