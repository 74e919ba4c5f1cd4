#include "ManutencaoDiaria.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

// Per client code of CLIENTE its three latest orders by date, then number (both descending); an order
// number two companies share is kept once, for the lowest client code and its latest place. The
// registered codes are joined as one list: CLIENTE's key leads with the company, so a lookup of a code
// per order would read the whole table for each (minutes at 100,000 orders).
const char* const TManutencaoDiaria::ReconstroiHistorico =
    "insert into PEDIDO_HIST (COD_PEDIDO, DATA_PEDIDO)\n"
    "select COD_PEDIDO, DAT_CADASTRO from (\n"
    "  select COD_PEDIDO, DAT_CADASTRO,\n"
    "         row_number() over (partition by COD_PEDIDO order by COD_CLIENTE, ORDEM) as VEZ\n"
    "  from (\n"
    "    select P.COD_PEDIDO, P.DAT_CADASTRO, P.COD_CLIENTE,\n"
    "           row_number() over (partition by P.COD_CLIENTE\n"
    "                              order by P.DAT_CADASTRO desc, P.COD_PEDIDO desc) as ORDEM\n"
    "    from PEDIDO_CAB P\n"
    "    join (select distinct COD_CLIENTE from CLIENTE) C on C.COD_CLIENTE = P.COD_CLIENTE\n"
    "    where P.SIT_FATURADO = 'S' and P.STA_CANCELADO <> 'S' and P.COD_TIP_VENDA in (4, 5)\n"
    "  ) where ORDEM <= 3\n"
    ") where VEZ = 1";

TManutencaoDiaria::TManutencaoDiaria(db::Connection& Conexao) : m_conexao(Conexao)
{
    sqldsLocal.setConnection(&Conexao);
    sqldsLocal.setCommandText("select COALESCE( max(atualizacao_diaria.data_ultima), CAST('30.12.1899' AS "
                              "DATE)) as data_ultima, current_date as DATA_SERVIDOR from atualizacao_diaria");
    dspLocal.setDataSet(&sqldsLocal);
    dspLocal.setOptions({.allowCommandText = true});
    cdsLocal.setProvider(&dspLocal);
    sqldsSalvar.setConnection(&Conexao);
    dspSalvar.setDataSet(&sqldsSalvar);
    dspSalvar.setOptions({.allowCommandText = true});
    cdsSalvar.setProvider(&dspSalvar);
}

bool TManutencaoDiaria::Pendente()
{
    cdsLocal.close();
    cdsLocal.open();
    return cdsLocal.field("DATA_SERVIDOR").asDate() > cdsLocal.field("DATA_ULTIMA").asDate();
}

void TManutencaoDiaria::Envia(const QString& Sql)
{
    cdsSalvar.close();
    cdsSalvar.setCommandText(Sql);
    cdsSalvar.execute();
}

bool TManutencaoDiaria::Executa()
{
    if (!Pendente())
        return false;
    // The date table held for this workstation's writes until the end (an empty one as well): a
    // second workstation starting at the same time waits here and then meets this one's commit.
    m_conexao.startTransactionReserving({QStringLiteral("ATUALIZACAO_DIARIA")});
    try {
        if (!Pendente()) {
            m_conexao.commit();
            return false;
        }
        Envia("delete from pedido_hist");
        Envia(ReconstroiHistorico);
        Envia("insert into atualizacao_diaria (data_ultima) values (current_date)");
        m_conexao.commit();
        return true;
    } catch (const db::Error&) {
        m_conexao.rollback();
        // Another workstation's rows (an update conflict, a key violation, a row it erased): it rebuilt
        // the history meanwhile when the day's row is there now.
        if (!Pendente())
            return false;
        throw;
    } catch (...) {
        m_conexao.rollback();
        throw;
    }
}
