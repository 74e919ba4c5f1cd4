/*
 * Implements the fixture and its helpers. SetUp opens the principal connection on the test
 * database, or on the private server when the constructor called NoServidor, then builds the
 * action, master-data and financial modules on that connection and logs in user 1 of company 1.
 * TearDown destroys them in reverse order and resumes the server. The helpers read counters and
 * audit rows straight from the database, open forms through their actions, check required fields
 * by pressing save, and drive widgets the way a user does.
 */
#include "CadastrosTeste.h"

#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/AcoesCadastro.h"
#include "masterdata/U_DMCadastro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/ui/Action.h"
#include "platform/ui/Form.h"

#include <QRadioButton>
#include <QTest>

// Must run before SetUp, because SetUp only looks at whether servidor is set.
void CadastrosTest::NoServidor()
{
    servidor = std::make_unique<ServidorTeste>();
}

void CadastrosTest::SetUp()
{
    db::ConnectionParams banco = db.params();
    if (servidor) {
        ASSERT_TRUE(servidor->iniciado()) << servidor->saida().toStdString();
        // The test's own connection is closed first and reopened through the server's parameters,
        // so both connections reach the file through the server.
        db.connection().close(); // the server opens the file alone
        banco = servidor->parametros(db);
        db.connection().open(banco);
        // The timeout is added after db has reopened, so only the principal connection opened
        // below gets it.
        banco.set("ResponseTimeout", "2");
    }
    ConfiguraRegional();
    // Order matters: the data modules take the principal connection, so DMPrincipal must exist and
    // be open first.
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(banco);
    DMAcao = std::make_unique<TDMAcao>();
    LigaAcoesCadastro(*DMAcao);
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    DMFinanceiro = std::make_unique<TDMFinanceiro>(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(*DMCadastro);
    DMAcao->ConfiguraDataModule(*DMFinanceiro);
    // User 1 and company 1 are the values auditados filters on.
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    ControleAcesso.NomUsuario = "ADMIN";
}

void CadastrosTest::TearDown()
{
    // Modules that hold the principal connection are destroyed before DMPrincipal, the reverse of
    // SetUp.
    DMFinanceiro.reset();
    DMCadastro.reset();
    DMAcao.reset();
    DMPrincipal.reset();
    ControleAcesso = TControleAcesso();
    if (servidor) {
        // The server is resumed in case the test left it paused, before the test's connection is
        // closed.
        servidor->continua();
        db.connection().close();
    }
    FormTest::TearDown();
}

int CadastrosTest::contador(const QString& Nome)
{
    return db.scalar("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = :NOME", {Nome})
        .toInt();
}

int CadastrosTest::auditados(const QString& Acao, const QString& Provider)
{
    // Acao and Provider are placed between quotes in the filter text as they are; callers pass
    // fixed names such as Inserido and DspBairro.
    return db.count(
        "LOG_DADOS",
        QString("ACAO = '%1' and TABELA = '%2' and COD_USUARIO = 1 and COD_EMP = 1").arg(Acao, Provider));
}

void CadastrosTest::abreForm(const AcaoForm& caso)
{
    SCOPED_TRACE(caso.classe);
    QString titulo;
    // The handler runs when the form is shown modally; closing it ends the modal loop, so execute
    // below returns.
    dialogs.answerForm([&](ui::Form& form) {
        titulo = form.windowTitle();
        form.close();
    });
    caso.acao->execute();
    // A failed ASSERT leaves only this call, so abreCadaForm goes on with the next row.
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->caption, caso.classe);
    EXPECT_EQ(titulo, QString::fromUtf8(caso.titulo));
}

void CadastrosTest::exigeEmOrdem(QWidget& Form, data::DataSet& Dados, const QList<Obrigatorio>& Campos)
{
    // The state before the first save is kept, because every refused save must leave the row in
    // that same state.
    const data::State estado = Dados.state();
    for (const Obrigatorio& c : Campos)
        Dados.field(c.campo).clear();
    for (const Obrigatorio& c : Campos) {
        SCOPED_TRACE(c.campo.toStdString());
        dialogs.clear();
        press(Form, Qt::Key_F7);
        EXPECT_EQ(dialogs.lastMessage(), c.mensagem);
        EXPECT_EQ(Dados.state(), estado);
        Dados.field(c.campo).setValue(c.valor);
    }
    dialogs.clear();
    press(Form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(Dados.state(), data::State::Browse);
}

void digitaSobre(QWidget* edit, const QString& texto)
{
    typeOver(edit, texto);
}

void digitaComMascara(QWidget* edit, const QString& texto)
{
    activate(edit);
    edit->setFocus(Qt::TabFocusReason);
    type(edit, texto);
}

void marca(QWidget* grupo, int item)
{
    QRadioButton* botao = grupo->findChildren<QRadioButton*>().at(item);
    // The click lands 8 pixels from the left, at mid height, on the indicator rather than on the
    // label; at() requires item to be a valid index among the group's buttons.
    click(botao, QPoint(8, botao->height() / 2));
}

void escolhe(ui::DBLookupComboBox* combo, const QString& texto)
{
    // findText gives -1 when no row shows the text; the ASSERT then ends this helper, and the
    // message shows the text.
    const int linha = combo->findText(texto);
    ASSERT_GE(linha, 0) << texto.toStdString();
    combo->choose(linha);
}

void marca(QAbstractButton* caixa)
{
    // The same point as for radio buttons, on the box itself.
    click(caixa, QPoint(8, caixa->height() / 2));
}
