/*
 * Builds the frameless login dialog with its labels, edits and speed buttons at fixed positions,
 * and checks the typed name and password against the USUARIO rows. A click on "&Entrar", leaving
 * the password edit for another control of the dialog, and EntraCom all end in SbtnEntrarClick.
 * That method counts failures in Tentativas and, when ProcuraUsuario finds a match, fills
 * ControleAcesso and Filtro and closes with Ok. m_entrando stops the focus moves made inside that
 * method from starting a second attempt. F_Senha points at the dialog from the end of its
 * construction until its destruction.
 */
#include "FSenha.h"

#include "SenhaHash.h"
#include "comum/U_Acesso.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "platform/db/Statement.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Tag.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>

TF_Senha* F_Senha = nullptr;

namespace {

// Tag 99: the skin leaves the control alone.
template <class T> T* Controle(T* w, QRect onde)
{
    ui::setTag(w, 99);
    w->setGeometry(onde);
    return w;
}

ui::Button* BotaoRapido(const QString& caption, QWidget* parent, QRect onde)
{
    // A speed button: it never takes the focus, so clicking it does not leave the password edit.
    auto* b = Controle(new ui::Button(caption, parent), onde);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFlat(true);
    return b;
}

} // namespace

TF_Senha::TF_Senha(QWidget* parent) : ui::Form(parent)
{
    setObjectName("F_Senha");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(524, 195);
    setKeyPreview(true);
    // The background is painted by the dialog itself (paintEvent), so the white labels never stand
    // on a window system's default black. Only its own labels are white: the permissions
    // component's login window, a child of this dialog, keeps its own colours.
    setStyleSheet("TF_Senha > QLabel { color: white; font-weight: bold; background: transparent; }");
    // When the picture is missing or cannot be read, Fundo stays null and paintEvent fills the
    // dialog with CorFundo instead.
    Fundo.load(sys::Paths::executableDir() + "/FundoLogin.png");

    lblTitulo = Controle(new QLabel("Z.V.K - Orvane", this), {16, 12, 440, 32});
    QFont titulo = lblTitulo->font();
    titulo.setPointSize(18);
    lblTitulo->setFont(titulo);
    lblUsuario = Controle(new QLabel("Usuário : ", this), {120, 70, 90, 22});
    lblSenha = Controle(new QLabel("Senha : ", this), {120, 104, 90, 22});
    Edit1 = Controle(new ui::Edit(this), {212, 70, 190, 22});
    Edit1->setUpperCase(true);
    Edit2 = Controle(new ui::Edit(this), {212, 104, 190, 22});
    Edit2->setUpperCase(true);
    Edit2->setPasswordChar('#');
    SbtnEntrar = BotaoRapido("&Entrar", this, {212, 146, 90, 28});
    SbtnSair = BotaoRapido("&Sair", this, {312, 146, 90, 28});
    btnFechar = BotaoRapido("X", this, {494, 6, 24, 24});
    setTabOrder(Edit1, Edit2);

    connect(SbtnEntrar, &QAbstractButton::clicked, this,
            [this] { ui::Application::guard([this] { SbtnEntrarClick(); }); });
    connect(SbtnSair, &QAbstractButton::clicked, this, [this] { SbtnSairClick(); });
    connect(btnFechar, &QAbstractButton::clicked, this, [this] { btnFecharClick(); });
    // Only a move from Edit2 to a widget of this same window counts. Focus going to another
    // window, or to none, starts no attempt. Since every button refuses the focus, Tab from Edit2
    // goes on to Edit1, and that tries the login.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        if (antes == Edit2 && agora && agora->window() == this)
            Edit2Exit();
    });

    // Set last, once every child exists, so code reaching the dialog through F_Senha finds it
    // complete.
    F_Senha = this;
}

TF_Senha::~TF_Senha()
{
    // Cleared only while it still points here, so destroying an older dialog does not unset the
    // pointer to a newer one.
    if (F_Senha == this)
        F_Senha = nullptr;
}

void TF_Senha::showEvent(QShowEvent* event)
{
    // Runs before the base show, so every showing starts again from zero failed attempts.
    FormShow();
    ui::Form::showEvent(event);
}

void TF_Senha::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    if (Fundo.isNull())
        pintor.fillRect(rect(), CorFundo);
    else
        pintor.drawPixmap(rect(), Fundo);
}

void TF_Senha::FormShow()
{
    Tentativas = 0;
}

void TF_Senha::formKeyPressEvent(QKeyEvent* event)
{
    // Only Escape is consumed here; other keys are left unaccepted.
    if (event->key() == Qt::Key_Escape) {
        SbtnSairClick();
        event->accept();
    }
}

void TF_Senha::Edit2Exit()
{
    // m_entrando skips the focus changes that SbtnEntrarClick itself makes. isVisible skips focus
    // changes that happen after the dialog has closed.
    if (!m_entrando && isVisible())
        ui::Application::guard([this] { SbtnEntrarClick(); });
}

