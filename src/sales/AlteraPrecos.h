#pragma once

// The bulk change of the listed price rows of a sale table: every row changes, or none.
//
//   AlteraPrecos(cn, DMCadastro->cdsAltVariosPrecos, TTipoPrecificacao::Percentual,
//                db::Decimal::parse(u"10"), [&](int feitas) { barra->setValue(feitas); });

#include "platform/db/Decimal.h"

#include <QString>
#include <functional>

namespace db {
class Connection;
}
namespace data {
class DataSet;
}

// The items of the pricing choice, in their order.
enum class TTipoPrecificacao
{
    Percentual, // price + price x Valor / 100, at cents rounded half away from zero
    Valor,      // price := Valor
    Desconto    // PER_DESC := Valor
};

// Changes each row of Lista (its COD_EMP, COD_TABELA_VENDA, COD_PRODUTO and COD_EMBALAGEM name the
// price row) from the price stored now, in one transaction of Conexao: a row the database refuses,
// or a conflict with another workstation, rolls all back and is raised. A new price moves the
// former one into VLR_PRC_ULTIMO (ULTIMO to PENULTIMO, PENULTIMO to ENTEPENULTIMO); a row whose
// price would stay the same is left alone, history included. Progresso gets the rows done so far.
// Returns the rows changed.
int AlteraPrecos(db::Connection& Conexao, data::DataSet& Lista, TTipoPrecificacao Tipo,
                 const db::Decimal& Valor, const std::function<void(int)>& Progresso = {});

// The UPDATE of one row: parameters VALOR, COD_EMP, COD_TABELA_VENDA, COD_PRODUTO and COD_EMBALAGEM,
// in that order.
QString ComandoAlteraPrecos(TTipoPrecificacao Tipo);
