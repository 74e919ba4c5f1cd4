/*
 * Turns a mask text "mask;keepLiterals;blank" into a mask and its options, and converts values
 * between the text a control shows (literals and blank characters included) and the text stored in
 * the field. It also translates the mask into a Qt input mask. parseMask turns the mask into
 * slots, each with its character, whether it is literal, and its case mode; stored, shown and
 * qtInputMask each parse again on every call.
 */
#include "EditMask.h"

namespace data {

namespace {

// Only these mask characters make a place to be typed into; any other character is a literal.
bool isInputChar(QChar c)
{
    switch (c.unicode()) {
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c':
    case '0':
    case '9':
    case '#':
        return true;
    default:
        return false;
    }
}

// 'C' and 'c' reach the default and take any character.
bool accepts(QChar slot, QChar c)
{
    switch (slot.unicode()) {
    case 'L':
    case 'l':
        return c.isLetter();
    case 'A':
    case 'a':
        return c.isLetterOrNumber();
    case '0':
    case '9':
        return c.isDigit();
    case '#':
        return c.isDigit() || c == u'+' || c == u'-';
    default:
        return true;
    }
}

} // namespace

EditMask::EditMask(const QString& text)
{
    // "mask;keepLiterals;blank": the last two sections are optional. A literal ';' (written \;)
    // belongs to the mask and ends no section.
    QStringList parts = {QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u';') {
            parts.append(QString());
            continue;
        }
        // The backslash is kept along with the escaped character so that parseMask still sees the
        // escape; an escaped ';' therefore never starts a new section.
        if (text[i] == u'\\' && i + 1 < text.size())
            parts.last().append(text[i++]);
        parts.last().append(text[i]);
    }
    // Sections are taken from the end. "000;1;_" gives mask "000", literals kept and blank '_'.
    // With more than three sections the extra ones are joined back into the mask, and only the
    // blank's first character is used.
    if (parts.size() >= 3) {
        const QString blank = parts.takeLast();
        if (!blank.isEmpty())
            m_blank = blank[0];
    }
    if (parts.size() >= 2)
        m_keepLiterals = parts.takeLast().trimmed() != QLatin1String("0");
    m_mask = parts.join(u';');
}

QList<EditMask::Slot> EditMask::parseMask() const
{
    QList<Slot> result;
    // 0 leaves case alone, 1 ('>') makes upper case, 2 ('<') makes lower case; "<>" switches back
    // to 0.
    int caseMode = 0;
    for (int i = 0; i < m_mask.size(); ++i) {
        const QChar c = m_mask[i];
        // A '!' is dropped while no slot has been produced yet.
        if (c == u'!' && result.isEmpty())
            continue;
        if (c == u'<' && i + 1 < m_mask.size() && m_mask[i + 1] == u'>') {
            caseMode = 0;
            ++i;
        } else if (c == u'>') {
            caseMode = 1;
        } else if (c == u'<') {
            caseMode = 2;
        } else if (c == u'\\' && i + 1 < m_mask.size()) {
            // An escaped character is always a literal slot, even when it is an input character.
            result.append({m_mask[++i], true, caseMode});
        } else {
            result.append({c, !isInputChar(c), caseMode});
        }
    }
    return result;
}

QString EditMask::stored(const QString& shown) const
{
    if (isEmpty())
        return shown;
    const QList<Slot> slotList = parseMask();
    QString out;
    bool anyInput = false;
    int at = 0;
    for (const Slot& s : slotList) {
        if (s.literal) {
            if (at < shown.size() && shown[at] == s.ch)
                ++at;
            if (m_keepLiterals)
                out.append(s.ch);
            continue;
        }
        QChar c = u' ';
        // Skip what cannot fill this place (a stray literal typed elsewhere).
        while (at < shown.size() && shown[at] != m_blank && shown[at] != u' ' && !accepts(s.ch, shown[at]))
            ++at;
        if (at < shown.size()) {
            c = shown[at++];
            if (c == m_blank)
                c = u' ';
        }
        if (c != u' ')
            anyInput = true;
        if (s.caseMode == 1)
            c = c.toUpper();
        else if (s.caseMode == 2)
            c = c.toLower();
        // Without literals, empty places are left out; with literals, a space holds each empty
        // place so positions stay fixed.
        if (m_keepLiterals || c != u' ')
            out.append(c);
    }
    // When nothing was typed, for example "__-__", the stored text is empty rather than literals
    // and spaces.
    return anyInput ? out : QString();
}

QString EditMask::shown(const QString& stored) const
{
    if (isEmpty())
        return stored;
    const QList<Slot> slotList = parseMask();
    // A stored text already as long as the slot list is taken to include its literals and is
    // returned unchanged.
    if (m_keepLiterals && stored.size() == slotList.size())
        return stored;
    QString out;
    int at = 0;
    for (const Slot& s : slotList) {
        if (s.literal) {
            out.append(s.ch);
            if (m_keepLiterals && at < stored.size() && stored[at] == s.ch)
                ++at;
        } else {
            // Places with no stored character left show the blank character.
            out.append(at < stored.size() ? stored[at++] : m_blank);
        }
    }
    return out;
}

QString EditMask::qtInputMask() const
{
    if (isEmpty())
        return {};
    static const QString qtMeta = QStringLiteral("AaNnXx90Dd#HhBb><!\\;[]{}");
    QString out;
    int caseMode = 0;
    for (const Slot& s : parseMask()) {
        if (s.caseMode != caseMode) {
            // Case changes become Qt's '>' or '<', or '!' to turn case conversion off, written
            // before the first slot they apply to.
            out.append(s.caseMode == 1 ? u'>' : (s.caseMode == 2 ? u'<' : u'!'));
            caseMode = s.caseMode;
        }
        if (s.literal) {
            // Literal characters that Qt's input mask treats as special are escaped so that Qt
            // shows them as they are.
            if (qtMeta.contains(s.ch))
                out.append(u'\\');
            out.append(s.ch);
            continue;
        }
        switch (s.ch.unicode()) {
        // Digit places swap: Qt's '9' requires a digit and '0' allows one. L/l map to Qt's letter
        // places A/a, A/a to alphanumeric N/n, and C/c to any-character X/x; '#' passes through
        // unchanged.
        case '0':
            out.append(u'9');
            break;
        case '9':
            out.append(u'0');
            break;
        case 'L':
            out.append(u'A');
            break;
        case 'l':
            out.append(u'a');
            break;
        case 'A':
            out.append(u'N');
            break;
        case 'a':
            out.append(u'n');
            break;
        case 'C':
            out.append(u'X');
            break;
        case 'c':
            out.append(u'x');
            break;
        default:
            out.append(s.ch);
            break;
        }
    }
    // The section after ';' sets Qt's blank character to this mask's blank.
    return out + u';' + m_blank;
}

} // namespace data
