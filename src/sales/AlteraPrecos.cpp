/*
 * Builds a single-row UPDATE for the chosen pricing kind and runs it once for each listed row
 * inside one transaction. ComandoAlteraPrecos assembles the SQL text. NovoPreco supplies the price
 * expression, which is used both in the SET and in the guard that skips unchanged rows.
 * AlteraPrecos binds VALOR once and the four key fields for each row, and adds up rowsAffected.
 * Any exception rolls back every row already executed and is raised again.
 */
#include "AlteraPrecos.h"

#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

namespace {

// Appended to every command, so each execution only touches rows matching the four key parameters
// bound for the current listed row.
const char* const ChavePreco = " where COD_EMP = :COD_EMP and COD_TABELA_VENDA = :COD_TABELA_VENDA"
                               " and COD_PRODUTO = :COD_PRODUTO and COD_EMBALAGEM = :COD_EMBALAGEM";

// The new price from the stored one; a percentage is taken exactly (four decimals), the product
// rounded to cents by the cast, half away from zero.
QString NovoPreco(TTipoPrecificacao Tipo)
{
    // Example for Percentual with VALOR 10 on a stored 12.35: 12.35 × 110 / 100 = 13.585, which
    // the cast turns into 13.59.
    return Tipo == TTipoPrecificacao::Valor
               ? QStringLiteral("cast(:VALOR as numeric(15,2))")
               : QStringLiteral(
                     "cast(VLR_PRECO_AVISTA * (100 + cast(:VALOR as numeric(15,4))) / 100 as numeric(15,2))");
}

} // namespace

QString ComandoAlteraPrecos(TTipoPrecificacao Tipo)
{
    if (Tipo == TTipoPrecificacao::Desconto)
        return QStringLiteral("update TABELA_PRECO set PER_DESC = cast(:VALOR as numeric(9,3))") + ChavePreco;
    const QString novo = NovoPreco(Tipo);
    // The same expression appears in the SET and in the guard, so a row whose price would not
    // change matches nothing, keeps its history columns and adds nothing to rowsAffected.
    return "update TABELA_PRECO set VLR_PRC_ULTIMO = VLR_PRECO_AVISTA, VLR_PRC_PENULTIMO = VLR_PRC_ULTIMO, "
           "VLR_PRC_ENTEPENULTIMO = VLR_PRC_PENULTIMO, VLR_PRECO_AVISTA = " +
           novo + ChavePreco + " and VLR_PRECO_AVISTA is distinct from " + novo;
}

int AlteraPrecos(db::Connection& Conexao, data::DataSet& Lista, TTipoPrecificacao Tipo,
                 const db::Decimal& Valor, const std::function<void(int)>& Progresso)
{
    const QString chave[] = {"COD_EMP", "COD_TABELA_VENDA", "COD_PRODUTO", "COD_EMBALAGEM"};
    // The key fields are resolved once, before the loop, and then read by view position for each
    // row.
    const data::Field* campo[] = {&Lista.field(chave[0]), &Lista.field(chave[1]), &Lista.field(chave[2]),
                                  &Lista.field(chave[3])};
    Conexao.startTransaction();
    try {
        db::Statement st(Conexao, ComandoAlteraPrecos(Tipo));
        // VALOR is bound once here; only the four key parameters change from row to row.
        st.bind("VALOR", Valor);
        int alteradas = 0;
        // The rows as listed, read without moving the list's cursor.
        const int linhas = Lista.viewCount();
        for (int i = 0; i < linhas; ++i) {
            for (int k = 0; k < 4; ++k)
                st.bind(chave[k], Lista.viewValue(i, *campo[k]));
            st.execute();
            // Summed per execution, so the result counts changed rows rather than listed ones; an
            // unchanged price adds 0.
            alteradas += st.rowsAffected();
            // Called after every row, changed or not, so with 3 listed rows the callback sees 1, 2
            // and 3.
            if (Progresso)
                Progresso(i + 1);
        }
        Conexao.commit();
        return alteradas;
    } catch (...) {
        Conexao.rollback();
        throw;
    }
}
