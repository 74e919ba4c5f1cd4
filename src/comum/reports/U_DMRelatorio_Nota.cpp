// The invoice on the pre-printed continuous form, sent straight to the printer: the header row, a
// fixed number of item rows and ten tax-summary rows, blanks after the data.
#include "U_DMRelatorio.h"

#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"

#include "platform/text/Format.h"
#include "platform/text/UserError.h"

namespace {

// The ten rows the form always prints for the tax summary; AbreNotaFiscal refuses an invoice with
// more groups than this, and LinhaTributoNota leaves the rows past the data blank.
constexpr int LinhasTributo = 10; // tax-summary rows on the form

// A field's own text, or the value formatted; blank when null.
QString textoDoCampo(const data::Field& f)
{
    return f.asString();
}

QString campoFormatado(const data::Field& f, const QString& mascara)
{
    return f.isNull() ? QString() : text::format(mascara, {f.asDecimal()});
}

// Rows are served by their index (the engine may ask for the first one twice): the dataset's row
// of that index, or false past its data.
bool posicionaLinha(data::ClientDataSet& cds, int Linha)
{
    // Also false when the dataset is closed, so a row asked for before AbreNotaFiscal or after a
    // failed open comes back empty rather than failing.
    if (!cds.isActive() || Linha >= cds.recordCount())
        return false;
    // Record numbers start at 1 and report rows at 0: row 0 is record 1, row 4 is record 5.
    cds.setRecNo(Linha + 1);
    return true;
}

} // namespace

