/*
 * Writes a document as PDF by painting each page through paintPage onto a QPdfWriter held in
 * memory. When a producer is given, it appends an incremental update that replaces the information
 * dictionary. Only then are the bytes saved to disk.
 */
#include "PdfWriter.h"

#include "Error.h"
#include "PagePainter.h"

#include <QBuffer>
#include <QDateTime>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

namespace report {

namespace {

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray pdfString(const QString& s)
{
    // Each UTF-16 unit is written high byte first, so 'A' becomes 0041.
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : s) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

// Qt names itself as the producer and offers no way to change that, so the information dictionary
// is replaced by an incremental update appended to the file, as PDF allows.
QByteArray replaceInfo(QByteArray pdf, const QString& title, const PdfInfo& info)
{
    static const QRegularExpression trailer(
        QStringLiteral(R"(trailer\s*<<(.*?)>>\s*startxref\s*(\d+)\s*%%EOF\s*$)"),
        QRegularExpression::DotMatchesEverythingOption);
    // Only the last 400 bytes are searched, so the trailer must lie within them. A missing
    // trailer, /Size, /Info or /Root throws.
    const QString tail = QString::fromLatin1(pdf.right(400));
    const QRegularExpressionMatch m = trailer.match(tail);
    const QString dict = m.captured(1);
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral(R"(/Size\s+(\d+))")).match(dict);
    const QRegularExpressionMatch infoRef =
        QRegularExpression(QStringLiteral(R"(/Info\s+(\d+)\s+0\s+R)")).match(dict);
    const QRegularExpressionMatch root =
        QRegularExpression(QStringLiteral(R"(/Root\s+(\d+)\s+0\s+R)")).match(dict);
    if (!m.hasMatch() || !size.hasMatch() || !infoRef.hasMatch() || !root.hasMatch())
        throw Error(QStringLiteral("PDF gerado sem o trailer esperado"));

    // The appended object must start on its own line.
    if (!pdf.endsWith('\n'))
        pdf.append('\n');
    const QByteArray infoObject = infoRef.captured(1).toLatin1();
    const qsizetype objectAt = pdf.size();
    // Reuses the old /Info's object number, so the new object replaces it for readers.
    pdf += infoObject + " 0 obj\n<<\n/Title " + pdfString(title) + "\n/Creator " + pdfString(info.creator) +
           "\n/Producer " + pdfString(info.producer) + "\n/CreationDate (D:" +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
           "Z)\n>>\nendobj\n";
    const qsizetype xrefAt = pdf.size();
    // A single xref entry for that object: object 7 at byte 12345 gives "7 1" and then "0000012345
    // 00000 n". /Prev points back to the old cross-reference, so every other object is still
    // found.
    pdf += "xref\n" + infoObject + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0') +
           " 00000 n \ntrailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Info " + infoObject +
           " 0 R\n/Root " + root.captured(1).toLatin1() + " 0 R\n/Prev " + m.captured(2).toLatin1() +
           "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return pdf;
}

} // namespace

void writePdf(const Document& document, const QString& fileName, const PdfInfo& info,
              const std::function<void(int page)>& onPage)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setTitle(document.title);
        writer.setCreator(info.creator);
        writer.setPageLayout(document.pageLayout());
        QPainter painter(&writer);
        for (qsizetype i = 0; i < document.pages.size(); ++i) {
            if (onPage)
                onPage(int(i + 1));
            // The writer begins with one page, so only the later pages need newPage.
            if (i > 0)
                writer.newPage();
            paintPage(painter, document.pages[i]);
        }
    }
    QByteArray pdf = buffer.data();
    if (!info.producer.isEmpty())
        pdf = replaceInfo(std::move(pdf), document.title, info);

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, file.errorString()));
}

} // namespace report
