/*
 * Writes a laid-out Document as a single HTML file. Each page becomes a div of the paper's size in
 * millimetres. The page's lines and boxes go into one SVG layer first, and its texts and pictures
 * follow as absolutely positioned elements, so they draw on top. Pictures are embedded as base64
 * PNG data. The whole file is built in memory and committed only if every byte was written;
 * otherwise report::Error is thrown.
 */
#include "HtmlWriter.h"

#include "Error.h"

#include <QBuffer>
#include <QSaveFile>

namespace report {

namespace {

// The value is written with three decimals, then trailing zeros and a bare point are dropped. For
// example, 12.5 becomes "12.500", then "12.5mm", and 10 becomes "10mm".
QString mm(double value)
{
    QString s = QString::number(value, 'f', 3);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s + QStringLiteral("mm");
}

// This is the same text without the unit, for SVG coordinates, stroke widths and font sizes in
// points.
QString number(double value)
{
    return mm(value).chopped(2);
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString fontStyle(const FontSpec& font)
{
    // Quotes are removed from the family name because it is wrapped in single quotes inside a
    // double-quoted style attribute.
    QString style = QStringLiteral("font-family:'%1';font-size:%2pt")
                        .arg(QString(font.family).remove(u'\'').remove(u'"'), number(font.size));
    if (font.bold)
        style += QStringLiteral(";font-weight:bold");
    if (font.italic)
        style += QStringLiteral(";font-style:italic");
    return style;
}

// A text where the painter draws it: the rectangle's left and top, aligned inside its width; a
// rectangle without width grows from its anchor as the painter lets the text overflow.
QString textElement(const TextElement& t)
{
    const Qt::Alignment align = Qt::Alignment(t.flags);
    QRectF r = t.rect;
    QString horizontal = QStringLiteral("left");
    if (align & Qt::AlignRight)
        horizontal = QStringLiteral("right");
    else if (align & Qt::AlignHCenter)
        horizontal = QStringLiteral("center");
    // A text with no width gets a 400 mm box placed so its anchor stays where it was. For example,
    // at left 150, right alignment spans -250 to 150 and centring spans -50 to 350.
    if (r.width() <= 0) {
        const double room = 400;
        if (horizontal == u"right")
            r.setLeft(r.left() - room);
        else if (horizontal == u"center")
            r.setLeft(r.left() - room / 2);
        r.setWidth(room);
    }
    QString style = QStringLiteral("left:%1;top:%2;width:%3").arg(mm(r.left()), mm(r.top()), mm(r.width()));
    if (r.height() > 0)
        style += QStringLiteral(";height:%1").arg(mm(r.height()));
    if (horizontal != u"left")
        style += QStringLiteral(";text-align:") + horizontal;
    // Vertical alignment applies only when the rectangle has a height, and it uses a flex column
    // that pushes the text to the bottom or the middle.
    if (r.height() > 0 && (align & (Qt::AlignVCenter | Qt::AlignBottom)))
        style += (align & Qt::AlignBottom) ? QStringLiteral(";display:flex;flex-direction:column;"
                                                            "justify-content:flex-end")
                                           : QStringLiteral(";display:flex;flex-direction:column;"
                                                            "justify-content:center");
    // Wrapped texts replace the class's white-space:pre, which keeps blanks but lets lines break
    // inside the width.
    if (t.flags & Qt::TextWordWrap)
        style += QStringLiteral(";white-space:pre-wrap");
    style += u';' + fontStyle(t.font);
    return QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n").arg(style, escaped(t.text));
}

QString pictureElement(const PictureElement& p)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    p.image.save(&buffer, "PNG");
    return QStringLiteral("<img class=\"p\" alt=\"\" style=\"left:%1;top:%2;width:%3;height:%4\" "
                          "src=\"data:image/png;base64,%5\"/>\n")
        .arg(mm(p.rect.left()), mm(p.rect.top()), mm(p.rect.width()), mm(p.rect.height()),
             QString::fromLatin1(png.toBase64()));
}

// Lines and boxes of a page, drawn in millimetres.
QString drawing(const Page& page, const QSizeF& paper)
{
    QString shapes;
    for (const Element& element : page.elements) {
        if (const auto* l = std::get_if<LineElement>(&element))
            shapes += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke-width=\"%5\"/>\n")
                          .arg(number(l->line.x1()), number(l->line.y1()), number(l->line.x2()),
                               number(l->line.y2()), number(l->pen));
        else if (const auto* b = std::get_if<BoxElement>(&element))
            shapes +=
                QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" stroke-width=\"%5\"/>\n")
                    .arg(number(b->rect.x()), number(b->rect.y()), number(b->rect.width()),
                         number(b->rect.height()), number(b->pen));
    }
    // A page without lines or boxes gets no SVG element at all.
    if (shapes.isEmpty())
        return {};
    // The viewBox equals the paper size in unitless millimetres, so user units inside the SVG,
    // stroke widths included, are millimetres.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %3 %4\" fill=\"none\" stroke=\"black\">\n")
               .arg(mm(paper.width()), mm(paper.height()), number(paper.width()), number(paper.height())) +
           shapes + QStringLiteral("</svg>\n");
}

QString pageBlock(const Page& page, const QSizeF& paper)
{
    QString html = QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                       .arg(mm(paper.width()), mm(paper.height()));
    html += drawing(page, paper);
    for (const Element& element : page.elements) {
        if (const auto* t = std::get_if<TextElement>(&element))
            html += textElement(*t);
        else if (const auto* p = std::get_if<PictureElement>(&element))
            html += pictureElement(*p);
    }
    return html + QStringLiteral("</div>\n");
}

} // namespace

void writeHtml(const Document& document, const QString& fileName, const std::function<void(int page)>& onPage)
{
    // Every page uses the document's single paper size, already swapped for landscape.
    const QSizeF paper = document.paperSize();
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
            "<meta charset=\"utf-8\"/>\n<title>%1</title>\n<style>\n"
            "body { background: #808080; margin: 0; padding: 4mm 0; }\n"
            ".page { position: relative; margin: 0 auto 4mm; background: white; overflow: hidden; "
            "page-break-after: always; }\n"
            ".page svg { position: absolute; left: 0; top: 0; }\n"
            ".t, .p { position: absolute; margin: 0; padding: 0; white-space: pre; color: black; }\n"
            "@media print { body { background: none; padding: 0; } .page { margin: 0; } }\n"
            "@page { size: %2 %3; margin: 0; }\n"
            "</style>\n</head>\n<body>\n")
            .arg(escaped(document.title), mm(paper.width()), mm(paper.height()));
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        // onPage hears each page number from 1 before that page's block is built.
        if (onPage)
            onPage(int(i + 1));
        html += pageBlock(document.pages[i], paper);
    }
    html += QStringLiteral("</body>\n</html>\n");

    const QByteArray bytes = html.toUtf8();
    QSaveFile file(fileName);
    // QSaveFile replaces the target only on a successful commit, so a failed write leaves any
    // existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, file.errorString()));
}

} // namespace report
