/*
 * Edits a product's commission percentage within a commission group, per company. The constructor
 * binds the code edits and combos to CdsComissaoGrupo and sets the listed columns. FormShow hooks
 * the dataset's events before the base's FormShow runs. Inserting stamps the logged user, editing
 * stamps today's date, and choosing a company narrows the product and group lists. A save goes
 * through CadastroAntesGravar and then the percentage check.
 */
#include "FComissaoProduto.h"

#include "U_DMCadastro.h"
#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"

TF_ComissaoProduto::TF_ComissaoProduto(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de comissão por produto]");
    resize(720, 420);
    auto* campos = bind(DMCadastro->CdsComissaoGrupo);
    auto empresa = campos->addCodeLookup("COD_EMP", source(DMCadastro->CdsEmpresa), "COD_EMP",
                                         "NOM_RAZAO_SOCIAL", "Cód. Empresa", "Razão social");
    edtEmpresa = empresa.code;
    cbxEmpresa = empresa.lookup.tag(1);
    auto produto = campos->addCodeLookup("COD_PRODUTO", source(DMCadastro->CdsProduto), "COD_PRODUTO",
                                         "DES_PRODUTO", "Cód. Produto", "Descrição do produto");
    edtProduto = produto.code;
    cbxProduto = produto.lookup.tag(1);
    auto grupo = campos->addCodeLookup("COD_GRUPO_COMISSAO", source(DMCadastro->CdsGrupoComissao),
                                       "COD_GRUPO_COMISSAO", "DES_GRUPO_COMISSAO", "Cód. Grupo",
                                       "Descrição do grupo de comissão");
    edtGrupo = grupo.code;
    cbxGrupo = grupo.lookup.tag(1);
    edtComissao = campos->addEdit("PER_COMISSAO", "% Comissão").tag(1);
    listColumns({"COD_EMP", "COD_GRUPO_COMISSAO", "COD_PRODUTO", "PER_COMISSAO", "DAT_ALTERACAO"});
}

void TF_ComissaoProduto::FormShow()
{
    data::ClientDataSet& comissoes = DMCadastro->CdsComissaoGrupo;
    // Only a new row records the user; editing a row records the date instead.
    install(comissoes.afterInsert,
            [&comissoes] { comissoes.field("COD_USUARIO").setValue(ControleAcesso.CodUsuario); });
    install(comissoes.afterEdit,
            [&comissoes] { comissoes.field("DAT_ALTERACAO").setValue(QDate::currentDate()); });
    // The products and commission groups offered are the company's.
    install(comissoes.field("COD_EMP").onValidate, [](data::Field& empresa) {
        // A cleared company leaves both lists filtered as they were. Company 3 gives the filter
        // "COD_EMP = 3" on both lists.
        if (empresa.isNull() || empresa.asString().isEmpty())
            return;
        const QString filtro = "COD_EMP = " + empresa.asString();
        for (data::ClientDataSet* lista : {&DMCadastro->CdsProduto, &DMCadastro->CdsGrupoComissao}) {
            lista->setFilter(filtro);
            lista->setFiltered(true);
        }
    });
    install(comissoes.beforePost, [this, &comissoes] {
        CadastroAntesGravar();
        data::Field& percentual = comissoes.field("PER_COMISSAO");
        // Only a value above zero passes: 0.01 saves, while 0 or -5 is cleared and the save is
        // aborted with the message.
        if (percentual.asDecimal() > db::Decimal()) // no upper bound
            return;
        percentual.clear();
        percentual.focusControl();
        MensagemAborta("Valor invalido para percentual de comissão.");
    });
    TF_CadastroPadrao::FormShow();
}
