#pragma once

// The check every data module's chains pass: each client dataset stands beside its provider in the
// module's lists (the hook walks them side by side), the three names agree, every declared field is a
// column of the chain's table (or of the table Juntadas names for "Cds.FIELD", a column a statement
// joins in; "*" for "Cds.*": a statement reading each column from the table it names) with the same
// type, size and scale, and the statement opens on the database as it is.

#include "comum/DataModule.h"

#include <QHash>
#include <QString>

namespace db {
class Connection;
}

void ConfereCadeias(const TDataModule& Modulo, db::Connection& Conexao,
                    const QHash<QString, QString>& Juntadas = {});

// The name after its Sds / Dsp / Cds / sqlds prefix, without case: "CdsBairro" -> "bairro".
QString SemPrefixo(const QString& Nome);
