/*
 * Builds the receivable-title fixture on top of the invoicing fixture, and gives its tests helpers
 * that write payment conditions, invoice loads of orders, and read titles and bank accounts back
 * as text. SetUp creates the financial data module on the main connection before the cadastro and
 * financial actions are wired to it. TearDown releases that module before the base fixture's own
 * teardown, the reverse of that order.
 */
#include "CargaTeste.h"

#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/AcoesCadastro.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/db/Statement.h"
#include "receivables/AcoesFinanceiro.h"
#include "sales/U_DMVenda.h"

void CargaTest::SetUp()
{
    FaturamentoTest::SetUp();
    DMFinanceiro = std::make_unique<TDMFinanceiro>(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(*DMFinanceiro);
    LigaAcoesCadastro(*DMAcao);
    LigaAcoesFinanceiro(*DMAcao);
    // 20000 at four decimal places is 2.0000, the 2 % late-payment interest.
    Filtro.PerJuroAtrazo = db::Decimal(20000, 4);
}

void CargaTest::TearDown()
{
    DMFinanceiro.reset();
    FaturamentoTest::TearDown();
}

void CargaTest::condicao(int Codigo, const QList<int>& Dias)
{
    // Writes one COND_PGTO row with a zero minimum and sales table 1, then one COND_PGTO_PRZ row
    // per day; an empty list writes no term rows.
    cn().execute("insert into COND_PGTO (COD_COND_PGTO, DES_COND_PGTO, VLR_MINIMO, COD_TABELA_VENDA) "
                 "values (:C, 'TESTE', 0, 1)",
                 {Codigo});
    for (int d : Dias)
        cn().execute("insert into COND_PGTO_PRZ (COD_COND_PGTO, QTD_DIAS_PRZ) values (:C, :D)", {Codigo, d});
}

void CargaTest::faturaCarga(int Carga, const QList<PedidoTeste>& Pedidos)
{
    QList<int> numeros;
    for (const PedidoTeste& p : Pedidos) {
        GravaPedido(cn(), p);
        numeros.append(p.Pedido);
    }
    GravaCarga(cn(), 1, Carga, numeros);
    // Each order must be invoiced with no refusal text. An ASSERT here returns only from this
    // helper, so the calling test goes on after a failure.
    for (int p : numeros)
        ASSERT_EQ(recusaNota(p, Carga), "") << p;
}

QStringList CargaTest::titulos(int Carga, const QString& Colunas)
{
    QStringList linhas;
    // Colunas is pasted into the SQL as the select list; ordering by document and then installment
    // keeps the rows in a stable order.
    db::Statement st(
        cn(), "select " + Colunas +
                  " from CONTA_RECEBER where COD_EMP = 1 and COD_CARGA = :C order by COD_DOC, COD_PARC");
    st.bind(0, Carga);
    st.execute();
    while (st.next()) {
        QStringList valores;
        for (const db::Value& v : st.row())
            valores.append(v.isNull() ? QString() : v.toString());
        linhas.append(valores.join(u'|'));
    }
    return linhas;
}

QString CargaTest::conta(int Banco, const QString& Agencia, const QString& Conta)
{
    // DIGITO_AGENCIA is coalesced to '', but a NULL in either other column makes the whole
    // concatenation NULL.
    return db.scalar("select COD_NOSSO_NUM || '|' || COD_REMESSA || '|' || coalesce(DIGITO_AGENCIA, '') "
                     "from CONTA_CORRENTE where COD_EMP = 1 and COD_BANCO = :B and COD_AGENCIA = :A "
                     "and COD_CONTA_CORRENTE = :C",
                     {Banco, Agencia, Conta});
}
