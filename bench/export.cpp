// The grid export against the library it writes with: 100,000 rows of 10 columns exported from a
// data grid into an .xlsx, beside the same cells written by a bare libxlsxwriter loop from values
// made before the clock. Prints both times and their ratio (goal: at most 1.5).
#include "comum/forms/U_ExportacaoBasico.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DialogScript.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>
#include <xlsxwriter.h>

namespace {

constexpr int Rows = 100000;

// Builds the grid the export reads: a client dataset of ten typed columns filled with Rows rows,
// shown through a data source in a DBGrid, with the field names kept as the titles.
struct Grade
{
    Grade()
    {
        using T = data::FieldType;
        cds.addField("COD", T::Integer);
        cds.addField("NOME", T::String, 40);
        cds.addField("CIDADE", T::String, 30);
        cds.addField("UF", T::FixedChar, 2);
        cds.addField("VALOR", T::Decimal, 0, data::FieldKind::Data, 2).setDisplayFormat(",0.00");
        cds.addField("QTD", T::Decimal, 0, data::FieldKind::Data, 3);
        cds.addField("PESO", T::Float);
        cds.addField("DIA", T::Date);
        cds.addField("ATIVO", T::FixedChar, 1);
        cds.addField("OBS", T::String, 60);
        cds.createDataSet();
        data::ControlsDisabled frozen(cds);
        for (int i = 0; i < Rows; ++i) {
            cds.append();
            cds.field("COD").setValue(i + 1);
            cds.field("NOME").setValue(QStringLiteral("Cliente %1").arg(i));
            cds.field("CIDADE").setValue(i % 2 ? QStringLiteral("Goiânia") : QStringLiteral("Anápolis"));
            cds.field("UF").setValue("GO");
            // Decimals carry their scale: i × 137 at scale 2, so row 10 holds 13.70.
            cds.field("VALOR").setValue(db::Decimal(qint64(i) * 137, 2));
            cds.field("QTD").setValue(db::Decimal(qint64(i % 1000) * 5, 3));
            cds.field("PESO").setValue(i * 0.25);
            cds.field("DIA").setValue(QDate(2026, 1, 1).addDays(i % 365));
            cds.field("ATIVO").setValue(i % 7 ? "S" : "N");
            // OBS is set only on every third row, leaving the rest null, so the export also meets
            // empty cells.
            if (i % 3 == 0)
                cds.field("OBS").setValue(QStringLiteral("observação"));
            cds.post();
        }
        // Goes back to the first row before the grid is attached.
        cds.first();
        grid.setDataSource(&ds);
        for (data::Field* f : cds.fields())
            titles << f->name();
    }

    data::ClientDataSet cds;
    data::DataSource ds{&cds};
    ui::DBGrid grid;
    QStringList titles;
};

// One cell as the export writes it: nothing, a number (dates as their serial day) or a text.
using Cell = std::variant<std::monostate, double, std::string>;

// The cells of the grid, made before the clock from the rows' values.
std::vector<Cell> cellsOf(Grade& g)
{
    // Ten cells per row, in row-major order, the order bare() walks them.
    std::vector<Cell> cells;
    cells.reserve(size_t(Rows) * 10);
    // Dates become the count of days since 30 December 1899, the spreadsheet's serial day; 1
    // January 1900 gives 2.
    const QDate epoch(1899, 12, 30);
    for (int r = 0; r < Rows; ++r)
        for (const data::Field* f : g.cds.fields()) {
            const db::Value v = g.cds.viewValue(r, *f);
            if (v.isNull())
                cells.emplace_back();
            else if (f->type() == data::FieldType::Date)
                cells.emplace_back(double(epoch.daysTo(v.toDate())));
            else if (f->isNumeric())
                cells.emplace_back(v.toDouble());
            else
                cells.emplace_back(v.toString().toStdString());
        }
    return cells;
}

double bare(const std::vector<Cell>& cells, const QString& file)
{
    QElapsedTimer t;
    t.start();
    lxw_workbook_options options{};
    // Constant-memory mode writes each row as it goes, so rows must arrive in increasing order, as
    // the loops below write them.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(file.toLocal8Bit().constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Plan1");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    // Number formats by column, matching the grid's fields in order: the integer, three texts,
    // three numerics, the date, two texts; a nullptr column gets no format.
    const char* codes[10] = {"#,##0_);[Red](#,##0)",
                             nullptr,
                             nullptr,
                             nullptr,
                             "#,##0.00_);[Red](#,##0.00)",
                             "#,##0.00_);[Red](#,##0.00)",
                             "#,##0.00_);[Red](#,##0.00)",
                             "dd/mm/yyyy",
                             nullptr,
                             nullptr};
    lxw_format* formats[10] = {};
    for (int c = 0; c < 10; ++c)
        if (codes[c]) {
            formats[c] = workbook_add_format(wb);
            format_set_num_format(formats[c], codes[c]);
        }
    for (int c = 0; c < 10; ++c) {
        // Row 0 holds a bold placeholder title and a fixed width of 12 for each column; data
        // starts at row 1.
        worksheet_write_string(ws, 0, lxw_col_t(c), "TITULO", bold);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 12, nullptr);
    }
    size_t i = 0;
    for (int r = 1; r <= Rows; ++r)
        for (int c = 0; c < 10; ++c, ++i) {
            const Cell& cell = cells[i];
            if (const double* n = std::get_if<double>(&cell))
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *n, formats[c]);
            else if (const std::string* s = std::get_if<std::string>(&cell))
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), s->c_str(), formats[c]);
            else if (formats[c])
                worksheet_write_blank(ws, lxw_row_t(r), lxw_col_t(c), formats[c]);
        }
    workbook_close(wb);
    return t.nsecsElapsed() / 1e6;
}

double exported(Grade& g, const QString& folder)
{
    ui::DialogScript dialogs;
    // Answers the export's file dialog with this path, so no user is needed.
    dialogs.answerFile(folder + "/Planilha_ZVK");
    TfrmExportacaoBasico frm;
    QElapsedTimer t;
    t.start();
    // Only the export call is timed; building the form and the dialog script stay outside the
    // clock.
    frm.ExportaExcel(g.grid, g.titles, " ", false, true, false);
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // Points the program's executable folder at the temporary directory, which QTemporaryDir
    // removes when dir goes out of scope at the end of main.
    qputenv("ZVK_EXE_DIR", dir.path().toUtf8());
    ui::Application app(argc, argv);
    Grade g;
    // The cells are built before either clock starts, so bare() times only the writing.
    const std::vector<Cell> cells = cellsOf(g);
    const double raw = bare(cells, dir.filePath("bare.xlsx"));
    // bare() runs first, then the export; both write into the same temporary folder.
    const double ours = exported(g, dir.path());
    std::printf(
        "export of %d rows x 10 columns: %.0f ms; bare libxlsxwriter: %.0f ms; ratio %.2f (goal <= 1.5)\n",
        Rows, ours, raw, ours / raw);
    return 0;
}
