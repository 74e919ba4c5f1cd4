/*
 * Builds the credit situation form over CdsSitCredito: a read-only code, the name and three S/N
 * check boxes grouped under Opções. FormShow's insert hook sets every flag to "N" before the base
 * insert step, and the post hook runs the base check.
 */
#include "FSituacaoCredito.h"

#include "U_DMCadastro.h"

#include <QGroupBox>
#include <QVBoxLayout>

TF_SituacaoCredito::TF_SituacaoCredito(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Situação de Crédito]");
    auto* campos = bind(DMCadastro->CdsSitCredito);
    edtCodigo = campos->addEdit("COD_SIT_CREDITO", "Código").readOnly().tag(3);
    edtDescricao = campos->addEdit("DES_NOME", "Descrição");
    auto* opcoes = new QGroupBox("Opções");
    auto* caixas = new QVBoxLayout(opcoes);
    // Each box is bound to the form's data source and stores "S" when ticked and "N" when not. It
    // is then stacked in the group's vertical layout, and the box is returned to be kept in a
    // member.
    auto opcao = [&](const QString& titulo, const QString& campo) {
        auto* chk = new ui::DBCheckBox(titulo, campos->dataSource(), campo, opcoes);
        chk->setValues("S", "N");
        caixas->addWidget(chk);
        return chk;
    };
    chkProibeVenda = opcao("Proíbe a venda", "SIT_PRB_VENDA");
    chkProibeCheque = opcao("Proíbe cheque", "SIT_PRB_CHEQUE");
    chkSomenteDinheiro = opcao("Somente dinheiro", "SIT_PRB_DINHEIRO");
    // The whole group goes in as one row with no label.
    campos->addRow({}, opcoes);
    listColumns({"COD_SIT_CREDITO", "DES_NOME"});
}

void TF_SituacaoCredito::FormShow()
{
    data::ClientDataSet& situacoes = DMCadastro->CdsSitCredito;
    install(situacoes.afterInsert, [this, &situacoes] {
        // All three flags start as "N", so a new situation forbids nothing.
        for (const char* campo : {"SIT_PRB_CHEQUE", "SIT_PRB_VENDA", "SIT_PRB_DINHEIRO"})
            situacoes.field(campo).setValue("N");
        CadastroAposInserir();
    });
    install(situacoes.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}