void TDMRelatorio::ConfiguraNotaFiscal()
{
    using enum data::FieldType;

    // Each invoice dataset is closed and reopened with new parameters for every invoice, so the
    // statement is kept prepared between those openings.
    const auto notaFiscal = [this](data::SqlDataSet& Sds, data::Provider& Dsp, data::ClientDataSet& Cds,
                                   const char* Sql) {
        chain(Sds, Dsp, Cds, QString::fromLatin1(Sql));
        Sds.setKeepPrepared(true);
    };

    // City, district and sale type are optional: a client without a district still gets its form.
    notaFiscal(
        SdsNotaCab, DspNotaCab, CdsNotaCab,
        "SELECT NOTA_CAB.COD_NOTA_FISCAL, NOTA_CAB.COD_EMP, NOTA_CAB.COD_SERIE, NOTA_CAB.DAT_EMISSAO, "
        "NOTA_CAB.DAT_SAIDA, NOTA_CAB.COD_TIP_VENDA, TIP_VENDA.DES_TIP, NOTA_CAB.COD_VENDEDOR, "
        "NOTA_CAB.COD_SUPERVISOR, NOTA_CAB.COD_GERENTE, NOTA_CAB.COD_CLIENTE, NOTA_CAB.VLR_TOT_CUSTO, "
        "NOTA_CAB.VLR_TOT_NOTAR, NOTA_CAB.VLR_TOT_NOTA, NOTA_CAB.VLR_TOT_MERCR, NOTA_CAB.VLR_TOT_MERC, "
        "NOTA_CAB.VLR_FRETE, NOTA_CAB.VLR_DESC, NOTA_CAB.VLR_BASE_ICMS, NOTA_CAB.VLR_ICMS, "
        "NOTA_CAB.VLR_ISENTO, NOTA_CAB.VLR_BASE_ICMSR, NOTA_CAB.VLR_ICMS_SUBS, NOTA_CAB.VLR_IPI, "
        "NOTA_CAB.VLR_TOT_VOL, NOTA_CAB.VLR_TOT_PESO, NOTA_CAB.COD_CARGA, NOTA_CAB.COD_ENTREGADOR, "
        "NOTA_CAB.COD_PEDIDO, NOTA_CAB.COD_TIP_DOC, NOTA_CAB.VLR_COMISSAO_FRETE, NOTA_CAB.STA_ACERTO_CARGA, "
        "NOTA_CAB.OBS_MENSAGEM, NOTA_CAB.VLR_DESCONTO_ESPECIAL, NOTA_CAB.VLR_INDENIZACAO, "
        "NOTA_CAB.COD_MOTIVO_DEVOLUCAO, NOTA_CAB.VLR_DESCONTO_COMERCIAL, NOTA_CAB.VLR_DESCONTO_ABSORVIDO, "
        "NOTA_CAB.COD_CFOP, NOTA_CAB.COD_COND_PGTO, NOTA_CAB.COD_PLACA, NOTA_CAB.STA_DEV_CANCEL, "
        "CLIENTE.COD_CNPJ_CIC, CLIENTE.NOM_RAZAO_SOCIAL, CLIENTE.DES_ENDERECO, "
        "CLIENTE.DES_COMPLEMENTO_ENDERECO, CLIENTE.DES_UF as DES_UF_CLIENTE, EMPRESA.DES_UF, "
        "PEDIDO_CAB.COD_CARGA, CLIENTE.TIP_PESSOA, CIDADE.DES_NOME, CIDADE.COD_UF, CLIENTE.DES_CEP, "
        "BAIRRO.DES_BAIRRO, CLIENTE.COD_INSC_ESTADUAL, CLIENTE.DES_FONE "
        "FROM EMPRESA "
        "INNER JOIN CLIENTE ON (EMPRESA.COD_EMP = CLIENTE.COD_EMP) "
        "INNER JOIN PEDIDO_CAB ON (CLIENTE.COD_EMP = PEDIDO_CAB.COD_EMP) AND "
        "(CLIENTE.COD_CLIENTE = PEDIDO_CAB.COD_CLIENTE) "
        "INNER JOIN NOTA_CAB ON (PEDIDO_CAB.COD_PEDIDO = NOTA_CAB.COD_PEDIDO) AND "
        "(PEDIDO_CAB.COD_EMP = NOTA_CAB.COD_EMP) "
        "LEFT JOIN CIDADE ON (CLIENTE.COD_CIDADE = CIDADE.COD_CIDADE) "
        "LEFT JOIN BAIRRO ON (CLIENTE.COD_SETOR = BAIRRO.COD_BAIRRO) "
        "LEFT JOIN TIP_VENDA ON (TIP_VENDA.COD_TIP_VENDA = NOTA_CAB.COD_TIP_VENDA) "
        "where NOTA_CAB.COD_EMP = :COD_EMP AND NOTA_CAB.COD_NOTA_FISCAL = :COD_NOTA_FISCAL AND "
        "NOTA_CAB.COD_SERIE = :COD_SERIE");
    CdsNotaCab.addField("VOLUME", Currency, 0, data::FieldKind::Calculated); // declared, never computed
    // Shows the header's invoice number zero-padded to five digits, e.g. 42 as 00042.
    CdsNotaCab.field("COD_NOTA_FISCAL").setDisplayFormat("00000");

    // Item rows come in package-code and lot order, which is the order they take on the form,
    // since LinhaItemNota reads them by position.
    notaFiscal(
        SdsNotaItens, DspNotaItens, CdsNotaItens,
        "SELECT PRODUTO.DES_PRODUTO, NOTA_ITENS.COD_EMP, NOTA_ITENS.COD_NOTA_FISCAL, NOTA_ITENS.COD_SERIE, "
        "NOTA_ITENS.COD_PRODUTO, NOTA_ITENS.COD_PROD_EMB, NOTA_ITENS.DES_EMBALAGEM, NOTA_ITENS.COD_PEDIDO, "
        "NOTA_ITENS.QTD_VENDA, NOTA_ITENS.VLR_PRC_TABELA, NOTA_ITENS.COD_CTF, NOTA_ITENS.VLR_CUE_TOT, "
        "NOTA_ITENS.VLR_PRC_RET, NOTA_ITENS.VLR_BASE_RET, NOTA_ITENS.VLR_ICMS_RET, NOTA_ITENS.ALQ_ICMS, "
        "NOTA_ITENS.VLR_ICMS, NOTA_ITENS.COD_ICMS_REDUZIDO, NOTA_ITENS.VLR_PIS, NOTA_ITENS.VLR_CONFINS, "
        "NOTA_ITENS.VLR_DESC, NOTA_ITENS.VLR_INDENIZACAO, NOTA_ITENS.VLR_DESC_ESPECIAL, "
        "NOTA_ITENS.VLR_DESC_ABSORVIDO, NOTA_ITENS.COD_CFOP, NOTA_ITENS.STA_DEV_CANCEL, "
        "NOTA_ITENS.VLR_BASE_ICMS "
        "FROM PRODUTO "
        "INNER JOIN NOTA_ITENS ON (PRODUTO.COD_EMP = NOTA_ITENS.COD_EMP) AND "
        "(PRODUTO.COD_PRODUTO = NOTA_ITENS.COD_PRODUTO) "
        "where NOTA_ITENS.COD_EMP = :COD_EMP AND NOTA_ITENS.COD_NOTA_FISCAL = :COD_NOTA_FISCAL AND "
        "NOTA_ITENS.COD_SERIE = :COD_SERIE "
        "order by NOTA_ITENS.COD_PROD_EMB, NOTA_ITENS.NUM_LOTE");

    // The tax-summary rows: items of one tax code, rate and CFOP merge into one row with their
    // bases and ICMS summed. Three items of code 1 at 18 % and CFOP 5102 make one row. The
    // parameter is named COD_NOTA here, not COD_NOTA_FISCAL, and AbreNotaFiscal binds it by that
    // name.
    notaFiscal(
        SdsNotaItensCTF, DspNotaItensCTF, CdsNotaItensCTF,
        "SELECT NOTA_ITENS.COD_EMP, NOTA_ITENS.COD_NOTA_FISCAL, NOTA_ITENS.COD_SERIE, NOTA_ITENS.COD_CTF, "
        "NOTA_ITENS.ALQ_ICMS, NOTA_ITENS.COD_CFOP, SUM(NOTA_ITENS.VLR_BASE_ICMS) as VLR_BASE_ICMS, "
        "SUM(NOTA_ITENS.VLR_ICMS) as VLR_ICMS "
        "FROM nota_itens "
        "WHERE NOTA_ITENS.COD_EMP = :COD_EMP AND NOTA_ITENS.COD_NOTA_FISCAL = :COD_NOTA AND "
        "NOTA_ITENS.COD_SERIE = :COD_SERIE "
        "GROUP BY NOTA_ITENS.COD_EMP, NOTA_ITENS.COD_NOTA_FISCAL, NOTA_ITENS.COD_SERIE, NOTA_ITENS.COD_CTF, "
        "NOTA_ITENS.ALQ_ICMS, NOTA_ITENS.COD_CFOP "
        "ORDER BY NOTA_ITENS.COD_CTF, NOTA_ITENS.ALQ_ICMS, NOTA_ITENS.COD_CFOP");

    using Coluna = report::CustomConnection;
    // Each item column is declared twice with one width: as a text column of the report and as a
    // string field of cds1. The numeric values travel as text, 34 characters wide.
    const struct
    {
        const char* Nome;
        int Largura;
    } ColunasItem[] = {
        {"COD_EMP", 8},
        {"COD_NOTA_FISCAL", 8},
        {"COD_SERIE", 3},
        {"COD_PRODUTO", 8},
        {"COD_PROD_EMB", 8},
        {"COD_PEDIDO", 8},
        {"COD_CTF", 8},
        {"COD_ICMS_REDUZIDO", 8},
        {"STA_DEV_CANCEL", 2},
        {"COD_CFOP", 7},
        {"DES_EMBALAGEM", 11},
        {"DES_PRODUTO", 41},
        {"QTD_VENDA", 34},
        {"VLR_PRC_TABELA", 34},
        {"VLR_CUE_TOT", 34},
        {"VLR_PRC_RET", 34},
        {"VLR_BASE_RET", 34},
        {"VLR_ICMS_RET", 34},
        {"ALQ_ICMS", 34},
        {"VLR_ICMS", 34},
        {"VLR_PIS", 34},
        {"VLR_CONFINS", 34},
        {"VLR_DESC", 34},
        {"VLR_INDENIZACAO", 34},
        {"VLR_DESC_ESPECIAL", 34},
        {"VLR_DESC_ABSORVIDO", 34},
        {"VLR_BASE_ICMS", 34},
    };
    for (const auto& c : ColunasItem) {
        RvNotaFiscalItem.addColumn(QLatin1String(c.Nome), Coluna::Text, c.Largura);
        cds1.addField(QLatin1String(c.Nome), String, c.Largura);
    }
    // These two columns come last, after the 27 text columns, matching the last two values
    // LinhaItemNota returns.
    RvNotaFiscalItem.addColumn("VOLUME", Coluna::Currency);
    RvNotaFiscalItem.addColumn("VLR_TOT_ITEM", Coluna::Text, 34);
    cds1.addField("VOLUME", Currency);
    cds1.addField("VLR_TOT_ITEM", String, 34);
    // Created only after every field is added; fields added later would not be part of the
    // dataset.
    cds1.createDataSet();
    // Exactly the form's item rows, whatever the engine asks for first.
    RvNotaFiscalItem.endOfData = [](int Linha) { return Linha >= Filtro.QtdItemNota; };
    // Past the invoice's items, LinhaItemNota returns an empty list, so the remaining form rows
    // print blank up to Filtro.QtdItemNota.
    RvNotaFiscalItem.getRow = [this](int Linha) { return LinhaItemNota(Linha); };

    // The sums are money of any size: 15 characters, where 8 cut a base of 100.000,00 or more.
    for (const auto& [nome, largura] : {std::pair{"COD_EMP", 8},
                                        {"COD_NOTA_FISCAL", 8},
                                        {"COD_SERIE", 3},
                                        {"COD_CTF", 8},
                                        {"ALQ_ICMS", 8},
                                        {"VLR_BASE_ICMS", 15},
                                        {"VLR_ICMS", 15},
                                        {"COD_CFOP", 8}})
        RvNotaFiscalItemCTF.addColumn(QLatin1String(nome), Coluna::Text, largura);
    // Always ten rows, whatever the number of tax groups; rows past the data come back empty from
    // LinhaTributoNota.
    RvNotaFiscalItemCTF.endOfData = [](int Linha) { return Linha >= LinhasTributo; };
    RvNotaFiscalItemCTF.getRow = [this](int Linha) { return LinhaTributoNota(Linha); };
}

