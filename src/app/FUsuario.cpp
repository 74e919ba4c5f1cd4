/*
 * Builds the users form on the standard register base: the CdsUsuario fields, lookups of companies
 * and functions, and two password edits bound to no field. MostraSenhas fills the edits whenever
 * the dataset changes state, scrolls, or changes data while browsing. ConfereSenhas runs before
 * every post and writes the hash into DES_SENHA. m_guardada connects the two: it is set while a
 * stored user shows the placeholder, and it is cleared by typing or by a failed check. FormShow
 * installs the dataset handlers.
 */
#include "FUsuario.h"

#include "SenhaHash.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Events.h"

namespace {

// Both edits follow the same rules: upper case, '*' shown for each character, at most 20
// characters.
ui::Edit* EditSenha()
{
    auto* e = new ui::Edit;
    e->setUpperCase(true);
    e->setPasswordChar('*');
    e->setMaxLength(20);
    return e;
}

} // namespace

TF_Usuario::TF_Usuario(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K [Cadastro de Usuários]");
    auto* campos = bind(DMCadastro->CdsUsuario);
    data::DataSource* funcoes = source(DMCadastro->CdsFuncaoUsuario);
    data::DataSource* empresas = source(DMCadastro->CdsEmpresa);
    DBEdtCodigoEmpresa = campos->addEdit("COD_EMP", "Cód. Empresa").readOnly();
    DBLkpCmbBxEmpresa =
        campos->addLookup("COD_EMP", empresas, "COD_EMP", "NOM_RAZAO_SOCIAL", "Razão da Empresa").readOnly();
    DBEdtCodigo = campos->addEdit("COD_USUARIO", "Código").readOnly().tag(3);
    DBEdtDescricaoFuncao = campos->addEdit("NOM_USUARIO", "Nome do Usuário").tag(1);
    DBEdtCodFuncao = campos->addEdit("COD_FUNCAO", "Cód. Função");
    DBLkpCmBxDesFuncao =
        campos->addLookup("COD_FUNCAO", funcoes, "COD_FUNCAO", "DES_FUNCAO", "Descrição da Função").tag(1);
    EdtSenha = EditSenha();
    campos->addRow("Senha", EdtSenha);
    EdtConfSenha = EditSenha();
    campos->addRow("Confirme a Senha", EdtConfSenha);
    // DES_SENHA is loaded with the list but hidden together with COD_EMP, so the grid never shows
    // a hash.
    listColumns({"COD_EMP", "COD_USUARIO", "NOM_USUARIO", "COD_FUNCAO", "DES_SENHA"});
    DBGrdConsulta->setColumnVisible("COD_EMP", false);
    DBGrdConsulta->setColumnVisible("DES_SENHA", false);

    // Typing replaces the placeholder.
    ui::onKeyPress(EdtConfSenha, [this](QKeyEvent* e) {
        const bool apaga = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete;
        if (m_guardada && (apaga || !e->text().isEmpty())) {
            m_guardada = false;
            EdtConfSenha->clear();
        }
    });
    // Catches edits that come without a key press, such as a paste.
    connect(EdtConfSenha, &QLineEdit::textEdited, this, [this] { m_guardada = false; });

    data::DataSource* usuario = campos->dataSource();
    connect(usuario, &data::DataSource::stateChanged, this, [this] { MostraSenhas(); });
    connect(usuario, &data::DataSource::scrolled, this, [this] { MostraSenhas(); });
    connect(usuario, &data::DataSource::dataChanged, this, [this] {
        // Data changes during Insert or Edit are ignored, so the passwords being typed are not
        // wiped.
        if (DMCadastro->CdsUsuario.state() == data::State::Browse)
            MostraSenhas();
    });
}

void TF_Usuario::FormShow()
{
    data::ClientDataSet& usuarios = DMCadastro->CdsUsuario;
    install(usuarios.afterInsert, [this, &usuarios] {
        // Every new user gets company 1 before the base insert handling runs.
        usuarios.field("COD_EMP").setValue(1);
        CadastroAposInserir();
    });
    install(usuarios.beforePost, [this] { ConfereSenhas(); });
    TF_CadastroPadrao::FormShow();
    // Called after the base show, so the edits match the dataset as it was opened.
    MostraSenhas();
}

void TF_Usuario::MostraSenhas()
{
    const data::DataSet& usuarios = DMCadastro->CdsUsuario;
    if (usuarios.state() == data::State::Edit)
        return; // what the user typed stays
    // A stored user while browsing shows the placeholder. An empty dataset or an Insert leaves
    // both edits empty.
    m_guardada = usuarios.state() == data::State::Browse && !usuarios.isEmpty();
    EdtSenha->clear();
    EdtConfSenha->setText(m_guardada ? SenhaGuardada : QString());
}

void TF_Usuario::ConfereSenhas()
{
    data::ClientDataSet& usuarios = DMCadastro->CdsUsuario;
    data::Field& hash = usuarios.field("DES_SENHA");
    const QString senha = EdtSenha->text().toUpper();
    const QString confirmacao = EdtConfSenha->text().toUpper();
    // With the placeholder, "Senha" must match the stored hash; otherwise the two edits must be
    // equal. For example, "ABC" and "ABD" typed on a new user fail the check.
    const bool confere = m_guardada ? SenhaConfere(hash.asString(), senha) : senha == confirmacao;
    if (!confere) {
        ui::showMessage("Confirmação de Senha Incorreta, Digite Novamente");
        EdtSenha->clear();
        m_guardada = false;
        EdtConfSenha->clear();
        // DES_SENHA is cleared along with both edits, and the Abort stops the post.
        hash.clear();
        EdtSenha->setFocus();
        throw ui::Abort();
    }
    CadastroAntesGravar();
    // A new user with both edits empty passes the equality check and stops here instead. With the
    // placeholder, the confirmation is never empty.
    if (confirmacao.isEmpty()) {
        ui::messageBox("Por favor!!!\rDigite dados do campo - " + hash.displayLabel(), ui::Icon::Information);
        EdtConfSenha->setFocus();
        throw ui::Abort();
    }
    // With the placeholder, the stored hash is left unchanged.
    if (!m_guardada)
        hash.setValue(HashSenha(confirmacao));
}
