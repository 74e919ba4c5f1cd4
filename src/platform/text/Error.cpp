/*
 * Builds the message of a ConvertError: the text in single quotes, then a Portuguese phrase for
 * the kind of value it failed to be read as.
 */
#include "Error.h"

namespace text {

QString ConvertError::notAValue(const QString& text, ValueKind kind)
{
    const char* what = "";
    switch (kind) {
    case ValueKind::Integer:
        what = "não é um número inteiro válido";
        break;
    case ValueKind::Number:
        what = "não é um valor numérico válido";
        break;
    case ValueKind::Currency:
        what = "não é um valor monetário válido";
        break;
    case ValueKind::Date:
        what = "não é uma data válida";
        break;
    case ValueKind::Time:
        what = "não é uma hora válida";
        break;
    case ValueKind::DateTime:
        what = "não é uma data e hora válida";
        break;
    }
    // The phrases are UTF-8 literals, so fromUtf8 keeps their accents; "abc" as Integer gives
    // "'abc' não é um número inteiro válido".
    return u'\'' + text + "' " + QString::fromUtf8(what);
}

} // namespace text
