/*
 * Builds the supplier registration over DMCadastro's CdsFornecedor and keeps the document field's
 * mask and check in step with the row's kind of person. The constructor lays out the fields on the
 * form and on two tabs that share one data source. It then adds the list columns, the search, the
 * menus, the radio-group hook and the leave check. FormShow installs the insert and save handlers
 * before the base set-up, then sets the mask for the row it leaves current. MascaraDocumento runs
 * from FormShow and on every change of the kind-of-person radio group.
 */
#include "FFornecedor.h"

#include "CampoEmpresa.h"
#include "ItemMenu.h"
#include "U_DMCadastro.h"
#include "ValidaAoSair.h"
#include "comum/U_Auxiliar.h"

#include <QLabel>
#include <QTabWidget>
#include <tuple>

TF_Fornecedor::TF_Fornecedor(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Fornecedor]");
    resize(760, 720);
    TDMCadastro& dm = *DMCadastro;
    data::ClientDataSet& fornecedores = dm.CdsFornecedor;
    // bind ties the form's fields to the supplier list; the tab panels below reuse
    // campos->dataSource(), so every tab edits the same row.
    auto* campos = bind(fornecedores);
    auto* titulo = new QLabel("Cadastro Fornecedores", PnlNavegacao);
    titulo->setStyleSheet("font-weight: bold; font-size: 14pt;");
    // EmpresaSomenteLeitura answers the code edit and the lookup as a pair, and std::tie unpacks
    // them into the two members.
    std::tie(edtEmpresa, cbxEmpresa) = EmpresaSomenteLeitura(*campos, source(dm.CdsEmpresa));
    edtCodigo = campos->addEdit("COD_FORNECEDOR", "Código").readOnly().tag(3);
    edtRazaoSocial = campos->addEdit("NOM_RAZAO_SOCIAL", "Razão Social/Nome").tag(1);

    pgcFornecedor = new QTabWidget;
    campos->addWide(pgcFornecedor);
    auto* geral = new ui::FieldPanel(campos->dataSource());
    tbsGeral = geral;
    pgcFornecedor->addTab(geral, "Geral");
    auto* endereco = new ui::FieldPanel(campos->dataSource());
    tbsEndereco = endereco;
    pgcFornecedor->addTab(endereco, "&Endereço");

    edtFantasia = geral->addEdit("NOM_FANTASIA", "Fantasia");
    edtContato = geral->addEdit("NOM_CONTATO", "Contato");
    edtPrazoEntrega = geral->addEdit("PRZ_ENTREGA", "Prazo Entrega");
    // into hands the new code edit and lookup back through the two members, so cbxComprador
    // already exists for the setTag on the next line.
    geral->addCodeLookup("COD_COMPRADOR", source(dm.CdsComprador), "COD_COMPRADOR", "DES_NOM", "Comprador")
        .into(edtComprador, cbxComprador);
    ui::setTag(cbxComprador, 1);
    rdgTipoPessoa =
        geral->addRadioGroup("TIP_PESSOA", {"C.N.P.J.", "C.P.F."}, {"J", "F"}, "Tipo de cliente ");
    ui::FieldPanel* documentos = geral->addGroup(" &Documentos ");
    edtCnpjCpf = documentos->addEdit("COD_CNPJ_CIC", "Cnpj/Cpf").tag(1);
    edtInscEstadual = documentos->addEdit("COD_INSC_ESTADUAL", "Inscrição Estadual").tag(1);
    edtInscMunicipal = documentos->addEdit("COD_INSC_MUNICIPAL", "Inscrição Municipal");
    rdgStatus = geral->addRadioGroup("TIP_STA", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    // The stored values run opposite to the captions: "Fornecedor" stores "N" and "Transportadora"
    // stores "S".
    rdgTransportadora = geral->addRadioGroup("TRANSPORTADORA", {"Fornecedor", "Transportadora"}, {"N", "S"},
                                             " Tipo de Fornecedor   ");
    edtCondPagto = geral->addEdit("DES_COND_PAGTO", "Condição de pagamento");
    edtEmail = geral->addEdit("DES_EML", "e-mail");

    edtEndereco = endereco->addEdit("DES_ENDERECO", "Endereço");
    edtComplemento = endereco->addEdit("DES_COMPLEMENTO_ENDERECO", "Complemento do Endereço");
    edtCep = endereco->addEdit("DES_CEP", "CEP");
    edtFone = endereco->addEdit("DES_FONE", "Telefone");
    edtFax = endereco->addEdit("DES_FAX", "Fax");
    endereco->addCodeLookup("DES_UF", source(dm.CdsUf), "COD_UF", "DES_NOM", "Estado / Nome do Estado")
        .into(edtUf, cbxEstado);
    endereco->addCodeLookup("COD_CIDADE", source(dm.CdsCidade), "COD_CIDADE", "DES_NOME", "Cidade")
        .into(edtCidade, cbxCidade);
    endereco->addCodeLookup("COD_SETOR", source(dm.CdsBairro), "COD_BAIRRO", "DES_BAIRRO", "Bairro")
        .into(edtBairro, cbxBairro);
    for (ui::DBLookupComboBox* lugar : {cbxEstado, cbxCidade, cbxBairro})
        ui::setTag(lugar, 1);

    listColumns({"COD_FORNECEDOR", "NOM_RAZAO_SOCIAL", "COD_CNPJ_CIC", "TRANSPORTADORA", "TIP_STA"});
    // Two kinds of search, by code and by razão social; with the default starting kind 1, the
    // search opens on the name.
    Pesquisa = new TPesquisaLista(
        Consulta, fornecedores, "Digite os dados iniciais para a consulta",
        {{"&Código fornecedor", "COD_FORNECEDOR"}, {"&Nome razão social", "NOM_RAZAO_SOCIAL"}});

    QMenu* auxiliares = addMenu("&Auxiliares");
    ItemMenu(auxiliares, "&Bairro", [this] { AbreBairro(); });
    ItemMenu(auxiliares, "&Cidade", [this] { AbreCidade(); });
    ItemMenu(auxiliares, "&Comprador", [this] { AbreComprador(); });
    // This item and the two under Listagem are given no action.
    ItemMenu(auxiliares, "Contas já pagas");
    ItemMenu(auxiliares, "Listagem de Fornecedores");
    QMenu* listagem = addMenu("Listagem");
    ItemMenu(listagem, "Compras por fornecedor");
    ItemMenu(listagem, "Contas a pagar por fornecedor");

    // Shown by the radio group for the row it stands on, and chosen by the user: the kind of person
    // sets the document's mask (the carrier flag sets none).
    connect(rdgTipoPessoa, &ui::RadioGroup::itemIndexChanged, this, [this] { MascaraDocumento(); });
    // Checked on leaving the edit against the row's TIP_PESSOA: "J" takes the CNPJ check and any
    // other value takes the CPF check. The lambda answers an empty string to accept the text and a
    // message to refuse it.
    ValidaAoSair(*this, edtCnpjCpf, TCampoRecusado::Esvazia, [this, &fornecedores] {
        if (fornecedores.field("TIP_PESSOA").asString() == u"J")
            return ValidaCNPJ(edtCnpjCpf->text()) ? QString()
                                                  : QStringLiteral("CNPJ Invalido Digite Novamente ...");
        return ValidaCPF(edtCnpjCpf->text()) ? QString() : QStringLiteral("CPF Invalido Digite Novamente");
    });
}

