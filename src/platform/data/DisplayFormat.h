#pragma once

// Internal: the texts of field values, through the process-wide number and date settings.

#include "platform/db/Value.h"

#include <QString>
#include <optional>

namespace data::format {

QString number(const db::Decimal& value, const QString& mask); // FormatFloat
QString number(double value, const QString& mask);
QString general(const db::Decimal& value);  // "1234,5": every digit, never in exponent form
QString general(double value);              // 15 significant digits, never in exponent form
QString currency(const db::Decimal& value); // "R$ 1.234,56"
// Date patterns as fields carry them ("dd/mm/yyyy": mm is the month); empty: the short date.
QString date(const QDate& value, const QString& pattern = {});
QString dateTime(const QDateTime& value, const QString& pattern);
QString time(const QTime& value);
// Numbers typed or given as text: "1.234,56", "1234,56", "1234.56".
std::optional<db::Decimal> parseNumber(const QString& text);
QDate parseDate(const QString& text); // the short date format, or ISO "yyyy-MM-dd"; invalid when neither
QTime parseTime(const QString& text);

} // namespace data::format
