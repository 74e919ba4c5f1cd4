/*
 * Lists the purchase entries of VW_CAB_NOTA_ENT in a TF_ConBasico grid whose fields come from one
 * table of names, types, sizes and labels. The buttons open the two entry forms and print the
 * current entry's mirror, handing its key over through the shared Filtro. They also cancel the
 * current entry through CancelaEntrada, after the 15-day check and a confirmation. The list is not
 * reread after a cancellation.
 */
#include "FConEntradaNotaFiscal.h"

#include "CancelaEntrada.h"
#include "FEntradaNotaFiscal.h"
#include "FEntradaNotaFiscalLote.h"
#include "TransacaoEstoque.h"
#include "U_DMEntrada.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Events.h"

namespace {

// The persistent fields of the list: name, type, size, scale, label, shown in the grid.
struct TColunaEntrada
{
    const char* Nome;
    data::FieldType Tipo;
    int Tamanho, Escala;
    const char* Titulo;
    bool NaGrade;
};

using enum data::FieldType;
// Each entry becomes a persistent field, in this order; NaGrade false keeps the field in the
// dataset but out of the grid.
const TColunaEntrada ColunasEntrada[] = {
    {"COD_EMP", Integer, 0, 0, "Código empresa", true},
    {"NOM_RAZAO_SOCIAL", String, 40, 0, "Nome razão social", false},
    {"COD_UF_EMP", String, 2, 0, "Código u.f. empresa", false},
    {"COD_NOTA_FISCAL", Integer, 0, 0, "Código nota fiscal", true},
    {"COD_SERIE", String, 2, 0, "Código serie", true},
    {"COD_FORNECEDOR", Integer, 0, 0, "Código fornecedor", true},
    {"DAT_EMISSAO", Date, 0, 0, "Data emissao", true},
    {"DAT_ENTRADA", Date, 0, 0, "Data entrada", true},
    {"COD_TIP_VENDA", Integer, 0, 0, "Código tipo venda", false},
    {"DES_TIP", String, 20, 0, "Descrição tipo", true},
    {"SIT_GERAR_TITULO", String, 1, 0, "Situação gerar titulo", false},
    {"COD_COMPRADOR", Integer, 0, 0, "Código comprador", false},
    {"DES_NOM", String, 40, 0, "Descrição nome", false},
    {"COD_CNPJ_CIC", String, 18, 0, "Código c.n.p.j. cic", true},
    {"NOM_RAZAO_SOCIAL_FORNECEDOR", String, 40, 0, "Nome razão social fornecedor", true},
    {"COD_UF_FORNECEDOR", String, 2, 0, "Código u.f. fornecedor", false},
    {"COD_TIP_DOC", Integer, 0, 0, "Código tipo documento", true},
    {"OBS_MENSAGEM", String, 80, 0, "Observação mensagem", true},
    {"VLR_TOT_VOL", Decimal, 0, 2, "Valor tot vol", false},
    {"VLR_TOT_PESO", Decimal, 0, 2, "Valor tot peso", false},
    {"VLR_TOT_MERC", Decimal, 0, 2, "Valor tot merc", true},
    {"VLR_TOT_IPI", Decimal, 0, 2, "Valor tot IPI", true},
    {"VLR_FRETE", Decimal, 0, 2, "Valor frete", true},
    {"VLR_TOT_NOTA", Decimal, 0, 2, "Valor tot nota", true},
    {"VLR_DESC", Decimal, 0, 2, "Valor desconto", true},
    {"TIP_FRETE", String, 6, 0, "Tipo frete", true},
    {"VLR_DESCONTO_I", Decimal, 0, 2, "Valor desconto i", true},
};

} // namespace

TF_ConEntradaNotaFiscal::TF_ConEntradaNotaFiscal(QWidget* parent) : TF_ConBasico(parent)
{
    setWindowTitle("Z.V.K. - [Entrada de Nota Fiscal]");
    resize(1000, 560);
    for (const TColunaEntrada& c : ColunasEntrada) {
        data::Field& f = Coluna(c.Nome, c.Tipo, c.Tamanho, c.Escala, QString::fromUtf8(c.Titulo));
        f.setVisible(c.NaGrade);
        // Dates show as dd/MM/yyyy and shown amounts with thousands separators and 2 decimals;
        // hidden amounts keep the field's own format.
        if (c.Tipo == Date)
            f.setDisplayFormat("dd/MM/yyyy");
        else if (c.Tipo == Decimal && c.NaGrade)
            f.setDisplayFormat(",0.00");
    }

    btnInserir = BotaoBarra("&Inserir nota fiscal entrada");
    // btnAlterar opens the lot-controlled entry form rather than changing the current entry;
    // btnImprimir is created and wired but stays hidden.
    btnAlterar = BotaoBarra("Inserir NF - Controle por lote");
    btnCancelar = BotaoBarra("&Cancelar nota fiscal de entrada");
    btnImprimir = BotaoBarra("Imprimir Espelho de Nota de Entrada");
    btnImprimir->setVisible(false);
    ui::onClick(btnInserir, [this] { btnInserirClick(); });
    ui::onClick(btnAlterar, [this] { btnAlterarClick(); });
    ui::onClick(btnCancelar, [this] { btnCancelarClick(); });
    ui::onClick(btnImprimir, [this] { btnImprimirClick(); });
}