void TF_Senha::SbtnEntrarClick()
{
    // The rollback puts m_entrando back on every way out, an early return or an exception alike.
    const QScopedValueRollback entrando(m_entrando, true);

    // The procedure runs with user code 1 on every click, before the attempt count or the edits
    // are looked at, so it runs even on a refused login.
    DMPrincipal->spAtuSaldoCaixa.params().param("COD_USUARIO").setValue(1);
    DMPrincipal->spAtuSaldoCaixa.execProc();

    // Each miss adds one, so after four misses Tentativas is 4. The fifth click then cancels the
    // dialog without looking up the user.
    if (Tentativas >= 4) {
        ui::showMessage("Não autorizado");
        setModalResult(ui::ModalResult::Cancel);
        return;
    }
    // Only both empty is refused here. One empty edit still goes to the lookup, and a miss there
    // counts as a failed attempt.
    if (Edit1->text().isEmpty() && Edit2->text().isEmpty()) {
        ui::showMessage("Favor colocar Nome e Senha !!!");
        Edit1->setFocus();
        return;
    }
    // The edits take upper case only, also for text that did not come from the keyboard.
    if (ProcuraUsuario(Edit1->text().toUpper(), Edit2->text().toUpper())) {
        // Set before the modal result, so Aceito() is true whenever this method closes the dialog
        // with Ok.
        m_aceito = true;
        setModalResult(ui::ModalResult::Ok);
        return;
    }
    ui::showMessage("Usuario ou Senha não confere, verifique novamente");
    Edit1->clear();
    Edit2->clear();
    // This focus move happens while m_entrando is set, so leaving Edit2 here does not start
    // another attempt.
    Edit1->setFocus();
    ++Tentativas;
}

// The user of this name whose function row (same company) and company parameter row exist and
// whose password hash the typed password matches.
bool TF_Senha::ProcuraUsuario(const QString& Usuario, const QString& Senha)
{
    // The same name may exist in several companies. Rows come by company and then user code, so
    // the first row whose hash matches wins: a match in company 1 beats one in company 2.
    db::Statement st(
        DMPrincipal->SQLCnctnPrincipal,
        "select usuario.COD_EMP, usuario.COD_USUARIO, usuario.NOM_USUARIO, usuario.DES_SENHA,\r\n"
        "funcao_usuario.STA_ATIVO, funcao_usuario.LIBERDADE,\r\n"
        "param_emp.QTD_ITEM_NOTA, param_emp.PER_JURO_ATRAZO\r\n"
        "from usuario, funcao_usuario, param_emp\r\n"
        "where\r\n"
        "funcao_usuario.cod_emp = usuario.cod_emp\r\n"
        "and param_emp.cod_emp = usuario.cod_emp\r\n"
        "and funcao_usuario.cod_funcao = usuario.cod_funcao\r\n"
        "and nom_usuario = :usuario\r\n"
        "order by usuario.cod_emp, usuario.cod_usuario");
    st.bind("usuario", Usuario);
    st.execute();
    while (st.next()) {
        // A name that is not there, or that lacks its function or company parameter row, yields no
        // rows, so the method returns false.
        if (!SenhaConfere(st.value("DES_SENHA").toString(), Senha))
            continue;
        ControleAcesso.CodUsuario = st.value("COD_USUARIO").toInt();
        ControleAcesso.CodEmp = st.value("COD_EMP").toInt();
        ControleAcesso.NomUsuario = st.value("NOM_USUARIO").toString();
        // The typed password is kept in upper case rather than the hash. ProgramaComercialClick
        // passes it on to the commercial program.
        ControleAcesso.DesSenha = Senha;
        ControleAcesso.Liberdade = false;
        Filtro.QtdItemNota = st.value("QTD_ITEM_NOTA").toInt();
        // The interest percentage is kept to four decimal places.
        Filtro.PerJuroAtrazo = st.value("PER_JURO_ATRAZO").toDecimal().rounded(4);
        // Liberdade was reset to false above, so it is true only when both columns hold "S" (in
        // any case) for this row, never left over from an earlier login.
        if (st.value("STA_ATIVO").toString().toUpper() == "S" &&
            st.value("LIBERDADE").toString().toUpper() == "S")
            ControleAcesso.Liberdade = true;
        st.close();
        return true;
    }
    return false;
}

void TF_Senha::SbtnSairClick()
{
    close();
}

void TF_Senha::btnFecharClick()
{
    SbtnSairClick();
}

void TF_Senha::EntraCom(const QString& Usuario, const QString& Senha)
{
    // Upper-cased as typing into the edits would be, then sent through the same click path, so
    // these attempts count like typed ones.
    Edit1->setText(Usuario.toUpper());
    Edit2->setText(Senha.toUpper());
    ui::Application::guard([this] { SbtnEntrarClick(); });
}
