/*
 * Checks the main window's start-up against a temporary installation. The fixture writes the
 * program folder's Zvk.ini, the installation's Zvk.ini, ZvkDB.ini and the report project on a
 * temporary "C:" drive. It replaces the login with a hook that records that it was shown and
 * answers as the test sets. Each test builds a TF_Principal, shows it and waits briefly so the
 * start-up runs, then judges visibility, Iniciado(), whether the login came, the last dialog and
 * the lines of LogErr.afb. Later tests check the whole menu tree against a text listing, an item's
 * error report, the skin, and the paths without an installation folder.
 */
#include "app/FPrincipal.h"
#include "FormTest.h"
#include "app/Entrada.h"
#include "comum/EsquemaBanco.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/md_modulo.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBar.h"

namespace {

// An installation: "C:\ZVK\" with its INI files, the report project and the test's database.
class StartUpTest : public FormTest
{
protected:
    // Paths given as "C:\ZVK\..." resolve to drive.file("ZVK/..."), as the expected messages show.
    TemporaryDrive drive;
    QTemporaryDir exeDir;

    void SetUp() override
    {
        qputenv("ZVK_EXE_DIR", exeDir.path().toUtf8());
        // Names the installation folder \ZVK\; without cPasta the paths fall back to the bare
        // drive letter, as the last test shows.
        writeFile(exeDir.filePath("Zvk.ini"), "[validade]\r\ncPasta=\\ZVK\\\r\n");
        // The installation's Zvk.ini gives the commands read into ComandoCom and ComandoNfe. It
        // has no cFin, so ComandoFin stays empty.
        writeFile(drive.file("ZVK/Executavel/Zvk.ini"),
                  "[validade]\r\ncCom=comercial.exe\r\ncNfe=envia.exe\r\n");
        writeFile(drive.file("ZVK/Banco/ZvkDB.ini"), (db.iniLines().join("\r\n") + "\r\n").toUtf8());
        // A minimal report project with no reports is enough for the start-up to find and open it.
        writeFile(drive.file("ZVK/Executavel/Relatorios/ZVK.rav"),
                  R"({ "reportProject": 1, "reports": [] })");
        DMAcao = std::make_unique<TDMAcao>();
        // The static login hook records that it was shown, runs duringLogin if set, then answers
        // acceptLogin; false ends the program without a log line.
        TF_Principal::ExecutaLogin = [this] {
            loginShown = true;
            if (duringLogin)
                duringLogin();
            return acceptLogin;
        };
    }
    void TearDown() override
    {
        // Cleared because the hook captures this fixture, which is destroyed after the test.
        TF_Principal::ExecutaLogin = nullptr;
        // Ends the data modules the start-up created, so the next test starts without them.
        EncerraModulos();
        qunsetenv("ZVK_EXE_DIR");
        FormTest::TearDown();
    }

    // Shows the main window and lets the start-up run.
    void start(TF_Principal& principal)
    {
        principal.show();
        // Showing queues the start-up; the short wait lets the event loop run it.
        QTest::qWait(20);
    }
    QString log() const
    {
        QFile f(QDir(exeDir.path()).filePath("LogErr.afb"));
        // The log is read as Latin-1. A missing file gives an empty string, so comparing log()
        // with "" means no file or an empty one.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    bool loginShown = false;
    bool acceptLogin = true;
    std::function<void()> duringLogin;
};

} // namespace

TEST_F(StartUpTest, EachMissingFileGivesItsMessageALogLineAndTheEnd)
{
    struct Case
    {
        const char* file;
        const char* message;
    } cases[] = {
        {"ZVK/Executavel/Zvk.ini", "Não foi encontrado o arquivo ZVK.iniC:\\ZVK\\Executavel\\Zvk.ini"},
        {"ZVK/Banco/ZvkDB.ini", "Não foi encontrado o arquivo ZVKDB.ini C:\\ZVK\\Banco\\ZvkDB.ini"},
        {"ZVK/Executavel/Relatorios/ZVK.rav",
         "Não foi encontrado o arquivo ZVK.ravC:\\ZVK\\Executavel\\Relatorios\\ZVK.rav"},
    };
    for (const Case& c : cases) {
        const QString path = drive.file(c.file);
        // One file at a time is moved aside and put back after the case, so each case misses only
        // its own file.
        QFile::rename(path, path + ".fora");
        {
            TF_Principal principal;
            start(principal);
            EXPECT_FALSE(principal.isVisible()) << c.file;
            EXPECT_FALSE(principal.Iniciado());
            EXPECT_FALSE(loginShown);
        }
        // Compared exactly, spacing between file name and path included.
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.message));
        // The box said what was missing; the log keeps the silent abort that followed it.
        EXPECT_TRUE(log().contains("Abort  -  Operation aborted")) << log().toStdString();
        // Exactly one CRLF means the abort line is the log's only line.
        EXPECT_EQ(log().count("\r\n"), 1);
        QFile::rename(path + ".fora", path);
        QFile::remove(QDir(exeDir.path()).filePath("LogErr.afb"));
        // Reset so that each case starts without a principal module.
        DMPrincipal.reset();
    }
}

