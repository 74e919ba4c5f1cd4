/*
 * Grows the demo database into a year of business in place. Clients and products are copied from
 * the demo's own rows, and lots are added for each copied product. Then come 100,000 past orders
 * with two items each, one invoice per order, and two titles per invoice. All rows come from the
 * numbered rows of a WITH clause through INSERT … SELECT. CresceUmAno runs the steps in one
 * transaction, in an order the joins need: products before orders, order items before headers,
 * invoice headers before titles. It then sets the code counters and recomputes index statistics.
 * ContaAno reads back the table counts.
 */
#include "AnoDeNegocio.h"

#include "TestDatabase.h"
#include "platform/db/Statement.h"

namespace {

// Clientes and Produtos are the highest codes the copies reach, since the copies continue
// numbering after the demo's own rows.
constexpr int Clientes = 5000;
constexpr int Produtos = 2000;
constexpr int Pedidos = 100000;
constexpr int ProdutosDemo = 50;
constexpr int ClientesDemo = 34;
// With these offsets, order I = 1 is 101 and I = 100,000 is 100100; its invoice is 10001 to
// 110000.
constexpr int PrimeiroPedido = 100; // past order I is 100 + I
constexpr int PrimeiraNota = 10000; // and its invoice 10000 + I, above the demo's titles
constexpr int PrimeiraCarga = 1000; // 200 orders a load
constexpr int UnidadesPorLote = 5000;

// The numbers 1 to 100,000 as C.I, and 0 and 1 as K.K (two rows of each number).
QString Numeros()
{
    // Callers that need two rows per number use this, joining C cross K; the bare NumerosAte100000
    // gives one row per number.
    return QString::fromLatin1(NumerosAte100000) +
           ", K as (select 0 as K from RDB$DATABASE union all select 1 from RDB$DATABASE) ";
}

QStringList Colunas(db::Connection& cn, const QString& Tabela)
{
    // Column names come in position order, and trim drops the padding of the fixed-width system
    // column. The same list serves as the INSERT column list and, through t., as the SELECT list,
    // so both stay aligned.
    db::Statement st(cn, "select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :T "
                         "order by RDB$FIELD_POSITION");
    st.bindAll({Tabela});
    st.execute();
    QStringList colunas;
    while (st.next())
        colunas << st.value(0).toString();
    return colunas;
}

// Inserts into Tabela one row per row of Origem (a FROM clause where the alias t is a row of Tabela to
// copy), every column of t copied unless Trocas gives its expression; Numeros goes before the select.
// The numbers lead the FROM as the left side of a left join: they are read first and each finds its
// model row by its key (the other way round the engine reads every number for every model row).
void CopiaLinhas(db::Connection& Conexao, const QString& Tabela,
                 const QList<std::pair<QString, QString>>& Trocas, const QString& Origem,
                 const QString& Numeros)
{
    const QStringList colunas = Colunas(Conexao, Tabela);
    QStringList valores;
    for (const QString& c : colunas) {
        QString valor = "t." + c;
        // A column not in Trocas is copied as t.<column>. Replacement names that match no column
        // are ignored, and if a column appears twice in Trocas the last expression wins.
        for (const auto& [coluna, expressao] : Trocas)
            if (coluna == c)
                valor = expressao;
        valores << valor;
    }
    Conexao.execute("insert into " + Tabela + " (" + colunas.join(", ") + ") " + Numeros + "select " +
                    valores.join(", ") + " from " + Origem);
}

// The date of past order I: the last 365 days, the newest orders the latest.
QString DataPedido(const QString& I)
{
    // Integer arithmetic: I = 1 gives 365 days before today, and I = 100,000 gives 365 −
    // 99999·365/100000 = 365 − 364, so 1 day before.
    return QStringLiteral("dateadd(-(365 - (%1 - 1) * 365 / %2) day to current_date)").arg(I).arg(Pedidos);
}

// New codes are 34 + C.I for C.I up to 4,966, so 35 to 5,000. The model is client 2 + mod(C.I,
// 33), cycling through 2 to 34. The CNPJ is built from the six-digit padded number: C.I = 1234
// gives '77.001.234/0001-00'.
void CriaClientes(db::Connection& cn)
{
    // Copies of the demo's clients 2 to 34, all of normal credit, paying by boleto.
    CopiaLinhas(
        cn, "CLIENTE",
        {{"COD_CLIENTE", QString("%1 + C.I").arg(ClientesDemo)},
         {"NOM_RAZAO_SOCIAL", "'CLIENTE ' || C.I || ' ' || substring(t.NOM_RAZAO_SOCIAL from 1 for 25)"},
         {"NOM_FANTASIA", "'CLIENTE ' || C.I"},
         {"COD_CNPJ_CIC", "'77.' || substring(lpad(C.I, 6, '0') from 1 for 3) || '.' || "
                          "substring(lpad(C.I, 6, '0') from 4 for 3) || '/0001-00'"},
         {"COD_SIT_CREDITO", "1"},
         {"COD_TIP_DOC", "1"},
         {"VLR_LIMITE_CREDITO", "1000000"}},
        QString("C left join CLIENTE t on t.COD_EMP = 1 and t.COD_CLIENTE = 2 + mod(C.I, %1) "
                "where C.I <= %2")
            .arg(ClientesDemo - 1)
            .arg(Clientes - ClientesDemo),
        QString::fromLatin1(NumerosAte100000));
}

void CriaProdutos(db::Connection& cn)
{
    // Copies of the demo's 50 products, kept by lot, with their packages, prices and tax rows.
    const QString produto = QString("%1 + C.I").arg(ProdutosDemo);
    // Copy C.I takes model product 1 + mod(C.I − 1, 50): C.I = 1 copies 1, 50 copies 50 and 51
    // copies 1 again. The new code is 50 + C.I, so 51 to 2,000.
    const QString modelo = QString("1 + mod(C.I - 1, %1)").arg(ProdutosDemo);
    const QString numeros = QString::fromLatin1(NumerosAte100000);
    const QString copias = QString(" where C.I <= %1").arg(Produtos - ProdutosDemo);
    // QTD_EST is set to the two lots' total, 2 × 5,000, so product stock matches the lot rows
    // inserted below.
    CopiaLinhas(cn, "PRODUTO",
                {{"COD_PRODUTO", produto},
                 {"DES_PRODUTO", "substring(t.DES_PRODUTO from 1 for 33) || ' ' || (" + produto + ")"},
                 {"ESTOQUEPORLOTE", "'S'"},
                 {"QTD_EST", QString::number(2 * UnidadesPorLote)},
                 {"QTD_A_FATURAR", "0"}},
                "C left join PRODUTO t on t.COD_EMP = 1 and t.COD_PRODUTO = " + modelo + copias, numeros);
    // Packages and fiscal rows keep the model's other keys, so each copy gets as many rows as its
    // model.
    for (const char* tabela : {"EMBALAGEM", "PRODUTO_FISCAL"})
        CopiaLinhas(cn, tabela, {{"COD_PRODUTO", produto}},
                    QString("C left join %1 t on t.COD_EMP = 1 and t.COD_PRODUTO = ").arg(tabela) + modelo +
                        copias,
                    numeros);
    // Only price tables 1 and 2 are copied. COD_PROD_EMB is rebuilt from the new code, e.g.
    // product 88 with package 0 gives 880.
    CopiaLinhas(cn, "TABELA_PRECO",
                {{"COD_PRODUTO", produto}, {"COD_PROD_EMB", "(" + produto + ") * 10 + t.COD_EMBALAGEM"}},
                "C left join TABELA_PRECO t on t.COD_EMP = 1 and t.COD_TABELA_VENDA in (1, 2) and "
                "t.COD_PRODUTO = " +
                    modelo + copias,
                numeros);
    // Two lots a product, the older one first.
    cn.execute(
        "insert into ESTOQUE_LOTE_VENDA (COD_PRODUTO, COD_LOTE, DATA_PRODUCAO, QTD_EST, QTD_RESERVADA, "
        "QTD_UTILIZADA) " +
        Numeros() +
        QString("select %1 + C.I, 'L' || (%1 + C.I) || iif(K.K = 0, 'A', 'B'), "
                "dateadd(-60 + 30 * K.K day to current_date), %2, 0, 0 from C cross join K "
                "where C.I <= %3")
            .arg(ProdutosDemo)
            .arg(UnidadesPorLote)
            .arg(Produtos - ProdutosDemo));
}

// Each order's two items use product 51 + mod(C.I·37 + K.K·11, 1950), so only lot-kept products
// are used. The two items of one order never share a product, since 11 is not a multiple of 1,950.
// C.I = 1 gives 88 and 99. Quantities run 1 to 4 packages of package 0 from price table 1.
void CriaPedidos(db::Connection& cn)
{
    const QString i = "C.I";
    // The items first: storing a header then totals its items at once.
    cn.execute(
        "insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, DAT_PEDIDO, QTD_PEDIDO, QTD_VENDA, "
        "VLR_PRC_TABELA, PER_DESC, DES_EMBALAGEM, COD_PROD_EMB, COD_EMBALAGEM, PER_DESC_TABELA, PER_IPI, "
        "NUM_LOTE) " +
        Numeros() +
        QString("select 1, %1 + C.I, tp.COD_PRODUTO, %2, 1 + mod(C.I + K.K, 4), "
                "(1 + mod(C.I + K.K, 4)) * e.QTD_A_RETIRAR, tp.VLR_PRECO_AVISTA, 0, e.DES_EMBALAGEM, "
                "tp.COD_PROD_EMB, 0, tp.PER_DESC, 0, '' from C cross join K "
                "join TABELA_PRECO tp on tp.COD_EMP = 1 and tp.COD_TABELA_VENDA = 1 and "
                "tp.COD_PRODUTO = %3 + mod(C.I * 37 + K.K * 11, %4) and tp.COD_EMBALAGEM = 0 "
                "join EMBALAGEM e on e.COD_EMP = 1 and e.COD_PRODUTO = tp.COD_PRODUTO and "
                "e.COD_EMBALAGEM = 0")
            .arg(PrimeiroPedido)
            .arg(DataPedido(i))
            .arg(ProdutosDemo + 1)
            .arg(Produtos - ProdutosDemo));
    // Client 2 + mod(C.I·7919, 4999) falls in 2 to 5,000. Load 1000 + (C.I − 1)/200 puts orders 1
    // to 200 in load 1000 and order 100,000 in load 1499.
    cn.execute(
        "insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
        "DAT_CADASTRO, SIT_FATURADO, COD_CARGA, STA_CANCELADO, COD_TIP_DOC, COD_TIP_VENDA, COD_PLACA, "
        "COD_TAB_PRECO, FRETE, TOT_VOLUME) " +
        QString::fromLatin1(NumerosAte100000) +
        QString("select 1, %1 + C.I, 2 + mod(C.I * 7919, %2), 1 + mod(C.I, 2), 3, %3, 'S', %4 + (C.I - 1) "
                "/ 200, 'N', 1, 4, 'KDJ-4521', 1, 0, 2 from C")
            .arg(PrimeiroPedido)
            .arg(Clientes - 1)
            .arg(DataPedido(i))
            .arg(PrimeiraCarga));
    // Their invoices: the items, then the headers that total them.
    const QString nota = QString("COD_PEDIDO - %1 + %2").arg(PrimeiroPedido).arg(PrimeiraNota);
    // The item base is the quantity times the table price, cast to two decimals. ICMS is 19 %, PIS
    // 0.65 % and VLR_CONFINS 3 % of that base, each cast the same way.
    const QString base = "cast(QTD_PEDIDO * VLR_PRC_TABELA as numeric(15,2))";
    // arg(nota, base) fills both %1 and every %2 in one pass; the following arg then fills %3. The
    // filter COD_PEDIDO > 100 keeps the rows to the generated orders and leaves the demo's own
    // alone.
    cn.execute(
        QString(
            "insert into NOTA_ITENS (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, COD_PEDIDO, COD_PRODUTO, "
            "COD_PROD_EMB, DES_EMBALAGEM, NUM_LOTE, QTD_VENDA, VLR_PRC_TABELA, PER_IPI, VLR_IPI, VLR_DESC, "
            "VLR_BASE_ICMS, REDUCAO_BASE_ICMS, ALQ_ICMS, VLR_ICMS, COD_CTF, COD_CFOP, VLR_CUE_TOT, VLR_PIS, "
            "VLR_CONFINS, STA_DEV_CANCEL, COD_ICMS_REDUZIDO, VLR_PRC_RET, VLR_BASE_RET, VLR_ICMS_RET, "
            "VLR_INDENIZACAO, VLR_DESC_ESPECIAL) select COD_EMP, %1, '01', 'NF', COD_PEDIDO, COD_PRODUTO, "
            "COD_PROD_EMB, DES_EMBALAGEM, '', QTD_PEDIDO, VLR_PRC_TABELA, 0, 0, 0, %2, 0, 19, "
            "cast(%2 * 0.19 as numeric(15,2)), 0, '5102', 0, cast(%2 * 0.0065 as numeric(15,2)), "
            "cast(%2 * 0.03 as numeric(15,2)), 'N', 0, 0, 0, 0, 0, 0 from PEDIDO_ITEM where COD_EMP = 1 "
            "and COD_PEDIDO > %3")
            .arg(nota, base)
            .arg(PrimeiroPedido));
    // The header inserted after its items gets VLR_TOT_NOTA, which the title insert below reads.
    // Its dates copy the order's date.
    cn.execute(
        QString("insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, DAT_EMISSAO, DAT_SAIDA, "
                "COD_CARGA, COD_PEDIDO, COD_ENTREGADOR, COD_CLIENTE, COD_VENDEDOR, COD_SUPERVISOR, "
                "COD_GERENTE, COD_TIP_VENDA, COD_TIP_DOC, COD_COND_PGTO, FRETE, COD_PLACA, COD_CFOP, "
                "OBS_MENSAGEM, VLR_FRETE, VLR_OUTRAS_DESP, VLR_DESCONTO_COMERCIAL, STA_DEV_CANCEL) "
                "select COD_EMP, %1, '01', 'NF', DAT_CADASTRO, DAT_CADASTRO, COD_CARGA, COD_PEDIDO, 1, "
                "COD_CLIENTE, COD_VENDEDOR, 1, 1, COD_TIP_VENDA, COD_TIP_DOC, COD_COND_PGTO, FRETE, "
                "COD_PLACA, '5102', 'OBRIGADO PELA PREFERENCIA', 0, 0, 0, 'N' from PEDIDO_CAB "
                "where COD_EMP = 1 and COD_PEDIDO > %2")
            .arg(nota)
            .arg(PrimeiroPedido));
    // Two titles an invoice, on Itaú (even numbers) or Bradesco (odd), numbered; those of the last
    // month still open.
    cn.execute(
        "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CLIENTE, COD_VENDEDOR, DAT_CADASTRO, "
        "DAT_VENCIMENTO, DAT_PGTO_TOTAL, COD_PEDIDO, VLR_FATURA, VLR_TITULO, VLR_RECEBIDO, DES_OBS, "
        "COD_CARGA, "
        "COD_NOSSO_NUMERO, VLR_JURO_DIARIO, TIP_PGTO, COD_USUARIO, COD_BANCO, PERC_MULTA, DIGITO_AGENCIA, "
        "COD_NOTA_FISCAL, COD_AGENCIA, COD_CONTA, STA_CANCELADO) " +
        Numeros() +
        QString("select n.COD_EMP, n.COD_NOTA_FISCAL, K.K + 1, n.COD_CLIENTE, n.COD_VENDEDOR, n.DAT_EMISSAO, "
                "dateadd(28 * (K.K + 1) day to n.DAT_EMISSAO), iif(n.DAT_EMISSAO < current_date - 30, "
                "dateadd(28 * (K.K + 1) day to n.DAT_EMISSAO), null), n.COD_PEDIDO, n.VLR_TOT_NOTA, "
                "cast(n.VLR_TOT_NOTA / 2 as numeric(15,2)), iif(n.DAT_EMISSAO < current_date - 30, "
                "cast(n.VLR_TOT_NOTA / 2 as numeric(15,2)), null), 'Gerado pelo Sistema', n.COD_CARGA, "
                "100 + 2 * C.I + K.K, 0.02, '1', 1, iif(mod(C.I, 2) = 0, 341, 237), 2, "
                "iif(mod(C.I, 2) = 0, '0', '7'), n.COD_NOTA_FISCAL, iif(mod(C.I, 2) = 0, '1584', '3110'), "
                "iif(mod(C.I, 2) = 0, '23456', '0045871'), 'N' from C cross join K join NOTA_CAB n on "
                "n.COD_EMP = 1 and n.COD_NOTA_FISCAL = %1 + C.I and n.COD_SERIE = '01'")
            .arg(PrimeiraNota));
    // Set to 100 + 2·100000 + 1 = 200101, the highest number the titles above take (C.I = 100,000,
    // K.K = 1). Titles run 102, 103 for C.I = 1 onward.
    cn.execute(QString("update CONTA_CORRENTE set COD_NOSSO_NUM = '%1' where COD_EMP = 1 and COD_BANCO in "
                       "(341, 237)")
                   .arg(100 + 2 * Pedidos + 1));
}

void Contadores(db::Connection& cn)
{
    // Each counter receives the highest code generated: client 5,000, product 2,000, order 100100,
    // invoice 110000 and load 1000 + 99999/200 = 1499. The update-or-insert creates a missing
    // counter row and overwrites an existing one.
    const std::pair<const char*, int> contadores[] = {{"COD_CLIENTE", Clientes},
                                                      {"COD_PRODUTO", Produtos},
                                                      {"COD_PEDIDO", PrimeiroPedido + Pedidos},
                                                      {"COD_NOTA_FISCAL", PrimeiraNota + Pedidos},
                                                      {"COD_CARGA", PrimeiraCarga + (Pedidos - 1) / 200}};
    for (const auto& [chave, valor] : contadores)
        cn.execute("update or insert into CONTROLE_NUM (COD_EMP, DES_CODIGO, VLR_CODIGO) values (1, :C, :V) "
                   "matching (COD_EMP, DES_CODIGO)",
                   {QString::fromLatin1(chave), valor});
}

// The optimizer's figures of every index, as a database in use for a year has them.
void Estatisticas(db::Connection& cn)
{
    QStringList indices;
    // Only user indices are read, with the system flag null or 0. The names are gathered and the
    // cursor closed before any statistics command runs on the connection.
    db::Statement st(cn,
                     "select trim(RDB$INDEX_NAME) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
    st.execute();
    while (st.next())
        indices << st.value(0).toString();
    st.close();
    for (const QString& indice : std::as_const(indices))
        cn.execute("set statistics index " + indice);
}

} // namespace

void CresceUmAno(db::Connection& Conexao)
{
    // All inserts and counters commit together, so a failure in any step inside the transaction
    // happens before the commit that would keep any of the rows.
    Conexao.startTransaction();
    CriaClientes(Conexao);
    CriaProdutos(Conexao);
    CriaPedidos(Conexao);
    Contadores(Conexao);
    Conexao.commit();
    // Runs after the commit, so the recomputed figures cover the rows just added.
    Estatisticas(Conexao);
}

AnoDeNegocio ContaAno(db::Connection& Conexao)
{
    // Each count is the whole table, demo rows included.
    auto conta = [&Conexao](const char* Tabela) {
        return Conexao.scalar(QStringLiteral("select count(*) from ") + QLatin1String(Tabela)).toInt();
    };
    AnoDeNegocio ano;
    ano.Clientes = conta("CLIENTE");
    ano.Produtos = conta("PRODUTO");
    ano.Pedidos = conta("PEDIDO_CAB");
    ano.Notas = conta("NOTA_CAB");
    ano.Titulos = conta("CONTA_RECEBER");
    // Products 51 and up are the copies given lots and ESTOQUEPORLOTE 'S'.
    ano.PrimeiroProdutoComLote = ProdutosDemo + 1;
    return ano;
}
