// The reports as their actions print them, read back from the PDF files: load 7 of the demo
// company, its invoices, quotes, titles, movements, allocations and a purchase entry.
#include "CargaSete.h"
#include "RelatorioTeste.h"

#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/reports/AcoesRelatorio.h"
#include "comum/reports/U_DMRelatorio.h"

#include "platform/db/Statement.h"
#include "platform/ui/Abort.h"

#include <QFile>

namespace {

// Each test prints through the real report actions on the demo database and reads the PDF back as
// text lines.
class AcoesRelatorioTest : public RelatorioTest
{
protected:
    void SetUp() override
    {
        // The base SetUp prepares the database and report output, and load 7's data is then added
        // on top of it.
        RelatorioTest::SetUp();
        CargaSete::Monta(db.connection());
    }

    // Lines of every page, in order.
    static QStringList todas(const QStringList& paginas)
    {
        QStringList l;
        for (const QString& p : paginas)
            l += linhas(p);
        return l;
    }

    // The lines that hold every one of the texts, in order.
    static QStringList com(const QStringList& lista, const QStringList& textos)
    {
        QStringList achadas;
        for (const QString& l : lista)
            if (std::all_of(textos.begin(), textos.end(), [&](const QString& t) { return l.contains(t); }))
                achadas << l;
        return achadas;
    }

    // Filtro is shared with the actions, and printing resets these codes, so each print needs them
    // set again first.
    void pedido(int CodPedido, const QString& Serie, int CodCarga)
    {
        Filtro.CodEmp = 1;
        Filtro.CodPedido = CodPedido;
        Filtro.Serie = Serie;
        Filtro.CodCarga = CodCarga;
    }
};

} // namespace

TEST_F(AcoesRelatorioTest, PriceListStartsEachSaleTableOnAPageWithItsTermsAsColumns)
{
    // -1 on all three codes puts every sale table, supplier and product group in the price list.
    Filtro.CodTabelaVenda = -1;
    Filtro.CodFornecedor = -1;
    Filtro.CodGrupoProduto = -1;
    // Removed first so that the pages read come from this print and not from an earlier one.
    QFile::remove(pdf());
    ImprimeTabelaPreco();
    const QStringList paginas = pdfPages(pdf());
    keepPageImage(pdf(), 1, "tabela-preco");
    ASSERT_GE(paginas.size(), 2);

    // Becomes the index of the first page of table 2; it must end up above 0, so table 1 comes
    // first.
    int primeiraDaTabela2 = -1;
    for (int p = 0; p < paginas.size(); ++p) {
        const QStringList l = linhas(paginas[p]);
        // Each page starts with the report title and its 1-based page number: index 0 reads
        // "Página 1".
        EXPECT_EQ(l.first(), "TABELA DE PREÇOS Página " + QString::number(p + 1));
        if (paginas[p].contains("Tabela de venda 2 - TABELA ATACADO")) {
            primeiraDaTabela2 = p;
            EXPECT_FALSE(paginas[p].contains("TABELA GERAL VAREJO"));
            // The table's name comes first on its page, under the page header.
            EXPECT_EQ(l[2], "Tabela de venda 2 - TABELA ATACADO");
        }
    }
    ASSERT_GT(primeiraDaTabela2, 0);
    // Pages before the first page of table 2 belong to the retail table; that page and the ones
    // after it belong to the wholesale table.
    const QStringList varejo = todas(paginas.mid(0, primeiraDaTabela2));
    const QStringList atacado = todas(paginas.mid(primeiraDaTabela2));
    EXPECT_EQ(linhas(paginas[0])[2], "Tabela de venda 1 - TABELA GERAL VAREJO");
    // The line's terms head the columns; a table with fewer terms leaves the rest blank.
    EXPECT_EQ(com(varejo, {"Linha: GRAOS"}).size(), 1);
    // Every line's column titles (repeated on the pages it runs over) name the table's terms.
    const QStringList titulosVarejo = com(varejo, {"Código Produto"});
    EXPECT_GE(titulosVarejo.size(), 8);
    for (const QString& t : titulosVarejo)
        EXPECT_EQ(t, "Código Produto Emb. Qtd. À vista Desc. % Prom. % A VISTA 28 DD 28/56 DD 28/42/56");
    EXPECT_EQ(
        com(varejo, {"ARROZ TIPO 1 AGULHINHA 5KG FD 6UN"}),
        QStringList({"10 ARROZ TIPO 1 AGULHINHA 5KG FD 6UN 6 182,25 5,00 182,25 185,90 188,63 189,54"}));
    EXPECT_EQ(com(atacado, {"ARROZ TIPO 1 AGULHINHA 5KG FD 6UN"}),
              QStringList({"10 ARROZ TIPO 1 AGULHINHA 5KG FD 6UN 6 172,80 3,00 172,80 177,98"}));
    const QStringList titulosAtacado = com(atacado, {"Código Produto"});
    EXPECT_GE(titulosAtacado.size(), 8);
    for (const QString& t : titulosAtacado)
        EXPECT_EQ(t, "Código Produto Emb. Qtd. À vista Desc. % Prom. % A VISTA 30/60 DD");
    // Every sellable price of the company, once.
    const int precos =
        db.scalar("select count(*) from TABELA_PRECO t join PRODUTO p on p.COD_EMP = t.COD_EMP "
                  "and p.COD_PRODUTO = t.COD_PRODUTO where p.COD_SIT_PRODUTO in (3, 4) "
                  "and t.VLR_PRECO_AVISTA > 0")
            .toInt();
    // Each price line holds its package unit (FD, UN or CX) between spaces. Counting those lines
    // over both tables must give one line per price the query counts.
    EXPECT_EQ(com(varejo, {" FD "}).size() + com(varejo, {" UN "}).size() + com(varejo, {" CX "}).size() +
                  com(atacado, {" FD "}).size() + com(atacado, {" UN "}).size() +
                  com(atacado, {" CX "}).size(),
              precos);
}

