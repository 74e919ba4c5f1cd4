// The sales module's receivable titles: a load's titles from its documents' payment conditions, and
// their bank data and "nosso número" from one bank account.
#include "sales/U_DMVenda.h"

#include "CalculoTitulo.h"
#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "platform/db/Error.h"
#include "platform/db/ErrorMessages.h"
#include "platform/db/Retry.h"
#include "platform/db/Statement.h"

#include <limits>

namespace {

// Whether the load has a title, numbered or not: a load's titles are created once.
bool CargaTemTitulos(db::Connection& cn, int CodEmp, int CodCarga)
{
    return cn.scalar("select count(*) from CONTA_RECEBER where COD_EMP = :COD_EMP and COD_CARGA = :COD_CARGA",
                     {CodEmp, CodCarga})
               .toInt() > 0;
}

// The titles of the load's documents into cdsTituloReceber, then one apply; a refused row raises
// TitulosRecusados (or db::UpdateConflict when another workstation held it) and stores nothing.
void MontaTitulos(TDMVenda& Venda, int CodEmp, int CodCarga)
{
    data::ClientDataSet& titulos = Venda.cdsTituloReceber;
    if (!titulos.isActive())
        titulos.open();
    titulos.cancelUpdates();
    titulos.emptyDataSet(); // it holds this call's titles only

    data::ClientDataSet& notas = Venda.cdsConTituloReceber;
    notas.close();
    notas.params().param("COD_EMP").setValue(CodEmp);
    notas.params().param("COD_CARGA").setValue(CodCarga);
    notas.open();
    db::Statement prazos(Venda.Conexao(), "SELECT QTD_DIAS_PRZ FROM COND_PGTO_PRZ WHERE COD_COND_PGTO = "
                                          ":COD_COND_PGTO ORDER BY QTD_DIAS_PRZ");
    const db::Decimal juro = Filtro.PerJuroAtrazo;
    for (notas.first(); !notas.eof(); notas.next()) {
        auto nota = [&notas](const char* Nome) { return notas.field(QLatin1String(Nome)).value(); };
        prazos.bind(0, nota("COD_COND_PGTO"));
        prazos.execute();
        QList<int> dias;
        while (prazos.next())
            dias.append(prazos.value(0).toInt());
        prazos.close();
        const db::Value total = nota("VLR_TOT_NOTA");
        const QList<db::Decimal> valores =
            Parcelas(total.isNull() ? db::Decimal(0, 2) : total.toDecimal(), int(dias.size()));
        const QDate emissao = nota("DAT_EMISSAO").toDate();
        const db::Value tipoDocumento = nota("COD_TIP_DOC");
        for (int k = 0; k < dias.size(); ++k) {
            titulos.append();
            auto campo = [&titulos](const char* Nome) -> data::Field& {
                return titulos.field(QLatin1String(Nome));
            };
            campo("COD_EMP").setValue(nota("COD_EMP"));
            campo("COD_DOC").setValue(nota("COD_NOTA_FISCAL"));
            campo("COD_PARC").setValue(k + 1);
            for (const char* c :
                 {"COD_CLIENTE", "COD_VENDEDOR", "COD_NOTA_FISCAL", "COD_PEDIDO", "COD_CARGA"})
                campo(c).setValue(nota(c));
            campo("DAT_CADASTRO").setValue(emissao);
            campo("VLR_FATURA").setValue(total);
            campo("DES_OBS").setValue(QStringLiteral("Gerado pelo Sistema"));
            campo("TIP_PGTO")
                .setValue(tipoDocumento.isNull() ? db::Value()
                                                 : db::Value(QString::number(tipoDocumento.toInt64())));
            campo("VLR_TITULO").setValue(valores[k]);
            campo("DAT_VENCIMENTO").setValue(emissao.isNull() ? QDate() : emissao.addDays(dias[k]));
            campo("VLR_JURO_DIARIO").setValue(JuroDiario(juro, valores[k]));
            campo("COD_USUARIO").setValue(ControleAcesso.CodUsuario);
            campo("PERC_MULTA").setValue(juro.rounded(2));
            titulos.post();
        }
    }
    if (const std::optional<QString> recusada = data::applyAllOrNothing(titulos))
        throw TitulosRecusados(*recusada);
}

// The account's row for the numbering: the last number given and the run counter.
struct ContaNossoNumero
{
    qint64 Ultimo = 0;
    int Remessas = 0;
};

// Reads the account (with its row locked when asked) and refuses one that is missing or whose last
// number cannot be read or leaves no room for Titulos more.
ContaNossoNumero LeConta(db::Connection& cn, int CodEmp, int CodBanco, const QString& Agencia,
                         const QString& Conta, qint64 Titulos, bool Trava)
{
    db::Statement st(cn,
                     QStringLiteral("SELECT COD_NOSSO_NUM, COD_REMESSA FROM CONTA_CORRENTE WHERE COD_EMP = "
                                    ":COD_EMP AND COD_BANCO = :COD_BANCO AND COD_AGENCIA = :COD_AGENCIA "
                                    "AND COD_CONTA_CORRENTE = :COD_CONTA_CORRENTE") +
                         (Trava ? QStringLiteral(" WITH LOCK") : QString()));
    st.bindAll({CodEmp, CodBanco, Agencia, Conta});
    st.execute();
    if (!st.next())
        throw TitulosRecusados(
            QString::fromUtf8("Conta corrente %1 da agência %2 do banco %3 não encontrada.")
                .arg(Conta, Agencia, QString::number(CodBanco)));
    const QString texto = st.value(0).isNull() ? QString() : st.value(0).toString();
    const std::optional<qint64> ultimo = LeNossoNumero(texto);
    if (!ultimo || *ultimo > std::numeric_limits<qint64>::max() - Titulos)
        throw TitulosRecusados(
            QString::fromUtf8("O último nosso número da conta corrente %1 não é um número: %2.")
                .arg(Conta, texto));
    ContaNossoNumero c{*ultimo, st.value(1).isNull() ? 0 : st.value(1).toInt()};
    st.close();
    return c;
}

const char* const SqlBoletosSemNumero =
    "SELECT COD_DOC, COD_PARC FROM CONTA_RECEBER WHERE COD_EMP = :COD_EMP AND COD_CARGA = :COD_CARGA AND "
    "COD_NOSSO_NUMERO IS NULL AND TIP_PGTO = '1' ORDER BY COD_DOC, COD_PARC";

} // namespace