TEST_F(StartUpTest, AStoppedOrSilentServerIsNamedAsSuch)
{
    // A port that takes connections and never answers them (its backlog is accepted by the system).
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    const QString bancos[] = {
        "Database=127.0.0.1/1:/nenhum/banco.fdb\r\n", // nothing listens: the server is not running
        QString("Database=127.0.0.1/%1:/nenhum/banco.fdb\r\nConnectTimeout=2\r\n").arg(mudo.serverPort()),
    };
    for (const QString& banco : bancos) {
        SCOPED_TRACE(banco.toStdString());
        // Rewritten for each case; only the Database line, the timeout and the user change.
        writeFile(drive.file("ZVK/Banco/ZvkDB.ini"), (banco + "User_Name=SYSDBA\r\n").toUtf8());
        QElapsedTimer espera;
        espera.start();
        {
            TF_Principal principal;
            start(principal);
            EXPECT_FALSE(principal.isVisible());
            EXPECT_FALSE(loginShown);
        }
        // Within the connect timeout set, far from the default's 15 s.
        EXPECT_LT(espera.elapsed(), 12000);
        EXPECT_EQ(dialogs.lastMessage(), "Não foi localizado o Banco de Dados - [Firebird não Inicializado]");
        EXPECT_EQ(dialogs.shown().last().icon, ui::Icon::Error);
        // The log names the exception type that the start-up raised.
        EXPECT_TRUE(log().contains(" - db::ServerUnavailable  -  ")) << log().toStdString();
        QFile::remove(QDir(exeDir.path()).filePath("LogErr.afb"));
        dialogs.clear();
    }
}

TEST_F(StartUpTest, ADatabaseTheServerCannotOpenEndsTheProgramWithALogLineOnly)
{
    // A seeded database that is then shut down, so the server cannot open it.
    TestDatabase closed{TestDatabase::Seed::Base};
    closed.shutDown();
    const QString databases[] = {
        "C:\\ZVK\\Banco\\ZVK_ERRADO.FDB", // a mistyped path
        "C:\\ZVK\\Executavel\\Zvk.ini",   // a file that is not a database
        closed.path(),                    // a database shut down
    };
    for (const QString& database : databases) {
        SCOPED_TRACE(database.toStdString());
        writeFile(drive.file("ZVK/Banco/ZvkDB.ini"),
                  ("Database=" + database + "\r\nUser_Name=SYSDBA\r\n").toUtf8());
        {
            TF_Principal principal;
            start(principal);
            EXPECT_FALSE(principal.isVisible());
            EXPECT_FALSE(principal.Iniciado());
            EXPECT_FALSE(loginShown);
        }
        // No dialog at all for these: the program ends with a single log line.
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.lastMessage().toStdString();
        EXPECT_TRUE(log().contains(" - db::DatabaseUnavailable  -  ")) << log().toStdString();
        EXPECT_EQ(log().count("\r\n"), 1);
        QFile::remove(QDir(exeDir.path()).filePath("LogErr.afb"));
    }
}

// A database older than the program (an office that installed this version and not yet upgraded
// its database) ends the start-up before the login, telling the command that upgrades it.
TEST_F(StartUpTest, AnOlderDatabaseIsToldWithTheCommandThatUpgradesIt)
{
    // Deleting the rows above version 1 leaves the database reporting schema version 1.
    db.connection().execute("delete from VERSAO_ESQUEMA where NUM_VERSAO > 1");
    {
        TF_Principal principal;
        start(principal);
        EXPECT_FALSE(principal.isVisible());
        EXPECT_FALSE(principal.Iniciado());
        EXPECT_FALSE(loginShown);
    }
    // Built with the version the program needs and the path of the test database, which the
    // upgrade command takes.
    EXPECT_EQ(dialogs.lastMessage(),
              QString("O banco de dados está na versão 1 do esquema e esta versão do programa "
                      "precisa da versão %1.\nPeça ao administrador do sistema que atualize "
                      "o banco com o comando:\n\nscripts/initdb --upgrade %2")
                  .arg(VersaoEsquemaPrograma())
                  .arg(db.path()));
    EXPECT_TRUE(log().contains("Abort  -  Operation aborted")) << log().toStdString();
}

