#pragma once

// Work on stock that other workstations may change at the same moment (invoicing, an entry's save,
// another movement): one unit of work (db::unitOfWork), run again while it meets their changes for
// up to five seconds, then given up with a message for the user. What the work throws ends it with
// nothing kept.
//
//   TransacaoEstoque(cn, [&] { cn.execute("update PRODUTO set QTD_EST = QTD_EST + :Q ...", {...}); });

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Retry.h"
#include "platform/text/UserError.h"

#include <chrono>
#include <optional>
#include <type_traits>

// The stock changes the user asked for were not made, and why.
class EstoqueRecusado : public text::UserError
{
public:
    using text::UserError::UserError;
};

template <class Work> auto TransacaoEstoque(db::Connection& Cn, Work&& work) -> decltype(work())
{
    using Resultado = decltype(work());
    constexpr std::chrono::seconds limite(5);
    try {
        if constexpr (std::is_void_v<Resultado>) {
            db::unitOfWork(Cn, QStringLiteral("ZVK_ESTOQUE"), work, {}, limite);
        } else {
            std::optional<Resultado> resultado;
            db::unitOfWork(
                Cn, QStringLiteral("ZVK_ESTOQUE"), [&] { resultado.emplace(work()); }, {}, limite);
            return std::move(*resultado);
        }
    } catch (const db::UpdateConflict&) {
        throw EstoqueRecusado(
            QString::fromUtf8("O estoque está sendo alterado por outra estação. Tente novamente."));
    }
}
