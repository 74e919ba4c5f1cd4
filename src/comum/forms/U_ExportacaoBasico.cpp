/*
 * Runs the export dialog. ExportaGrade creates the form, fills its check list with the grid's
 * visible column titles, shows it modally and, on OK, calls ExportaExcel with the ticked titles
 * and both check boxes. ExportaExcel writes the sheet to a temporary folder through ExportaLinhas
 * and PlanilhaXlsx while the form shows its progress bar, disabled. It then asks the user for a
 * name under the executable's Planilhas folder and moves the draft there without overwriting an
 * existing file. The global frmExportacaoBasico points at the form only while ExportaGrade runs.
 */
#include "U_ExportacaoBasico.h"

#include "ExportaLinhas.h"
#include "PlanilhaXlsx.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

TfrmExportacaoBasico* frmExportacaoBasico = nullptr;

TfrmExportacaoBasico::TfrmExportacaoBasico(QWidget* parent) : ui::Form(parent)
{
    setWindowTitle("Exportação de dados - [ Dados dos clientes]");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel("&Campos para exportação", this);
    Label1->setToolTip("Os campos  marcados serão exportados para excel..");
    CheckListBox1 = new ui::CheckListBox(this);
    Label1->setBuddy(CheckListBox1);
    cbxtodosregistros = new QCheckBox("Todos registros", this);
    // Starts ticked, so by default every row is exported.
    cbxtodosregistros->setChecked(true);
    cbxVisualizar = new QCheckBox("Visualizar documento após exportação", this);
    ProgressBar1 = new QProgressBar(this);
    BitBtn1 = new ui::BitBtn("OK", this);
    BitBtn1->setModalResult(ui::ModalResult::Ok);
    BitBtn1->setDefault(true);
    BitBtn2 = new ui::BitBtn("Cancel", this);
    BitBtn2->setModalResult(ui::ModalResult::Cancel);
    BitBtn2->setCancel(true);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(CheckListBox1),
                       static_cast<QWidget*>(cbxtodosregistros), static_cast<QWidget*>(cbxVisualizar),
                       static_cast<QWidget*>(ProgressBar1)})
        layout->addWidget(w);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    layout->addLayout(botoes);
}

void TfrmExportacaoBasico::PreencheCampos(ui::DBGrid& Grid)
{
    QStringList titulos;
    // Hidden columns are left out, so the list offers only titles the export can find among the
    // visible columns.
    for (int i = 0; i < Grid.gridColumnCount(); ++i)
        if (Grid.column(i).visible)
            titulos << Grid.columnTitle(i);
    CheckListBox1->setItems(titulos);
    CheckListBox1->setAllChecked(true);
}

QStringList TfrmExportacaoBasico::CamposMarcados(const ui::CheckListBox& Lista) const
{
    return Lista.checkedItems();
}

namespace {

// The name not yet taken: N, or N2, N3, ... when N.xlsx exists.
QString nomeLivre(const QString& nome)
{
    // For example, with Rel.xlsx and Rel2.xlsx present, "Rel" gives "Rel3". The loop ends only
    // once a free name is found.
    if (!QFile::exists(nome + ".xlsx"))
        return nome;
    for (int contador = 2;; ++contador)
        if (!QFile::exists(nome + QString::number(contador) + ".xlsx"))
            return nome + QString::number(contador);
}

} // namespace

QString TfrmExportacaoBasico::ExportaExcel(ui::DBGrid& Grid, const QStringList& Campos,
                                           const QString& NomePlanilha, [[maybe_unused]] bool NovaPasta,
                                           bool TodosRegistros, bool Visivel)
{
    // Every export writes a new workbook of one sheet, first into a temporary file: the user names
    // it afterwards.
    const QString base = NomePlanilha.trimmed().isEmpty() ? QStringLiteral("Plan") : NomePlanilha;
    // The folder and any draft still in it are removed when the function returns, so a cancelled
    // or failed export leaves no file behind.
    QTemporaryDir temporaria;
    const QString rascunho = temporaria.filePath("planilha.xlsx");
    {
        const bool visivel = isVisible();
        setEnabled(false);
        show();
        // This runs when the block ends, even if writing throws. Because planilha is declared
        // later, it is destroyed first, so the form is re-enabled and its visibility restored only
        // after the workbook is closed.
        const auto restaura = qScopeGuard([&] {
            setEnabled(true);
            setVisible(visivel);
        });
        // A blank name, such as the " " that ExportaGrade passes, gives the sheet "Plan1". Any
        // other name is kept untrimmed with "1" appended.
        PlanilhaXlsx planilha(rascunho, base + "1");
        ExportaLinhas(Grid, Campos, TodosRegistros, planilha, *ProgressBar1);
        planilha.fecha();
    }

    const QString pasta = sys::Paths::executableDir() + "/Planilhas/";
    QDir().mkpath(pasta);
    ui::FileRequest dlgSavePlanilhas;
    dlgSavePlanilhas.title = "Salvar planilha gerada pelo sistema " + ui::Application::title();
    dlgSavePlanilhas.filter = "Planilha do Excel (*.xlsx)|*.xlsx";
    dlgSavePlanilhas.initialDir = pasta;
    dlgSavePlanilhas.fileName = "Planilha_ZVK";
    dlgSavePlanilhas.defaultExt = "xlsx";
    QString escolhido = ui::saveFileName(dlgSavePlanilhas);
    // An empty answer counts as a cancelled dialog: the draft goes away with the temporary folder
    // and "" is returned.
    if (escolhido.isEmpty())
        return {};
    // The extension is cut off so nomeLivre can put its counter before it: "Rel.XLSX" becomes
    // "Rel".
    if (escolhido.endsWith(".xlsx", Qt::CaseInsensitive))
        escolhido.chop(5);
    const QString nome = nomeLivre(escolhido);
    if (!QFile::rename(rascunho, nome + ".xlsx"))
        throw std::runtime_error("Não foi possível gravar " + (nome + ".xlsx").toStdString());
    ui::messageBox("Planilha salva no seguinte diretório\r" + nome, ui::Icon::None, ui::Buttons::Ok,
                   "Atenção - " + ui::Application::title());
    if (Visivel)
        QDesktopServices::openUrl(QUrl::fromLocalFile(nome + ".xlsx"));
    return nome + ".xlsx";
}

void ExportaGrade(ui::DBGrid& Grid)
{
    const auto frm = std::make_unique<TfrmExportacaoBasico>();
    frmExportacaoBasico = frm.get();
    // Declared after frm, so this runs first and the global is already null when the form is
    // deleted.
    const auto limpa = qScopeGuard([] { frmExportacaoBasico = nullptr; });
    frm->PreencheCampos(Grid);
    if (frm->showModal() == ui::ModalResult::Ok)
        frm->ExportaExcel(Grid, frm->CamposMarcados(*frm->CheckListBox1), " ", false,
                          frm->cbxtodosregistros->isChecked(), frm->cbxVisualizar->isChecked());
}
