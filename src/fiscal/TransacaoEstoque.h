#pragma once

// Work on stock that other workstations may change at the same moment (invoicing, an entry's save,
// another movement): one transaction, run again while it meets their changes, then given up with a
// message for the user. What the work throws ends the transaction with nothing kept.
//
//   TransacaoEstoque(cn, [&] { cn.execute("update PRODUTO set QTD_EST = QTD_EST + :Q ...", {...}); });

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Retry.h"
#include "platform/text/UserError.h"

#include <chrono>
#include <type_traits>

// The stock changes the user asked for were not made, and why.
class EstoqueRecusado : public text::UserError
{
public:
    using text::UserError::UserError;
};

template <class Work> auto TransacaoEstoque(db::Connection& Cn, Work&& work) -> decltype(work())
{
    try {
        return db::retryOnConflict(
            Cn,
            [&] {
                Cn.startTransaction();
                try {
                    if constexpr (std::is_void_v<decltype(work())>) {
                        work();
                        Cn.commit();
                    } else {
                        auto resultado = work();
                        Cn.commit();
                        return resultado;
                    }
                } catch (...) {
                    if (Cn.inTransaction())
                        Cn.rollback();
                    throw;
                }
            },
            std::chrono::seconds(5));
    } catch (const db::UpdateConflict&) {
        throw EstoqueRecusado(
            QString::fromUtf8("O estoque está sendo alterado por outra estação. Tente novamente."));
    }
}
