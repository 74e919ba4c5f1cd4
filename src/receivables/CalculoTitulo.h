#pragma once

// The arithmetic of receivable titles, without the database: the installments of an invoice, the
// daily interest of a title and the account's last "nosso número" read as a number.
//
//   Parcelas(db::Decimal(10000, 2), 3);                  // 33.34, 33.33, 33.33
//   JuroDiario(db::Decimal(20000, 4), db::Decimal(3000, 2));  // 0.02
//   LeNossoNumero("41");                                 // 41

#include "platform/db/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

// The n installments of an invoice, in cents, adding up to its total: each is the total / n
// rounded to cents (half-even), and the first takes what the rounding left over.
QList<db::Decimal> Parcelas(const db::Decimal& Total, int Quantidade);

// Interest per day of delay of a title: PerJuro (the company's monthly percentage) / 100 x Valor / 30,
// rounded to 3 decimals and then to the column's 2 (half-even both times).
db::Decimal JuroDiario(const db::Decimal& PerJuro, const db::Decimal& Valor);

// The last "nosso número" an account gave, as stored: a whole number in decimal digits (blanks
// around allowed). Nothing for an empty text, anything else, or a number beyond 64 bits.
std::optional<qint64> LeNossoNumero(const QString& Texto);