TEST_F(AcoesRelatorioTest, ClientCritiqueListsEveryClientByNameWithItsVerdict)
{
    // imprime runs the action and returns the text of its PDF pages.
    const QStringList l = todas(imprime(DMAcao->actRelCriticaSintegraCliente));
    // Each client has exactly one of the three verdicts, so their sum equals the clients of
    // company 1.
    const int veredictos = com(l, {"Inscrição válida para "}).size() +
                           com(l, {"Inscrição inválida para "}).size() + com(l, {"Dados incorretos."}).size();
    const int clientes = db.count("CLIENTE", "COD_EMP = 1");
    EXPECT_EQ(veredictos, clientes);
    EXPECT_EQ(com(l, {"Total: " + QString::number(clientes)}).size(), 1);
    EXPECT_EQ(
        com(l, {"MARIA APARECIDA DOS SANTOS"}),
        QStringList({"7 123.456.789-09 MARIA APARECIDA DOS SANTOS GO ISENTO Inscrição válida para GO."}));
    EXPECT_TRUE(
        com(l, {"MERCEARIA ASA NORTE LTDA"}).first().endsWith("DF 0700021000110 Inscrição válida para DF."));
    // By name: each client's line comes in the order of the names.
    qsizetype anterior = -1;
    db::Statement nomes(db.connection(),
                        "select NOM_RAZAO_SOCIAL from CLIENTE where COD_EMP = 1 order by NOM_RAZAO_SOCIAL");
    nomes.execute();
    while (nomes.next()) {
        // The name is padded with spaces so that it matches as a whole name on exactly one line.
        const QStringList linha = com(l, {" " + nomes.value(0).toString() + " "});
        ASSERT_EQ(linha.size(), 1) << nomes.value(0).toString().toStdString();
        EXPECT_GT(l.indexOf(linha.first()), anterior);
        anterior = l.indexOf(linha.first());
    }
}

