#include "Error.h"

#include "platform/db/Error.h"

namespace data {

QString errorMessage(const std::exception& e)
{
    if (auto* de = dynamic_cast<const Error*>(&e))
        return de->message();
    if (auto* dbe = dynamic_cast<const db::Error*>(&e))
        return dbe->message();
    return QString::fromUtf8(e.what());
}

} // namespace data