// Builds one item row of the form from CdsNotaItens at the given index. Values are positional:
// their order must match the addColumn order in ConfiguraNotaFiscal, 27 text columns then VOLUME
// and VLR_TOT_ITEM. An index past the items yields an empty list.
QList<db::Value> TDMRelatorio::LinhaItemNota(int Linha)
{
    if (!posicionaLinha(CdsNotaItens, Linha))
        return {};
    // Looks fields up by name on the dataset as it stands after positioning, so every value below
    // comes from the same record.
    const auto f = [this](const char* nome) -> const data::Field& {
        return CdsNotaItens.field(QLatin1String(nome));
    };
    // Line total as quantity times the price net of the unit discount, brought to cents: 3 ×
    // (10,00 − 0,50) = 28,50.
    const db::Decimal total =
        Centavos(f("QTD_VENDA").asDecimal() * (f("VLR_PRC_TABELA").asDecimal() - f("VLR_DESC").asDecimal()));
    // The tax code is zero-padded to three digits (7 prints as 007), and the VOLUME column gets
    // the raw quantity value, not text.
    return {textoDoCampo(f("COD_EMP")),
            textoDoCampo(f("COD_NOTA_FISCAL")),
            textoDoCampo(f("COD_SERIE")),
            textoDoCampo(f("COD_PROD_EMB")), // the package code is what the form shows as the product
            textoDoCampo(f("COD_PROD_EMB")),
            textoDoCampo(f("COD_PEDIDO")),
            f("COD_CTF").isNull() ? QString() : text::formatFloat("000", f("COD_CTF").asDecimal()),
            textoDoCampo(f("COD_ICMS_REDUZIDO")),
            textoDoCampo(f("STA_DEV_CANCEL")),
            textoDoCampo(f("COD_CFOP")),
            textoDoCampo(f("DES_EMBALAGEM")),
            textoDoCampo(f("DES_PRODUTO")),
            textoDoCampo(f("QTD_VENDA")),
            campoFormatado(f("VLR_PRC_TABELA"), "%10.2f"),
            textoDoCampo(f("VLR_CUE_TOT")),
            textoDoCampo(f("VLR_PRC_RET")),
            textoDoCampo(f("VLR_BASE_RET")),
            textoDoCampo(f("VLR_ICMS_RET")),
            campoFormatado(f("ALQ_ICMS"), "%3.2f"),
            textoDoCampo(f("VLR_ICMS")),
            textoDoCampo(f("VLR_PIS")),
            textoDoCampo(f("VLR_CONFINS")),
            textoDoCampo(f("VLR_DESC")),
            campoFormatado(f("VLR_INDENIZACAO"), "%10.2f"),
            textoDoCampo(f("VLR_DESC_ESPECIAL")),
            textoDoCampo(f("VLR_DESC_ABSORVIDO")),
            textoDoCampo(f("VLR_BASE_ICMS")),
            f("QTD_VENDA").value(),
            text::format("%10.2f", {total})};
}

