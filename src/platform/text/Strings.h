#pragma once

#include <QString>
#include <QStringView>

// String routines whose exact behaviour the system relies on, where Qt's look-alikes differ.
namespace text {

// Drop every character up to the blank (control characters included) at the ends; a no-break space
// (U+00A0) stays, unlike QString::trimmed.
QString trim(QStringView s);
QString trimLeft(QStringView s);
QString trimRight(QStringView s);

// Only 'a'..'z' / 'A'..'Z' change: UpperCase("ação") is "AçãO".
QString upperCase(QStringView s);
QString lowerCase(QStringView s);
// Every letter changes, accented ones too (the Windows code page's case mapping):
// AnsiLowerCase("AÇÃO") is "ação". A letter whose other case the code page lacks stays ('ß', 'µ').
QString ansiUpperCase(QStringView s);
QString ansiLowerCase(QStringView s);
// Equal when only 'a'..'z' / 'A'..'Z' differ in case.
bool sameText(QStringView a, QStringView b);

// The text in quotes with each inner quote doubled: QuotedStr("O'Brien") is "'O''Brien'".
QString quotedStr(QStringView s, QChar quote = u'\'');

// Copy(S, Index, Count): 1-based; an index below 1 counts as 1, a count past the end stops there,
// a negative count or an index past the end gives "".
QString copy(QStringView s, int index, int count);
// Pos(Sub, S): the 1-based position of the first occurrence (case counts), 0 when none or Sub is "".
int pos(QStringView sub, QStringView s);

} // namespace text
