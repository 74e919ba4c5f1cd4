/*
 * Shows a laid-out document one page at a time in a scroll area, under a tool bar for page
 * navigation, zoom, printing and saving as PDF. The PageView holds the current page (counted from
 * 0) and the zoom; this window shows pages from 1 and keeps in m_fit whether the zoom follows the
 * viewport. Every change goes to the view first and then through showState, which reads the page
 * and zoom back into the spin box and the combo. resizeEvent refits while a fit mode is on.
 * Printing and PDF saving are passed on to the OutputSystem.
 */
#include "PreviewWindow.h"

#include "OutputSystem.h"
#include "PageView.h"
#include "PrinterOutput.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {

// Fixed zoom steps in ascending order; zoomStep depends on that order, and the combo lists them
// after the fit entries.
const double ZoomLevels[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
// The offset between combo indexes and ZoomLevels: combo index 3 is ZoomLevels[1], which is 0.5.
constexpr int FitEntries = 2; // "Largura da página", "Página inteira" come before the levels

} // namespace

PreviewWindow::PreviewWindow(Document document, OutputSystem& output, QWidget* parent)
    : ui::Form(parent), m_document(std::move(document)), m_output(output), m_view(new PageView(m_document)),
      m_scroll(new QScrollArea(this)), m_pageBox(new QSpinBox(this)), m_pageTotal(new QLabel(this)),
      m_zoomBox(new QComboBox(this))
{
    setWindowTitle(output.texts.previewTitle);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto* bar = new QToolBar(this);
    // Each action gets its fixed object name and a shortcut, so it can be looked up by name and
    // also triggered from the keyboard.
    auto add = [&](const char* name, const QString& text, QKeySequence key, auto slot) {
        QAction* a = bar->addAction(text, this, slot);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        return a;
    };
    add("firstPage", tr("Primeira"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { setCurrentPage(1); });
    add("previousPage", tr("Anterior"), QKeySequence(Qt::Key_PageUp),
        [this] { setCurrentPage(currentPage() - 1); });
    // The floor of 1 keeps the range valid for a document with no pages; the spin box then shows 1
    // while the label says 0.
    m_pageBox->setRange(1, std::max(1, pageCount()));
    bar->addWidget(m_pageBox);
    m_pageTotal->setText(tr(" de %1 ").arg(pageCount()));
    bar->addWidget(m_pageTotal);
    add("nextPage", tr("Próxima"), QKeySequence(Qt::Key_PageDown),
        [this] { setCurrentPage(currentPage() + 1); });
    add("lastPage", tr("Última"), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { setCurrentPage(pageCount()); });
    bar->addSeparator();
    add("zoomOut", tr("Reduzir"), QKeySequence(Qt::Key_Minus), [this] { zoomStep(-1); });
    // Combo order: the two fit entries, then one entry per level, e.g. 0.25 shows as "25%".
    m_zoomBox->addItems({tr("Largura da página"), tr("Página inteira")});
    for (double z : ZoomLevels)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(z * 100)));
    bar->addWidget(m_zoomBox);
    add("zoomIn", tr("Ampliar"), QKeySequence(Qt::Key_Plus), [this] { zoomStep(+1); });
    bar->addSeparator();
    add("print", tr("Imprimir"), QKeySequence::Print, [this] { print(); });
    add("savePdf", tr("Salvar PDF"), QKeySequence::Save, [this] { saveAsPdf(); });
    add("close", tr("Fechar"), QKeySequence(), [this] { setModalResult(ui::ModalResult::Cancel); });

    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll);

    // showState blocks this spin box while writing to it, so only the user's edits come through
    // here.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { setCurrentPage(page); });
    // activated is emitted only for the user's choice, so the setCurrentIndex calls in showState
    // do not come back into zoomChosen.
    connect(m_zoomBox, &QComboBox::activated, this, &PreviewWindow::zoomChosen);
    // Sets the starting zoom; m_fit stays Width, so later resizes fit the width again.
    fitWidth();
}

int PreviewWindow::currentPage() const
{
    // The view counts pages from 0; this window counts them from 1.
    return m_view->page() + 1;
}

void PreviewWindow::setCurrentPage(int page)
{
    // showState then reads the page back from the view, so the spin box shows whatever page the
    // view keeps.
    m_view->setPage(page - 1);
    showState();
}

