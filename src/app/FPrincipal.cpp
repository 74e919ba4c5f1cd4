/*
 * Builds the main window and runs the program's start-up after the window is first on screen. The
 * start-up reads the installation paths and commands from INI files and opens the database
 * connections and data modules. It then logs the user in and fills the status bar. Any failure is
 * written to ListaErros and closes the window, and every close saves that log.
 */
#include "FPrincipal.h"

#include "FSenha.h"
#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/md_modulo.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"

#include "platform/db/Error.h"
#include "platform/db/ErrorMessages.h"
#include "platform/sys/Error.h"
#include "platform/sys/Paths.h"
#include "platform/text/Format.h"
#include "platform/text/IniFile.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StatusBar.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <QVBoxLayout>
#include <cxxabi.h>
#include <memory>

// Set by the constructor; the destructor clears it only while it still points at that window.
TF_Principal* F_Principal = nullptr;
std::function<bool()> TF_Principal::ExecutaLogin;

namespace {

const QString MensagemBancoIndisponivel =
    QStringLiteral("Não foi localizado o Banco de Dados - [Firebird não Inicializado]");

// Gives the exception's class name for the error log. This is the demangled name when the ABI
// demangler reports status 0, otherwise the raw typeid name. The unique_ptr frees the demangled
// buffer with std::free.
QString nomeDaClasse(const std::exception& e)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(e).name());
}

// The Name=Value lines of the database INI; a database named by a Windows path lives under its drive.
db::ConnectionParams parametrosDoBanco(const QString& arquivo)
{
    db::ConnectionParams params = db::ConnectionParams::fromLines(text::TextFile::readLines(arquivo));
    const QString database = params.value(QStringLiteral("Database"));
    // A drive letter, a colon and a slash or backslash: D:\dados\base.fdb matches and goes through
    // sys::Paths::map; a value without a drive letter stays as written.
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (windowsPath.match(database).hasMatch())
        params.set(QStringLiteral("Database"), sys::Paths::map(database));
    return params;
}

} // namespace

TF_Principal::TF_Principal(QWidget* parent) : QMainWindow(parent)
{
    F_Principal = this;
    setWindowTitle(QStringLiteral("Z.V.K. - Orvane."));
    resize(844, 620);

    MainMenu1 = menuBar();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(central);
    Panel1->setFixedHeight(25);
    auto* topo = new QHBoxLayout(Panel1);
    topo->setContentsMargins(4, 0, 4, 0);
    Label2 = new QLabel(QStringLiteral("Versão: 2.1.5"), Panel1);
    Label2->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 16px;"));
    topo->addStretch();
    topo->addWidget(Label2);
    layout->addWidget(Panel1);

    auto* corpo = new QHBoxLayout();
    corpo->addStretch();
    Panel2 = new QWidget(central);
    Panel2->setFixedWidth(324);
    // Disabled so the notice memo takes no clicks or focus; tmrCadMbTimer still writes into it.
    Panel2->setEnabled(false);
    auto* lateral = new QVBoxLayout(Panel2);
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(
        QStringLiteral("color: red; font-weight: bold; font-size: 13px; background: transparent;"));
    imgFundo = new QLabel(Panel2);
    imgFundo->setAlignment(Qt::AlignCenter);
    lateral->addWidget(Memo1, 1);
    lateral->addWidget(imgFundo);
    corpo->addWidget(Panel2);
    layout->addLayout(corpo, 1);

    btnAtualizaAcesso = new QPushButton(QStringLiteral("&Atualiza tipo doc"), central);
    btnAtualizaAcesso->setVisible(false);
    Button2 = new QPushButton(QStringLiteral("Nova versão disponivel"), central);
    Button2->setVisible(false);
    setCentralWidget(central);

    BrstMenu = new ui::StatusBar(this);
    BrstMenu->setFixedHeight(34);
    // Panel 0 holds the user and version, panel 1 the date line, and panel 2 the clock, which
    // tmr1Timer rewrites every second.
    BrstMenu->addPanel(175);
    BrstMenu->addPanel(650);
    BrstMenu->addPanel(0, Qt::AlignRight, false);
    setStatusBar(BrstMenu);

    // The clock runs from here on, so it shows the time while the login is up too.
    tmr1.setInterval(1000);
    connect(&tmr1, &QTimer::timeout, this, &TF_Principal::tmr1Timer);
    tmr1.start();
    // Only connected, through LigaAvisos, not started; IniciaAvisos starts it after a clean
    // start-up.
    tmrCadMb.setInterval(60000);
    LigaAvisos();

    // The skin of the whole program (SknDtLayOut); controls tagged 99 keep their own look.
    ui::Application::loadSkin(sys::Paths::map(u"C:\\ZVK\\skins\\mxskin24.skn"));

    setObjectName(QStringLiteral("F_Principal"));
    ListaErros.Carrega(sys::Paths::executableDir());
    // The database's own words of a failure the user was told in other words (a connection lost, a
    // row another workstation changed) are kept here.
    db::setErrorLog([this](const QString& Classe, const QString& Texto) {
        ListaErros.Adiciona(QDateTime::currentDateTime(), Classe, Texto);
    });
    // Without an action module the bar stays empty, and ControlaMenu runs on that empty bar.
    if (DMAcao)
        CriaMenu();
    UserControl1.ControlaMenu(MainMenu1);
    ui::Application::setMainWindow(this);
}

