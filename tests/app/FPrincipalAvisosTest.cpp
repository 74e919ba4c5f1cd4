// The main window after its start-up: the daily maintenance, the hourly notice and the offer of a new
// version.
#include "FormTest.h"
#include "LocalHttpServer.h"
#include "app/FPrincipal.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/md_modulo.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates the parent folders, then writes the bytes. ASSERT_TRUE in a void helper only ends this
// function on failure.
void grava(const QString& caminho, const QByteArray& texto)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// An installation on the test's database, started as the program starts it (the login accepted).
class AvisosTest : public FormTest
{
protected:
    TemporaryDrive drive;
    QTemporaryDir pastaPrograma;

    void SetUp() override
    {
        qputenv("ZVK_EXE_DIR", pastaPrograma.path().toUtf8());
        grava(pastaPrograma.filePath("Zvk.ini"), "[validade]\r\ncPasta=\\ZVK\\\r\n");
        configura({});
        grava(drive.file("ZVK/Banco/ZvkDB.ini"), (db.iniLines().join("\r\n") + "\r\n").toUtf8());
        // Without this report file the start-up fails, as the failed-start test shows by moving it
        // away.
        grava(drive.file("ZVK/Executavel/Relatorios/ZVK.rav"), R"({ "reportProject": 1, "reports": [] })");
        DMAcao = std::make_unique<TDMAcao>();
        // The login is replaced by one that always accepts, so no dialog is needed.
        TF_Principal::ExecutaLogin = [] { return true; };
    }
    void TearDown() override
    {
        // Restores the real login hook and ends what SetUp and any start-up created.
        TF_Principal::ExecutaLogin = nullptr;
        DMAcao.reset();
        encerra();
        qunsetenv("ZVK_EXE_DIR");
        FormTest::TearDown();
    }
    // The modules a start-up created, as when the program ends (the next start creates them anew).
    static void encerra()
    {
        DMFinanceiro.reset();
        DMCadastro.reset();
        dm_modulo.reset();
        DMPrincipal.reset();
    }
    // "Executavel\Zvk.ini" with the update server of the [Atualizacao] section.
    void configura(const QString& servidor)
    {
        // An empty Servidor disables the update check, so the last step of the version test sees
        // no request.
        grava(drive.file("ZVK/Executavel/Zvk.ini"),
              ("[validade]\r\ncCom=\r\n[Atualizacao]\r\nServidor=" + servidor + "\r\n").toUtf8());
    }
    // Shows the window and lets the start-up run, then the first notice when it started.
    static void inicia(TF_Principal& principal)
    {
        principal.show();
        // A failed start hides the window, so the wait ends on either outcome within 10 seconds.
        // Only a started window is then waited on, up to 5 seconds, for its first notice.
        ASSERT_TRUE(QTest::qWaitFor([&] { return principal.Iniciado() || !principal.isVisible(); }, 10000));
        if (principal.Iniciado()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !principal.Memo1->toPlainText().isEmpty(); }, 5000));
        }
    }
    // One entry per line of the memo, so a blank separator line shows as its own entry.
    static QStringList avisos(TF_Principal& principal) { return principal.Memo1->toPlainText().split('\n'); }
};

const QString Cabecalho = QStringLiteral("  Avisos e recados do sistema.");
const QString Mobile = QStringLiteral("  - Sistema recebeu novo cadastro via Mobile");
const QString Remessa = QString::fromUtf8("  - Possui remessa bancária sem enviar.");

} // namespace

TEST_F(AvisosTest, ACleanStartRunsTheDailyMaintenanceThenTheNotices)
{
    TF_Principal principal;
    inicia(principal);
    ASSERT_TRUE(principal.Iniciado());
    // The daily maintenance leaves one row dated today, and the notice timer is set to 3,600,000
    // ms, one hour.
    EXPECT_EQ(db.count("ATUALIZACAO_DIARIA", "DATA_ULTIMA = current_date"), 1);
    EXPECT_TRUE(principal.tmrCadMb.isActive());
    EXPECT_EQ(principal.tmrCadMb.interval(), 3600000);
    // The demo holds titles awaiting a remittance; no client came from the mobile system.
    EXPECT_EQ(avisos(principal), QStringList({Cabecalho, " ", Remessa}));
    EXPECT_EQ(principal.Memo1->cursorWidth(), 0);
    for (QWidget* janela : QApplication::topLevelWidgets())
        EXPECT_NE(janela->objectName(), "frmStatus") << "the status window is freed";
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A second start the same day leaves the history alone.
    TF_Principal segunda;
    inicia(segunda);
    EXPECT_EQ(db.count("ATUALIZACAO_DIARIA"), 1);
}