void TDMVenda::GeraTitulosCarga(int CodEmp, int CodCarga)
{
    db::Connection& cn = Conexao();
    if (CargaTemTitulos(cn, CodEmp, CodCarga))
        return;
    QString recusa;
    try {
        db::unitOfWork(
            cn, QStringLiteral("ZVK_TITULOS_CARGA"), [&] { MontaTitulos(*this, CodEmp, CodCarga); },
            [this] { cdsTituloReceber.cancelUpdates(); });
        return;
    } catch (const db::UpdateConflict& e) {
        if (cn.inTransaction())
            throw; // the caller's unit of work runs again
        recusa = e.message();
    } catch (const TitulosRecusados& e) {
        recusa = e.message();
    } catch (const db::Unavailable&) {
        throw; // nothing can be written, nor read to tell why
    } catch (const db::Error& e) {
        recusa = db::shownMessage(e);
    }
    // Refused by the key because another workstation stored the load's titles first: they are there.
    if (CargaTemTitulos(cn, CodEmp, CodCarga))
        return;
    RecusaPedido(QString::fromUtf8("Titulos não podem ser gerados...\r") + recusa);
}

int TDMVenda::NumeraTitulosCarga(int CodEmp, int CodCarga, int CodBanco, const QString& CodAgencia,
                                 const QString& ContaCorrente)
{
    const QString ag = CodAgencia.trimmed();
    const QString cc = ContaCorrente.trimmed();
    db::Connection& cn = Conexao();
    auto boletosSemNumero = [&] {
        return cn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM (") + QLatin1String(SqlBoletosSemNumero) + u')',
                    {CodEmp, CodCarga})
            .toInt64();
    };
    // Before anything is written.
    LeConta(cn, CodEmp, CodBanco, ag, cc, boletosSemNumero(), false);

    int numerados = 0;
    db::unitOfWork(cn, QStringLiteral("ZVK_BANCO_TITULOS"), [&] {
        numerados = 0;
        const db::Value digito =
            cn.scalar("SELECT DIGITO_AGENCIA FROM AGENCIA WHERE COD_BANCO = :COD_BANCO AND "
                      "COD_AGENCIA = :COD_AGENCIA",
                      {CodBanco, ag});
        cn.execute("UPDATE CONTA_CORRENTE SET DIGITO_AGENCIA = :DIGITO_AGENCIA WHERE COD_EMP = :COD_EMP AND "
                   "COD_BANCO = :COD_BANCO AND COD_AGENCIA = :COD_AGENCIA",
                   {digito, CodEmp, CodBanco, ag});
        cn.execute(
            "UPDATE CONTA_RECEBER SET COD_BANCO = :COD_BANCO, COD_AGENCIA = :COD_AGENCIA, DIGITO_AGENCIA = "
            ":DIGITO_AGENCIA, COD_CONTA = :COD_CONTA WHERE COD_EMP = :COD_EMP AND COD_CARGA = :COD_CARGA",
            {CodBanco, ag, digito, cc, CodEmp, CodCarga});
        // The load's titles are ours until the commit: numbered by another workstation meanwhile?
        if (cn.scalar("SELECT COUNT(*) FROM CONTA_RECEBER WHERE COD_EMP = :COD_EMP AND COD_CARGA = "
                      ":COD_CARGA AND "
                      "COD_NOSSO_NUMERO <> ''",
                      {CodEmp, CodCarga})
                .toInt() > 0)
            throw TitulosRecusados(QString::fromUtf8("Já foi gerado os boletos desta carga."));
        // The last number, read with the account's row held: no other workstation gives out the next.
        ContaNossoNumero conta = LeConta(cn, CodEmp, CodBanco, ag, cc, boletosSemNumero(), true);
        db::Statement boletos(cn, QLatin1String(SqlBoletosSemNumero));
        boletos.bindAll({CodEmp, CodCarga});
        boletos.execute();
        QList<std::pair<db::Value, db::Value>> chaves;
        while (boletos.next())
            chaves.append({boletos.value(0), boletos.value(1)});
        boletos.close();
        db::Statement numera(cn,
                             "UPDATE CONTA_RECEBER SET COD_NOSSO_NUMERO = :COD_NOSSO_NUMERO WHERE COD_EMP = "
                             ":COD_EMP AND COD_DOC = :COD_DOC AND COD_PARC = :COD_PARC");
        for (const auto& [doc, parc] : chaves) {
            numera.bindAll({QString::number(++conta.Ultimo), CodEmp, doc, parc});
            numera.execute();
            ++numerados;
        }
        cn.execute(
            "UPDATE CONTA_CORRENTE SET COD_NOSSO_NUM = :COD_NOSSO_NUM, COD_REMESSA = :COD_REMESSA WHERE "
            "COD_EMP = :COD_EMP AND COD_BANCO = :COD_BANCO AND COD_AGENCIA = :COD_AGENCIA AND "
            "COD_CONTA_CORRENTE = :COD_CONTA_CORRENTE",
            {QString::number(conta.Ultimo), conta.Remessas + 1, CodEmp, CodBanco, ag, cc});
    });
    return numerados;
}

void TDMVenda::AtribuiBancoTitulosCarga(int CodEmp, int CodCarga, int CodBanco, const QString& CodAgencia,
                                        const QString& ContaCorrente)
{
    try {
        NumeraTitulosCarga(CodEmp, CodCarga, CodBanco, CodAgencia, ContaCorrente);
    } catch (const TitulosRecusados& e) {
        MensagemAborta(e.message());
    } catch (const db::UpdateConflict&) {
        MensagemAborta(QString::fromUtf8("Outro terminal está gerando títulos nesta conta corrente. Tente "
                                         "novamente."));
    } catch (const db::Error& e) {
        MensagemAborta(db::shownMessage(e));
    }
    Filtro.CodEmp = CodEmp;
    Filtro.CodCarga = CodCarga;
    if (DMAcao)
        DMAcao->actRelBoletoBancario->execute(); // the print of the load's boletos
    // Bank-104 numbers take their full form at once, however the title form is closed afterwards.
    Conexao().execute("EXECUTE PROCEDURE PRC_COMPLETA_NOSSO_NUMERO (:COD_EMP)", {CodEmp});
}
