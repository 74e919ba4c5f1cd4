#pragma once

// Internal: the pt-BR texts of field values (decimal comma, '.' grouping, dd/MM/yyyy).

#include "platform/db/Value.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace data::format {

// A number through a format mask: "0", "00000", "#0.00", ",0.00", "##,#0.00", "0,0.00", "#0.000000".
// '0' is a digit always shown, '#' a digit shown when significant, ',' anywhere before the point
// turns on thousands grouping; other characters are copied. Halves round away from zero.
QString number(const db::Decimal& value, const QString& mask);
QString number(double value, const QString& mask);
// Shortest text of a number with a decimal comma ("1234,5"); doubles to 15 significant digits.
QString general(const db::Decimal& value);
QString general(double value);
// "R$ 1.234,56"
QString currency(const db::Decimal& value);
// Date and time patterns in the form the fields carry them ("dd/mm/yyyy" means day/month/year).
QString dateTime(const QDateTime& value, const QString& pattern);
QString date(const QDate& value, const QString& pattern = {});
QString time(const QTime& value);
// Reads "1.234,56", "1234,56", "1234.56"; nullopt for anything else.
std::optional<db::Decimal> parseNumber(const QString& text);
QDate parseDate(const QString& text); // dd/MM/yyyy (also d/M/yy) or yyyy-MM-dd; invalid when not
QTime parseTime(const QString& text); // hh:mm[:ss]

} // namespace data::format
