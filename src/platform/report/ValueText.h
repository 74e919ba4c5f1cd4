#pragma once

#include "platform/db/Value.h"

#include <QString>

namespace report {

// The text a report prints for a value, in the process's number and date settings: numbers under a
// FormatFloat mask ("#,##0.00"), dates and times under a FormatDateTime pattern ("dd/mm/yyyy");
// without a format the general text (decimal comma, no trailing zeros; the short date). A null
// value prints nothing, whatever the format.
QString valueText(const db::Value& value, const QString& format = {});

} // namespace report
