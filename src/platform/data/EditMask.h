#pragma once

// Edit masks as the fields carry them: "mask;keepLiterals;blank".
//
//   EditMask m("(99)9999-9999;1;_");
//   m.stored("(11)3333-4444") == "(11)3333-4444"      // literals kept (flag 1)
//   EditMask("9.9999;0;_").stored("5.1020") == "51020" // literals dropped (flag 0)
//   EditMask(">LLL-9999;1;_").stored("abc-1234") == "ABC-1234"
//   m.shown("1133334444") places stored characters into the mask for display
//
// Mask characters: 0 digit, 9 optional digit, L letter, l optional letter, A alnum, a optional
// alnum, C any, c optional any, # digit or sign; > upper case, < lower case, <> no case change,
// \ next character literal (a ';' of the mask is written \;), ! leading blanks trimmed; everything
// else is a literal.

#include <QList>
#include <QString>

namespace data {

class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString& text);

    bool isEmpty() const { return m_mask.isEmpty(); }
    bool keepsLiterals() const { return m_keepLiterals; }
    QChar blank() const { return m_blank; }

    // What the field stores for the text a control shows.
    QString stored(const QString& shown) const;
    // The text a control shows for a stored value.
    QString shown(const QString& stored) const;
    // The same mask in QLineEdit::setInputMask syntax.
    QString qtInputMask() const;

private:
    struct Slot
    {
        QChar ch; // literal, or the mask character
        bool literal;
        int caseMode; // 0 none, 1 upper, 2 lower
    };
    QList<Slot> parseMask() const;

    QString m_mask;
    bool m_keepLiterals = true;
    QChar m_blank = QLatin1Char('_');
};

} // namespace data
