/*
 * Turns exceptions that the dataset layer lets through into user text, and tells conversion
 * failures apart from other errors by testing the exception's runtime type.
 */
#include "Error.h"

#include "platform/db/Error.h"
#include "platform/text/Error.h"

namespace data {

QString errorMessage(const std::exception& e)
{
    if (auto* de = dynamic_cast<const Error*>(&e))
        return de->message();
    if (auto* dbe = dynamic_cast<const db::Error*>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

bool isConversionError(const std::exception_ptr& exception)
{
    // Rethrowing is how the type held by the exception_ptr gets tested; data and text conversion
    // errors both count.
    try {
        std::rethrow_exception(exception);
    } catch (const ConvertError&) {
        return true;
    } catch (const text::ConvertError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace data
