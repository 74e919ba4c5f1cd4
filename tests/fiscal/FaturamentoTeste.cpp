/*
 * Builds the global modules the invoicing code reads, in start-up order: the principal connection,
 * the action and master-data modules, the logged user of company 1 with a 20-item document limit,
 * then the sales module. TearDown releases them in reverse and puts the access and filter globals
 * back to their defaults. The helpers write tax codes, product taxation and client data with
 * statements, and read invoice columns, counters and stock back as strings. Estacao gives a test a
 * separate connection with its own sales module.
 */
#include "FaturamentoTeste.h"

#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Statement.h"
#include "sales/U_DMVenda.h"

void FaturamentoTest::SetUp()
{
    ConfiguraRegional();
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMAcao = std::make_unique<TDMAcao>();
    // Master data runs on the principal connection, and the action module is configured with it
    // before the sales module is created.
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(*DMCadastro);
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    ControleAcesso.NomUsuario = "ADMIN";
    // With 20 items per document an order of 25 distinct items is split into invoices of 20 and 5.
    Filtro.QtdItemNota = 20;
    CriaDMVenda();
}

void FaturamentoTest::TearDown()
{
    // Release runs opposite to creation, sales first and the principal connection last.
    DMVenda.reset();
    DMCadastro.reset();
    DMAcao.reset();
    DMPrincipal.reset();
    // The globals are reset so one test's user and item limit do not carry into the next.
    ControleAcesso = TControleAcesso();
    Filtro = TFiltro();
    FormTest::TearDown();
}

TDMVenda& FaturamentoTest::venda()
{
    return *DMVenda;
}

namespace {

db::Value TextoOuNulo(const QString& Texto)
{
    // A null text becomes SQL NULL; an empty but non-null text stays an empty string.
    return Texto.isNull() ? db::Value() : db::Value(Texto);
}

} // namespace

void FaturamentoTest::gravaCodigoFiscal(const CodigoFiscal& c)
{
    // Matching on COD_CTF makes a second call with the same code overwrite the row instead of
    // failing. An empty CFOP is first turned into a null text, so both empty and null CFOPs are
    // stored as NULL.
    cn().execute(
        "update or insert into COD_FISCAL (COD_CTF, DES_SIT_TRIBUTARIA, COD_CTF_NOTA, COD_CST_CONSFINAL, "
        "ALQ_FISICA, RED_FISICA, ALQ_JURIDICA, RED_JURIDICA, ALQ_JURIDICA_CONSFINAL, "
        "RED_JURIDICA_CONSFINAL, COD_CFOP_ESTADUAL, COD_CFOP_INTERESTADUAL) "
        "values (:C, 'TESTE', :N, :CF, :AF, :RF, :AJ, :RJ, :AC, :RC, :E, :I) matching (COD_CTF)",
        {c.Codigo, c.CstNota, c.CstConsFinal, c.AlqFisica, c.RedFisica, c.AlqJuridica, c.RedJuridica,
         c.AlqConsFinal, c.RedConsFinal, TextoOuNulo(c.CfopEstadual.isEmpty() ? QString() : c.CfopEstadual),
         TextoOuNulo(c.CfopInterestadual.isEmpty() ? QString() : c.CfopInterestadual)});
}

void FaturamentoTest::tributa(int Produto, const QString& Uf, int Operacao, int Codigo)
{
    // The same code is written as the outgoing and the incoming tax code.
    cn().execute("update or insert into PRODUTO_FISCAL (COD_EMP, COD_PRODUTO, COD_UF, COD_TIP_OPERACAO, "
                 "COD_CTF_SAIDA, COD_CTF_ENTRADA) values (1, :P, :U, :O, :C, :C) "
                 "matching (COD_EMP, COD_PRODUTO, COD_UF, COD_TIP_OPERACAO)",
                 {Produto, Uf, Operacao, Codigo});
}

void FaturamentoTest::cliente(int Cliente, const QString& Pessoa, const QString& Consumidor,
                              const QString& Uf)
{
    // Only an existing client of company 1 is updated; an unknown client changes nothing.
    cn().execute("update CLIENTE set TIP_PESSOA = :P, CONSUMIDOR_FINAL = :C, DES_UF = :U "
                 "where COD_EMP = 1 and COD_CLIENTE = :CL",
                 {TextoOuNulo(Pessoa), TextoOuNulo(Consumidor), Uf, Cliente});
}

QStringList FaturamentoTest::itens(int Pedido, const QString& Coluna)
{
    QStringList valores;
    // Coluna is spliced into the SQL as an expression, so callers can pass things like COD_CFOP ||
    // ' ' || ALQ_ICMS. Ordering by note, package and lot keeps the list stable.
    db::Statement st(cn(), "select " + Coluna +
                               " from NOTA_ITENS where COD_EMP = 1 and COD_PEDIDO = :P "
                               "order by COD_NOTA_FISCAL, COD_PROD_EMB, NUM_LOTE");
    st.bind("P", Pedido);
    st.execute();
    while (st.next())
        valores.append(st.value(0).toString());
    return valores;
}

QStringList FaturamentoTest::documentos(int Pedido, const QString& Coluna)
{
    QStringList valores;
    db::Statement st(cn(),
                     "select " + Coluna +
                         " from NOTA_CAB where COD_EMP = 1 and COD_PEDIDO = :P order by COD_NOTA_FISCAL");
    st.bind("P", Pedido);
    st.execute();
    while (st.next())
        valores.append(st.value(0).toString());
    return valores;
}

QString FaturamentoTest::contador(const QString& Chave)
{
    return db.scalar("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = :C", {Chave});
}

QString FaturamentoTest::estoque(int Produto)
{
    return db.scalar(
        "select QTD_EST || '/' || QTD_A_FATURAR from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P",
        {Produto});
}

QString FaturamentoTest::recusaNota(int Pedido, int Carga)
{
    // Only FaturamentoRecusado is turned into its message; any other exception propagates, and
    // success returns an empty string.
    try {
        venda().GeraNotaFiscalPedido(1, Pedido, Carga, 0, QDateTime::currentDateTime(), false);
    } catch (const FaturamentoRecusado& e) {
        return e.message();
    }
    return {};
}

Estacao::Estacao(const db::ConnectionParams& Parametros)
{
    // The connection is opened before the sales module is built on it and on the scratch dataset.
    // The members are declared in that same order.
    conexao.open(Parametros);
    venda = std::make_unique<TDMVenda>(conexao, scratch);
}

// Defined here, where TDMVenda is a complete type, because the header holds it in a unique_ptr of
// a type that is only declared there.
Estacao::~Estacao() = default;