TEST_F(AcoesRelatorioTest, SupplierCritiqueListsTheActiveSuppliersByNameAndState)
{
    // Supplier 9 is made inactive before printing, so it is left out of the list and the total.
    db.connection().execute("update FORNECEDOR set TIP_STA = 'N' where COD_FORNECEDOR = 9");
    const QStringList l = todas(imprime(DMAcao->actRelCriticaSintegraFornecedor));
    EXPECT_TRUE(l[0].startsWith(QString::fromUtf8("CRÍTICA SINTEGRA - INSCRIÇÃO ESTADUAL DOS FORNECEDORES")));
    const int ativos = db.count("FORNECEDOR", "COD_EMP = 1 and TIP_STA = 'S'");
    EXPECT_EQ(com(l, {"Total: " + QString::number(ativos)}).size(), 1);
    EXPECT_TRUE(com(l, {"TRANSPORTES RAPIDO"}).isEmpty()); // no longer active
    const QStringList cafe = com(l, {"CAFE SERRA AZUL IND E COM LTDA"});
    ASSERT_EQ(cafe.size(), 1);
    EXPECT_TRUE(cafe[0].startsWith("2 "));
    EXPECT_TRUE(cafe[0].contains(" MG 7021458930050 Inscrição ")) << cafe[0].toStdString();
    EXPECT_TRUE(cafe[0].endsWith(" para MG.")) << cafe[0].toStdString();
    // By name: the sugar supplier first, the cleaning one after the dairy.
    EXPECT_LT(l.indexOf(com(l, {"ACUCAR E ALIMENTOS"}).first()), l.indexOf(cafe[0]));
    EXPECT_LT(l.indexOf(com(l, {"LATICINIOS BOA VISTA"}).first()),
              l.indexOf(com(l, {"LIMPEZA TOTAL"}).first()));
}

