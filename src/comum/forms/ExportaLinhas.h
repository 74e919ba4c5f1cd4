#pragma once

// The rows of a grid written into a workbook: row 0 the bold titles, then one row per record (all
// of the grid's dataset, or the grid's selected rows), each cell the text the grid shows, read as
// a number or a date where the field is one, with the number format of its field's type.

#include <QStringList>

class PlanilhaXlsx;
class QProgressBar;
namespace ui {
class DBGrid;
}

void ExportaLinhas(ui::DBGrid& Grid, const QStringList& Campos, bool TodosRegistros, PlanilhaXlsx& Planilha,
                   QProgressBar& Progresso);
