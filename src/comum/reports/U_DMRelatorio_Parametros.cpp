// The optional parameters of the report statements: a code the caller left at -1 takes its
// condition out of the statement; any other code is bound.
#include "U_DMRelatorio.h"

#include "comum/U_Auxiliar.h"
#include "comum/U_Filtro.h"

// Depois: the text after the first "where"; its grouping (cut at the ordering), its ordering and
// its conditions (cut at the grouping, or at the ordering when there is none). The conditions are
// split at " and " (blanks on both sides), every piece holding ":" + Parametro goes, and the rest are
// joined again with "  and  ". So each condition of a statement joined by " and " goes alone.
QString TDMRelatorio::RemoveCondicaoParametro(const QString& SQL, const QString& Parametro)
{
    const QString Depois = TextoDepois(SQL, QStringLiteral("where"));
    const QString Antes = TextoAntes(SQL, QStringLiteral("where"));
    const QString Grupo =
        RemoveTrecho(QStringLiteral("Order"), TextoDepois(Depois, QStringLiteral("Group")), false);
    const QString Ordem = TextoDepois(Depois, QStringLiteral("Order"));
    // Cut before the ordering too: a statement without grouping would otherwise keep it twice.
    const QString Condicoes =
        RemoveTrecho(QStringLiteral("Order"), RemoveTrecho(QStringLiteral("Group"), Depois, false), false);

    QStringList Pecas;
    for (const QString& Peca :
         Condicoes.split(QStringLiteral(" and "), Qt::KeepEmptyParts, Qt::CaseInsensitive))
        // Blank pieces are left out before the join, so a removed first condition leaves no "and"
        // in front of the next one.
        if (!Peca.trimmed().isEmpty() && !Peca.contains(':' + Parametro, Qt::CaseInsensitive))
            Pecas.append(Peca);
    QString Juntas;
    JuntaLinhas(Pecas, QStringLiteral("and"), Juntas);

    QString Resultado = Antes;
    if (!Juntas.trimmed().isEmpty())
        Resultado += QStringLiteral(" where ") + Juntas + QStringLiteral("\r\n");
    if (!Grupo.trimmed().isEmpty())
        Resultado += QStringLiteral(" Group  ") + Grupo;
    if (!Ordem.trimmed().isEmpty())
        Resultado += QStringLiteral(" Order ") + Ordem;
    return Resultado;
}

void TDMRelatorio::ParametrosOpcionais(data::SqlDataSet& Sds)
{
    const struct
    {
        const char* Nome;
        int Valor;
    } Opcionais[] = {
        {"COD_EMP", Filtro.CodEmp},
        {"COD_TABELA_VENDA", Filtro.CodTabelaVenda},
        {"COD_FORNECEDOR", Filtro.CodFornecedor},
        {"COD_CLIENTE", Filtro.CodCliente},
        {"COD_GRUPO_PRODUTO", Filtro.CodGrupoProduto},
    };
    const QStringList Nomes = Sds.params().names();
    QString Sql = Sds.commandText();
    for (const auto& o : Opcionais)
        if (o.Valor == -1 && Nomes.contains(QLatin1String(o.Nome), Qt::CaseInsensitive))
            Sql = RemoveCondicaoParametro(Sql, QLatin1String(o.Nome));
    Sds.setCommandText(Sql);
    for (const auto& o : Opcionais)
        if (data::Param* p = Sds.params().findParam(QLatin1String(o.Nome)); p && o.Valor != -1)
            p->setValue(o.Valor);
}
