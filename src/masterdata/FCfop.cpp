#include "FCfop.h"

#include "Recusa.h"
#include "U_DMCadastro.h"

#include <QRegularExpression>

TF_Cfop::TF_Cfop(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro da C.F.OP - (Código Fiscal de Operação)] ");
    auto* campos = bind(DMCadastro->CdsCfop);
    edtCodigo = campos->addEdit("COD_CFOP", "Código");
    edtDescricao = campos->addEdit("DES_CFOP", "Descrição").tag(1);
    rdgTipo = campos
                  ->addRadioGroup(
                      "STA_TIP",
                      {"Entrada Estadual", "Entrada Interestadual", "Saída Estadual", "Saída Interestadual"},
                      {"EE", "EI", "SE", "SI"}, "Tipo de Operação")
                  .tag(1);
    chkGeraImposto = campos->addCheckBox("STA_GERA_IMPOSTO", "S", "N", "&Gera  I.C.M.S. ?");
    listColumns({"COD_CFOP", "DES_CFOP", "STA_TIP", "STA_GERA_IMPOSTO"});
}

void TF_Cfop::FormShow()
{
    data::ClientDataSet& cfops = DMCadastro->CdsCfop;
    install(cfops.beforePost, [this, &cfops] {
        // The base checks run before the digit check, so their complaints come first.
        CadastroAntesGravar();
        // The mask's digits are optional: "5.1" would be stored as the code "51".
        static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
        data::Field& codigo = cfops.field("COD_CFOP");
        const QString cfop = codigo.asString().trimmed();
        // The value is trimmed before it is tested. An empty code passes; "51" or "5102A" goes to
        // RecusaCampo with the field's label and the value; "5102" passes.
        if (!cfop.isEmpty() && !quatroDigitos.match(cfop).hasMatch())
            RecusaCampo(codigo, QString::fromUtf8("O campo '%1' deve ter os 4 dígitos do C.F.O.P. (%2).")
                                    .arg(codigo.displayLabel(), cfop));
    });
    TF_CadastroPadrao::FormShow();
}