TEST_F(AcoesRelatorioTest, OrderPrintShowsItsItemsTotalsAndDueDatesThenResetsTheCodes)
{
    pedido(101, "", 99); // a stale load handed with the order changes nothing
    const QStringList paginas = imprime(DMAcao->actRelPedidoVenda);
    ASSERT_EQ(paginas.size(), 1);
    const QStringList l = linhas(paginas[0]);
    // The header shows the order number and today's date as dd/MM/yyyy.
    EXPECT_EQ(l[0], "PEDIDO DE VENDA Nº 101 " + QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(com(l, {"Cliente: 2 - SUPERMERCADO BOM PRECO LTDA"}).size(), 1);
    EXPECT_EQ(com(l, {"Ped. cliente: PC-778"}).size(), 1);
    EXPECT_EQ(com(l, {"Observação: ENTREGAR PELA MANHA"}).size(), 1);
    // Items in package order, the 2,5 % discount taken as stored.
    EXPECT_EQ(com(l, {"FD 6UN"}),
              QStringList({"10 ARROZ TIPO 1 AGULHINHA 5KG FD 6UN 10 12,40 2,50 124,00 3,10 120,90"}));
    EXPECT_LT(l.indexOf(com(l, {"FD 6UN"}).first()),
              l.indexOf(com(l, {"ARROZ TIPO 1 AGULHINHA 1KG"}).first()));
    EXPECT_EQ(com(l, {"ARROZ TIPO 1 AGULHINHA 1KG"}),
              QStringList({"21 ARROZ TIPO 1 AGULHINHA 1KG UN 7 4,12 0,00 28,86 0,00 28,86"}));
    // Three items total 155,37. Taking off the 3,10 discount leaves 152,27 net, and adding 15,00
    // of freight gives the order's 167,27.
    EXPECT_EQ(com(l, {"Total dos itens"}), QStringList({"3 itens Total dos itens 155,37"}));
    EXPECT_EQ(com(l, {"Líquido dos itens"}), QStringList({"Líquido dos itens 152,27"}));
    EXPECT_EQ(com(l, {"Frete"}), QStringList({"Frete 15,00"}));
    // The printed lines add up to the order's total as the database keeps it.
    EXPECT_EQ(db.scalar("select VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_PEDIDO = 101"), "167.27");
    EXPECT_EQ(com(l, {"Total do pedido"}), QStringList({"Total do pedido 167,27"}));
    const QString venc1 = QDate::currentDate().addDays(28).toString("dd/MM/yyyy");
    const QString venc2 = QDate::currentDate().addDays(56).toString("dd/MM/yyyy");
    // The two instalments, due in 28 and 56 days, split the 152,27 net as 76,14 + 76,13, with the
    // odd cent on the first.
    EXPECT_EQ(com(l, {"5001 "}), QStringList({"5001 1 " + venc1 + " 76,14", "5001 2 " + venc2 + " 76,13"}));

    // After printing, the order, load and series are cleared, the company code stays, and the
    // report module is released.
    EXPECT_EQ(int(Filtro.CodPedido), -1);
    EXPECT_EQ(int(Filtro.CodCarga), -1);
    EXPECT_TRUE(Filtro.Serie.isEmpty());
    EXPECT_EQ(int(Filtro.CodEmp), 1); // the logged company stays
    EXPECT_EQ(DMRelatorio, nullptr);
}

TEST_F(AcoesRelatorioTest, QuotePrintOfALoadGivesEachQuotedOrderItsOwnPages)
{
    // Adds order 105 to load 7 with an invoice of series OC, next to order 103, which is already
    // in that load.
    db.connection().execute(
        "insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
        "DAT_CADASTRO, "
        "COD_TIP_DOC, COD_TIP_VENDA, COD_CARGA) values (1, 105, 9, 3, 1, current_date, 3, 3, 7)");
    db.connection().execute(
        "insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, COD_PROD_EMB, COD_EMBALAGEM, "
        "DES_EMBALAGEM, QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA, PER_DESC) values "
        "(1, 105, 12, 121, 1, 'UN', 2, 2, 12.83, 0)");
    db.connection().execute(
        "insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_CARGA, COD_PEDIDO, "
        "COD_CLIENTE) values (1, 105, 'OC', 7, 105, 9)");
    // With no order code, series OC and load 7, the print covers that load's orders with OC
    // invoices, one order to a page.
    pedido(-1, "OC", 7);
    const QStringList paginas = imprime(DMAcao->actRelPedidoVenda);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(linhas(paginas[0])[0].startsWith("PEDIDO DE VENDA Nº 103 "));
    EXPECT_EQ(com(linhas(paginas[0]), {"Total do pedido"}), QStringList({"Total do pedido 35,10"}));
    EXPECT_FALSE(paginas[0].contains("CAFE SOLUVEL"));
    EXPECT_TRUE(linhas(paginas[1])[0].startsWith("PEDIDO DE VENDA Nº 105 "));
    // 2 × 12,83 = 25,66, with no discount, which is also the order's total.
    EXPECT_EQ(com(linhas(paginas[1]), {"CAFE SOLUVEL 100G"}),
              QStringList({"121 CAFE SOLUVEL 100G UN 2 12,83 0,00 25,66 0,00 25,66"}));
    EXPECT_EQ(com(linhas(paginas[1]), {"Total do pedido"}), QStringList({"Total do pedido 25,66"}));

    // Another series without an order prints nothing.
    pedido(-1, "01", 7);
    // Even when nothing prints, the series is still cleared.
    EXPECT_TRUE(imprime(DMAcao->actRelPedidoVenda).isEmpty());
    EXPECT_TRUE(Filtro.Serie.isEmpty());
}

TEST_F(AcoesRelatorioTest, WarehouseOrderPrintsShowSupplierCodesAndStorageAddresses)
{
    pedido(101, "", -1);
    const QStringList retrato = todas(imprime(DMAcao->actRelPedidoVendaRep));
    EXPECT_EQ(com(retrato, {"ARROZ TIPO 1 AGULHINHA 5KG"}).size(), 1);
    EXPECT_EQ(com(retrato, {"Rua 1 Bloco 1 Nível 2"}).size(), 1);
    EXPECT_EQ(com(retrato, {"Total do pedido 167,27"}).size(), 1);

    // Set again because the previous print reset the codes.
    pedido(101, "", -1);
    imprime(DMAcao->actRelPedidoVendaRepLat);
    // The landscape version prints on A4 turned sideways, 842 by 595 points.
    EXPECT_EQ(pdfInfo(pdf(), "Page size"), "842 x 595 pts (A4)");
    const QStringList paisagem = todas(pdfPages(pdf()));
    // The supplier code comes from the database, and the expected line is built around it.
    const QString forn = db.scalar("select COD_PROD_FORN from PRODUTO where COD_EMP = 1 and COD_PRODUTO = 1");
    EXPECT_EQ(com(paisagem, {"FD 6UN"}),
              QStringList({"10 " + forn +
                           " ARROZ TIPO 1 AGULHINHA 5KG 1 1 2 FD 6UN 10 12,40 2,50 124,00 3,10 120,90"}));
}

TEST_F(AcoesRelatorioTest, StockMovementsOfTheLastMinutesPickingListAndEntryMirror)
{
    Filtro.CodCarga = 30; // minutes
    const QStringList mov = todas(imprime(DMAcao->actRelMovEst));
    EXPECT_EQ(mov[0].section(' ', 0, 2), "MOVIMENTO DE ESTOQUE");
    // Whole-line match on three texts at once: the movement type, the product, and its quantities,
    // values and user.
    EXPECT_EQ(com(mov, {"Saida 1", "ARROZ TIPO 1 AGULHINHA 5KG", "60,000 252,000 22,500 ADMIN 1/1/2"}).size(),
              1);
    EXPECT_TRUE(com(mov, {"CAFE TORRADO"}).isEmpty()); // yesterday's
    EXPECT_EQ(com(mov, {"1 movimentos"}).size(), 1);
    // The minutes carried in CodCarga are reset after the print.
    EXPECT_EQ(int(Filtro.CodCarga), -1);

    const QStringList sep = todas(imprime(DMAcao->actRelListaSep));
    EXPECT_EQ(com(sep, {"Separação nº"}), QStringList({"Separação nº 501"}));
    EXPECT_EQ(com(sep, {"Pedido "}), QStringList({"Pedido 101 - 2 SUPERMERCADO BOM PRECO LTDA"}));
    // One line an allocation, the package of the order's item.
    EXPECT_EQ(com(sep, {"L07"}), QStringList({"21 01-1006 ARROZ TIPO 1 AGULHINHA 1KG L0702 4",
                                              "21 01-1006 ARROZ TIPO 1 AGULHINHA 1KG L0703 3",
                                              "10 01-1003 ARROZ TIPO 1 AGULHINHA 5KG L0701 10"}));
    EXPECT_EQ(com(sep, {"Total do pedido"}), QStringList({"Total do pedido 17"}));

    Filtro.CodEmp = 1;
    Filtro.CodNotaFiscal = 88123;
    Filtro.CodFornecedor = 1;
    Filtro.Serie = "1";
    const QStringList esp = todas(imprime(DMAcao->actRelEspelhoEntrada));
    EXPECT_EQ(com(esp, {"Nota fiscal: 88123 Série: 1"}).size(), 1);
    EXPECT_EQ(com(esp, {"Fornecedor: CEREALISTA VALE DO ARAGUAIA LTDA"}).size(), 1);
    // 50 × 138,000 = 6.900,00, the item's total in the mirror.
    EXPECT_EQ(com(esp, {"ARROZ TIPO 1 AGULHINHA 5KG"}),
              QStringList({"1 ARROZ TIPO 1 AGULHINHA 5KG 6 50 22,500 138,000 6.900,00"}));
    EXPECT_EQ(com(esp, {"Total da nota"}), QStringList({"Total da nota 9.000,00"}));
    // The invoice and supplier codes are reset after the mirror prints.
    EXPECT_EQ(int(Filtro.CodNotaFiscal), -1);
    EXPECT_EQ(int(Filtro.CodFornecedor), -1);
}

TEST_F(AcoesRelatorioTest, BankSlipRowsAreMadeForTheLoadsSlipTitlesAndNothingPrints)
{
    TDMRelatorio modulo;
    // GeraBoletos returns false, yet it fills cdsBoleto with the two titles and 40 fields, leaving
    // NossoNumero null.
    EXPECT_FALSE(modulo.GeraBoletos(1, 7));
    EXPECT_EQ(modulo.cdsBoleto.recordCount(), 2); // the two titles of the BOLETO invoice
    EXPECT_EQ(modulo.cdsBoleto.fieldCount(), 40);
    EXPECT_TRUE(modulo.cdsBoleto.field("NossoNumero").isNull());

    Filtro.CodEmp = 1;
    Filtro.CodCarga = 7;
    // The action prints no pages and still resets the load code.
    EXPECT_TRUE(imprime(DMAcao->actRelBoletoBancario).isEmpty());
    EXPECT_EQ(int(Filtro.CodCarga), -1);
}

TEST_F(AcoesRelatorioTest, ExpeditionMapCountsThePackagesOfTheLoad)
{
    Filtro.CodEmp = 1;
    Filtro.CodCarga = 7;
    const QStringList l = todas(imprime(DMAcao->actRelMapaExpedicao));
    EXPECT_EQ(l[0].section(' ', 0, 2), "MAPA DE EXPEDIÇÃO");
    EXPECT_EQ(com(l, {"Carga 7 Empresa 1"}).size(), 1);
    // Products in name order with their package counts. The last line adds them up:
    // 5+7+10+4+6+3+2+12+12 = 61 over 9 products.
    EXPECT_EQ(
        com(l, {",000"}),
        QStringList({"31 ARROZ PARBOILIZADO 1KG UN 5,000", "21 ARROZ TIPO 1 AGULHINHA 1KG UN 7,000",
                     "10 ARROZ TIPO 1 AGULHINHA 5KG FD 6UN 10,000", "121 CAFE SOLUVEL 100G UN 4,000",
                     "91 CAFE TORRADO E MOIDO TRADICIONAL 250G UN 6,000",
                     "81 CAFE TORRADO E MOIDO TRADICIONAL 500G UN 3,000",
                     "40 FEIJAO CARIOCA TIPO 1 1KG FD 10UN 2,000", "51 FEIJAO PRETO TIPO 1 1KG UN 12,000",
                     "71 MILHO DE PIPOCA 500G UN 12,000", "9 produtos 61,000"}));
    EXPECT_EQ(int(Filtro.CodCarga), -1);
}

TEST_F(AcoesRelatorioTest, ManifestSeparatesBankSlipTitlesAndListsTheBonuses)
{
    Filtro.CodEmp = 1;
    Filtro.CodCarga = 7;
    Filtro.Serie = "01";
    const QStringList l = todas(imprime(DMAcao->actRelRomaneioCarga));
    EXPECT_EQ(l[0].section(' ', 0, 2), "ROMANEIO DE CARGA");
    EXPECT_EQ(com(l, {"Peso total:"}), QStringList({"Peso total: 348,40 Volumes: 56"}));
    // Per city totals, with the same amounts repeated per client on the next lines and both shown
    // together in the totals line.
    EXPECT_EQ(com(l, {" GO "}).mid(0, 2), QStringList({"ANÁPOLIS GO 417,98", "GOIÂNIA GO 152,27"}));
    EXPECT_EQ(com(l, {"LTDA", "/GO"}).mid(0, 2),
              QStringList({"9 - SUPERMERCADO ALIANCA ANAPOLIS LTDA 44.556.677/0002-67 ANÁPOLIS/GO 417,98",
                           "2 - SUPERMERCADO BOM PRECO LTDA 11.223.344/0001-86 GOIÂNIA/GO 152,27"}));
    EXPECT_EQ(com(l, {"BOLETO"}).size(), 2);
    EXPECT_EQ(com(l, {"5002 SUPERMERCADO ALIANCA ANAPOLIS LTDA CHEQUE 1"}).size(), 1);
    EXPECT_EQ(com(l, {"Totais"}), QStringList({"Totais 152,27 417,98"}));
    EXPECT_EQ(com(l, {"5003 "}), QStringList({"5003 SUPERMERCADO ALIANCA ANAPOLIS LTDA ANÁPOLIS/GO 50,28"}));
    EXPECT_TRUE(Filtro.Serie.isEmpty());
}

TEST_F(AcoesRelatorioTest, AFailedMapSaysSoAndEndsSilentlyWithItsCodesReset)
{
    // The report file points at a file that does not exist and is closed, so the next print has to
    // load it and fails.
    DMPrincipal->Rel.setFileName(pasta.filePath("nao-existe.rav"));
    DMPrincipal->Rel.close();
    Filtro.CodEmp = 1;
    Filtro.CodCarga = 7;
    // The failure shows one message with no icon and then throws ui::Abort; the codes are still
    // reset and the module is released.
    EXPECT_THROW(DMAcao->actRelMapaExpedicao->execute(), ui::Abort);
    EXPECT_EQ(dialogs.lastMessage(), "Erro na impressão do relatório de mapa de expedição");
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
    EXPECT_EQ(int(Filtro.CodCarga), -1);
    EXPECT_EQ(DMRelatorio, nullptr);

    Filtro.CodCarga = 7;
    Filtro.Serie = "01";
    // The manifest fails the same way and also clears the series.
    EXPECT_THROW(DMAcao->actRelRomaneioCarga->execute(), ui::Abort);
    EXPECT_EQ(dialogs.lastMessage(), "Erro na impressão do relatório de romeneio de carga");
    EXPECT_TRUE(Filtro.Serie.isEmpty());
}

TEST_F(AcoesRelatorioTest, AReportNameTheProjectLacksPrintsAndSaysNothing)
{
    TDMRelatorio modulo;
    QFile::remove(pdf());
    // Executa on an unknown report name returns false, writes no PDF and shows no dialog.
    EXPECT_FALSE(modulo.Executa("RpNaoExiste"));
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}
