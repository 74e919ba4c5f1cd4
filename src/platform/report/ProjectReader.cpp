/*
 * Turns the JSON of a report project into report layouts. readProject checks the root keys and the
 * format version, then a Reader reads each report, going down through page, font, bands, sections,
 * groups, links and items. At each level the keys outside an allowed set are refused first, then
 * typed helpers read the values and throw Error with a path such as `relatório "X" / sections[0] /
 * detail / items[2]`. Fonts cascade from the report to the band to the item, each level changing
 * only the keys it gives. Missing objects and lists read as empty, so optional parts fall back to
 * default values.
 */
#include "ProjectReader.h"

#include "Error.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace report {

namespace {

// Walks the JSON tree, keeping the place of each value for the error messages.
class Reader
{
public:
    // The directory against which relative picture file names are resolved.
    explicit Reader(QString baseDir) : m_baseDir(std::move(baseDir)) {}

    ReportLayout report(const QJsonObject& o, const QString& where)
    {
        allowOnly(o, where,
                  {"name", "page", "font", "pageHeader", "title", "sections", "summary", "pageFooter"});
        ReportLayout r;
        r.name = o.value("name").toString();
        // A name made only of spaces counts as missing.
        if (r.name.trimmed().isEmpty())
            fail(where, QStringLiteral("relatório sem nome"));
        // From here on, error paths name the report instead of its index in the list.
        const QString at = QStringLiteral("relatório \"%1\"").arg(r.name);
        // With no "page" object, the page settings in r keep their defaults.
        page(object(o, "page", at), at + " / page", r);
        // The report font starts from FontSpec's defaults; every band and item inherits from it.
        const FontSpec font = fontOf(object(o, "font", at), at + " / font", FontSpec());
        // A missing band key gives a default Band, because object returns an empty object.
        r.pageHeader = band(o, "pageHeader", at, font);
        r.title = band(o, "title", at, font);
        r.summary = band(o, "summary", at, font);
        r.pageFooter = band(o, "pageFooter", at, font);
        const QJsonArray sections = array(o, "sections", at);
        for (qsizetype i = 0; i < sections.size(); ++i)
            r.sections.append(
                section(sections[i], QStringLiteral("%1 / sections[%2]").arg(at).arg(i), font, false));
        return r;
    }

private:
    // Marked noreturn, so callers need no value or return after calling it.
    [[noreturn]] static void fail(const QString& where, const QString& what)
    {
        throw Error(QStringLiteral("Projeto de relatórios inválido (%1): %2").arg(where, what));
    }

    // The first unknown key the iteration meets fails the whole read.
    static void allowOnly(const QJsonObject& o, const QString& where, const QSet<QString>& keys)
    {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!keys.contains(it.key()))
                fail(where, QStringLiteral("chave desconhecida \"%1\"").arg(it.key()));
    }

