/*
 * Builds the company form on the shared company list. State, city and district are chosen in
 * lookups whose code edits are read-only; the identity and contact fields follow. A Cadastro menu
 * opens the city and district forms, and leaving the CNPJ edit checks its digits. Showing the form
 * sets the CNPJ mask and installs the base insert and save steps.
 */
#include "FEmpresa.h"

#include "ItemMenu.h"
#include "U_DMCadastro.h"
#include "ValidaAoSair.h"
#include "comum/U_Auxiliar.h"

TF_Empresa::TF_Empresa(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro da Empresa]");
    TDMCadastro& dm = *DMCadastro;
    auto* campos = bind(dm.CdsEmpresa);
    edtCodigo = campos->addEdit("COD_EMP", "Código").readOnly().tag(3);
    // Made in the order of the required checks (the address first); shown identity first. The
    // places are chosen in their lookups, which the code edits beside them show.
    auto lugar = [campos](const QString& campo, data::DataSource* lista, const QString& chave,
                          const QString& mostra, const QString& titulo, ui::DBEdit*& codigo,
                          ui::DBLookupComboBox*& lookup) {
        // The code edit and the lookup both write the same column. Making the code edit read-only
        // leaves the list as the only way to set the value.
        campos->addCodeLookup(campo, lista, chave, mostra, titulo).into(codigo, lookup);
        codigo->setReadOnly(true);
        ui::setTag(lookup, 1);
    };
    // The state row stores DES_UF, matched against COD_UF in the state list, and shows DES_NOM.
    lugar("DES_UF", source(dm.CdsUf), "COD_UF", "DES_NOM", "Estado / U.F.", edtUf, cbxEstado);
    lugar("COD_CIDADE", source(dm.CdsCidade), "COD_CIDADE", "DES_NOME", "Cidade", edtCidade, cbxCidade);
    lugar("COD_SETOR", source(dm.CdsBairro), "COD_BAIRRO", "DES_BAIRRO", "Bairro", edtBairro, cbxBairro);
    // From here rows go in at position 1, so the identity fields land above the address made
    // before them; -1 returns to appending for the contact fields.
    campos->insertRowsAt(1);
    edtRazaoSocial = campos->addEdit("NOM_RAZAO_SOCIAL", "Razão Social").tag(1);
    edtCnpj = campos->addEdit("COD_CNPJ", "Cnpj").tag(1);
    edtInscEstadual = campos->addEdit("COD_INSC_ESTADUAL", "Inscrição Estadual").tag(1);
    edtInscMunicipal = campos->addEdit("COD_INSC_MUNICIPAL", "Inscrição Municipal");
    edtFantasia = campos->addEdit("NOM_FANTASIA", "Fantasia");
    edtEndereco = campos->addEdit("DES_ENDERECO", "Endereço");
    edtComplemento = campos->addEdit("DES_COMPLEMENTO_ENDERECO", "Complemento do Endereço");
    campos->insertRowsAt(-1);
    edtCep = campos->addEdit("DES_CEP", "CEP");
    edtFone = campos->addEdit("DES_FONE", "Telefone");
    edtFax = campos->addEdit("DES_FAX", "Fax");
    listColumns({"COD_EMP", "NOM_RAZAO_SOCIAL", "COD_CNPJ", "DES_UF"});

    mnuCadastro = addMenu("Cadastro");
    ItemMenu(mnuCadastro, "Cidade", [this] { AbreCidade(); });
    ItemMenu(mnuCadastro, "Bairro", [this] { AbreBairro(); });

    // An empty message means the CNPJ passes. Any other text is shown, and Esvazia empties the
    // edit.
    ValidaAoSair(*this, edtCnpj, TCampoRecusado::Esvazia, [this] {
        return ValidaCNPJ(edtCnpj->text()) ? QString() : QStringLiteral("CNPJ Invalido Digite Novamente ...");
    });
}

void TF_Empresa::FormShow()
{
    data::ClientDataSet& empresas = DMCadastro->CdsEmpresa;
    // The mask gives the CNPJ 14 digit places, in the shape 99.999.999/9999-99.
    empresas.field("COD_CNPJ").setEditMask("!99.999.999/9999-99;1;");
    install(empresas.afterInsert, [this] { CadastroAposInserir(); });
    install(empresas.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