TEST_F(StartUpTest, ACleanStartReachesTheLoginAndFillsTheStatusBar)
{
    TF_Principal principal;
    start(principal);
    EXPECT_TRUE(loginShown);
    EXPECT_TRUE(principal.Iniciado());
    EXPECT_TRUE(principal.isVisible());
    ASSERT_TRUE(DMPrincipal);
    EXPECT_TRUE(DMPrincipal->SQLCnctnPrincipal.isOpen());
    EXPECT_TRUE(DMPrincipal->Rel.isOpen());
    // The master-data module writes through: a posted district is in the database at once.
    ASSERT_TRUE(DMCadastro);
    EXPECT_TRUE(DMFinanceiro);
    DMCadastro->CdsBairro.open();
    DMCadastro->CdsBairro.append();
    // Posting 9100 writes the row at once and adds exactly one LOG_DADOS row for DspBairro with
    // ACAO 'Inserido'.
    DMCadastro->CdsBairro.field("COD_BAIRRO").setValue(9100);
    DMCadastro->CdsBairro.field("DES_BAIRRO").setValue("VILA NOVA");
    DMCadastro->CdsBairro.post();
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 9100"), "VILA NOVA");
    EXPECT_EQ(db.count("LOG_DADOS", "TABELA = 'DspBairro' and ACAO = 'Inserido'"), 1);
    EXPECT_EQ(principal.ComandoCom, "comercial.exe");
    EXPECT_EQ(principal.ComandoNfe, "envia.exe");
    // Empty because the installation's Zvk.ini has no cFin.
    EXPECT_EQ(principal.ComandoFin, "");
    // Counts the columns of NOMEDATABELA in the system table: after the start-up it has three.
    EXPECT_EQ(db.count("RDB$RELATION_FIELDS", "RDB$RELATION_NAME = 'NOMEDATABELA'"), 3);
    // The action module came before the principal one; its scratch runner still takes statements.
    DMAcao->cdsSQL.setCommandText("select count(*) as QTDE from RDB$DATABASE");
    DMAcao->cdsSQL.open();
    EXPECT_EQ(DMAcao->cdsSQL.field("QTDE").asString(), "1");
    // Hints stay up 8 s on the window's widgets and on those of a form opened later.
    EXPECT_EQ(principal.Memo1->toolTipDuration(), 8000);
    // A widget created after the start-up also gets 8000 ms, so the duration applies to the whole
    // application, not only to the window's existing widgets.
    QLineEdit later;
    later.show();
    EXPECT_EQ(later.toolTipDuration(), 8000);
    ui::Application::setHintHidePause(-1);
    EXPECT_TRUE(principal.BrstMenu->panelText(0).endsWith("   - Versão: 1,03"))
        << principal.BrstMenu->panelText(0).toStdString();
    // A picture of the window as the user sees it, kept with the build.
    QDir().mkpath(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts");
    // The screenshot goes under the build's artifacts folder, which mkpath creates first if it is
    // missing.
    EXPECT_TRUE(principal.grab().save(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts/main-window.png"));
    principal.close();
    // A clean start and close leave no log.
    EXPECT_EQ(log(), "");
}

TEST_F(StartUpTest, TheClockRunsWhileTheLoginIsUp)
{
    TF_Principal* window = nullptr;
    QString clock;
    duringLogin = [&] {
        // Runs inside the login hook, while the start-up waits on the login. qWaitFor processes
        // events for up to 3 s, so panel 2 fills only if the clock timer is already running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->BrstMenu->panelText(2).isEmpty(); }, 3000));
        clock = window->BrstMenu->panelText(2);
    };
    TF_Principal principal;
    // Set before start because the hook dereferences it.
    window = &principal;
    start(principal);
    // The clock text is hh:mm:ss followed by three spaces, e.g. "09:05:30   ".
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d   $").match(clock).hasMatch())
        << clock.toStdString();
}

TEST_F(StartUpTest, ClosingTheLoginEndsTheProgramWithoutALogLine)
{
    // The login hook answers false, as closing the login would.
    acceptLogin = false;
    {
        TF_Principal principal;
        start(principal);
        EXPECT_TRUE(loginShown);
        EXPECT_FALSE(principal.isVisible());
        EXPECT_FALSE(principal.Iniciado());
    }
    // Unlike the start-up failures, a refused login writes nothing to the log.
    EXPECT_EQ(log(), "");
}

// The main menu as the user sees it, one item a line, indented under its submenu: the caption, then
// "= action" for an item that runs one, "-" for a separator, [hidden] and [disabled] as they apply.
const char* const MenuPrincipal = R"(Cadastro
  &Estado = actUF
  &Cidade = actCidade
  &Bairro = actBairro
  &Empresa = actEmpresa
  Dados cliente
    &Tipo cliente = actTipoCliente
    &Rota entrega = actRotaEntrega
    &Rede de vendas = actRedeVendas
    &Cliente = actCliente
    Cadastro de Comodato = actComodato
  Dados produto
    &Comprador = actComprador
    &Fornecedor = actFornecedor
    &Linha de produto = actLinhaProduto
    &Situação do produto = actSituacaoProduto
    &Produto = actProduto
    Equipamento Comodato = actEquipamento
    -
    &Fiscal por produto = actProdutoFiscal
  Financeiro
    &Situação crédito = actSituacaoCredito
    &Tipo de documento = actTipoDocumento
    &Condição de pagamento = actCondicaoPagamento
    &Histórico financeiro = actHistoricoFinanceiro
    &Caixa = actCaixa
    &Grupo Conta Gerencial = actGrupoContaGerencial
    &Conta Gerencial = actContaGerencial
  &Tributação Fiscal
    C.&F.OP. -(Código Fiscal de Operação) = actCfop
    &Código de fiscal tributário = actCodigoFiscal
  Dados bancário
    &Banco = actBanco
    &Agência = actAgencia
    &Conta corrente = actContaCorrente
  Dado do comercial
    &Gerente  = actGerente
    &Supervisor = actSupervisor
    &Vendedor = actVendedor
  Dados da logistica
    &Entregador = actEntregador
    &Veiculo = actVeiculo
    Endereçamento
      do deposito
      do produto
  Tipo &venda = actTipoVenda
&Administração comercial
  &Atendimento = actAtendimento
  &Tabelas de venda = actTabelaVenda
  Co&ta Venda
  &Grupo comissão = actGrupoComissao
  &Comissão por produto = actComissaoProduto
  Administração Comercial (Orvane)
Administração Financeira
  Administração Financeira (Orvane)
  &Gera Remessa Bancária
Vendas
  &Pedido venda = actPedidoVenda
  -
  &Imprime orçamento venda = actRelPedidoVendaOrcamento
&Compras
  &Tipo entrada = actTipoEntrada
  -
  &Entrada N.F. = actEntradaNotaFiscal
  &Entrada N.F. Lote = actEntradaNotaFiscalLote
Faturamento
  &Lançamento Vendas
  Nota de Venda
  -
  &Movimento estoque = actConMovimentoEstoque
  Movimento estoque por lote = actConMovimentoEstoqueLote
  -
  Vendas Balcão [hidden] [disabled]
    Venda
    Relatório
  &Monta carga = actMontaCarga
  Consulta Cargas a Faturar = actCargaAFaturar
  Analisar Pedidos em Aberto = actAnalisaPedido
  -
  Monta Lista de Separação = actMontaListaSep
  Imprimir Lista de Separação
  -
  Gerar nota fiscal por
    &Carga = actGeraNotaFiscalporCarga
  Gerar nota fiscal eletrônica
    Por nota = actGeraNfeporNota
  Envia nota fiscal eletrônica
  Cancelamento/Carta de Correção NFe [disabled]
  -
  Emitir nota fiscal por
    &Carga = actEmiteNotaFiscalporCarga
  -
  Gerar titulo receber por
    &Boleto bancário = actEmiteTituloReceberporCarga
  -
  Emitir boleto bancário por 
    &Cliente
  -
  Mapa de expedição
    &Carga = actEmiteMapaExpedicaoporCarga
  &Romaneio de carga = actEmiteRomaneioporCarga
  Manifesto de Carga
Relatórios
  &Tabela de preço = actRelTabelaPreco
  -
  &Sintegra
    &Crítica sintegra do cliente = actRelCriticaSintegraCliente
    &Crítica sintegra do fornecedor = actRelCriticaSintegraFornecedor
  -
  Positivação [hidden]
    Vendedor
    Fornecedor
    Empresa
Utilitarios
  &Sobre sistema = actSobre
  -
  &Função usuário = actFuncaoUsuario
  &Usuário = actUsuario
  Manutenção do Sistema
  Cadastro de Controle de Usuário
  Cadastro de Perfil de Usuário
)";

TEST_F(StartUpTest, TheMenuIsTheWholeTreeWithItsActionsCaptionsSeparatorsAndStates)
{
    TF_Principal principal;
    // Every action records that it ran; an item runs the action it names, and only that one.
    QStringList ran;
    // Every action in the list gets a handler that appends its own name, so a trigger shows
    // exactly which actions ran.
    for (ui::Action* a : DMAcao->ActLstAcao.actions())
        a->setHandler([&ran, a] { ran << a->name(); });

    QString tree;
    // Indents two spaces per level: an item at depth 2 begins with four spaces, as "    &Tipo
    // cliente" does.
    std::function<void(const QList<QAction*>&, int)> dump = [&](const QList<QAction*>& items, int depth) {
        for (QAction* item : items) {
            QString line = QString(depth * 2, ' ') + (item->isSeparator() ? "-" : item->text());
            auto* action = qobject_cast<ui::Action*>(item);
            // An ui::Action gives its own name; a plain QAction with a caption of its own names
            // its action through the "acao" property.
            const QString name = action ? action->name() : item->property("acao").toString();
            if (!name.isEmpty()) {
                line += " = " + name;
                // Cleared before each trigger, so the check proves the item ran its named action
                // once and nothing else.
                ran.clear();
                item->trigger();
                EXPECT_EQ(ran, QStringList{name}) << item->text().toStdString();
            }
            // Qt reports a hidden item disabled too: its own state shows while it is made visible.
            const bool hidden = !item->isVisible();
            item->setVisible(true);
            if (hidden)
                line += " [hidden]";
            if (!item->isEnabled())
                line += " [disabled]";
            // Restores the item's visibility, so the dump leaves the menu as it found it.
            item->setVisible(!hidden);
            tree += line + "\n";
            // Submenu lines are written right after their parent's line, one level deeper.
            if (item->menu())
                dump(item->menu()->actions(), depth + 1);
        }
    };
    dump(principal.MainMenu1->actions(), 0);
    // Compared as std::string so a failure prints both listings in full.
    EXPECT_EQ(tree.toStdString(), std::string(MenuPrincipal));
}

TEST_F(StartUpTest, AMenuItemWithACaptionOfItsOwnReportsWhatItsActionRaises)
{
    TF_Principal principal;
    int runs = 0;
    // The handler counts its runs and throws, to see what the menu item does with the error.
    DMAcao->actCargaAFaturar->setHandler([&runs] {
        ++runs;
        throw std::runtime_error("Carga sem pedidos");
    });
    QAction* item = nullptr;
    // Index 5 is the sixth top menu, "Faturamento" in the listing above.
    for (QAction* a : principal.MainMenu1->actions()[5]->menu()->actions())
        if (a->text() == "Consulta Cargas a Faturar")
            item = a;
    ASSERT_NE(item, nullptr);
    // The exception does not leave trigger; it is shown as an error dialog with its own text.
    EXPECT_NO_THROW(item->trigger());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dialogs.lastMessage(), "Carga sem pedidos");
    EXPECT_EQ(dialogs.shown().last().icon, ui::Icon::Error);
}

TEST_F(StartUpTest, TheMainWindowAppliesTheSkinOfDriveCWhenItIsThere)
{
    {
        TF_Principal principal;
        // Without a skin file the stylesheet stays empty.
        EXPECT_EQ(qApp->styleSheet(), "");
    }
    const QByteArray skin = "QLabel { color: rgb(0, 0, 128); }";
    // The skin file on drive C is applied verbatim as the application stylesheet when the window
    // is built, before any show.
    writeFile(drive.file("ZVK/skins/mxskin24.skn"), skin);
    TF_Principal principal;
    EXPECT_EQ(qApp->styleSheet(), skin);
    // Cleared so the stylesheet does not carry into later tests.
    qApp->setStyleSheet({});
}

TEST_F(StartUpTest, WithoutAnInstallationFolderThePathsFollowTheDriveLetter)
{
    // Zvk.ini without cPasta leaves no installation folder.
    writeFile(exeDir.filePath("Zvk.ini"), "[validade]\r\n");
    {
        TF_Principal principal;
        start(principal);
        EXPECT_FALSE(principal.isVisible());
        // Without a folder the paths are "C:" followed by a relative path, with no backslash after
        // the drive letter.
        EXPECT_EQ(principal.ArquivoIniBanco(), "C:Banco\\ZvkDB.ini");
    }
    EXPECT_EQ(dialogs.lastMessage(), "Não foi encontrado o arquivo ZVK.iniC:Executavel\\Zvk.ini");
    EXPECT_FALSE(loginShown);
    // The missing file still ends the start-up with a single log line.
    EXPECT_EQ(log().count("\r\n"), 1);
}
