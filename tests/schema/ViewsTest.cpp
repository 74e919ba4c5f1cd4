// The views, read with the conditions their lists send.
#include "SchemaFixture.h"

namespace {

// Each test reads one view over the four orders left by SetUp, comparing either the order numbers
// that a condition selects or one row of named columns.
class ViewsTest : public SchemaTest
{
protected:
    // Orders of the demo company: 100 open; 101 for a client in Brasília, seller 3, in load 7 with its
    // lots allocated (the load form writes the load into CARGA and the header); 102 cancelled; 103
    // invoiced.
    void SetUp() override
    {
        // The views are read over these orders alone, without the demo's open ones.
        for (const char* tabela : {"PEDIDO_ITEM", "PEDIDO_CAB", "CARGA"})
            cn.execute(QString("delete from %1").arg(tabela));
        pedido(100, 2);
        item(100, 2, 0, 3, "10.00");
        pedido(101, 20);
        item(101, 8, 0, 1, "20.00");
        cn.execute(
            "update CARGA set COD_CARGA = 7, COD_PLACA = 'KDJ-4521' where COD_EMP = 1 and COD_PEDIDO = 101");
        cn.execute(
            "update PEDIDO_CAB set COD_VENDEDOR = 3, COD_COND_PGTO = 6, COD_TIP_DOC = 3, COD_CARGA = 7, "
            "COD_PLACA = 'KDJ-4521', SIT_MONTAGEM = 'S', OBSERVACAO = :OBS where COD_PEDIDO = 101",
            {QString("ENTREGAR PELA DOCA 2. ").repeated(20)});
        pedido(102);
        item(102, 2, 1, 1, "6.00");
        cn.execute("update PEDIDO_CAB set STA_CANCELADO = 'S' where COD_PEDIDO = 102");
        pedido(103);
        item(103, 2, 1, 1, "6.00");
        nota(5001, 103);
    }

    QString pedidos(const QString& view, const QString& condition = {})
    {
        // Joins the order numbers of the view's rows into one ascending string such as "100 101".
        // The condition is pasted in as raw SQL, so it carries its own WHERE, and the default adds
        // nothing.
        return value("select list(COD_PEDIDO, ' ') from (select COD_PEDIDO from " + view + " " + condition +
                     " order by COD_PEDIDO)");
    }
};

} // namespace

TEST_F(ViewsTest, OrderLookupShowsEveryOrderWithItsNames)
{
    // All four orders were created today, so the one-day range selects them all.
    EXPECT_EQ(pedidos("vwpedidovenda", "WHERE dat_cadastro between current_date and current_date"),
              "100 101 102 103");
    // Only 103 has a note, so it alone is invoiced; the cancelled 102 still counts as not
    // invoiced.
    EXPECT_EQ(pedidos("vwpedidovenda", "WHERE sit_faturado = 'N'"), "100 101 102");
    // coalesce turns a null count into 0 before the increment, so the view's NUM_VIAS_IMPRESSAO
    // reads 1.
    cn.execute(
        "update PEDIDO_CAB set NUM_VIAS_PEDIDO = coalesce(NUM_VIAS_PEDIDO, 0) + 1 where COD_PEDIDO = 100");
    // Order 100 is in no load, so its COD_CARGA comes out as 0 rather than empty.
    EXPECT_EQ(row("select NOM_FANTASIA_EMPRESA, RAZAO_SOCIAL_CLIENTE, NOM_CIDADE, DES_BAIRRO, CNPJ_CIC, "
                  "NOM_VENDEDOR, "
                  "DES_COND_PGTO, DES_TIP_DOC, trim(DES_TIP_VENDA), NOME_COMPRADOR, VLR_TOTAL_BRUTO, "
                  "NUM_VIAS_IMPRESSAO, COD_CARGA from vwPedidoVenda where COD_EMP = 1 and COD_PEDIDO = 100"),
              (QStringList{"SERRA DOURADA", "SUPERMERCADO BOM PRECO LTDA", "GOIÂNIA", "SETOR BUENO",
                           "11.223.344/0001-86", "CARLOS EDUARDO MENDES", "28 DIAS", "BOLETO", "VENDA",
                           "DENISE", "30.00", "1", "0"}));
}

TEST_F(ViewsTest, OpenOrderAnalysisListsOrdersNeitherInvoicedNorCancelled)
{
    // The cancelled 102 and the invoiced 103 are left out.
    EXPECT_EQ(pedidos("vwanalisapedido"), "100 101");
    const QString observacao = value("select OBSERVACAO from vwanalisapedido where COD_PEDIDO = 101");
    // The 440-character observation comes out of this view cut to its first 80 characters.
    EXPECT_EQ(observacao.size(), 80);
    EXPECT_TRUE(observacao.startsWith("ENTREGAR PELA DOCA 2. ENTREGAR"));
    EXPECT_EQ(row("select NOM_CIDADE, DES_UF, NOM_VENDEDOR, DES_COND_PGTO, DES_TIP_DOC from vwanalisapedido "
                  "where COD_PEDIDO = 101"),
              (QStringList{"BRASÍLIA", "DF", "JOSE ROBERTO SILVA", "ATACADO 30/60 DIAS", "DINHEIRO"}));
}

