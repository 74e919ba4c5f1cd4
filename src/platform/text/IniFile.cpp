/*
 * Keeps an INI file as an in-memory list of sections, each an ordered list of lines, loaded once
 * by the constructor and written back whole. load splits the decoded text into lines and files
 * each under the latest "[name]" header. Readers and writers use the first section and first key
 * whose trimmed names match without case. Every call that changes the list ends in changed(),
 * which calls save in WriteThrough mode; toBytes rebuilds the file from that list, which keeps
 * line order and lines without '='.
 */
#include "IniFile.h"

#include "Cp1252.h"
#include "Error.h"
#include "Format.h"

#include <QFile>
#include <QStringDecoder>

namespace text {

namespace {

// Windows counts ^Z among the blanks of an INI line.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\v' || u == '\f' || u == 0x1A;
}

QStringView trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

// Used by writeString: a value loses its leading blanks, but its trailing ones are kept in memory
// and in the file.
QStringView trimmedLeft(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && isBlank(s[b]))
        ++b;
    return s.sliced(b);
}

// So " Main " and "main" name the same section or key.
bool sameName(QStringView a, QStringView b)
{
    return trimmed(a).compare(trimmed(b), Qt::CaseInsensitive) == 0;
}

// A UTF-16 byte-order mark picks the decoder and is stripped; any other bytes go to
// Cp1252::decodeFile.
QString decodeIni(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.sliced(2));
    return Cp1252::decodeFile(bytes);
}

} // namespace

IniFile::IniFile(QString fileName, Mode mode) : m_fileName(std::move(fileName)), m_mode(mode)
{
    load();
}

void IniFile::load()
{
    // Cleared first so nothing from before survives; a file that cannot be opened then leaves the
    // object empty, with no error.
    m_sections.clear();
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString content = decodeIni(file.readAll());

    // Always the last section pushed, set again after every push_back because growing the vector
    // may move its elements.
    Section* current = nullptr;
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype end = pos;
        while (end < content.size() && content[end] != u'\n' && content[end] != u'\r')
            ++end;
        const QStringView line = trimmed(QStringView(content).sliced(pos, end - pos));
        pos = end;
        // A CR, a LF or CR LF ends one line; LF CR ends two, the second empty and skipped.
        if (pos < content.size() && content[pos] == u'\r')
            ++pos;
        if (pos < content.size() && content[pos] == u'\n')
            ++pos;
        if (line.isEmpty())
            continue;

        // A '[' line with no later ']' is not a header and is read as a key line instead; "[a]b"
        // names the section "a".
        if (line.front() == u'[') {
            const qsizetype close = line.lastIndexOf(u']');
            if (close > 0) {
                m_sections.push_back({line.sliced(1, close - 1).toString(), {}});
                current = &m_sections.back();
                continue;
            }
        }
        // Lines before any header go into an unnamed section, which toBytes writes without a
        // header.
        if (!current) {
            m_sections.push_back({QString(), {}});
            current = &m_sections.back();
        }
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            current->entries.push_back({line.toString(), QString(), false});
        else
            current->entries.push_back(
                {trimmed(line.first(eq)).toString(), trimmed(line.sliced(eq + 1)).toString(), true});
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections) {
        if (sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Entry* IniFile::findEntry(const Section& s, const QString& key, bool anyLine)
{
    for (const Entry& e : s.entries) {
        if ((e.hasValue || anyLine) && sameName(e.key, key))
            return &e;
    }
    return nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Section* s = findSection(section);
    const Entry* e = s ? findEntry(*s, key) : nullptr;
    if (!e)
        return defaultValue;
    QStringView v = trimmed(e->value);
    // One pair of matching quotes is removed: 'x' gives x, while a value opening with ' and
    // closing with " stays as it is.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.sliced(1, v.size() - 2);
    return v.toString();
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    QString s = readString(section, key);
    // "0x1F" becomes "$1F" before strToIntDef reads it; "0x" alone is left unchanged.
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))
        s = u'$' + s.mid(2);
    return strToIntDef(s, defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default goes in as 1 or 0, so a missing or unreadable value gives it back unchanged.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section* s = findSection(section);
    if (!s) {
        // A new section keeps the trimmed name as given, case included, and goes to the end of the
        // list.
        m_sections.push_back({trimmed(section).toString(), {}});
        s = &m_sections.back();
    }
    const QString v = trimmedLeft(value).toString();
    // A line without '=' of the same name gets the value, as Windows does.
    if (auto* e = const_cast<Entry*>(findEntry(*s, key, true))) {
        e->value = v;
        e->hasValue = true;
    } else
        s->entries.push_back({trimmed(key).toString(), v, true});
    // In WriteThrough mode this can throw after the entry has already changed in memory.
    changed();
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    return s && findEntry(*s, key);
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section& s : m_sections) {
        if (!s.name.isEmpty())
            out << s.name;
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = findSection(section)) {
        for (const Entry& e : s->entries) {
            if (e.hasValue)
                out << e.key;
        }
    }
    return out;
}

void IniFile::eraseSection(const QString& section)
{
    const auto before = m_sections.size();
    // Every section of that name is removed, not only the first one that reads and writes use.
    std::erase_if(m_sections, [&](const Section& s) { return sameName(s.name, section); });
    if (m_sections.size() != before)
        changed();
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return;
    const auto before = s->entries.size();
    // Lines without '=' that carry the same text stay; only lines with a value are removed.
    std::erase_if(s->entries, [&](const Entry& e) { return e.hasValue && sameName(e.key, key); });
    if (s->entries.size() != before)
        changed();
}

void IniFile::changed()
{
    if (m_mode == Mode::WriteThrough)
        save();
}

QByteArray IniFile::toBytes() const
{
    QString out;
    for (const Section& s : m_sections) {
        if (!s.name.isEmpty())
            out += QStringLiteral("[") + s.name + QStringLiteral("]\r\n");
        for (const Entry& e : s.entries) {
            out += e.key;
            if (e.hasValue)
                out += u'=' + e.value;
            out += QStringLiteral("\r\n");
        }
    }
    return Cp1252::encode(out, '?');
}

void IniFile::save()
{
    const QByteArray bytes = toBytes();
    QFile file(m_fileName);
    // A failed open, a short write and a failed flush all raise the same error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw IniFileError(QStringLiteral("Unable to write to ") + m_fileName);
}

} // namespace text
