/*
 * Connects the report actions to TDMRelatorio routines through ExecutaAcaoRelatorio. It creates
 * the global DMRelatorio on demand, runs one routine and, in a scope guard, resets the Filtro
 * codes and then frees or keeps the module. Two file-level variables carry state between calls:
 * modulosMantidos counts the live TMantemModuloRelatorio scopes, and moduloDeAcaoAnterior records
 * that the last action finished while one was alive. The next action then reuses that module after
 * clearing its parameters, and the last scope to end frees it.
 */
#include "AcoesRelatorio.h"

#include "U_DMRelatorio.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"

#include "platform/ui/Abort.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>

namespace {

int modulosMantidos = 0;           // TMantemModuloRelatorio scopes living
bool moduloDeAcaoAnterior = false; // DMRelatorio was kept by an earlier action

void reiniciaPedido()
{
    Filtro.CodEmp = -1;
    Filtro.CodCarga = -1;
    Filtro.CodPedido = -1;
    Filtro.Serie.clear();
}

void reiniciaCarga()
{
    Filtro.CodEmp = -1;
    Filtro.CodCarga = -1;
}

// A map or manifest that did not print: the message, then a silent end, so a caller's done message
// does not follow.
void falhaImpressao(bool Impresso, const QString& Mensagem)
{
    if (Impresso)
        return;
    ui::showMessage(Mensagem);
    throw ui::Abort();
}

} // namespace

void ExecutaAcaoRelatorio(const std::function<void(TDMRelatorio&)>& Rotina,
                          const std::function<void()>& Reinicia)
{
    // The guard's destructor runs both on return and when Rotina throws, so the codes are reset on
    // every exit. terminou stays false on a throw, which forces the module to be freed.
    struct Fim
    {
        // A reference to the caller's function is enough, because fim is destroyed before
        // ExecutaAcaoRelatorio returns.
        const std::function<void()>& Reinicia;
        bool terminou = false;
        ~Fim()
        {
            if (Reinicia)
                Reinicia();
            // For example, inside one TMantemModuloRelatorio (modulosMantidos 1) a finished action
            // sets the flag and keeps the module. With no scope alive, or after a throw, the flag
            // is false and the module is reset.
            moduloDeAcaoAnterior = terminou && modulosMantidos > 0;
            if (!moduloDeAcaoAnterior)
                DMRelatorio.reset();
        }
    } fim{Reinicia};
    if (!DMRelatorio)
        DMRelatorio = std::make_unique<TDMRelatorio>();
    else if (moduloDeAcaoAnterior)
        DMRelatorio->LimpaParametros();
    // While Rotina runs the flag is false, so a TMantemModuloRelatorio that ends during the
    // routine does not free the module in use; the guard decides afterwards.
    moduloDeAcaoAnterior = false;
    Rotina(*DMRelatorio);
    fim.terminou = true;
}

struct TMantemModuloRelatorio::Impressora
{
    report::OutputSystem::PrinterRun Run;
};

// The printer run is opened only when DMPrincipal exists, and it stays open for as long as this
// scope lives.
TMantemModuloRelatorio::TMantemModuloRelatorio()
    : m_impressora(DMPrincipal ? new Impressora{report::OutputSystem::PrinterRun(DMPrincipal->RvSystem)}
                               : nullptr)
{
    ++modulosMantidos;
}

TMantemModuloRelatorio::~TMantemModuloRelatorio()
{
    // Only the last scope frees the module, and only one kept by a finished action. A module an
    // action is still using has the flag false and is left to that action's guard.
    if (--modulosMantidos == 0 && moduloDeAcaoAnterior) {
        moduloDeAcaoAnterior = false;
        DMRelatorio.reset();
    }
}

void ImprimeTabelaPreco()
{
    ExecutaAcaoRelatorio([](TDMRelatorio& m) { m.Executa(QStringLiteral("RpTabelaPreco")); });
}

