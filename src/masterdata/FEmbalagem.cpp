#include "FEmbalagem.h"

#include "Recusa.h"
#include "U_DMCadastro.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int MaximoEmbalagens = 10;

} // namespace

TF_Embalagem::TF_Embalagem(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Embalagem de Venda]");
    DspEmbalagem.setDataSet(&DMCadastro->SdsEmbalagem);
    CdsEmbalagem.setProvider(&DspEmbalagem);
    using enum data::FieldType;
    CdsEmbalagem.declareField("COD_EMP", Integer).setRequired(true);
    CdsEmbalagem.declareField("COD_PRODUTO", Integer).setRequired(true);
    CdsEmbalagem.declareField("COD_EMBALAGEM", Integer).setRequired(true);
    CdsEmbalagem.declareField("DES_EMBALAGEM", String, 10);
    CdsEmbalagem.declareField("QTD_A_RETIRAR", Decimal, 0, 3)
        .setDisplayFormat(",0.000")
        .setEditFormat("0.000");

    m_produto = source(DMCadastro->CdsProduto);
    m_produto->setEnabled(false);
    auto* campos = bind(CdsEmbalagem);
    auto* produto = new QWidget;
    auto* linha = new QHBoxLayout(produto);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(new QLabel("Embalagem de :"));
    lblProduto = new ui::DBText(m_produto, "DES_PRODUTO");
    linha->addWidget(lblProduto, 1);
    campos->addRow({}, produto);
    edtCodigo = campos->addEdit("COD_EMBALAGEM", "Código").readOnly();
    edtDescricao = campos->addEdit("DES_EMBALAGEM", "Descrição da embalagem").tag(1);
    edtQtdRetirar = campos->addEdit("QTD_A_RETIRAR", "Qtde. A Retirar").tag(1);
    // Numbers stand at the right of their boxes: boxes of a number's width keep them in sight (a new
    // package's code shows as soon as it is set), whatever width the product's name gives the rows.
    for (ui::DBEdit* numero : {edtCodigo, edtQtdRetirar})
        numero->setMaximumWidth(numero->fontMetrics().horizontalAdvance(QString(12, u'0')) + 12);
    listColumns({"COD_EMBALAGEM", "DES_EMBALAGEM", "COD_EMP", "QTD_A_RETIRAR", "COD_PRODUTO"});

    // Written at each save, each refusal undone and told, as the master-data module does, but
    // without an audit row: the provider is the form's own.
    install(CdsEmbalagem.afterPost, [](data::DataSet& ds) { DMAcao->AplicaAposGravar(ds); });
    install(CdsEmbalagem.onReconcileError,
            [](data::ClientDataSet& ds, const data::ReconcileError& e, data::UpdateKind k,
               data::ReconcileAction& a) { DMAcao->CancelaReconcilia(ds, e, k, a); });
}

void TF_Embalagem::FormShow()
{
    data::ClientDataSet& produtos = DMCadastro->CdsProduto;
    install(CdsEmbalagem.beforeInsert, [this, &produtos] {
        // A package of a product never saved would stay in the table, and a product later typed
        // with that code would inherit it.
        if (!produtos.isActive() || produtos.isEmpty() || produtos.isEditing())
            Recusa("Salve o produto antes de cadastrar as embalagens.");
        if (CdsEmbalagem.recordCount() >= MaximoEmbalagens)
            Recusa("Permitido apenas 10(dez) embalagems para cada produto!!!");
    });
    install(CdsEmbalagem.afterInsert, [this] {
        // The smallest code the product does not use: the count when there are no gaps.
        QList<qint64> usados;
        const data::Field& codigo = CdsEmbalagem.field("COD_EMBALAGEM");
        for (int i = 0; i < CdsEmbalagem.viewCount(); ++i)
            if (const db::Value v = CdsEmbalagem.viewValue(i, codigo); !v.isNull())
                usados << v.toInt64();
        int novo = 0;
        while (usados.contains(novo))
            ++novo;
        CdsEmbalagem.field("COD_EMBALAGEM").setValue(novo);
        CadastroAposInserir();
    });
    install(CdsEmbalagem.beforeEdit, [&produtos] {
        if (!produtos.field("DAT_MOVIMENTO").isNull())
            Recusa("Produto não pode ser alterado pois já se encontra em movimentação de notas fiscal");
    });
    install(CdsEmbalagem.beforePost, [this] {
        data::Field& quantidade = CdsEmbalagem.field("QTD_A_RETIRAR");
        if (quantidade.isNull() || quantidade.asDecimal().sign() <= 0)
            RecusaCampo(quantidade, QString::fromUtf8("A quantidade não pode ter valor menor que 0(zero)."));
        CadastroAntesGravar();
    });
    TF_CadastroPadrao::FormShow();
    m_produto->setEnabled(true);
    CdsEmbalagem.setMasterSource(m_produto, "COD_EMP;COD_PRODUTO", "COD_EMP;COD_PRODUTO");
}

void TF_Embalagem::FormClose()
{
    TF_CadastroPadrao::FormClose();
    // Its readers (the order and price forms) see the packages made here.
    if (DMCadastro->CdsEmbalagem.isActive())
        DMCadastro->CdsEmbalagem.refresh();
}
