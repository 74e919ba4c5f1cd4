/*
 * Unpacks an .xlsx archive in memory and parses its XML parts with QXmlStreamReader to fill the
 * fields declared in LeitorXlsx.h. abreZip walks the zip central directory and inflates each
 * entry. The constructor then reads the sheet names from xl/workbook.xml, the per-style format and
 * bold lists from xl/styles.xml and the shared-string table from xl/sharedStrings.xml. Only after
 * that does it walk xl/worksheets/sheet1.xml, because each cell's s attribute and shared-string
 * index point into those lists. Cells are keyed by chave(row, column) once referencia has turned
 * an A1-style reference into 0-based coordinates.
 */
#include "LeitorXlsx.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <zlib.h>

namespace {

// Reads an unsigned little-endian integer of `bytes` bytes starting at `at`, the byte order zip
// fields use. The loop goes from the highest byte down, so the bytes 0x34 0x12 give 0x1234.
quint32 le(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(at + i));
    return v;
}

// The entries of a zip file by name, inflated (stored and deflated entries only).
QMap<QString, QByteArray> abreZip(const QByteArray& zip)
{
    QMap<QString, QByteArray> entradas;
    // The end-of-central-directory record is searched from the end, so a match earlier in the data
    // does not win; fewer than 22 bytes after it means the record is truncated and no entries are
    // returned.
    const qsizetype fim = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (fim < 0 || fim + 22 > zip.size())
        return entradas;
    // The record holds the entry count at offset 10 and the offset of the central directory at
    // offset 16.
    const int total = int(le(zip, fim + 10, 2));
    qsizetype at = le(zip, fim + 16, 4);
    // Each central directory header has a fixed 46-byte part. The loop stops early on a short
    // buffer or a wrong header signature, so a damaged directory yields only the entries read
    // before it.
    for (int i = 0; i < total && at + 46 <= zip.size() && le(zip, at, 4) == 0x02014b50; ++i) {
        const int metodo = int(le(zip, at + 10, 2));
        const quint32 comprimido = le(zip, at + 20, 4), tamanho = le(zip, at + 24, 4);
        const int nome = int(le(zip, at + 28, 2)), extra = int(le(zip, at + 30, 2)),
                  nota = int(le(zip, at + 32, 2));
        // The offset of this entry's local header. Its data starts after the 30-byte fixed part
        // plus the name and extra lengths stored at offsets 26 and 28 of that header.
        const qsizetype local = le(zip, at + 42, 4);
        const QString nomeEntrada = QString::fromUtf8(zip.mid(at + 46, nome));
        // Advances past the variable-length name, extra and comment fields to the next header
        // before the data is decoded, so a skipped entry still leaves `at` correct.
        at += 46 + nome + extra + nota;
        const qsizetype dados = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        // Sized by the declared uncompressed size, so one inflate call can write the whole entry.
        QByteArray saida(qsizetype(tamanho), Qt::Uninitialized);
        if (metodo == 0) {
            saida = zip.mid(dados, comprimido);
        } else if (metodo == 8) {
            z_stream z{};
            // Negative window bits select raw deflate, since zip entries carry no zlib header.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + dados));
            z.avail_in = comprimido;
            z.next_out = reinterpret_cast<Bytef*>(saida.data());
            z.avail_out = tamanho;
            // Z_FINISH in a single call needs all input and enough output space at once. Anything
            // but Z_STREAM_END means the entry did not inflate completely, and it is left out of
            // the map.
            const int r = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            if (r != Z_STREAM_END)
                continue;
        } else {
            continue;
        }
        entradas.insert(nomeEntrada, saida);
    }
    return entradas;
}

// "B12" -> row 11, column 1.
void referencia(QStringView ref, int& linha, int& coluna)
{
    // Letters are read as a base-26 number with A=1. "AA1" gives 1*26+1 = 27, minus 1 = column 26;
    // the digits that follow, minus 1, are the row.
    coluna = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        coluna = coluna * 26 + (ref[i].unicode() - 'A' + 1);
    coluna -= 1;
    linha = ref.mid(i).toInt() - 1;
}

// Two parallel lists indexed by the cell style number, the s attribute of a cell.
struct Estilos
{
    QList<QString> formatos; // per cell style
    QList<bool> negrito;
};