void TF_Fornecedor::FormShow()
{
    data::ClientDataSet& fornecedores = DMCadastro->CdsFornecedor;
    // Each new row gets company 1, kind "J" with a document mask and status "S" before
    // CadastroAposInserir runs.
    install(fornecedores.afterInsert, [this, &fornecedores] {
        fornecedores.field("COD_EMP").setValue(1);
        fornecedores.field("TIP_PESSOA").setValue("J");
        fornecedores.field("COD_CNPJ_CIC").setEditMask("!99.999.999/9999-99;1;");
        fornecedores.field("TIP_STA").setValue("S");
        CadastroAposInserir();
    });
    install(fornecedores.beforePost, [this] { CadastroAntesGravar(); });
    // The handlers go in before the base set-up, and the mask is set after it for the row it
    // leaves current.
    TF_CadastroPadrao::FormShow();
    MascaraDocumento();
}

void TF_Fornecedor::MascaraDocumento()
{
    data::ClientDataSet& fornecedores = DMCadastro->CdsFornecedor;
    // Called while the list is still closed, from the radio group or FormShow, it does nothing.
    if (!fornecedores.isActive())
        return;
    const QString tipo = fornecedores.field("TIP_PESSOA").asString();
    // "J" gets the 14-digit CNPJ layout and "F" the 11-digit CPF layout; any other value leaves
    // the current mask. The backslashes make the dots, slash and dash literal characters of the
    // mask.
    if (tipo == u"J")
        fornecedores.field("COD_CNPJ_CIC").setEditMask("99\\.999\\.999\\/9999\\-99;1;");
    else if (tipo == u"F")
        fornecedores.field("COD_CNPJ_CIC").setEditMask("999\\.999\\.999\\-99;1;");
}