double PreviewWindow::zoom() const
{
    return m_view->zoom();
}

void PreviewWindow::setZoom(double zoom)
{
    // An explicit zoom ends any fit mode, so resizing no longer changes it.
    m_fit = Fit::None;
    m_view->setZoom(zoom);
    showState();
}

void PreviewWindow::fitWidth()
{
    m_fit = Fit::Width;
    // false fits the paper's width only; fitPage passes true to fit the whole page.
    m_view->setZoom(m_view->zoomToFit(m_scroll->viewport()->size(), false));
    showState();
}

void PreviewWindow::fitPage()
{
    m_fit = Fit::Page;
    m_view->setZoom(m_view->zoomToFit(m_scroll->viewport()->size(), true));
    showState();
}

// Up takes the first level above the current zoom and down takes the last level below it, each
// with a 1e-6 margin, so 1.0 never counts as beyond itself. From a fitted 0.6, up gives 0.75 and
// down gives 0.5. At 4.0, up finds no level and the zoom stays at 4.0.
void PreviewWindow::zoomStep(int direction)
{
    const double now = zoom();
    double chosen = now;
    if (direction > 0) {
        for (double z : ZoomLevels)
            if (z > now + 1e-6) {
                chosen = z;
                break;
            }
    } else {
        for (double z : ZoomLevels)
            if (z < now - 1e-6)
                chosen = z;
    }
    setZoom(chosen);
}

// Indexes 0 and 1 are the fit entries; any later index is a level, reached by subtracting
// FitEntries.
void PreviewWindow::zoomChosen(int index)
{
    if (index == 0)
        fitWidth();
    else if (index == 1)
        fitPage();
    else
        setZoom(ZoomLevels[index - FitEntries]);
}

void PreviewWindow::showState()
{
    // Without the blocker, setValue would emit valueChanged and run setCurrentPage again.
    const QSignalBlocker blocker(m_pageBox);
    m_pageBox->setValue(currentPage());
    if (m_fit == Fit::Width)
        m_zoomBox->setCurrentIndex(0);
    else if (m_fit == Fit::Page)
        m_zoomBox->setCurrentIndex(1);
    else {
        // Clears the combo first, so a zoom matching no level, such as 0.6 set through setZoom,
        // leaves it blank.
        m_zoomBox->setCurrentIndex(-1);
        for (int i = 0; i < int(std::size(ZoomLevels)); ++i)
            if (qFuzzyCompare(ZoomLevels[i], zoom()))
                m_zoomBox->setCurrentIndex(i + FitEntries);
    }
}

// Only shows the program asks for resize the window; a spontaneous show from the window system,
// such as restoring after minimizing, keeps the current size.
void PreviewWindow::showEvent(QShowEvent* event)
{
    // A readable page and the whole tool bar: the preview takes its screen's free area.
    if (!event->spontaneous() && screen())
        resize(screen()->availableGeometry().size());
    ui::Form::showEvent(event);
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first, then the zoom is fitted again to the new size.
    ui::Form::resizeEvent(event);
    if (m_fit == Fit::Width)
        fitWidth();
    else if (m_fit == Fit::Page)
        fitPage();
}

void PreviewWindow::print()
{
    ui::Application::guard([this] {
        // When setup is not allowed, the output system prints with its own printer and no dialog
        // is shown.
        if (!m_output.isSetupAllowed()) {
            m_output.print(m_document);
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        // The output system prepares the printer before the dialog shows it.
        m_output.configurePrinter(printer, 1);
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(m_output.texts.setupTitle);
        // The dialog's range is limited to the document's pages; the range the user picks is kept
        // in the printer.
        dialog.setMinMax(1, pageCount());
        // Nothing is printed when the dialog is cancelled.
        if (dialog.exec() == QDialog::Accepted)
            m_output.print(m_document, printer);
    });
}

void PreviewWindow::saveAsPdf()
{
    ui::Application::guard([this] {
        // Suggests the document title with ".pdf"; an empty name means the user cancelled, so
        // nothing is written.
        const QString name = ui::saveFileName(
            OutputSystem::pdfFileRequest(m_output.texts, m_document.title + QStringLiteral(".pdf")));
        if (!name.isEmpty())
            m_output.savePdf(m_document, name);
    });
}

} // namespace report