// Collects the number format and bold flag of each style. Custom numFmt codes are added to the
// built-in ones first, each font element appends a bold flag that a following b element sets, and
// each xf inside cellXfs becomes one style entry.
Estilos leEstilos(const QByteArray& xml)
{
    // The formats built into the spreadsheet program that an export could use.
    QHash<int, QString> codigos{{0, ""}, {14, "mm-dd-yy"}};
    QList<bool> fontesNegrito;
    Estilos e;
    QXmlStreamReader r(xml);
    // xf elements also occur outside cellXfs; only those inside it are numbered by the s attribute
    // of cells, so the flag limits the match to them.
    bool emCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == u"cellXfs")
            emCellXfs = false;
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == u"numFmt")
            codigos.insert(a.value("numFmtId").toInt(), a.value("formatCode").toString());
        else if (r.name() == u"font")
            fontesNegrito << false;
        else if (r.name() == u"b" && !fontesNegrito.isEmpty())
            fontesNegrito.last() = true;
        else if (r.name() == u"cellXfs")
            emCellXfs = true;
        else if (r.name() == u"xf" && emCellXfs) {
            // A numFmtId that neither the built-ins nor the file define becomes "?", so an
            // unexpected format shows up in a test as a mismatch instead of as General.
            e.formatos << codigos.value(a.value("numFmtId").toInt(), "?");
            // A fontId past the fonts read gives false through QList::value.
            e.negrito << fontesNegrito.value(a.value("fontId").toInt());
        }
    }
    return e;
}

// Builds the shared-string table in file order, so a cell's index selects its text. Every t inside
// one si is appended to the same entry, which joins the runs of rich text; a t before any si is
// ignored.
QStringList leTextos(const QByteArray& xml)
{
    QStringList textos;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"si")
            textos << QString();
        else if (r.name() == u"t" && !textos.isEmpty())
            textos.last() += r.readElementText();
    }
    return textos;
}

} // namespace

LeitorXlsx::LeitorXlsx(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // The whole file is read and unzipped at once. Any failure up to here returns with m_valido
    // still false.
    const auto zip = abreZip(f.readAll());
    if (!zip.contains("xl/workbook.xml") || !zip.contains("xl/worksheets/sheet1.xml"))
        return;
    QXmlStreamReader livro(zip["xl/workbook.xml"]);
    while (!livro.atEnd())
        if (livro.readNext() == QXmlStreamReader::StartElement && livro.name() == u"sheet")
            m_planilhas << livro.attributes().value("name").toString();
    // A missing styles or shared-strings part gives an empty QByteArray and therefore empty lists,
    // so style and string lookups fall back to the defaults of value().
    const Estilos estilos = leEstilos(zip.value("xl/styles.xml"));
    const QStringList textos = leTextos(zip.value("xl/sharedStrings.xml"));

    QXmlStreamReader r(zip["xl/worksheets/sheet1.xml"]);
    int linha = 0, coluna = 0;
    QString tipo;
    Celula* atual = nullptr;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == u"col") {
            // col elements give 1-based min/max ranges. Each column in the range is stored 0-based
            // with the same width, so min=1 max=3 fills keys 0, 1 and 2.
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                m_larguras.insert(c - 1, a.value("width").toDouble());
        } else if (r.name() == u"c") {
            referencia(a.value("r"), linha, coluna);
            // operator[] inserts the cell even if no value follows, which is why existe() is true
            // for a styled empty cell. The pointer stays valid because nothing is inserted into
            // m_celulas until the next c element reassigns it.
            atual = &m_celulas[chave(linha, coluna)];
            // A missing s attribute reads as 0, the first style.
            const int s = a.value("s").toInt();
            atual->formato = estilos.formatos.value(s);
            atual->negrito = estilos.negrito.value(s);
            tipo = a.value("t").toString();
            // Shared, inline and formula-string cells count as text; numbers, dates and an absent
            // t do not.
            atual->texto = tipo == "s" || tipo == "inlineStr" || tipo == "str";
            m_linhas = std::max(m_linhas, linha + 1);
        } else if (atual && r.name() == u"v") {
            const QString v = r.readElementText();
            // For a shared string the v element holds an index into textos, and an out-of-range
            // index gives an empty value.
            atual->valor = tipo == "s" ? textos.value(v.toInt()) : v;
        } else if (atual && r.name() == u"t") {
            // Inline strings carry their text in t elements, appended so that several runs join.
            atual->valor += r.readElementText();
        }
    }
    // Only the sheet XML's parse errors decide validity; the workbook, styles and shared-strings
    // readers are not checked.
    m_valido = !r.hasError();
}