TEST_F(AvisosTest, AFailedStartRunsNeitherAndAFailedMaintenanceStillStartsTheNotices)
{
    // Moving the report file away makes the start-up fail: not started, no timer and no
    // maintenance row.
    QFile::rename(drive.file("ZVK/Executavel/Relatorios/ZVK.rav"), drive.file("ZVK/fora.rav"));
    {
        TF_Principal principal;
        inicia(principal);
        EXPECT_FALSE(principal.Iniciado());
        EXPECT_FALSE(principal.tmrCadMb.isActive());
    }
    EXPECT_EQ(db.count("ATUALIZACAO_DIARIA"), 0);
    QFile::rename(drive.file("ZVK/fora.rav"), drive.file("ZVK/Executavel/Relatorios/ZVK.rav"));
    // The modules of the failed start are ended so that the next start creates them again.
    encerra();
    dialogs.clear();

    db.connection().execute("create exception E_TESTE_DIARIA 'manutencao recusada'");
    // The trigger makes every insert into ATUALIZACAO_DIARIA fail with the exception's text. The
    // single error dialog must carry that text while start-up and notices go on.
    db.connection().execute("create trigger T_TESTE_DIARIA for ATUALIZACAO_DIARIA before insert as begin "
                            "exception E_TESTE_DIARIA; end");
    TF_Principal principal;
    inicia(principal);
    EXPECT_TRUE(principal.Iniciado());
    EXPECT_TRUE(principal.isVisible()); // the program goes on
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("manutencao recusada")) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
    EXPECT_TRUE(principal.tmrCadMb.isActive());
    EXPECT_EQ(avisos(principal).value(0), Cabecalho);
}

TEST_F(AvisosTest, TheNoticeListsEachCountAndAFailureAsALineEveryHour)
{
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    db::Connection& cn = db.connection();
    // With every remittance marked as sent, only each case's updates decide the lines.
    cn.execute("update CONTA_RECEBER set DATA_ENVIO_REMESSA = current_date"); // none awaiting a remittance
    struct Caso
    {
        bool mobile, remessa;
        QStringList linhas;
    } casos[] = {
        {false, false, {Cabecalho, " "}},
        {true, false, {Cabecalho, " ", Mobile}},
        {false, true, {Cabecalho, " ", Remessa}},
        {true, true, {Cabecalho, " ", Mobile, Remessa}},
    };
    TF_Principal principal;
    for (const Caso& c : casos) {
        // Client 5's COD_STA drives the mobile line. A null DATA_ENVIO_REMESSA on titles with a
        // COD_NOSSO_NUMERO drives the remittance line.
        cn.execute("update CLIENTE set COD_STA = :S where COD_CLIENTE = 5", {c.mobile ? 1 : 0});
        cn.execute("update CONTA_RECEBER set DATA_ENVIO_REMESSA = :D where COD_NOSSO_NUMERO is not null",
                   {c.remessa ? db::Value() : db::Value(QDate::currentDate())});
        // The handler is called directly after shortening the interval, and each call must set it
        // back to one hour.
        principal.tmrCadMb.setInterval(10);
        principal.tmrCadMbTimer();
        EXPECT_EQ(avisos(principal), c.linhas);
        EXPECT_EQ(principal.tmrCadMb.interval(), 3600000);
    }

    cn.execute("create exception E_TESTE_AVISO 'contagem recusada'");
    // Redefining the procedure to raise makes the count fail. The failure becomes a fourth line
    // carrying the exception's text instead of a dialog, and the mobile line of the last case
    // stays.
    cn.execute(
        "alter procedure PRC_ALERTA_REMESSA (CNPJ_CPF varchar(18)) returns (CONTADOR integer) as begin "
        "exception E_TESTE_AVISO; end");
    principal.tmrCadMb.setInterval(10);
    principal.tmrCadMbTimer();
    const QStringList linhas = avisos(principal);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas.mid(0, 3), QStringList({Cabecalho, " ", Mobile}));
    EXPECT_TRUE(linhas[3].startsWith(QString::fromUtf8("  - Não foi possível consultar os avisos: ")));
    EXPECT_TRUE(linhas[3].contains("contagem recusada"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(principal.tmrCadMb.interval(), 3600000);
}

TEST_F(AvisosTest, ANewerVersionOnTheServerShowsTheUpdateButton)
{
    LocalHttpServer servidor;
    // Builds a 60-byte answer of dots with the version at offsets 51 to 54.
    auto arquivo = [](const QByteArray& versao) {
        QByteArray texto(60, '.');
        return texto.replace(51, versao.size(), versao);
    };
    // In these cases 1.04 shows the button and 1.03 does not, and a comma reads as a point.
    // Letters, an answer of only 54 bytes, a 404 status and no answer at all show none.
    struct Caso
    {
        const char* nome;
        LocalHttpServer::Answer resposta;
        bool botao;
    } casos[] = {
        {"1.04", LocalHttpServer::ok(arquivo("1.04")), true},
        {"1.03", LocalHttpServer::ok(arquivo("1.03")), false},
        {"1,04 (a comma)", LocalHttpServer::ok(arquivo("1,04")), true},
        {"abcd", LocalHttpServer::ok(arquivo("abcd")), false},
        {"short", LocalHttpServer::ok(QByteArray(54, '1')), false},
        {"404", LocalHttpServer::with("404 Not Found", arquivo("1.04")), false},
        {"silent", LocalHttpServer::silence(), false},
    };
    configura(servidor.address());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        servidor.answer("/atualizacao/validaversao.txt", c.resposta);
        TF_Principal principal;
        inicia(principal);
        EXPECT_TRUE(principal.Iniciado()); // the start-up goes on whatever the server says
        EXPECT_EQ(principal.Button2->isVisible(), c.botao);
        principal.close();
        encerra();
    }
    // Each of the seven starts asked the server once, whatever it answered.
    EXPECT_EQ(servidor.paths.size(), 7);

    configura({}); // no server set: nothing is asked
    TF_Principal principal;
    inicia(principal);
    EXPECT_FALSE(principal.Button2->isVisible());
    // With no server set, the count stays at seven.
    EXPECT_EQ(servidor.paths.size(), 7);
}