TF_Principal::~TF_Principal()
{
    // The log callback captures this window, so it is removed before the window goes.
    db::setErrorLog({});
    if (F_Principal == this)
        F_Principal = nullptr;
}

QString TF_Principal::PastaInstalacao() const
{
    // Plain concatenation: PastaBase needs a trailing separator, because the names added below
    // begin with a folder name.
    return sys::Paths::executableDrive() + PastaBase;
}

QString TF_Principal::ArquivoIniExecutavel() const
{
    return PastaInstalacao() + QStringLiteral("Executavel\\Zvk.ini");
}

QString TF_Principal::ArquivoIniBanco() const
{
    return PastaInstalacao() + QStringLiteral("Banco\\ZvkDB.ini");
}

QString TF_Principal::ArquivoRelatorios() const
{
    return PastaInstalacao() + QStringLiteral("Executavel\\Relatorios\\ZVK.rav");
}

QString TF_Principal::ArquivoLogo() const
{
    return PastaInstalacao() + QStringLiteral("Executavel\\logo.bmp");
}

void TF_Principal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Later shows, such as after a restore, stop here, so the start-up runs only once.
    if (m_mostrado)
        return;
    m_mostrado = true;
    // After the window is on screen, as the first message of the loop.
    QTimer::singleShot(0, this, &TF_Principal::FormShow);
}

void TF_Principal::FormShow()
{
    Versao = 1.03;
    tmrCadMb.setInterval(10);
    try {
        if (!Inicializa()) {
            close(); // no user accepted: the program ends without a log line
            return;
        }
    } catch (const ui::Abort& e) {
        ListaErros.Adiciona(QDateTime::currentDateTime(), nomeDaClasse(e), QString::fromUtf8(e.what()));
        close();
        return;
    } catch (const db::ServerUnavailable& e) {
        // Only when no server answers; a database the server cannot open takes the plain path.
        ListaErros.Adiciona(QDateTime::currentDateTime(), nomeDaClasse(e), e.message());
        ui::messageBox(MensagemBancoIndisponivel, ui::Icon::Error);
        close();
        return;
    } catch (const std::exception& e) {
        ListaErros.Adiciona(QDateTime::currentDateTime(), nomeDaClasse(e), QString::fromUtf8(e.what()));
        close();
        return;
    }
    // Reached only after a clean start-up, so the daily maintenance and the notices never run
    // without an accepted user.
    IniciaAvisos();
    m_iniciado = true;
}