    // A missing key gives an empty object; any other non-object, JSON null included, fails.
    static QJsonObject object(const QJsonObject& o, const QString& key, const QString& where)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return {};
        if (!v.isObject())
            fail(where, QStringLiteral("\"%1\" deve ser um objeto").arg(key));
        return v.toObject();
    }

    static QJsonArray array(const QJsonObject& o, const QString& key, const QString& where)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            fail(where, QStringLiteral("\"%1\" deve ser uma lista").arg(key));
        return v.toArray();
    }

    // Only JSON numbers pass; a string such as "10" fails.
    static double number(const QJsonValue& v, const QString& where, const QString& key)
    {
        if (!v.isDouble())
            fail(where, QStringLiteral("\"%1\" deve ser um número").arg(key));
        return v.toDouble();
    }

    // A required key that is missing fails the isString check. An optional key that is present
    // must still be a string.
    static QString text(const QJsonObject& o, const QString& key, const QString& where, bool required)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined() && !required)
            return {};
        if (!v.isString())
            fail(where, QStringLiteral("\"%1\" deve ser um texto").arg(key));
        return v.toString();
    }

    // Both bounds are inclusive; "rect" takes 3 or 4 numbers and "size" exactly 2.
    static QList<double> numbers(const QJsonValue& v, const QString& where, const QString& key, int min,
                                 int max)
    {
        if (!v.isArray() || v.toArray().size() < min || v.toArray().size() > max)
            fail(where,
                 QStringLiteral("\"%1\" deve ser uma lista de %2 a %3 números").arg(key).arg(min).arg(max));
        QList<double> out;
        for (const QJsonValue& n : v.toArray())
            out.append(number(n, where, key));
        return out;
    }

    static void page(const QJsonObject& o, const QString& where, ReportLayout& r)
    {
        allowOnly(o, where, {"size", "orientation", "margins"});
        const QJsonValue size = o.value("size");
        // A string must be one of the four names. Otherwise [width, height] is read in
        // millimetres, and ExactMatch keeps that size instead of snapping it to a standard paper.
        if (size.isString()) {
            static const QHash<QString, QPageSize::PageSizeId> named{{"A4", QPageSize::A4},
                                                                     {"A5", QPageSize::A5},
                                                                     {"Letter", QPageSize::Letter},
                                                                     {"Legal", QPageSize::Legal}};
            if (!named.contains(size.toString()))
                fail(where, QStringLiteral("tamanho de página desconhecido \"%1\"").arg(size.toString()));
            r.pageSize = QPageSize(named.value(size.toString()));
        } else if (!size.isUndefined()) {
            const QList<double> wh = numbers(size, where, "size", 2, 2);
            if (wh[0] <= 0 || wh[1] <= 0)
                fail(where, QStringLiteral("tamanho de página inválido"));
            r.pageSize =
                QPageSize(QSizeF(wh[0], wh[1]), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        }
        // Only "landscape" changes r; "portrait" or no value keeps the default.
        const QString orientation = text(o, "orientation", where, false);
        if (orientation == "landscape")
            r.orientation = QPageLayout::Landscape;
        else if (!orientation.isEmpty() && orientation != "portrait")
            fail(where, QStringLiteral("orientação desconhecida \"%1\"").arg(orientation));
        if (o.contains("margins")) {
            // QMarginsF takes left, top, right, bottom, the order of the JSON list.
            const QList<double> m = numbers(o.value("margins"), where, "margins", 4, 4);
            r.margins = QMarginsF(m[0], m[1], m[2], m[3]);
        }
    }

    // Starts from the inherited font and changes only the keys given. A non-boolean "bold" or
    // "italic" keeps the inherited flag instead of failing.
    static FontSpec fontOf(const QJsonObject& o, const QString& where, FontSpec font)
    {
        allowOnly(o, where, {"family", "size", "bold", "italic"});
        if (o.contains("family"))
            font.family = text(o, "family", where, true);
        if (o.contains("size")) {
            font.size = number(o.value("size"), where, "size");
            if (font.size <= 0)
                fail(where, QStringLiteral("tamanho de fonte inválido"));
        }
        font.bold = o.value("bold").toBool(font.bold);
        font.italic = o.value("italic").toBool(font.italic);
        return font;
    }

    // A band; detail bands and group headers and footers may hold inner sections.
    Band band(const QJsonObject& parent, const QString& key, const QString& at, const FontSpec& inherited,
              bool withSections = false)
    {
        const QString where = at + " / " + key;
        const QJsonObject o = object(parent, key, at);
        // Only detail bands and group headers and footers pass true, and so allow "sections".
        if (withSections)
            allowOnly(o, where, {"height", "top", "font", "items", "sections"});
        else
            allowOnly(o, where, {"height", "top", "font", "items"});
        Band b;
        if (o.contains("height"))
            b.height = number(o.value("height"), where, "height");
        if (o.contains("top"))
            b.top = number(o.value("top"), where, "top");
        // The band's font becomes the base for every one of its items.
        const FontSpec font = fontOf(object(o, "font", where), where + " / font", inherited);
        const QJsonArray items = array(o, "items", where);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString itemAt = QStringLiteral("%1 / items[%2]").arg(where).arg(i);
            if (!items[i].isObject())
                fail(itemAt, QStringLiteral("item deve ser um objeto"));
            b.items.append(item(items[i].toObject(), itemAt, font));
        }
        // For bands read without sections, allowOnly has already refused the key, so this list is
        // empty.
        const QJsonArray sections = array(o, "sections", where);
        for (qsizetype i = 0; i < sections.size(); ++i)
            b.sections.push_back(
                section(sections[i], QStringLiteral("%1 / sections[%2]").arg(where).arg(i), font, true));
        return b;
    }

    Item item(const QJsonObject& o, const QString& where, const FontSpec& inherited)
    {
        static const QHash<QString, ItemKind> kinds{
            {"label", ItemKind::Label}, {"field", ItemKind::Field}, {"computed", ItemKind::Computed},
            {"line", ItemKind::Line},   {"box", ItemKind::Box},     {"picture", ItemKind::Picture}};
        // "type" is required and picks the set of keys allowed for the rest of the item.
        const QString type = text(o, "type", where, true);
        if (!kinds.contains(type))
            fail(where, QStringLiteral("tipo de item desconhecido \"%1\"").arg(type));
        Item it;
        it.kind = kinds.value(type);
        // Each kind allows its own keys, so keys read below are always missing for kinds that
        // refuse them. A line or box has no "font" and keeps the band's font.
        switch (it.kind) {
        case ItemKind::Label:
            allowOnly(o, where, {"type", "rect", "text", "align", "wrap", "font"});
            it.text = text(o, "text", where, true);
            break;
        case ItemKind::Field:
            allowOnly(o, where, {"type", "rect", "field", "format", "align", "wrap", "font"});
            it.text = text(o, "field", where, true);
            break;
        case ItemKind::Computed:
            allowOnly(o, where, {"type", "rect", "expression", "format", "align", "wrap", "font"});
            it.text = text(o, "expression", where, true);
            break;
        case ItemKind::Line:
        case ItemKind::Box:
            allowOnly(o, where, {"type", "rect", "pen"});
            break;
        case ItemKind::Picture:
            allowOnly(o, where, {"type", "rect", "file"});
            // QDir keeps an absolute path as it is and resolves a relative one against the
            // project's directory.
            it.text = QDir(m_baseDir).absoluteFilePath(text(o, "file", where, true));
            break;
        }
        it.format = text(o, "format", where, false);
        it.font = fontOf(object(o, "font", where), where + " / font", inherited);
        if (o.contains("pen"))
            it.pen = number(o.value("pen"), where, "pen");
        // A missing or non-boolean "wrap" means no wrapping.
        it.wrap = o.value("wrap").toBool(false);
        const QString align = text(o, "align", where, false);
        if (align == "right")
            it.align = Qt::AlignRight;
        else if (align == "center")
            it.align = Qt::AlignHCenter;
        else if (!align.isEmpty() && align != "left")
            fail(where, QStringLiteral("alinhamento desconhecido \"%1\"").arg(align));

        // "rect" is required: a missing value is not an array and fails.
        const QList<double> r = numbers(o.value("rect"), where, "rect", 3, 4);
        // One line of the item's font, leading included.
        const double lineHeight = it.font.size * 25.4 / 72.0 * 1.25;
        // A 3-number rect takes the line height as its height.
        it.rect = QRectF(r[0], r[1], r[2], r.size() == 4 ? r[3] : lineHeight);
        return it;
    }

    Section section(const QJsonValue& v, const QString& where, const FontSpec& font, bool inner)
    {
        if (!v.isObject())
            fail(where, QStringLiteral("seção deve ser um objeto"));
        const QJsonObject o = v.toObject();
        if (inner)
            allowOnly(o, where, {"connection", "link", "columnHeader", "groups", "detail", "summary"});
        else
            allowOnly(o, where, {"connection", "columnHeader", "groups", "detail", "summary"});
        Section s;
        // Every section must name the connection it reads.
        s.connection = text(o, "connection", where, true);
        // With no "link", both field lists are empty and reopen is false.
        s.link = link(object(o, "link", where), where + " / link");
        s.columnHeader = band(o, "columnHeader", where, font);
        s.detail = band(o, "detail", where, font, true);
        s.summary = band(o, "summary", where, font);
        const QJsonArray groups = array(o, "groups", where);
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QString at = QStringLiteral("%1 / groups[%2]").arg(where).arg(i);
            if (!groups[i].isObject())
                fail(at, QStringLiteral("grupo deve ser um objeto"));
            const QJsonObject g = groups[i].toObject();
            allowOnly(g, at, {"field", "newPage", "header", "footer"});
            // The group field is required; header and footer may hold inner sections, as the
            // detail band may.
            Group group{text(g, "field", at, true), band(g, "header", at, font, true),
                        band(g, "footer", at, font, true)};
            // newPage is false unless given as a JSON boolean.
            group.newPage = boolean(g, "newPage", at);
            s.groups.append(std::move(group));
        }
        return s;
    }

    // "fields" may stand alone, but "masterFields" needs "fields" of the same count. fields
    // ["A","B"] with masterFields ["X"] fails.
    static Link link(const QJsonObject& o, const QString& where)
    {
        allowOnly(o, where, {"fields", "masterFields", "reopen"});
        Link l;
        l.fields = names(o, "fields", where);
        l.masterFields = names(o, "masterFields", where);
        l.reopen = boolean(o, "reopen", where);
        if (l.fields.isEmpty() && !l.masterFields.isEmpty())
            fail(where, QStringLiteral("\"masterFields\" sem \"fields\""));
        if (!l.masterFields.isEmpty() && l.masterFields.size() != l.fields.size())
            fail(where, QStringLiteral("\"fields\" e \"masterFields\" devem ter o mesmo número de campos"));
        return l;
    }

    // Each name is trimmed; a blank entry or one that is not a string fails.
    static QStringList names(const QJsonObject& o, const QString& key, const QString& where)
    {
        QStringList list;
        for (const QJsonValue& v : array(o, key, where)) {
            if (!v.isString() || v.toString().trimmed().isEmpty())
                fail(where, QStringLiteral("\"%1\" deve ser uma lista de nomes de campo").arg(key));
            list.append(v.toString().trimmed());
        }
        return list;
    }

    // Missing means false; any value that is not a boolean fails, unlike the font flags.
    static bool boolean(const QJsonObject& o, const QString& key, const QString& where)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return false;
        if (!v.isBool())
            fail(where, QStringLiteral("\"%1\" deve ser true ou false").arg(key));
        return v.toBool();
    }

    QString m_baseDir;
};

} // namespace