void TF_ConEntradaNotaFiscal::showEvent(QShowEvent* event)
{
    // CriaDMEntrada runs on every show, before the query is set, and ConsultaInicial keeps the
    // command text set here.
    CriaDMEntrada();
    SdsConsulta.setCommandText("select * from VW_CAB_NOTA_ENT");
    ConsultaInicial = SdsConsulta.commandText();
    TF_ConBasico::showEvent(event);
}

bool TF_ConEntradaNotaFiscal::TemLinha() const
{
    // A closed or empty list counts as no row: cancel and print then return without a message.
    return cdsConsulta.isActive() && !cdsConsulta.isEmpty();
}

void TF_ConEntradaNotaFiscal::btnInserirClick()
{
    ShowEntradaNotaFiscal();
}

void TF_ConEntradaNotaFiscal::btnAlterarClick()
{
    ShowEntradaNotaFiscalLote();
}

void TF_ConEntradaNotaFiscal::btnCancelarClick()
{
    if (!TemLinha())
        return;
    const QString nota = cdsConsulta.field("COD_NOTA_FISCAL").asString();
    const QString razao = cdsConsulta.field("NOM_RAZAO_SOCIAL_FORNECEDOR").asString();
    // The deadline is checked before the confirmation, so an expired entry is refused without
    // asking; an entry with no valid date is refused too.
    if (PrazoCancelamentoVencido(cdsConsulta.field("DAT_ENTRADA").asDate(), QDateTime::currentDateTime()))
        MensagemAborta(QString::fromUtf8("A nota fiscal nº ") + nota + "\r" +
                       QString::fromUtf8("razão social : ") + razao + "\r" +
                       QString::fromUtf8("Data de entrada maior que 15 dias. Não podendo ser cancelada..."));
    if (!Confirma(QString::fromUtf8("Deseja cancelar a nota fiscal de entrada nº ") + nota + "\r" +
                  QString::fromUtf8("Razão Social : ") + razao))
        return;

    const TChaveEntrada chave{
        int(cdsConsulta.field("COD_EMP").asInteger()), int(cdsConsulta.field("COD_NOTA_FISCAL").asInteger()),
        cdsConsulta.field("COD_SERIE").asString(), int(cdsConsulta.field("COD_FORNECEDOR").asInteger())};
    // Any ESTOQUE_NEGATIVO value but "N", the empty value included, lets the cancellation take
    // stock below zero; only "N" makes CancelaEntrada refuse it.
    const bool negativo = DMCadastro->ChavesEmpresa().ESTOQUE_NEGATIVO != u"N";
    TCancelamentoEntrada cancelamento;
    // Only EstoqueRecusado is caught here, to show its text naming the products and lots; a
    // database error leaves the click as it was raised.
    try {
        cancelamento = CancelaEntrada(DMPrincipal->SQLCnctnPrincipal, chave, negativo);
    } catch (const EstoqueRecusado& e) {
        MensagemAborta(e.message());
    }
    // Another workstation cancelled the entry first; the row stays in the list until the next
    // search.
    if (cancelamento.JaCancelada) {
        ui::messageBox(QString::fromUtf8("A nota fiscal nº %1 já foi cancelada.").arg(nota),
                       ui::Icon::Information);
        return;
    }
    QString texto = "Nota cancelada com sucesso.";
    // Shown when the payables stay with the remaining series, so the user knows why they were not
    // removed.
    if (!cancelamento.SerieMantida.isEmpty())
        texto += QString::fromUtf8(
                     "\rAs parcelas a pagar do documento %1 foram mantidas: a nota série %2 do mesmo "
                     "fornecedor continua lançada.")
                     .arg(nota, cancelamento.SerieMantida);
    ui::messageBox(texto, ui::Icon::Information);
}

void TF_ConEntradaNotaFiscal::btnImprimirClick()
{
    if (!TemLinha())
        return;
    // The bookmark taken here brings the list back to this row after the report runs, and grid
    // painting stays off meanwhile.
    const data::Bookmark linha = cdsConsulta.bookmark();
    dbgrdConsulta->setUpdatesEnabled(false);
    struct Volta
    {
        TF_ConEntradaNotaFiscal& Form;
        const data::Bookmark& Linha;
        // Runs on every way out, an exception from the action included. The row is restored only
        // while its bookmark is still valid, and painting is always turned back on. Linha refers
        // to linha, which is declared before volta and so outlives it.
        ~Volta()
        {
            if (Form.cdsConsulta.bookmarkValid(Linha))
                Form.cdsConsulta.gotoBookmark(Linha);
            Form.dbgrdConsulta->setUpdatesEnabled(true);
        }
    } volta{*this, linha};
    // The report takes the entry's key from the shared Filtro, so all four fields are set just
    // before the action runs.
    Filtro.CodEmp = int(cdsConsulta.field("COD_EMP").asInteger());
    Filtro.CodNotaFiscal = int(cdsConsulta.field("COD_NOTA_FISCAL").asInteger());
    Filtro.CodFornecedor = int(cdsConsulta.field("COD_FORNECEDOR").asInteger());
    Filtro.Serie = cdsConsulta.field("COD_SERIE").asString();
    DMAcao->actRelEspelhoEntrada->execute();
}