TEST_F(ViewsTest, LoadAssemblyListsOpenOrdersWithTheirLoad)
{
    // Order 100 has no load and matches load 0; 101, in load 7, matches only when the condition
    // admits load 7 as well.
    EXPECT_EQ(pedidos("VW_MONTA_CARGA", "WHERE COD_EMP = 1AND COD_CARGA = 0 "), "100");
    EXPECT_EQ(pedidos("VW_MONTA_CARGA",
                      "WHERE COD_EMP = 1AND COD_CIDADE = 9AND  (COD_CARGA = 7 or COD_CARGA = 0 )"),
              "101");
    // Filtering by delivery route still finds the unloaded 100.
    EXPECT_EQ(pedidos("VW_MONTA_CARGA", "WHERE COD_EMP = 1AND COD_ROTA_ENTREGA = 2AND COD_CARGA = 0 "),
              "100");
    EXPECT_EQ(row("select DES_CIDADE, NOM_FANTASIA, VLR_PEDIDO, TOT_PESO, COD_CLIENTE, DES_ROTA_ENTREGA "
                  "from VW_MONTA_CARGA where COD_PEDIDO = 100"),
              (QStringList{"GOIÂNIA", "BOM PRECO", "30.00", "30.000", "2", "GOIANIA SUL"}));
    // Only order 101 was marked assembled, into load 7, so this company's list yields the single
    // value S7.
    EXPECT_EQ(row("select list(SIT_MONTAGEM || COD_CARGA, ' ') from VW_MONTA_LISTA where COD_EMP = 1"),
              QStringList{"S7"});
    // Both open orders are listed, whatever their load.
    EXPECT_EQ(pedidos("VW_MONTA_LISTA"), "100 101");
}

TEST_F(ViewsTest, InvoicingViewGivesTheHeaderDataOfOrdersStillToInvoice)
{
    // The load filter finds 101, the only order SetUp put in load 7.
    EXPECT_EQ(pedidos("VW_CAB_NOTA", "where COD_EMP = 1 and COD_CARGA = 7"), "101");
    EXPECT_EQ(pedidos("VW_CAB_NOTA"), "100 101"); // the cancelled and the invoiced orders are not there
    EXPECT_EQ(
        row("select COD_SERIE, COD_TIP_VENDA, COD_TIP_DOC, COD_COND_PGTO, COD_VENDEDOR, COD_SUPERVISOR, "
            "COD_GERENTE, COD_CLIENTE, COD_PLACA, DES_UF_CLIENTE, DES_UF_EMPRESA, COD_CFOP_ESTADUAL, "
            "COD_CFOP_INTER, CONSUMIDOR_FINAL from  VW_CAB_NOTA  where COD_EMP = 1 and  COD_PEDIDO = 101"),
        (QStringList{"01", "4", "3", "6", "3", "2", "1", "20", "KDJ-4521", "DF", "GO", "5102", "6102", "N"}));
    // Unlike the analysis view, this view keeps the whole 440-character observation.
    EXPECT_EQ(value("select char_length(OBSERVACAO) from VW_CAB_NOTA where COD_PEDIDO = 101"), "440");

    // A single order sent straight to a document gets a load of its own in its CARGA row only; its
    // documents take that load and the plate XXX-0000 from the view.
    cn.execute(
        "update CARGA set COD_CARGA = 9, COD_PLACA = 'XXX-0000' where COD_EMP = 1 and COD_PEDIDO = 100");
    EXPECT_EQ(row("select COD_CARGA, COD_PLACA from VW_CAB_NOTA where COD_EMP = 1 and COD_PEDIDO = 100"),
              (QStringList{"9", "XXX-0000"}));
}

