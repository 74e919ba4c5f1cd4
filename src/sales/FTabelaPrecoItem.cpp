/*
 * The normal price dialog: for each package of the product it shows the units to take out and
 * their cost, and takes a discount and a cash price. It then writes the package's row in
 * CdsTabelaPreco. An existing row keeps a history of three former prices, which moves only when
 * the price changes.
 */
#include "FTabelaPrecoItem.h"

#include "masterdata/U_DMCadastro.h"

TF_TabelaPrecoItem::TF_TabelaPrecoItem(int CodEmp, int CodTabelaVenda, QWidget* parent)
    : TF_TabelaPrecoProduto(CodEmp, CodTabelaVenda, parent)
{
    setWindowTitle("Z.V.K - [Cadastro de preço do produto]");
    CamposIniciais();
    CdsLocal.addField("QTDRETIRAR", data::FieldType::Integer).setDisplayLabel("Qtd. Retirar");
    // Cost shows with thousands separators and three decimals, and the discount is kept between 0
    // and 99.
    CampoPreco("VALORCUSTO", 6, "Últ. Custo").setDisplayFormat(",0.000");
    CampoPreco("PER_DESC", 3, "Percentual desconto").setRange(0, 99);
    CampoPreco("VLR_PRECO_AVISTA", 2, "Valor preco avista")
        .setRange(0, db::Decimal::parse(u"9999999999999.99"));
    CamposFinais();

    Coluna("DESPRODUTO", "Produto");
    Coluna("DESEMBALAGEM", "Embalagem");
    Coluna("QTDRETIRAR");
    Coluna("VALORCUSTO");
    Coluna("PER_DESC", {}, false);
    Coluna("VLR_PRECO_AVISTA", {}, false);
}

void TF_TabelaPrecoItem::PreencheEmbalagem(data::DataSet& Embalagem)
{
    const db::Decimal unidades = Embalagem.field("QTD_A_RETIRAR").asDecimal();
    // QTDRETIRAR takes only the whole units, so 12.75 becomes 12. The cost below uses the full
    // 12.75, so at 3.20 a unit it is 40.80.
    CdsLocal.field("QTDRETIRAR").setValue(unidades.truncated(0).mantissa());
    if (!m_VlrCue.isNull())
        CdsLocal.field("VALORCUSTO").setValue(unidades * m_VlrCue.toDecimal());
}

void TF_TabelaPrecoItem::CopiaPreco()
{
    CdsLocal.field("PER_DESC").setValue(CdsTabelaPreco.field("PER_DESC").value());
    CdsLocal.field("VLR_PRECO_AVISTA").setValue(CdsTabelaPreco.field("VLR_PRECO_AVISTA").value());
}

void TF_TabelaPrecoItem::GravaLinha(bool Existe)
{
    const db::Value preco = CdsLocal.field("VLR_PRECO_AVISTA").value();
    const db::Value desconto = CdsLocal.field("PER_DESC").value();
    // A missing discount is stored as 0 for both new and existing rows.
    const db::Value descontoOuZero = desconto.isNull() ? db::Value(0) : desconto;
    data::ClientDataSet& T = CdsTabelaPreco;
    if (Existe) {
        if (preco.isNull())
            return; // a cleared price leaves the row as it is, discount included
        T.edit();
        T.field("PER_DESC").setValue(descontoOuZero);
        data::Field& atual = T.field("VLR_PRECO_AVISTA");
        // The history moves only when the price changes; the newest former price comes first.
        if (!atual.isNull() && !(atual.value() == preco)) {
            // Example: with 10 as the price and 9, 8 and 7 as former prices, a new price of 11
            // leaves 10, 9 and 8 as former prices and drops the oldest, 7. When only the first
            // former price is set, it moves to the second slot.
            data::Field& entepenultimo = T.field("VLR_PRC_ENTEPENULTIMO");
            data::Field& penultimo = T.field("VLR_PRC_PENULTIMO");
            if (!entepenultimo.isNull() && !penultimo.isNull())
                T.field("VLR_PRC_ULTIMO").setValue(penultimo.value());
            if (!entepenultimo.isNull())
                penultimo.setValue(entepenultimo.value());
            entepenultimo.setValue(atual.value());
        }
        atual.setValue(preco);
        T.post();
        return;
    }
    if (preco.isNull())
        return; // a package left without a price gets no row
    NovaLinha();
    // The new row is keyed by the product and package pair from CodProdEmb and gets TIP_STA S.
    T.field("COD_PROD_EMB")
        .setValue(
            CodProdEmb(CdsLocal.field("CODPRODUTO").asInteger(), CdsLocal.field("CODEMBALAGEM").asInteger()));
    T.field("TIP_STA").setValue("S");
    T.field("PER_DESC").setValue(descontoOuZero);
    T.field("VLR_PRECO_AVISTA").setValue(preco);
    T.post();
}
