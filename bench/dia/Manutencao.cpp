/*
 * Times the daily maintenance and returns the history rows it left; the floor replays its delete,
 * rebuild and day record in one transaction.
 */
#include "Manutencao.h"

#include "app/ManutencaoDiaria.h"

#include <stdexcept>

int ManutencaoDoDia(db::Connection& Conexao, Passo& Medida)
{
    bool feita = false;
    Medida.Mede([&] {
        TManutencaoDiaria manutencao(Conexao);
        feita = manutencao.Executa();
    });
    // A false result means the day was found done, so the step fails rather than report a count.
    if (!feita)
        throw std::runtime_error("the daily maintenance found the day done");
    return Conexao.scalar("select count(*) from PEDIDO_HIST").toInt();
}

void PisoManutencao(db::Connection& Piso, Passo& Medida)
{
    Medida.MedePiso("its statements alone, one transaction", [&] {
        Piso.startTransaction();
        Piso.execute("delete from PEDIDO_HIST");
        Piso.execute(TManutencaoDiaria::ReconstroiHistorico);
        Piso.execute("insert into ATUALIZACAO_DIARIA (DATA_ULTIMA) values (current_date)");
        Piso.commit();
    });
}