QList<ReportLayout> readProject(const QByteArray& contents, const QString& baseDir)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(contents, &error);
    // A null document means the parse failed; error.offset is the position in the contents where
    // it stopped.
    if (doc.isNull())
        throw Error(QStringLiteral("Projeto de relatórios inválido (posição %1): %2")
                        .arg(error.offset)
                        .arg(error.errorString()));
    // A root that is an array gives an empty object here, so the version check below refuses it.
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "reportProject" && it.key() != "reports")
            throw Error(
                QStringLiteral("Projeto de relatórios inválido: chave desconhecida \"%1\"").arg(it.key()));
    // A missing or different version reads as other than 1 and is refused.
    if (root.value("reportProject").toInt() != 1)
        throw Error(QStringLiteral("Projeto de relatórios inválido: versão do formato desconhecida"));
    Reader reader(baseDir);
    QList<ReportLayout> reports;
    QSet<QString> names;
    // A missing or non-array "reports" gives an empty list, and so a project with no reports.
    const QJsonArray list = root.value("reports").toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // An entry that is not an object reads as empty and fails as a report without a name.
        ReportLayout r = reader.report(list[i].toObject(), QStringLiteral("reports[%1]").arg(i));
        // Names are compared in lower case, so "RpA" and "rpa" clash. The check comes after the
        // whole report is read, so that report's own errors are reported first.
        if (names.contains(r.name.toLower()))
            throw Error(
                QStringLiteral("Projeto de relatórios inválido: relatório \"%1\" repetido").arg(r.name));
        names.insert(r.name.toLower());
        reports.append(std::move(r));
    }
    return reports;
}

} // namespace report
