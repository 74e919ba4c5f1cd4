// The company's busiest day, end to end, on the demo grown to a year of business (5,000 clients, 2,000
// products kept by lot, 100,000 invoiced orders with their invoices and titles), through the forms and
// routines the office uses: 200 orders of 20 items typed into the order form, their picking list (lots
// allocated), the list saved as the day's load, the load invoiced with its titles numbered, the NF-e
// request of every invoice, two banks' remittance files, the day's prints into PDF files and the daily
// maintenance. Each step is printed with its raw floor (the same rows written or read by bare
// prepared statements in one transaction, or the same bytes written, on a second copy of the
// database kept alike step by step) and the ratio, as CPU time of the whole process and wall time;
// then the day's total. At the end the day is checked by the benchmark's own queries and readings, and
// a wrong day fails the run (exit 1).
//
// Goals: the whole day under 10 s of machine time, every step within 2x of its floor.
#include "Arquivos.h"
#include "Bancos.h"
#include "Escritorio.h"
#include "Faturamento.h"
#include "Fechamento.h"
#include "Impressos.h"
#include "Manutencao.h"
#include "Pedidos.h"
#include "Separacao.h"

#include "platform/ui/Application.h"

#include <QFile>
#include <cstdio>
#include <exception>

namespace {

void Imprime(const QList<Passo>& Passos)
{
    std::printf("\n%-26s %10s %10s %10s %10s %7s\n", "step", "CPU ms", "wall ms", "floor CPU", "floor wall",
                "ratio");
    Tempo dia, piso;
    for (const Passo& p : Passos) {
        std::printf("%-26s %10.0f %10.0f %10.0f %10.0f %7.2f\n", qPrintable(p.Nome), p.Sistema.Cpu,
                    p.Sistema.Parede, p.Piso.Cpu, p.Piso.Parede, p.Razao());
        dia.Cpu += p.Sistema.Cpu;
        dia.Parede += p.Sistema.Parede;
        piso.Cpu += p.Piso.Cpu;
        piso.Parede += p.Piso.Parede;
    }
    std::printf("%-26s %10.0f %10.0f %10.0f %10.0f %7.2f\n", "the day", dia.Cpu, dia.Parede, piso.Cpu,
                piso.Parede, dia.Cpu / piso.Cpu);
    std::printf("\n");
    for (const Passo& p : Passos)
        std::printf("%s: %s.\n  floor: %s.\n", qPrintable(p.Nome), qPrintable(p.Descricao),
                    qPrintable(p.DescricaoPiso));
    std::printf("\ngoals: the day under 10,000 ms of CPU, every ratio at most 2\n");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    try {
        BancosDoDia bancos;
        const AnoDeNegocio& ano = bancos.Ano;
        std::printf("a year of business: %d clients, %d products, %d orders, %d invoices, %d titles\n",
                    ano.Clientes, ano.Produtos, ano.Pedidos, ano.Notas, ano.Titulos);
        std::fflush(stdout);
        db::Connection piso;
        piso.open(bancos.Piso->Parametros());
        Escritorio escritorio(bancos.Sistema->Parametros());
        db::Connection& cn = escritorio.Conexao();
        const Retrato antes = Fotografa(cn);

        QList<Passo> passos(8);
        Passo& pedidos = passos[0];
        Passo& lista = passos[1];
        Passo& carga = passos[2];
        Passo& faturamento = passos[3];
        Passo& nfe = passos[4];
        Passo& remessas = passos[5];
        Passo& impressos = passos[6];
        Passo& manutencao = passos[7];
        Dia dia;

        pedidos.Nome = "orders";
        pedidos.Descricao = "200 orders of 20 items typed into the order form and saved";
        dia.Pedidos =
            DigitaPedidos(ano.PrimeiroProdutoComLote, ano.Produtos - ano.PrimeiroProdutoComLote + 1, pedidos);
        PisoPedidos(piso, cn, dia.Pedidos, pedidos);

        lista.Nome = "picking list";
        lista.Descricao = "the open orders listed, the 200 marked, their lots allocated";
        carga.Nome = "load saved";
        carga.Descricao = "the picking list of the 200 orders saved as the day's load (F7)";
        dia.Carga = MontaSeparacao(dia.Pedidos, lista, carga);
        PisoSeparacao(piso, cn, dia.Pedidos, lista);
        PisoCarga(piso, dia.Pedidos, dia.Carga, carga);

        faturamento.Nome = "load invoiced";
        faturamento.Descricao =
            "the load invoiced in its form (200 invoices, 4,000 items, stock), its 600 titles "
            "numbered in the title form";
        dia.Notas = FaturaCarga(escritorio, dia.Carga, faturamento);
        PisoFaturamento(piso, cn, dia.Carga, faturamento);

        nfe.Nome = "NF-e requests";
        nfe.Descricao = "the request file of every invoice written from the NF-e form";
        dia.Requisicoes = EscreveRequisicoes(escritorio, dia.Notas, nfe);
        PisoRequisicoes(piso, escritorio, dia.Notas, dia.Requisicoes, nfe);

        remessas.Nome = "remittances";
        remessas.Descricao = "the remittance files of Itaú (the day's titles) and Bradesco (its last 7 days)";
        dia.Remessas = EscreveRemessas(escritorio, remessas);
        PisoRemessas(piso, escritorio, dia.Remessas, remessas);

        impressos.Nome = "prints";
        impressos.Descricao =
            "the picking list, the expedition map, the load manifest and the 200 invoices on "
            "the pre-printed form, into PDF files";
        dia.Impressos = Imprime(escritorio, dia.Carga, impressos);
        PisoImpressos(piso, escritorio, dia.Carga, dia.Notas, dia.Impressos, impressos);

        manutencao.Nome = "daily maintenance";
        manutencao.Descricao = "the order history of every client rebuilt, the day recorded";
        dia.Historico = ManutencaoDoDia(cn, manutencao);
        PisoManutencao(piso, manutencao);

        Imprime(passos);
        std::fflush(stdout);
        const QStringList falhas = ConfereDia(escritorio, antes, dia);
        if (!falhas.isEmpty()) {
            std::printf("\nTHE DAY DOES NOT ADD UP:\n");
            for (const QString& f : falhas)
                std::printf("  %s\n", qPrintable(f));
            return 1;
        }
        std::printf("the day adds up: %d orders invoiced in load %d, stock, reservations and lots as the day "
                    "moved them, %d titles one per installment, %d requests, %d remittance titles and %d "
                    "prints whole, %d history rows\n",
                    int(dia.Pedidos.size()), dia.Carga, int(3 * dia.Notas.size()),
                    int(dia.Requisicoes.size()),
                    dia.Remessas.value(0).Titulos + dia.Remessas.value(1).Titulos,
                    dia.Impressos.value(0).Impressoes + dia.Impressos.value(1).Impressoes +
                        dia.Impressos.value(2).Impressoes + dia.Impressos.value(3).Impressoes,
                    dia.Historico);
    } catch (const std::exception& e) {
        std::printf("\nTHE DAY FAILED: %s\n", e.what());
        return 1;
    }
    return 0;
}
