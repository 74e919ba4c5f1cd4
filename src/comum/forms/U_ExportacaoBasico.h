#pragma once

// Any grid of the system copied into a spreadsheet workbook: the user ticks the columns, chooses all
// rows or the selected ones, and names the file, which goes into "Planilhas" beside the executable.
//
//   ExportaGrade(*DBGrdConsulta);          // from a grid's popup item "&Exportar para Excel"

#include "platform/ui/Form.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QProgressBar;
namespace ui {
class BitBtn;
class CheckListBox;
class DBGrid;
} // namespace ui

class TfrmExportacaoBasico : public ui::Form
{
    Q_OBJECT

public:
    explicit TfrmExportacaoBasico(QWidget* parent = nullptr);

    QLabel* Label1;
    ui::CheckListBox* CheckListBox1;
    QCheckBox* cbxtodosregistros;
    QCheckBox* cbxVisualizar;
    QProgressBar* ProgressBar1;
    ui::BitBtn* BitBtn1;
    ui::BitBtn* BitBtn2;

    // The titles of the grid's visible columns, in grid order, all ticked.
    void PreencheCampos(ui::DBGrid& Grid);
    QStringList CamposMarcados(const ui::CheckListBox& Lista) const;
    // Writes the visible columns whose titles are in Campos, with all rows or the selected ones,
    // and saves the workbook under the name the user gives; the file written, or "" when the user
    // cancelled. The grid's dataset is left on its first record.
    QString ExportaExcel(ui::DBGrid& Grid, const QStringList& Campos, const QString& NomePlanilha,
                         bool NovaPasta, bool TodosRegistros, bool Visivel);
};

extern TfrmExportacaoBasico* frmExportacaoBasico;

void ExportaGrade(ui::DBGrid& Grid);
