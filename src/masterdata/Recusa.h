#pragma once

// How the registrations refuse a value before a post: a plain message box (the application's
// title, OK, no icon), the focus on the control of the field, and a silent abort of the post.
//
//   if (vencimento < QDate::currentDate())
//       RecusaCampo(cds.field("DAT_VENCIMENTO_CNH"), "Data de vencimento inválida.\rData menor que a data do
//       dia.");

#include <QString>

namespace data {
class Field;
}

[[noreturn]] void RecusaCampo(data::Field& Campo, const QString& Mensagem);
// The same without a field: the plain box and the silent abort.
[[noreturn]] void Recusa(const QString& Mensagem);
