/*
 * Implements the routines of Strings.h one UTF-16 code unit at a time. Trimming drops characters
 * up to U+0020, and the plain case changes touch only ASCII letters. The ansi variants map through
 * QChar but keep a non-ASCII result only when the code page holds it.
 */
#include "Strings.h"

#include "Cp1252.h"

namespace text {

namespace {

bool blankOrControl(QChar c)
{
    // Everything up to U+0020 counts, so tabs and other control characters go, while U+00A0 stays.
    return c.unicode() <= u' ';
}

} // namespace

QString trim(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && blankOrControl(s[b]))
        ++b;
    while (e > b && blankOrControl(s[e - 1]))
        --e;
    return s.sliced(b, e - b).toString();
}

QString trimLeft(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && blankOrControl(s[b]))
        ++b;
    return s.sliced(b).toString();
}

QString trimRight(QStringView s)
{
    qsizetype e = s.size();
    while (e > 0 && blankOrControl(s[e - 1]))
        --e;
    return s.first(e).toString();
}

QString upperCase(QStringView s)
{
    QString out = s.toString();
    for (QChar& c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return out;
}

QString lowerCase(QStringView s)
{
    QString out = s.toString();
    for (QChar& c : out) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return out;
}

namespace {

// One character for one, and only to a character the code page has (so 'ß' and 'µ' stay).
template <class Map> QString mapCase(QStringView s, Map map)
{
    QString out = s.toString();
    for (QChar& c : out) {
        if (c.unicode() < 0x80) { // ASCII maps within ASCII
            c = map(c);
            continue;
        }
        const QChar mapped = map(c);
        // A mapping that leaves the code page is dropped, and the character stays as it was.
        if (Cp1252::byteOf(mapped.unicode()))
            c = mapped;
    }
    return out;
}

} // namespace

QString ansiUpperCase(QStringView s)
{
    return mapCase(s, [](QChar c) { return c.toUpper(); });
}

QString ansiLowerCase(QStringView s)
{
    return mapCase(s, [](QChar c) { return c.toLower(); });
}

bool sameText(QStringView a, QStringView b)
{
    // upperCase keeps the length, so the size check only spares the copies when the lengths
    // differ.
    return a.size() == b.size() && upperCase(a) == upperCase(b);
}

QString quotedStr(QStringView s, QChar quote)
{
    QString out;
    out.reserve(s.size() + 2);
    out += quote;
    for (QChar c : s) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

QString copy(QStringView s, int index, int count)
{
    // copy("abcdef", 5, 10) starts at 4 and takes min(10, 2) = 2 characters, giving "ef"; index 0
    // starts at the first character.
    qsizetype start = index < 1 ? 0 : qsizetype(index) - 1;
    if (count <= 0 || start >= s.size())
        return {};
    return s.sliced(start, std::min<qsizetype>(count, s.size() - start)).toString();
}

int pos(QStringView sub, QStringView s)
{
    if (sub.isEmpty())
        return 0;
    // indexOf gives -1 when sub is absent, so the result is then 0.
    return int(s.indexOf(sub)) + 1;
}

} // namespace text