bool TF_Principal::Inicializa()
{
    // Reads cPasta from section validade of the Zvk.ini beside the executable; when the key is
    // absent, the current PastaBase is kept.
    PastaBase = text::IniFile(sys::Paths::executableDir() + QStringLiteral("/Zvk.ini"))
                    .readString(QStringLiteral("validade"), QStringLiteral("cPasta"), PastaBase);

    criar_tabela_campos();
    VerificaVersao();

    const QString logo = sys::Paths::map(ArquivoLogo());
    if (QFile::exists(logo))
        imgFundo->setPixmap(QPixmap(logo));

    // A missing file stops the start-up through MensagemAborta. The checks come in this order:
    // executable INI, database INI, and the report file only after the connection is open.
    if (!QFile::exists(sys::Paths::map(ArquivoIniExecutavel())))
        MensagemAborta(QStringLiteral("Não foi encontrado o arquivo ZVK.ini") + ArquivoIniExecutavel());
    if (!QFile::exists(sys::Paths::map(ArquivoIniBanco())))
        MensagemAborta(QStringLiteral("Não foi encontrado o arquivo ZVKDB.ini ") + ArquivoIniBanco());

    if (!DMPrincipal)
        DMPrincipal = std::make_unique<TDMPrincipal>();
    // Closed first, so a DMPrincipal that already exists reopens with the parameters just read.
    DMPrincipal->SQLCnctnPrincipal.close();
    DMPrincipal->SQLCnctnPrincipal.open(parametrosDoBanco(sys::Paths::map(ArquivoIniBanco())));

    if (!QFile::exists(sys::Paths::map(ArquivoRelatorios())))
        MensagemAborta(QStringLiteral("Não foi encontrado o arquivo ZVK.rav") + ArquivoRelatorios());
    DMPrincipal->AbreRelatorios(sys::Paths::map(ArquivoRelatorios()));

    // DMAcao is used here without a check, so PreparaEntrada must have created it first.
    DMAcao->dspSQL.setDataSet(&DMPrincipal->SdsSQL);

    // Both modules are created once, on the principal connection, and then configured by DMAcao.
    if (!DMCadastro)
        DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    if (!DMFinanceiro)
        DMFinanceiro = std::make_unique<TDMFinanceiro>(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(*DMCadastro);
    DMAcao->ConfiguraDataModule(*DMFinanceiro);

    const text::IniFile ini(sys::Paths::map(ArquivoIniExecutavel()));
    const QString validade = QStringLiteral("validade");
    // Each command keeps its previous value when its key is missing from section validade.
    ComandoCom = ini.readString(validade, QStringLiteral("cCom"), ComandoCom);
    ComandoFin = ini.readString(validade, QStringLiteral("cFin"), ComandoFin);
    ComandoBol = ini.readString(validade, QStringLiteral("cBol"), ComandoBol);
    ComandoNfe = ini.readString(validade, QStringLiteral("cNfe"), ComandoNfe);

    // A refused or cancelled login ends the start-up before the hints, regional settings and
    // status bar are set.
    if (!Login())
        return false;

    ui::Application::setHintHidePause(8000);
    ui::Application::setHintPause(1000);
    ConfiguraRegional();

    BrstMenu->setPanelText(0, QStringLiteral(" Usuário : ") + ControleAcesso.NomUsuario +
                                  QStringLiteral("   - Versão: ") + text::floatToStr(Versao));
    BrstMenu->setPanelText(1, DataPorExtenso(QStringLiteral("Goiânia"), QDate::currentDate()) +
                                  QStringLiteral(" - Z.V.K - Faturamento"));
    BrstMenu->setPanelText(2, QTime::currentTime().toString(QStringLiteral("hh:mm")));
    return true;
}

bool TF_Principal::Login()
{
    if (ExecutaLogin)
        return ExecutaLogin();
    UserControl1.setConnection(&DMPrincipal->SQLCnctnPrincipal);
    UserControl1.LeConfiguracao(sys::Paths::map(ArquivoIniExecutavel()));
    // The component's connection, configuration and tables are set up before the login dialog is
    // chained to it.
    UserControl1.CriaTabelas();
    auto senha = std::make_unique<TF_Senha>(this);
    UserControl1.EncadeiaLogin(*senha);
    // Only an Ok result counts as an accepted user; the dialog is freed on return.
    return senha->showModal() == ui::ModalResult::Ok;
}

void TF_Principal::criar_tabela_campos()
{
    // The second connection opens the principal connection's database with the same parameters.
    const QString ini = sys::Paths::map(ArquivoIniBanco());
    if (!QFile::exists(ini))
        return; // the check that follows reports the missing file
    // Each call replaces dm_modulo with a new module on the same database.
    dm_modulo = std::make_unique<Tdm_modulo>();
    dm_modulo->Conecta(parametrosDoBanco(ini));
    dm_modulo->CriaTabelaCampos();
    dm_modulo->VerificaVersaoEsquema();
}

void TF_Principal::tmr1Timer()
{
    BrstMenu->setPanelText(2,
                           QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("   "));
}

void TF_Principal::closeEvent(QCloseEvent* event)
{
    try {
        // Runs on every close, including the closes that follow a failed start-up.
        ListaErros.Salva();
    } catch (const sys::IoError& e) { // the earlier log stays whole; the program ends all the same
        ui::messageBox(e.message(), ui::Icon::Error);
    }
    QMainWindow::closeEvent(event);
}
