/*
 * Builds the delivery-driver form on the shared driver list: a read-only company, a read-only
 * code, the licence and its expiry, the phones, the outsourced choice, the vehicle lookup and the
 * commission. A new row gets company 1 and outsourced 'S'. Before each save the base step runs,
 * then an expiry date earlier than today is refused.
 */
#include "FEntregador.h"

#include "CampoEmpresa.h"
#include "Recusa.h"
#include "U_DMCadastro.h"

#include <QDate>
#include <tuple>

TF_Entregador::TF_Entregador(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de entregador]");
    auto* campos = bind(DMCadastro->CdsEntregador);
    // The company pair comes from the shared helper; only its lookup part gets the required tag
    // here.
    std::tie(edtEmpresa, cbxEmpresa) = EmpresaSomenteLeitura(*campos, source(DMCadastro->CdsEmpresa));
    ui::setTag(cbxEmpresa, 1);
    edtCodigo = campos->addEdit("COD_ENTREGADOR", "Cód.Entregador").readOnly().tag(3);
    edtNome = campos->addEdit("NOM_ENTREGADOR", "Nome do entregador").tag(1);
    edtCnh = campos->addEdit("COD_CNH", "Número C.N.H").tag(1);
    // A licence number is digits only.
    edtCnh->setKeyFilter(
        [](QChar tecla, const QString&) { return tecla.isPrint() && !tecla.isDigit() ? QChar() : tecla; });
    edtVencimentoCnh = campos->addEdit("DAT_VENCIMENTO_CNH", "Data de vencto C.N.H").tag(1);
    edtFone = campos->addEdit("DES_FONE", "Fone residência").tag(1);
    edtCelular = campos->addEdit("DES_CELULAR", "Fone celular").tag(1);
    rdgTerceiro =
        campos->addRadioGroup("TIP_TERCEIRO", {"Sim", "Não"}, {"S", "N"}, "Entregador terceirizado").tag(1);
    campos->addCodeLookup("COD_PLACA", source(DMCadastro->CdsVeiculo), "COD_PLACA", "DES_VEICULO", "Veiculo")
        .into(edtPlaca, cbxVeiculo);
    ui::setTag(cbxVeiculo, 1);
    edtComissao = campos->addEdit("PER_COMISSAO_FRETE", "% Comissão").tag(1);
    listColumns({"COD_ENTREGADOR", "NOM_ENTREGADOR", "COD_PLACA", "DAT_VENCIMENTO_CNH"});
}

void TF_Entregador::FormShow()
{
    data::ClientDataSet& entregadores = DMCadastro->CdsEntregador;
    install(entregadores.afterInsert, [this, &entregadores] {
        // Both values are set before the base insert step runs.
        entregadores.field("COD_EMP").setValue(1);
        entregadores.field("TIP_TERCEIRO").setValue("S");
        CadastroAposInserir();
    });
    install(entregadores.beforePost, [this, &entregadores] {
        // The base save step runs before the date test. Only a strictly earlier date fails: an
        // expiry of yesterday is refused, while today's date passes.
        CadastroAntesGravar();
        data::Field& vencimento = entregadores.field("DAT_VENCIMENTO_CNH");
        if (vencimento.asDate() < QDate::currentDate())
            RecusaCampo(vencimento,
                        QString::fromUtf8("Data de vencimento inválida.\rData menor que a data do dia."));
    });
    TF_CadastroPadrao::FormShow();
}
