// The entry's totals, installments, save and cancellation.
#include "FEntradaNotaFiscal.h"

#include "CalculoEntrada.h"
#include "U_DMEntrada.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_Filtro.h"
#include "masterdata/FCons_contagerencial.h"
#include "platform/db/Error.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Dialogs.h"

#include <QDate>

namespace {

// A null header or item value counts as zero, so a column left empty adds nothing to a sum or a
// comparison.
db::Decimal ValorCabecalho(const data::Field& Campo)
{
    return Campo.isNull() ? db::Decimal() : Campo.asDecimal();
}

// Two decimals, so 1234.5 shows as "1234.50"; the typed and computed values are compared in this
// form too.
QString Mostra(const db::Decimal& Valor)
{
    return text::formatFloat("#0.00", Valor);
}

} // namespace

// Only a row being inserted can be dropped. An existing row being edited is always posted, even
// with every listed field empty. A post runs the dataset's before-post check, whose refusal leaves
// this call with a silent abort.
void TF_EntradaNotaFiscal::Liquida(data::DataSet& Ds, const QStringList& Campos)
{
    if (!Ds.isActive() || !Ds.isEditing())
        return;
    const bool intocada =
        Ds.state() == data::State::Insert &&
        std::all_of(Campos.begin(), Campos.end(), [&](const QString& c) { return Ds.field(c).isNull(); });
    if (intocada)
        Ds.cancel();
    else
        Ds.post();
}

void TF_EntradaNotaFiscal::btnTotalizarClick()
{
    Totaliza();
}

// Any pending item is settled first, so a line still being typed is counted or dropped before the
// sum. The four item values are added row by row with the grid not redrawn, and the cursor is left
// on the last item. The general total also takes the header's other expenses and freight.
void TF_EntradaNotaFiscal::Totaliza()
{
    data::ClientDataSet& itens = Itens();
    data::ClientDataSet& cab = Cabecalho();
    if (!itens.isActive() || !cab.isActive())
        return;
    Liquida(itens, {"COD_PRODUTO"});
    TotaisEntrada t;
    {
        data::ControlsDisabled quieto(itens);
        for (itens.first(); !itens.eof(); itens.next())
            t.Soma(ValorCabecalho(itens.field("VLR_TOTAL")), ValorCabecalho(itens.field("VLR_IPI")),
                   ValorCabecalho(itens.field("VLR_ICMS")), ValorCabecalho(itens.field("VLR_BASE_ICMS")));
        itens.last();
    }
    const db::Decimal geral =
        t.Geral(ValorCabecalho(cab.field("VLR_OUTRAS_DESPESAS")), ValorCabecalho(cab.field("VLR_FRETE")));
    edtTotGeral->setText(Mostra(geral));
    edtTotIpi->setText(Mostra(t.Ipi));
    edtTotIcms->setText(Mostra(t.Icms));
    edtTotBaseCalculo->setText(Mostra(t.BaseIcms));
    edtTotMercadorias->setText(Mostra(t.Mercadorias));
}

// Only base, ICMS, merchandise and IPI are compared. Each pair is compared as shown at two
// decimals, so a typed 100.004 and a computed 100.00 agree. The first differing pair, in this
// order, gets the focus and aborts the save.
void TF_EntradaNotaFiscal::ConfereTotais()
{
    Totaliza();
    data::ClientDataSet& cab = Cabecalho();
    // Each typed value against its sum, as the panel shows both.
    const std::tuple<const char*, ui::Edit*, ui::DBEdit*> pares[] = {
        {"VLR_BASE_ICMS", edtTotBaseCalculo, edtBaseIcms},
        {"VLR_ICMS", edtTotIcms, edtIcms},
        {"VLR_TOT_MERC", edtTotMercadorias, edtTotalProdutos},
        {"VLR_IPI", edtTotIpi, edtIpi}};
    for (const auto& [campo, calculado, informado] : pares) {
        if (Mostra(ValorCabecalho(cab.field(campo))) == calculado->text())
            continue;
        ui::showMessage(QString::fromUtf8("Existe divergências dos valores informados com os calculados"));
        informado->setFocus();
        throw ui::Abort();
    }
}

// A closed header, or an empty one not being edited, makes the click do nothing.
void TF_EntradaNotaFiscal::btnSalvarClick()
{
    data::ClientDataSet& cab = Cabecalho();
    if (!cab.isActive() || (cab.isEmpty() && !cab.isEditing()))
        return;
    const std::pair<const char*, const char*> codigos[] = {
        {"COD_COMPRADOR", "Informar Código Comprador!"},
        {"COD_FORNECEDOR", "Informar Código Fornecedor!"},
        {"COD_TIP_VENDA", "Informar Código do Tipo de Venda!"},
        {"COD_EMP", "Informar Código Empresa!"}};
    // The four codes are checked in this order, and each missing one goes to MensagemAborta with
    // its own message.
    for (const auto& [campo, mensagem] : codigos)
        if (cab.field(campo).isNull())
            MensagemAborta(QString::fromUtf8(mensagem));
    data::ClientDataSet& itens = Itens();
    // Items first, then installments. An installment row with no number, due date and value is
    // dropped; any other is posted and checked.
    Liquida(itens, {"COD_PRODUTO"});
    Liquida(Parcelas(), {"COD_PARC", "DAT_VENCIMENTO", "VLR_TITULO"});
    if (itens.isEmpty()) {
        ui::messageBox(QString::fromUtf8("Cód. Produto é obrigatório"), ui::Icon::Information);
        DBGrid1->setFocus();
        throw ui::Abort();
    }
    // The totals are checked only once the rows are settled, so every kept item is in the sum.
    ConfereTotais();
    // Posting the header runs its before-post step, which sets the CFOP from the current type and
    // states.
    if (cab.isEditing())
        cab.post();
    try {
        DMEntrada->GravaEntrada(m_lote);
    } catch (const EntradaRecusada& e) {
        ui::messageBox(e.message(), ui::Icon::Error);
        throw ui::Abort();
    } catch (const db::Error&) {
        // Nothing reached the database (the connection lost, a server that did not answer): the
        // entry stays as typed, being edited, so that leaving it asks.
        if (cab.isActive() && !cab.isEmpty() && !cab.isEditing())
            cab.edit();
        throw;
    }
    // The datasets are closed only after a successful write, so a refused or failed save keeps
    // everything typed.
    ui::showMessage("Entrada realizada com sucesso !");
    FechaEntrada();
}