// Builds one tax-summary row from CdsNotaItensCTF at the given index, in the order of the eight
// RvNotaFiscalItemCTF columns; an empty list past the data.
QList<db::Value> TDMRelatorio::LinhaTributoNota(int Linha)
{
    if (!posicionaLinha(CdsNotaItensCTF, Linha))
        return {};
    const auto f = [this](const char* nome) -> const data::Field& {
        return CdsNotaItensCTF.field(QLatin1String(nome));
    };
    // The two sums use "%.2f" with no width, so a large base is not padded or cut by the mask; the
    // 15-character columns hold it.
    return {textoDoCampo(f("COD_EMP")),
            textoDoCampo(f("COD_NOTA_FISCAL")),
            textoDoCampo(f("COD_SERIE")),
            textoDoCampo(f("COD_CTF")),
            textoDoCampo(f("ALQ_ICMS")),
            campoFormatado(f("VLR_BASE_ICMS"), "%.2f"),
            campoFormatado(f("VLR_ICMS"), "%.2f"),
            textoDoCampo(f("COD_CFOP"))};
}

// Opens the three invoice datasets in order: the header, then the items and the tax summary. It
// throws a UserError before anything is printed when the header is missing, or when either list is
// longer than the form. Must run before the report asks for rows, since LinhaItemNota and
// LinhaTributoNota read these datasets.
void TDMRelatorio::AbreNotaFiscal(int CodEmp, int CodNotaFiscal, const QString& Serie)
{
    // Closed first so the open below runs with the new parameter values instead of keeping the
    // previous invoice.
    CdsNotaCab.close();
    CdsNotaCab.params().param("COD_EMP").setValue(CodEmp);
    CdsNotaCab.params().param("COD_NOTA_FISCAL").setValue(CodNotaFiscal);
    CdsNotaCab.params().param("COD_SERIE").setValue(Serie);
    CdsNotaCab.open();
    // No header means no invoice for this company, number and series. The items are not opened and
    // the caller gets the message.
    if (CdsNotaCab.isEmpty())
        throw text::UserError(QStringLiteral("Nota fiscal %1 série %2 não encontrada.")
                                  .arg(CodNotaFiscal)
                                  .arg(Serie.trimmed()));

    CdsNotaItens.close();
    // The items are bound from the header row just read, each value as text, instead of from the
    // arguments.
    for (const char* nome : {"COD_EMP", "COD_NOTA_FISCAL", "COD_SERIE"})
        CdsNotaItens.params()
            .param(QLatin1String(nome))
            .setValue(CdsNotaCab.field(QLatin1String(nome)).asString());
    CdsNotaItens.open();

    // Bound from the arguments under this statement's own parameter name, COD_NOTA.
    CdsNotaItensCTF.close();
    CdsNotaItensCTF.params().param("COD_EMP").setValue(CodEmp);
    CdsNotaItensCTF.params().param("COD_NOTA").setValue(CodNotaFiscal);
    CdsNotaItensCTF.params().param("COD_SERIE").setValue(Serie);
    CdsNotaItensCTF.open();

    // The form holds a fixed number of rows: a longer invoice is not printed cut short.
    if (CdsNotaItens.recordCount() > Filtro.QtdItemNota)
        throw text::UserError(QStringLiteral("A nota fiscal %1 tem %2 itens e o formulário comporta %3. "
                                             "Nada foi impresso.")
                                  .arg(CodNotaFiscal)
                                  .arg(CdsNotaItens.recordCount())
                                  .arg(Filtro.QtdItemNota));
    // A summary of eleven groups would lose a row on the ten-row form, so the whole print is
    // refused.
    if (CdsNotaItensCTF.recordCount() > LinhasTributo)
        throw text::UserError(QStringLiteral("A nota fiscal %1 tem %2 grupos de tributação e o formulário "
                                             "comporta %3. Nada foi impresso.")
                                  .arg(CodNotaFiscal)
                                  .arg(CdsNotaItensCTF.recordCount())
                                  .arg(LinhasTributo));
}