void LigaAcoesRelatorio(TDMAcao& Acao)
{
    Acao.actRelCriticaSintegraCliente->setHandler(
        [] { ExecutaAcaoRelatorio([](TDMRelatorio& m) { m.Executa(QStringLiteral("RpCriticaCliente")); }); });
    Acao.actRelCriticaSintegraFornecedor->setHandler([] {
        ExecutaAcaoRelatorio([](TDMRelatorio& m) { m.Executa(QStringLiteral("RpCriticaFornecedor")); });
    });

    using Pedido = void (TDMRelatorio::*)(int, int, const QString&, int);
    // Each handler captures its member pointer by value, so it still holds it after the loop's
    // temporary list is gone.
    for (const auto& [acao, rotina] :
         {std::pair<ui::Action*, Pedido>{Acao.actRelPedidoVenda, &TDMRelatorio::ImprimePedidoVenda},
          {Acao.actRelPedidoVendaRep, &TDMRelatorio::ImprimePedidoVendaRep},
          {Acao.actRelPedidoVendaRepLat, &TDMRelatorio::ImprimePedidoVendaRepLat}})
        acao->setHandler([rotina] {
            ExecutaAcaoRelatorio(
                [rotina](TDMRelatorio& m) {
                    (m.*rotina)(Filtro.CodEmp, Filtro.CodCarga, Filtro.Serie, Filtro.CodPedido);
                },
                reiniciaPedido);
        });

    Acao.actRelMovEst->setHandler([] {
        // The load code carries a number of minutes.
        const int minutos = Filtro.CodCarga;
        const QDateTime agora = QDateTime::currentDateTime();
        ExecutaAcaoRelatorio(
            [&](TDMRelatorio& m) {
                m.ImprimeMovimentoEstoque(minutos * 60, agora.addDays(-qint64(minutos) * 60), agora);
            },
            reiniciaPedido);
    });
    Acao.actRelListaSep->setHandler(
        [] { ExecutaAcaoRelatorio([](TDMRelatorio& m) { m.ImprimeListaSeparacao(); }, reiniciaPedido); });
    Acao.actRelEspelhoEntrada->setHandler([] {
        ExecutaAcaoRelatorio(
            [](TDMRelatorio& m) {
                m.ImprimeEspelhoEntrada(Filtro.CodEmp, Filtro.CodNotaFiscal, Filtro.CodFornecedor,
                                        Filtro.Serie);
            },
            [] {
                Filtro.CodEmp = -1;
                Filtro.CodNotaFiscal = -1;
                Filtro.CodFornecedor = -1;
                Filtro.Serie.clear();
            });
    });
    Acao.actRelBoletoBancario->setHandler([] {
        ExecutaAcaoRelatorio([](TDMRelatorio& m) { m.GeraBoletos(Filtro.CodEmp, Filtro.CodCarga); },
                             reiniciaCarga);
    });

    Acao.actRelNotaFiscal->setHandler([] {
        ExecutaAcaoRelatorio(
            [](TDMRelatorio& m) {
                m.ImprimeNotaFiscalFormulario(Filtro.CodEmp, Filtro.CodNotaFiscal, Filtro.Serie);
            },
            [] {
                Filtro.CodEmp = -1;
                Filtro.CodNotaFiscal = -1;
                // Unlike the other resets, the series goes back to two spaces, not to empty.
                Filtro.Serie = QStringLiteral("  ");
            });
    });
    Acao.actRelMapaExpedicao->setHandler([] {
        bool impresso = false;
        ExecutaAcaoRelatorio(
            [&](TDMRelatorio& m) { impresso = m.ImprimeMapaExpedicao(Filtro.CodEmp, Filtro.CodCarga); },
            reiniciaCarga);
        // Runs after the guard has already reset the codes and freed the module. A routine that
        // throws skips this message, because the exception leaves the handler first.
        falhaImpressao(impresso, QStringLiteral("Erro na impressão do relatório de mapa de expedição"));
    });
    Acao.actRelRomaneioCarga->setHandler([] {
        bool impresso = false;
        ExecutaAcaoRelatorio(
            [&](TDMRelatorio& m) {
                impresso = m.ImprimeRomaneioCarga(Filtro.CodEmp, Filtro.CodCarga, Filtro.Serie);
            },
            [] {
                reiniciaCarga();
                Filtro.Serie.clear();
            });
        falhaImpressao(impresso, QStringLiteral("Erro na impressão do relatório de romeneio de carga"));
    });
}
