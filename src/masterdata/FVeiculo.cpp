/*
 * Binds the vehicle form to CdsVeiculo, with the state lookup read from CdsUf and three Sim/Não
 * radio groups stored as 'S'/'N'. On show, a beforePost hook runs the base pre-post step and then
 * the plate check. A filled plate that is not three capitals, a dash and four digits is refused,
 * and RecusaCampo aborts the post.
 */
#include "FVeiculo.h"

#include "Recusa.h"
#include "U_DMCadastro.h"

#include <QRegularExpression>

namespace {

// The mask's digits are optional: a plate typed in part would be stored (and be a key) as it is.
void ValidaPlaca(data::Field& Placa)
{
    // Anchored and case-sensitive: "ABC-1234" passes, while "abc-1234", "ABC1234" and a partial
    // "ABC-12" are refused.
    static const QRegularExpression completa(QStringLiteral("^[A-Z]{3}-[0-9]{4}$"));
    // Trimmed first, so surrounding spaces cause no refusal; an empty plate skips the check
    // entirely.
    const QString placa = Placa.asString().trimmed();
    if (!placa.isEmpty() && !completa.match(placa).hasMatch())
        RecusaCampo(Placa, QString::fromUtf8("O campo '%1' deve ter a placa completa: 3 letras, traço e 4 "
                                             "dígitos (%2).")
                               .arg(Placa.displayLabel(), placa));
}

} // namespace

TF_Veiculo::TF_Veiculo(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de veículos]");
    auto* campos = bind(DMCadastro->CdsVeiculo);
    edtPlaca = campos->addEdit("COD_PLACA", "Placa");
    edtDescricao = campos->addEdit("DES_VEICULO", "Descrição do Veículo");
    edtPeso = campos->addEdit("VLR_PESO", "Peso");
    edtCubagem = campos->addEdit("VLR_CUBAGEM_CX", "Cubagem");
    cbxUf = campos->addLookup("DES_UF", source(DMCadastro->CdsUf), "COD_UF", "COD_UF;DES_NOM", "Uf");
    edtTanque = campos->addEdit("LTS_TANQUE", "Lts tanque");
    edtKmInicial = campos->addEdit("KM_INICIAL", "Km inicial");
    const QStringList simNao = {"Sim", "Não"}, valores = {"S", "N"};
    rdgLiberado = campos->addRadioGroup("STA_LIBERADO", simNao, valores, "Liberado para carregar").tag(1);
    rdgBau = campos->addRadioGroup("STA_BAU", simNao, valores, "Carroceria baú").tag(1);
    rdgProprio = campos->addRadioGroup("STA_PROPRIO", simNao, valores, "Veiculo próprio").tag(1);
    listColumns({"COD_PLACA", "DES_VEICULO", "DES_UF", "STA_LIBERADO"});
}

void TF_Veiculo::FormShow()
{
    data::ClientDataSet& veiculos = DMCadastro->CdsVeiculo;
    install(veiculos.beforePost, [this, &veiculos] {
        // The base step goes first, so its refusal stops the post before the plate is looked at.
        CadastroAntesGravar();
        ValidaPlaca(veiculos.field("COD_PLACA"));
    });
    TF_CadastroPadrao::FormShow();
}