void TF_EntradaNotaFiscal::btnCancelarClick()
{
    if (!Confirma("Tem certeza que deseja cancelar a entrada ?"))
        return;
    FechaEntrada();
}

// Each pending row is cancelled before its dataset is closed, so nothing is posted on the way out.
// The order is header, items, installments.
void TF_EntradaNotaFiscal::FechaEntrada()
{
    for (data::ClientDataSet* cds : {&Cabecalho(), &Itens(), &Parcelas()})
        if (cds->isActive()) {
            cds->cancel();
            cds->close();
        }
}

void TF_EntradaNotaFiscal::SpdBttnBuscaContaClick()
{
    // Any failure of the account search ends the click silently, before the account fields are
    // touched.
    try {
        TF_ConsContasGerenciais consulta;
        consulta.showModal();
    } catch (...) {
        throw ui::Abort();
    }
    // The search leaves its choice in Filtro. A code of 0 is shown as "0", and the installment
    // grid is enabled only for a positive code; it is never disabled here.
    edtCodConta->setText(QString::number(Filtro.CodConta));
    edtDesConta->setText(Filtro.DesConta);
    if (Filtro.CodConta > 0)
        DBGrid2->setEnabled(true);
}

// Moving between columns of a grid being browsed begins a new installment, positioned from the
// first row. This happens only when the user is in the grid and at least one installment exists.
void TF_EntradaNotaFiscal::DBGrid2ColEnter()
{
    data::ClientDataSet& parcelas = Parcelas();
    if (!ComFoco(DBGrid2) || !parcelas.isActive() || parcelas.state() != data::State::Browse ||
        parcelas.isEmpty())
        return;
    parcelas.first();
    parcelas.insert();
    // The column is reset from the event queue, after the grid has finished moving to the column
    // entered.
    QMetaObject::invokeMethod(
        this, [this] { DBGrid2->setCurrentColumn(0); }, Qt::QueuedConnection);
}

// Copies the header's values as they stand when the row is inserted; later changes to the header
// do not reach installments already begun.
void TF_EntradaNotaFiscal::ContaPagarAfterInsert()
{
    data::ClientDataSet& parcelas = Parcelas();
    data::ClientDataSet& cab = Cabecalho();
    parcelas.field("COD_EMP").setValue(cab.field("COD_EMP").value());
    parcelas.field("COD_DOC").setValue(cab.field("COD_NOTA_FISCAL").value());
    parcelas.field("COD_TIP_DOC").setValue(1);
    parcelas.field("COD_FORNECEDOR").setValue(cab.field("COD_FORNECEDOR").value());
    parcelas.field("DAT_CADASTRO").setValue(QDate::currentDate());
    parcelas.field("COD_COMPRADOR").setValue(cab.field("COD_COMPRADOR").value());
    parcelas.field("DAT_EMISSAO").setValue(cab.field("DAT_EMISSAO").value());
    parcelas.field("DES_OBS").setValue("Entrada de Fornecedor");
    parcelas.field("COD_CONTA").setValue(Filtro.CodConta);
    parcelas.field("VLR_NOTA_FICAL").setValue(cab.field("VLR_TOT_NOTA").value());
    if (ComFoco(DBGrid2)) // a new installment begun in the grid is typed from its number
        DBGrid2->setCurrentColumn(0);
    // The managerial account comes from the last search, so an installment begun before any
    // account was chosen is refused here.
    ValidaCampoObrigatorio(parcelas, "COD_CONTA", QString::fromUtf8("Conta gerencial é obrigatório"));
}

void TF_EntradaNotaFiscal::ContaPagarBeforePost()
{
    // A payable nobody could pay is not kept: it needs its number, due date and value.
    data::ClientDataSet& parcelas = Parcelas();
    const QString falta = QString::fromUtf8("Por favor!!!\rDigite dados do campo - ");
    ValidaCampoObrigatorio(parcelas, "COD_PARC", falta + QString::fromUtf8("Cód. parc."));
    ValidaCampoObrigatorio(parcelas, "DAT_VENCIMENTO", falta + "Vencimento");
    ValidaCampoObrigatorio(parcelas, "VLR_TITULO", falta + QString::fromUtf8("Vlr. Parc."));
    const data::Field& numero = parcelas.field("COD_PARC");
    // Each other row in the view is compared with the current number. With installments 1 and 2
    // already typed, a new row numbered 2 is refused and the focus goes back to its number.
    for (int i = 0; i < parcelas.viewCount(); ++i)
        if (i != parcelas.viewIndex() && parcelas.viewValue(i, numero) == numero.value())
            RecusaLinha(QString::fromUtf8("Parcela %1 já informada.").arg(numero.asString()),
                        parcelas.field("COD_PARC"));
}