// Prints one invoice on the continuous form. The destination switch to the printer happens only
// after the data is opened and checked, so a missing or oversized invoice leaves the destination
// as it was.
void TDMRelatorio::ImprimeNotaFiscalFormulario(int CodEmp, int CodNotaFiscal, const QString& Serie)
{
    if (Serie.trimmed() == QLatin1String("OC"))
        return; // a quote has no invoice form
    // Throws here for a missing invoice or one too long for the form; nothing has been changed on
    // the output system yet.
    AbreNotaFiscal(CodEmp, CodNotaFiscal, Serie);

    report::OutputSystem& saida = DMPrincipal->RvSystem;
    report::Project& projeto = DMPrincipal->Rel;
    projeto.open(); // read again: an installation calibrates the form by editing the file
    // Back on the preview in every case: a failed print must not send later reports to the printer.
    // The setup stays off for the rest of the run.
    struct Restaura
    {
        report::OutputSystem& saida;
        report::Project& projeto;
        // Runs on every way out of this function, including an exception thrown by Executa, since
        // restaura is a local object.
        ~Restaura()
        {
            saida.setDefaultDestination(report::OutputSystem::Destination::Preview);
            saida.setDestination(report::OutputSystem::Destination::Preview);
            projeto.close();
        }
    } restaura{saida, projeto};
    // Set only after restaura exists, so from here on any exit puts both destinations back on the
    // preview.
    saida.setDefaultDestination(report::OutputSystem::Destination::Printer);
    saida.setDestination(report::OutputSystem::Destination::Printer);
    saida.clearSetupOptions();
    Executa(QStringLiteral("RpNotaFiscal"));
}
