/*
 * The promotion dialog adds three fields to each package row: a discount percentage with three
 * decimals, a last-day date and a status letter. Only the discount and the date can be typed into;
 * the status is always derived from the date when the row is written back. On loading, all three
 * values are copied from the package's price row. On OK, a price row is created only for a package
 * that was given a discount.
 */
#include "FTabelaPrecoItemPromocao.h"

#include <QDate>

TF_TabelaPrecoItemPromocao::TF_TabelaPrecoItemPromocao(int CodEmp, int CodTabelaVenda, QWidget* parent)
    : TF_TabelaPrecoProduto(CodEmp, CodTabelaVenda, parent)
{
    setWindowTitle("Z.V.K - [Cadastro de promoção do produto]");
    CamposIniciais();
    CampoPreco("PER_DESC_PROMOCAO", 3, "Percentual desconto promoção");
    CdsLocal.addField("DAT_PROMOCAO", data::FieldType::Date)
        .setDisplayLabel("Data promoção")
        .setDisplayFormat("dd/MM/yyyy")
        .setEditMask("!99/99/9999;1;_");
    CdsLocal.addField("TIP_STA_PROMOCAO", data::FieldType::String, 1);
    CamposFinais();

    Coluna("DESPRODUTO", "Produto");
    Coluna("DESEMBALAGEM", "Embalagem");
    // Passing false as SoLeitura makes this column editable; TIP_STA_PROMOCAO, below, keeps the
    // read-only default.
    Coluna("PER_DESC_PROMOCAO", {}, false);
    Coluna("DAT_PROMOCAO", {}, false);
    Coluna("TIP_STA_PROMOCAO");
}

void TF_TabelaPrecoItemPromocao::CopiaPreco()
{
    for (const char* campo : {"PER_DESC_PROMOCAO", "DAT_PROMOCAO", "TIP_STA_PROMOCAO"})
        CdsLocal.field(campo).setValue(CdsTabelaPreco.field(campo).value());
}

void TF_TabelaPrecoItemPromocao::GravaLinha(bool Existe)
{
    const db::Value desconto = CdsLocal.field("PER_DESC_PROMOCAO").value();
    const db::Value data = CdsLocal.field("DAT_PROMOCAO").value();
    data::ClientDataSet& T = CdsTabelaPreco;
    if (Existe) {
        // A row the user did not change keeps what it has (an expired promotion stays expired).
        if (desconto == T.field("PER_DESC_PROMOCAO").value() && data == T.field("DAT_PROMOCAO").value())
            return;
        T.edit();
    } else {
        // A package with no price row and no discount produces no new row.
        if (desconto.isNull())
            return;
        NovaLinha();
    }
    // When an existing row's discount is cleared, it is written as 0 rather than left empty.
    T.field("PER_DESC_PROMOCAO").setValue(desconto.isNull() ? db::Value(0) : desconto);
    const QDate hoje = QDate::currentDate();
    // A date one day after today runs: it is kept and gets 'S'. A date equal to today, earlier
    // than today or empty stops: it gets 'N' and is replaced by today.
    const bool corre = !data.isNull() && data.toDate() > hoje;
    T.field("DAT_PROMOCAO").setValue(corre ? data.toDate() : hoje);
    T.field("TIP_STA_PROMOCAO").setValue(corre ? "S" : "N");
    // This post only records the change in CdsTabelaPreco; Grava applies every row's change
    // afterwards in one call to AplicaTudoOuNada.
    T.post();
}