TEST_F(ViewsTest, SaleTableLookupGivesOneRowPerPackageAndFreeLot)
{
    // One table filter serves the count and every row query below.
    const QString where = "WHERE COD_EMP = 1 AND COD_TABELA_VENDA = 1";
    EXPECT_EQ(db.count("VW_PRODUTO", "COD_EMP = 1 AND COD_TABELA_VENDA = 1"),
              102); // 98 packages, 4 lot rows more
    EXPECT_EQ(
        row("select DES_PRODUTO, DES_EMBALAGEM, QTD_A_RETIRAR, QTD_EST, QTD_RESERVADO, VLR_PRECO_AVISTA, "
            "PER_DESC, CONTROLE_POR_LOTE, NUM_LOTE from VW_PRODUTO " +
            where + " and COD_PROD_EMB = 20"),
        (QStringList{"ARROZ TIPO 1 AGULHINHA 1KG", "FD 10UN", "10.000", "890.000", "0.000", "66.15", "5.000",
                     "N", ""}));
    // Package 250 is lot-controlled, so it gives one row per lot with that lot's free quantity;
    // ordering by lot number keeps the string stable.
    EXPECT_EQ(value("select list(NUM_LOTE || '=' || QTDDISPLT, ' ') from (select NUM_LOTE, QTDDISPLT from "
                    "VW_PRODUTO " +
                    where + " and COD_PROD_EMB = 250 order by NUM_LOTE)"),
              "L250312A=240.000000 L250407B=360.000000");

    // 200 reserved plus 40 used equals the 240 that L250312A had free, so that lot drops out and
    // only L250407B is left.
    cn.execute(
        "update ESTOQUE_LOTE_VENDA set QTD_RESERVADA = 200, QTD_UTILIZADA = 40 where COD_LOTE = 'L250312A'");
    EXPECT_EQ(value("select list(NUM_LOTE, ' ') from VW_PRODUTO " + where + " and COD_PROD_EMB = 250"),
              "L250407B");
    // With every lot of product 25 used up, package 250 remains as a single row with no lot number
    // and nothing free.
    cn.execute("update ESTOQUE_LOTE_VENDA set QTD_UTILIZADA = QTD_EST where COD_PRODUTO = 25");
    EXPECT_EQ(row("select count(*), max(NUM_LOTE), max(QTDDISPLT) from VW_PRODUTO " + where +
                  " and COD_PROD_EMB = 250"),
              (QStringList{"1", "", "0.000000"}));
}

TEST_F(ViewsTest, PurchaseEntryLookupJoinsCompanyTypeBuyerAndSupplier)
{
    // Note 4471 refers to supplier 2, sale type 1 and buyer 2; the view gives their names and
    // states.
    cn.execute(
        "insert into NOTA_CAB_ENT (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR, DAT_EMISSAO, "
        "DAT_ENTRADA, COD_TIP_VENDA, COD_COMPRADOR, COD_CFOP, VLR_TOT_NOTA, VLR_TOT_MERC, VLR_IPI, "
        "TIP_FRETE) "
        "values (1, 4471, '1', 2, current_date, current_date, 1, 2, '2102', 1050, 1000, 50, 'C.I.F.')");
    EXPECT_EQ(row("select NOM_RAZAO_SOCIAL, COD_UF_EMP, DES_TIP, SIT_GERAR_TITULO, DES_NOM, "
                  "NOM_RAZAO_SOCIAL_FORNECEDOR, COD_UF_FORNECEDOR, VLR_TOT_IPI, VLR_TOT_NOTA, TIP_FRETE "
                  "from VW_CAB_NOTA_ENT where COD_NOTA_FISCAL = 4471"),
              (QStringList{"DISTRIBUIDORA SERRA DOURADA LTDA", "GO", "COMPRA P/ REVENDA", "S",
                           "PAULO HENRIQUE ROCHA", "CAFE SERRA AZUL IND E COM LTDA", "MG", "50.00", "1050.00",
                           "C.I.F."}));
}

TEST_F(ViewsTest, OrderPrintViewGivesTheItemsOfOneOrderOfOneLoad)
{
    // A second item gives order 101 two rows in the print view.
    item(101, 9, 1, 4, "9.50", "10");
    // Counts the rows by stepping through the statement, which is read with the raw condition text
    // the print sends.
    const auto rows = [&](int pedido, int carga) {
        db::Statement st(
            cn, QString(" select *  from VWPEDIDO_ITEM    where    COD_PEDIDO = %1 and COD_CARGA = %2 "
                        "and COD_EMP = 1")
                    .arg(pedido)
                    .arg(carga));
        st.execute();
        int n = 0;
        while (st.next())
            ++n;
        return n;
    };
    // Items come only with their order's own load: 101 under load 7, 100 under load 0, and nothing
    // for 101 under load 0.
    EXPECT_EQ(rows(101, 7), 2);
    EXPECT_EQ(rows(101, 0), 0);
    EXPECT_EQ(rows(100, 0), 1);
    // The gross value is 4 × 9.50 = 38.00, the 10% discount is 3.80, and the net value is 38.00 −
    // 3.80 = 34.20.
    EXPECT_EQ(
        row("select NOM_RAZAO_SOCIAL, NOM_VENDEDOR, DES_PRODUTO, DES_EMBALAGEM, QTD_PEDIDO, QTD_VENDA, "
            "VLR_PRC_TABELA, PER_DESC, VLR_TOTAL_ITEM, VLR_DESCONTO, VLR_LIQUIDO from VWPEDIDO_ITEM where "
            "COD_PEDIDO = 101 "
            "and COD_PROD_EMB = 91"),
        (QStringList{"SUPERMERCADO PLANALTO DF LTDA", "JOSE ROBERTO SILVA",
                     "CAFE TORRADO E MOIDO TRADICIONAL 250G", "UN", "4", "4", "9.500000", "10.00", "38.00",
                     "3.80", "34.20"})); // the print's meanings: gross, discount, net
}
