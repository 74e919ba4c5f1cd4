// The save of a purchase entry: its items, header and installments in one unit of work.
#include "U_DMEntrada.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Tries of one save that meets another workstation changing the same product's stock.
constexpr int TentativasGravaEntrada = 10;

struct TChaveEntrada
{
    db::Value Empresa, Nota, Serie, Fornecedor;
};

bool EntradaExiste(db::Connection& Cn, const TChaveEntrada& Chave)
{
    return Cn.scalar("select count(*) from NOTA_CAB_ENT where COD_EMP = :COD_EMP and COD_NOTA_FISCAL = :NOTA "
                     "and COD_SERIE = :SERIE and COD_FORNECEDOR = :FORNECEDOR",
                     {Chave.Empresa, Chave.Nota, Chave.Serie, Chave.Fornecedor})
               .toInt() > 0;
}

QString EntradaDuplicada(const TChaveEntrada& Chave)
{
    return QString::fromUtf8("A nota fiscal nº %1 série %2 do fornecedor %3 já foi lançada.")
        .arg(Chave.Nota.toString(), Chave.Serie.toString(), Chave.Fornecedor.toString());
}

// Every row of Ds takes the header's values: (field of the row, field of the header).
using TCopias = std::initializer_list<std::pair<const char*, const char*>>;
void CopiaDoCabecalho(data::ClientDataSet& Ds, data::DataSet& Cabecalho, TCopias Campos)
{
    if (!Ds.isActive())
        return;
    data::ControlsDisabled quieto(Ds);
    for (Ds.first(); !Ds.eof(); Ds.next()) {
        bool difere = false;
        for (const auto& [linha, cabecalho] : Campos)
            difere = difere || Ds.field(linha).value() != Cabecalho.field(cabecalho).value();
        if (!difere)
            continue;
        Ds.edit();
        for (const auto& [linha, cabecalho] : Campos)
            Ds.field(linha).setValue(Cabecalho.field(cabecalho).value());
        Ds.post();
    }
    Ds.first();
}

} // namespace

void TDMEntrada::GravaEntrada(bool Lote)
{
    data::ClientDataSet& cab = Cabecalho(Lote);
    data::ClientDataSet& itens = Itens(Lote);
    data::ClientDataSet& parcelas = CdsContaPagar;
    const std::vector<data::ClientDataSet*> conjuntos = {&itens, &cab, &parcelas};
    for (data::ClientDataSet* cds : conjuntos)
        if (cds->isEditing())
            cds->post();
    if (!cab.isActive() || cab.isEmpty())
        throw EntradaRecusada(QString::fromUtf8("Não há entrada para gravar."));

    // Neither the forms' checks nor the write-through hook run on what the save changes; a refused
    // row stays pending and its message is kept.
    QString recusa;
    bool conflito = false;
    std::vector<data::Guard> guardas;
    for (data::ClientDataSet* cds : conjuntos) {
        guardas.push_back(cds->beforePost.install([] {}));
        guardas.push_back(cds->afterPost.install([] {}));
        guardas.push_back(
            cds->onReconcileError.install([&](data::ClientDataSet&, const data::ReconcileError& e,
                                              data::UpdateKind, data::ReconcileAction& a) {
                a = data::ReconcileAction::Skip;
                if (recusa.isEmpty()) {
                    recusa = e.message();
                    conflito = e.isConflict();
                }
            }));
    }

    CopiaDoCabecalho(itens, cab,
                     {{"COD_EMP", "COD_EMP"},
                      {"COD_NOTA_FISCAL", "COD_NOTA_FISCAL"},
                      {"COD_SERIE", "COD_SERIE"},
                      {"COD_FORNECEDOR", "COD_FORNECEDOR"}});
    CopiaDoCabecalho(parcelas, cab,
                     {{"COD_EMP", "COD_EMP"},
                      {"COD_DOC", "COD_NOTA_FISCAL"},
                      {"COD_FORNECEDOR", "COD_FORNECEDOR"},
                      {"COD_COMPRADOR", "COD_COMPRADOR"},
                      {"DAT_EMISSAO", "DAT_EMISSAO"},
                      {"VLR_NOTA_FICAL", "VLR_TOT_NOTA"}});
    const TChaveEntrada chave{cab.field("COD_EMP").value(), cab.field("COD_NOTA_FISCAL").value(),
                              cab.field("COD_SERIE").value(), cab.field("COD_FORNECEDOR").value()};

    db::Connection& cn = Conexao();
    auto aplica = [&](data::ClientDataSet& cds) {
        recusa.clear();
        conflito = false;
        if (!cds.isActive() || cds.applyUpdates(0) == 0)
            return;
        if (conflito)
            throw db::UpdateConflict(recusa);
        // Another workstation saved the same invoice a moment ago: the key refused it.
        if (&cds != &parcelas && EntradaExiste(cn, chave))
            throw EntradaRecusada(EntradaDuplicada(chave));
        throw EntradaRecusada(recusa);
    };
    const bool propria = !cn.inTransaction();
    for (int tentativa = 1;; ++tentativa) {
        try {
            if (propria)
                cn.startTransaction();
            try {
                if (EntradaExiste(cn, chave))
                    throw EntradaRecusada(EntradaDuplicada(chave));
                // Items before their header, as the database expects them.
                aplica(itens);
                aplica(cab);
                aplica(parcelas);
                if (propria)
                    cn.commit();
            } catch (...) {
                if (propria && cn.inTransaction()) {
                    try {
                        cn.rollback();
                    } catch (const db::Error&) {
                    }
                }
                throw;
            }
            return;
        } catch (const db::UpdateConflict&) {
            if (!propria)
                throw;
            if (tentativa == TentativasGravaEntrada)
                throw EntradaRecusada(
                    QString::fromUtf8("O estoque está sendo alterado por outra estação. Tente novamente."));
            // A little longer each time, with jitter, so two losers do not meet again in step.
            const int pausa = 1 << std::min(tentativa, 6);
            QThread::msleep(pausa + QRandomGenerator::global()->bounded(pausa + 1));
        }
    }
}
