#pragma once

#include "Document.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace report {

class OutputSystem;
class PageView;

// The preview of a laid-out report: page navigation, zoom, printing and saving as PDF. Its actions
// are named firstPage, previousPage, nextPage, lastPage, zoomIn, zoomOut, print, savePdf and close.
class PreviewWindow : public ui::Form
{
    Q_OBJECT
public:
    PreviewWindow(Document document, OutputSystem& output, QWidget* parent = nullptr);

    int pageCount() const { return int(m_document.pages.size()); }
    int currentPage() const; // from 1
    void setCurrentPage(int page);
    double zoom() const;
    void setZoom(double zoom); // 1 = the paper's own size
    void fitWidth();
    void fitPage();
    const PageView& view() const { return *m_view; }

    // Prints through the printer dialog when the output system allows the setup, straight away
    // otherwise.
    void print();
    // Asks for the file name and writes the PDF.
    void saveAsPdf();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Fit
    {
        None,
        Width,
        Page
    };
    void zoomStep(int direction);
    void zoomChosen(int index);
    void showState();

    Document m_document;
    OutputSystem& m_output;
    PageView* m_view;
    QScrollArea* m_scroll;
    QSpinBox* m_pageBox;
    QLabel* m_pageTotal;
    QComboBox* m_zoomBox;
    Fit m_fit = Fit::Width;
};

} // namespace report
