/*
 * Runs poppler's command-line tools on a PDF and parses their output.
 */
#include "PdfTools.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString runPdfTool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A timeout after 30 seconds or a non-zero exit adds a gtest failure and yields an empty
    // string, which callers then parse as having nothing.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString& pdf)
{
    return runPdfTool("pdftotext", {"-layout", pdf, "-"});
}

QStringList pdfPages(const QString& pdf)
{
    QStringList pages = pdfText(pdf).split('\f');
    // pdftotext ends each page with a form feed, so the last piece after splitting is empty and is
    // dropped.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<PdfWord> pdfWords(const QString& pdf)
{
    const QString html = runPdfTool("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression page(R"(<page\b)");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    const double mm = 25.4 / 72.0;
    QList<PdfWord> words;
    int pageNumber = 0;
    qsizetype at = 0;
    // The page and word patterns are both searched from the same position, and whichever match
    // starts first is consumed, so each word gets the number of the last page tag before it,
    // counted from 1.
    for (;;) {
        const auto p = page.match(html, at);
        const auto w = word.match(html, at);
        if (p.hasMatch() && (!w.hasMatch() || p.capturedStart() < w.capturedStart())) {
            ++pageNumber;
            at = p.capturedEnd();
            continue;
        }
        if (!w.hasMatch())
            break;
        const double x1 = w.captured(1).toDouble(), y1 = w.captured(2).toDouble();
        const double x2 = w.captured(3).toDouble(), y2 = w.captured(4).toDouble();
        QString text = w.captured(5);
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        // Boxes come in points, 1/72 inch; multiplying by 25.4/72 turns 72 points into 25.4 mm.
        words.append({pageNumber, text, QRectF(QPointF(x1 * mm, y1 * mm), QPointF(x2 * mm, y2 * mm))});
        at = w.capturedEnd();
    }
    return words;
}

QString pdfInfo(const QString& pdf, const QString& key)
{
    // pdfinfo prints "Key: value" lines; "Producer:   Qt" gives "Qt", and an absent key gives an
    // empty string.
    for (const QString& line : runPdfTool("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

QString keepPageImage(const QString& pdf, int page, const QString& name)
{
    const QString dir = QStringLiteral(ZVK_BINARY_DIR) + "/test-artifacts";
    QDir().mkpath(dir);
    const QString prefix = dir + '/' + name;
    // At 100 dpi, -f and -l set to the same page render only that page, and -singlefile writes
    // prefix.png without a page number.
    runPdfTool("pdftoppm", {"-png", "-r", "100", "-f", QString::number(page), "-l", QString::number(page),
                            "-singlefile", pdf, prefix});
    return prefix + ".png";
}
