#pragma once

// Reads PDF files back with poppler's tools, as a reader of the file would see them.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// pdftotext -layout: the pages' text as laid out, pages separated by form feeds.
QString pdfText(const QString& pdf);
QStringList pdfPages(const QString& pdf);

// pdftotext -bbox: every word with its box, in millimetres from the page's top-left corner.
struct PdfWord
{
    int page; // from 1
    QString text;
    QRectF box;
};
QList<PdfWord> pdfWords(const QString& pdf);

// pdfinfo: "Producer" -> "...".
QString pdfInfo(const QString& pdf, const QString& key);

// Keeps a page as a PNG under the build folder (test-artifacts/<name>.png) and returns its path.
QString keepPageImage(const QString& pdf, int page, const QString& name);
