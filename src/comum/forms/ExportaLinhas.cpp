/*
 * Writes a grid's visible, requested columns into a PlanilhaXlsx. Each field type maps to a cell
 * format, and each value is rendered as the field formats it, then parsed back into a number, date
 * or time. When parsing fails, the value is written as text. ExportaLinhas builds the headers and
 * picks the rows, either all of them or the selected bookmarks. It walks them with the dataset's
 * controls disabled, reports progress, and ends on the first record.
 */
#include "ExportaLinhas.h"

#include "PlanilhaXlsx.h"
#include "platform/data/DataSet.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <optional>

namespace {

using Formato = PlanilhaXlsx::Formato;

// Any other field type gets Nenhum and is written as plain text with no number format.
Formato formatoDe(data::FieldType tipo)
{
    switch (tipo) {
    case data::FieldType::Float:
    case data::FieldType::Currency:
    case data::FieldType::Decimal:
        return Formato::Decimal;
    case data::FieldType::Integer:
        return Formato::Inteiro;
    case data::FieldType::Date:
        return Formato::Data;
    case data::FieldType::Time:
        return Formato::Hora;
    case data::FieldType::DateTime:
        return Formato::DataHora;
    default:
        return Formato::Nenhum;
    }
}

struct Coluna
{
    const data::Field* campo;
    Formato formato;
};

// A number as the grid shows it, read the way the spreadsheet reads a typed one ("R$ 1.234,56").
std::optional<double> leNumero(QString texto)
{
    // Example: "R$ 1.234,56" with '.' as thousands separator becomes " 1234,56" before
    // tryStrToFloat; nullopt when it cannot be read.
    if (texto.startsWith(QStringLiteral("R$")))
        texto.remove(0, 2);
    texto.remove(text::formatSettings().thousandSeparator);
    return text::tryStrToFloat(texto);
}

void escreve(PlanilhaXlsx& p, int linha, int coluna, const Coluna& c, const db::Value& valor)
{
    // A typed column still gets an empty cell carrying its format; an untyped one gets nothing
    // written.
    if (valor.isNull()) {
        if (c.formato != Formato::Nenhum)
            p.vazio(linha, coluna, c.formato);
        return;
    }
    // Going through the display text keeps what the user sees, with its display format and
    // rounding, rather than the stored value.
    const QString texto = c.campo->formatValue(valor);
    switch (c.formato) {
    case Formato::Decimal:
    case Formato::Inteiro:
        if (const auto n = leNumero(texto))
            return p.numero(linha, coluna, *n, c.formato);
        break;
    case Formato::Data:
        if (const auto d = text::tryStrToDate(texto))
            return p.data(linha, coluna, *d, c.formato);
        break;
    case Formato::Hora:
        if (const auto t = text::tryStrToTime(texto))
            return p.hora(linha, coluna, *t, c.formato);
        break;
    case Formato::DataHora:
        if (const auto dt = text::tryStrToDateTime(texto))
            return p.dataHora(linha, coluna, *dt, c.formato);
        break;
    case Formato::Nenhum:
        break;
    }
    // Reached for Nenhum or a failed parse, so an unreadable value stays as shown but keeps its
    // column's format.
    p.texto(linha, coluna, texto, c.formato);
}

} // namespace

void ExportaLinhas(ui::DBGrid& Grid, const QStringList& Campos, bool TodosRegistros, PlanilhaXlsx& Planilha,
                   QProgressBar& Progresso)
{
    QList<Coluna> colunas;
    for (int i = 0; i < Grid.gridColumnCount(); ++i) {
        const data::Field* campo = Grid.columnField(i);
        const QString titulo = Grid.columnTitle(i);
        // Campos is matched against column titles, not field names; since the header index is
        // colunas.size(), skipped grid columns leave no gaps in the sheet.
        if (!campo || !Grid.column(i).visible || !Campos.contains(titulo))
            continue;
        // The width is the larger of the title's length and the field's display width.
        Planilha.cabecalho(int(colunas.size()), titulo,
                           std::max<double>(titulo.length(), campo->displayWidth()));
        colunas.append({campo, formatoDe(campo->type())});
    }
    data::DataSet* ds = Grid.dataSet();
    if (!ds)
        return;

    // The rows: the view's places of all records, or of the grid's selected ones (the current row
    // when the grid keeps no selection).
    QList<data::Bookmark> marcas;
    // Selected bookmarks are taken before the cursor moves.
    if (!TodosRegistros) {
        marcas = Grid.selectedRows();
        if (marcas.isEmpty() && !ds->isEmpty())
            marcas << ds->bookmark();
    }
    data::ControlsDisabled congelado(*ds);
    ds->first();
    const int linhas = TodosRegistros ? ds->recordCount() : int(marcas.size());
    Progresso.setRange(0, linhas);
    // Example: 250 rows give a step of 2, so progress updates every second row; under 200 rows it
    // updates on every row.
    const int passo = std::max(1, linhas / 100);
    for (int i = 0; i < linhas; ++i) {
        if (!TodosRegistros)
            ds->gotoBookmark(marcas[i]);
        // With all records, the i-th view place is read without moving the cursor; a selected row
        // is reached by its bookmark and read at its own view index. Sheet row i+1 because row 0
        // holds the titles.
        const int lugar = TodosRegistros ? i : ds->viewIndex();
        for (int c = 0; c < colunas.size(); ++c)
            escreve(Planilha, i + 1, c, colunas[c], ds->viewValue(lugar, *colunas[c].campo));
        if (i % passo == 0) {
            Progresso.setValue(i);
            // Excluding user input lets the bar repaint without the user acting on the grid
            // mid-export.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    Progresso.setValue(linhas);
    // The export ends on the first record, not on the one current before it.
    ds->first();
}
