/*
 * Exercises the on-screen preview, its page rendering and the setup dialog. The fixture builds a
 * twelve-row connection and parses a layout whose 30 mm details fill three A5 pages. run() sends
 * it through OutputSystem::run with a resolver that serves only RvLinhas. Dialogs are answered by
 * a ui::DialogScript whose handlers drive PreviewWindow actions by object name through trigger and
 * set the setup dialog's choices.
 */
#include "Fixture.h"
#include "PdfTools.h"

#include "platform/report/Engine.h"
#include "platform/report/OutputSystem.h"
#include "platform/report/PageView.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/SetupDialog.h"
#include "platform/text/Format.h"
#include "platform/ui/DialogScript.h"

#include <QAction>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Three pages of numbered lines, a marker 30 mm in and 40 mm down on each.
const QByteArray Layout = R"~({ "name": "RpLinhas", "page": { "size": "A5" },
    "pageHeader": { "height": 40, "items": [
        { "type": "computed", "expression": "'Página ' + Page", "rect": [20, 30, 50], "font": { "size": 14 } } ] },
    "sections": [{ "connection": "RvLinhas", "detail": { "height": 30, "items": [
        { "type": "field", "field": "DES", "rect": [0, 0, 80] } ] } }] })~";

class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        text::setFormatSettings(text::FormatSettings::brazilian());
        QList<QList<db::Value>> rows;
        // A5 is 210 mm high; less 10 mm margins and the 40 mm header, 150 mm holds five 30 mm
        // rows, so twelve rows make pages of 5, 5 and 2.
        for (int i = 1; i <= 12; ++i)
            rows.append({QStringLiteral("Linha %1").arg(i)});
        lines = table("RvLinhas", {"DES"}, rows);
        layout = layoutOf(Layout);
        output.clearSetupOptions();
    }

    bool run()
    {
        // Any other connection name resolves to nullptr.
        return output.run(layout,
                          [this](const QString& name) { return name == "RvLinhas" ? lines.get() : nullptr; });
    }

    static void trigger(PreviewWindow& w, const char* action)
    {
        // Actions are found by object name; a failed ASSERT only leaves this helper, so the caller
        // carries on.
        QAction* a = w.findChild<QAction*>(action);
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }

    ui::DialogScript dialogs;
    QTemporaryDir dir;
    std::unique_ptr<CustomConnection> lines;
    ReportLayout layout;
    OutputSystem output;
};

} // namespace

