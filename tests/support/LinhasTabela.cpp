/*
 * Copies table rows between connections: LeLinhas runs a query and keeps its column names and rows
 * in order, and InsereLinhas writes them back into a table through one prepared insert.
 */
#include "LinhasTabela.h"

#include "platform/db/Statement.h"

LinhasTabela LeLinhas(db::Connection& Conexao, const QString& Sql, const QList<db::Value>& Parametros)
{
    LinhasTabela l;
    db::Statement st(Conexao, Sql);
    st.bindAll(Parametros);
    st.execute();
    for (const db::Column& c : st.columns())
        l.colunas.append(c.name);
    while (st.next())
        l.valores.append(st.row());
    return l;
}

void InsereLinhas(db::Connection& Conexao, const QString& Tabela, const LinhasTabela& Linhas)
{
    // Columns {A, B} give "insert into T (A, B) values (:A, :B)"; each row's values are bound in
    // the same order as colunas.
    db::Statement st(Conexao, "insert into " + Tabela + " (" + Linhas.colunas.join(", ") +
                                  ") values (:" + Linhas.colunas.join(", :") + ")");
    for (const QList<db::Value>& linha : Linhas.valores) {
        st.bindAll(linha);
        st.execute();
    }
}
