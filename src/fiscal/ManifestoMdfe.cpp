/*
 * Writes one manifest inside a single transaction. It locks each chosen invoice's NOTA_CAB row and
 * rereads its access key, then refuses any invoice with no key or already in a manifest whose
 * SITUACAO is '0'. It then takes the next COD_MDFE from the counter and inserts the MDFE_NOTAS
 * lines followed by the MDFE_CAB header. Any exception rolls the transaction back.
 * ManifestoRecusado carries a message for the user. A key violation on the counter is rethrown as
 * an update conflict, which GravaManifesto's retryOnConflict receives.
 */
#include "ManifestoMdfe.h"

#include "comum/U_DMPrincipal.h"

#include "platform/db/Error.h"
#include "platform/db/Retry.h"
#include "platform/db/Statement.h"

#include <algorithm>

namespace {

QString NomeNota(const NotaManifesto& Nota)
{
    return QStringLiteral("Nota %1 série %2").arg(Nota.CodNotaFiscal).arg(Nota.CodSerie);
}

// Locks each invoice's NOTA_CAB row (in key order, so two workstations never wait on each other in a
// circle) and takes its access key as it stands now.
void TravaNotas(db::Connection& Conexao, QList<NotaManifesto>& Notas)
{
    // The pointers are sorted rather than the list itself. Notas keeps the user's order for the
    // SEQ numbers of InsereManifesto, while the locks are taken in key order.
    QList<NotaManifesto*> ordem;
    for (NotaManifesto& nota : Notas)
        ordem.append(&nota);
    std::sort(ordem.begin(), ordem.end(), [](const NotaManifesto* a, const NotaManifesto* b) {
        return std::tie(a->CodEmp, a->CodNotaFiscal, a->CodSerie) <
               std::tie(b->CodEmp, b->CodNotaFiscal, b->CodSerie);
    });
    db::Statement trava(Conexao, "select CHAVE_NFE from NOTA_CAB where COD_EMP = :COD_EMP and "
                                 "COD_NOTA_FISCAL = :COD_NOTA_FISCAL and COD_SERIE = :COD_SERIE with lock");
    for (NotaManifesto* nota : ordem) {
        trava.bindAll({nota->CodEmp, nota->CodNotaFiscal, nota->CodSerie});
        try {
            trava.execute();
            // When the row is found, its current CHAVE_NFE replaces the key read into the list.
            // When it is not found, the list's key stays.
            if (trava.next())
                nota->ChaveNfe = trava.value(0).toString();
            trava.close();
        } catch (const db::UpdateConflict&) {
            // A conflict on the lock becomes a refusal naming the invoice, not an update conflict.
            throw ManifestoRecusado(NomeNota(*nota) +
                                    QStringLiteral(" está sendo incluída em outro manifesto."));
        }
    }
}

// Each invoice has its access key and is in no manifest still waiting for the sender.
void ConfereNotas(db::Connection& Conexao, const QList<NotaManifesto>& Notas)
{
    db::Statement pendente(Conexao,
                           "select first 1 COD_MDFE from MDFE_NOTAS where COD_NOTA_FISCAL = "
                           ":COD_NOTA_FISCAL and COD_SERIE = :COD_SERIE and DAT_EMISSAO = :DAT_EMISSAO "
                           "and CHAVE_NFE = :CHAVE_NFE and SITUACAO = '0' order by COD_MDFE");
    for (const NotaManifesto& nota : Notas) {
        // Checked after TravaNotas, so the key tested is the one just reread from NOTA_CAB.
        if (nota.ChaveNfe.trimmed().isEmpty())
            throw ManifestoRecusado(NomeNota(nota) + QStringLiteral(" sem chave de acesso."));
        pendente.bindAll({nota.CodNotaFiscal, nota.CodSerie, nota.DatEmissao, nota.ChaveNfe});
        pendente.execute();
        if (pendente.next()) {
            // With order by COD_MDFE and first 1, the message names the lowest pending manifest
            // number.
            const qint64 manifesto = pendente.value(0).toInt();
            pendente.close();
            throw ManifestoRecusado(
                NomeNota(nota) +
                QStringLiteral(" já está no manifesto %1, aguardando envio.").arg(manifesto));
        }
    }
}

void InsereManifesto(db::Connection& Conexao, int CodMdfe, const CabecalhoManifesto& Cabecalho,
                     const QList<NotaManifesto>& Notas)
{
    db::Statement nota(Conexao,
                       "INSERT INTO MDFE_NOTAS (COD_MDFE, SEQ, COD_NOTA_FISCAL, COD_SERIE, "
                       "DAT_EMISSAO, COD_CLIENTE, NOM_RAZAO_SOCIAL, CIDADE, UF_INI, UF_FIM, COD_IBGE, "
                       "CHAVE_NFE, SITUACAO) VALUES (:COD_MDFE, :SEQ, :COD_NOTA_FISCAL, :COD_SERIE, "
                       ":DAT_EMISSAO, :COD_CLIENTE, :NOM_RAZAO_SOCIAL, :CIDADE, :UF_INI, :UF_FIM, "
                       ":COD_IBGE, :CHAVE_NFE, '0')");
    db::Decimal total, peso;
    // seq counts from 1 in list order, and its last value becomes QTDE_NOTAS. For example, three
    // invoices get SEQ 1, 2 and 3, and the header gets QTDE_NOTAS 3.
    int seq = 0;
    for (const NotaManifesto& n : Notas) {
        nota.bindAll({CodMdfe, ++seq, n.CodNotaFiscal, n.CodSerie, n.DatEmissao, n.CodCliente,
                      n.NomRazaoSocial, n.Cidade, UfOrigemManifesto, n.UfFim, n.CodIbge, n.ChaveNfe});
        nota.execute();
        total += n.VlrTotNota;
        peso += n.VlrTotPeso;
    }
    db::Connection& cn = Conexao;
    // The header goes in after its lines, with the totals summed above. Lines and header both
    // start at SITUACAO '0', the state that ConfereNotas looks for.
    cn.execute("INSERT INTO MDFE_CAB (COD_MDFE, SITUACAO, QTDE_NOTAS, VLR_TOTAL, PESO, MOTORISTA_NOME, "
               "MOTORISTA_CPF, VEICULO_PLACA, VEICULO_TARA, UFVEIC, PROTOCOLO_AUTORIZACAO, "
               "PROTOCOLO_CANCELAMENTO, UF_INI, UF_FIM, UF_PERCURSO) VALUES (:COD_MDFE, '0', :QTDE_NOTAS, "
               ":VLR_TOTAL, :PESO, :MOTORISTA_NOME, :MOTORISTA_CPF, :VEICULO_PLACA, :VEICULO_TARA, :UFVEIC, "
               "null, null, :UF_INI, :UF_FIM, :UF_PERCURSO)",
               {CodMdfe, seq, total, peso, Cabecalho.MotoristaNome, Cabecalho.MotoristaCpf,
                Cabecalho.VeiculoPlaca, Cabecalho.VeiculoTara, Cabecalho.UfVeic, UfOrigemManifesto,
                Cabecalho.UfFim, Cabecalho.UfPercurso});
}

// The counter's next number inside the transaction. Its row created at the same moment by another
// workstation is a lost race like an update conflict: the manifest is run again.
int NumeroManifesto(TDMPrincipal& Principal, int CodEmp)
{
    try {
        return Principal.GeraCodigo(CodEmp, QStringLiteral("COD_MDFE"));
    } catch (const db::KeyViolation& e) {
        throw db::UpdateConflict(e.message(), e.codes(), e.sqlCode());
    }
}

} // namespace

// Notas is a copy that the lambda captures by reference. The keys TravaNotas rewrites stay in that
// copy, so a retried attempt starts from the keys already reread.
int GravaManifesto(TDMPrincipal& Principal, int CodEmp, const CabecalhoManifesto& Cabecalho,
                   QList<NotaManifesto> Notas, int EsperaSegundos)
{
    db::Connection& cn = Principal.SQLCnctnPrincipal;
    // A race for the counter row with another workstation's manifest starts the whole manifest again.
    return db::retryOnConflict(cn, [&] {
        // Each attempt opens its own transaction. The catch rolls it back before rethrowing, so
        // neither a refusal nor a retry leaves rows locked or half written.
        cn.startTransaction(EsperaSegundos);
        try {
            TravaNotas(cn, Notas);
            ConfereNotas(cn, Notas);
            // The number is taken only after every invoice passes the checks.
            const int codMdfe = NumeroManifesto(Principal, CodEmp);
            InsereManifesto(cn, codMdfe, Cabecalho, Notas);
            cn.commit();
            return codMdfe;
        } catch (...) {
            cn.rollback();
            throw;
        }
    });
}