TEST_F(PreviewTest, PreviewPagesZoomsAndSavesThePdf)
{
    bool shown = false;
    dialogs.answerForm([&](ui::Form& form) {
        auto* w = dynamic_cast<PreviewWindow*>(&form);
        ASSERT_NE(w, nullptr);
        shown = true;
        EXPECT_EQ(w->windowTitle(), "Prévia da impressão");
        // A readable page: the preview takes its screen's free area, frame included, and fits the
        // page's width to it.
        EXPECT_EQ(w->frameGeometry(), w->screen()->availableGeometry());
        // The image must be at least nine tenths of the window's width to count as fitted.
        EXPECT_GE(w->view().image().width(), w->width() * 9 / 10);
        ASSERT_EQ(w->pageCount(), 3);
        EXPECT_EQ(w->currentPage(), 1);
        trigger(*w, "nextPage");
        EXPECT_EQ(w->currentPage(), 2);
        trigger(*w, "lastPage");
        trigger(*w, "nextPage"); // stays on the last page
        EXPECT_EQ(w->currentPage(), 3);
        trigger(*w, "firstPage");
        trigger(*w, "previousPage");
        EXPECT_EQ(w->currentPage(), 1);

        // Zoom 1 sets the baseline size the zoom steps are measured against.
        w->setZoom(1);
        const QSize actual = w->view().image().size();
        trigger(*w, "zoomIn");
        EXPECT_DOUBLE_EQ(w->zoom(), 1.5);
        EXPECT_NEAR(w->view().image().width(), actual.width() * 1.5, 1);
        trigger(*w, "zoomOut");
        trigger(*w, "zoomOut");
        // From 1.5, two zoomOut steps land on 0.75.
        EXPECT_DOUBLE_EQ(w->zoom(), 0.75);
        w->fitPage();
        // Fitting the page makes its whole height fit the scroll area's viewport.
        EXPECT_LE(w->view().height(), w->findChild<QScrollArea*>()->viewport()->height());

        // The file answer is queued before savePdf, whose file dialog takes it.
        dialogs.answerFile(dir.filePath("salvo.pdf"));
        trigger(*w, "savePdf");
        // No setup options are set, so print goes straight to the printer, which writes this file.
        output.setPrintToFile(dir.filePath("impresso.pdf")); // no setup: straight to the printer
        trigger(*w, "print");
        trigger(*w, "close");
    });
    EXPECT_TRUE(run());
    EXPECT_TRUE(shown);
    // The save dialog offered only PDF files.
    EXPECT_EQ(dialogs.last()->file.filter, "Adobe Acrobat (PDF)|*.pdf");

    const QStringList pages = pdfPages(dir.filePath("salvo.pdf"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains("Página 3"));
    EXPECT_TRUE(pages[2].contains("Linha 12"));
    // The printed file has the same page texts as the saved one.
    EXPECT_EQ(pdfPages(dir.filePath("impresso.pdf")), pages);
}

TEST_F(PreviewTest, ScreenPageHasItsTextsAtTheirMillimetres)
{
    Engine engine(layout, [this](const QString&) { return lines.get(); });
    const Document doc = engine.run();
    PageView view(doc);
    view.setZoom(2);
    const QImage& image = view.image();
    // dotsPerMeterX over 1000 gives pixels per millimetre; at zoom 2 the A5 width is 148 mm times
    // that.
    const double px = image.dotsPerMeterX() / 1000.0; // pixels a millimetre
    EXPECT_NEAR(image.width(), 148 * px, 1);          // A5

    // Ink of "Página 1" begins right of 30 mm and below 40 mm (margins 10 mm), none above or left.
    auto inked = [&](QRectF mm) {
        const QRect r(qRound(mm.left() * px), qRound(mm.top() * px), qRound(mm.width() * px),
                      qRound(mm.height() * px));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    // The marker's box begins at 20 + 10 mm margin and 30 + 10 mm margin, so ink starts past 30
    // and 40 mm.
    EXPECT_TRUE(inked(QRectF(30, 40, 30, 6)));
    // The strips stop 0.2 mm short of 30 and 40 mm so pixel rounding does not reach the marker's
    // first ink.
    EXPECT_FALSE(inked(QRectF(20, 30, 9.8, 20)));
    EXPECT_FALSE(inked(QRectF(20, 30, 60, 9.8)));
}

TEST_F(PreviewTest, SetupChoosesTheDestinationOrCancelsTheReport)
{
    output.setSetupAllowed(true);
    output.setDefaultDestination(OutputSystem::Destination::Printer);
    const QString pdf = dir.filePath("escolhido.pdf");
    dialogs.answerForm([&](ui::Form& form) {
        auto* setup = dynamic_cast<SetupDialog*>(&form);
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(setup->windowTitle(), "Configuração do relatório ");
        // The dialog first shows the default destination set above.
        EXPECT_EQ(setup->destination(), OutputSystem::Destination::Printer); // the default one first
        setup->setDestination(OutputSystem::Destination::File);
        setup->setFileName(pdf);
        form.setModalResult(ui::ModalResult::Ok);
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(pdfPages(pdf).size(), 3);

    QFile::remove(pdf);
    dialogs.answerForm([](ui::Form& form) { form.setModalResult(ui::ModalResult::Cancel); });
    // Cancelling makes run return false and no file is written.
    EXPECT_FALSE(run());
    EXPECT_FALSE(QFile::exists(pdf));
}
