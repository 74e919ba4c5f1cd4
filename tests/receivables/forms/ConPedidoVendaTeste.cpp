/*
 * Support code for the order lookup fixture. SetUp builds the sales module, wires the receivable
 * actions, opens the report project with its output going to a PDF file in a temporary folder, and
 * creates the sender's request folders on the temporary drive. TearDown releases the form and the
 * modules and resets the global Filtro, so no test inherits another's settings. pedidos() seeds
 * the orders described in the header, and the query helpers read back order columns, stock, the
 * listed numbers and the request files. Recusa and Pergunta build the message texts the tests
 * expect.
 */
#include "ConPedidoVendaTeste.h"

#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "comum/reports/U_DMRelatorio.h"
#include "platform/db/Statement.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/RadioGroup.h"
#include "receivables/AcoesFinanceiro.h"
#include "sales/U_DMVenda.h"

#include <QDateEdit>
#include <QDir>

void ConPedidoVendaTest::SetUp()
{
    CadastrosTest::SetUp();
    // Filtro is global, so this limit of 20 items per document stays in force until TearDown puts
    // back a default TFiltro.
    Filtro.QtdItemNota = 20;
    CriaDMVenda();
    LigaAcoesFinanceiro(*DMAcao);
    // The report project comes from the source tree, so the tests depend on that file being
    // present.
    DMPrincipal->AbreRelatorios(QStringLiteral(ZVK_SOURCE_DIR "/resources/Executavel/Relatorios/ZVK.rav"));
    report::OutputSystem& saida = DMPrincipal->RvSystem;
    // The setup options are cleared before the destination is set, so every print goes to the PDF
    // file and not to a printer or a preview.
    saida.clearSetupOptions();
    saida.setDestination(report::OutputSystem::Destination::File);
    saida.setOutputFileName(pdf());
    // These two folders must exist before a test checks the request files, because arquivosNfe and
    // arquivosNfce only list what is in them.
    QDir(drive.path()).mkpath("Nfe/Req");
    QDir(drive.path()).mkpath("NFC/REQ");
}

void ConPedidoVendaTest::TearDown()
{
    // The form is released first, then the modules, and Filtro is reset to a default-built TFiltro
    // before the base class tears down.
    form.reset();
    DMRelatorio.reset();
    DMVenda.reset();
    Filtro = TFiltro();
    CadastrosTest::TearDown();
}

void ConPedidoVendaTest::pedido(int Numero, const QDate& Data, int TipoVenda, const QList<ItemTeste>& Itens,
                                int Empresa, int Cliente)
{
    GravaPedido(
        db.connection(),
        {.Empresa = Empresa, .Pedido = Numero, .Cliente = Cliente, .TipoVenda = TipoVenda, .Itens = Itens});
    // The stored order's date is overwritten afterwards by company and number, because the order
    // is written with no date of its own. Two companies can use the same number, so both keys are
    // needed.
    db.connection().execute("update PEDIDO_CAB set DAT_CADASTRO = :D where COD_EMP = :E and COD_PEDIDO = :P",
                            {Data, Empresa, Numero});
}

void ConPedidoVendaTest::pedidos()
{
    db::Connection& cn = db.connection();
    // A sale type described " VENDA ", taxed as the plain sale.
    cn.execute("insert into TIP_VENDA (COD_TIP_VENDA, DES_TIP, SIT_GERAR_TITULO, MOVIMENTA_ESTOQUE, "
               "COD_CFOP_ESTADUAL, COD_CFOP_INTER) values (6, ' VENDA ', 'S', 'S', '5102', '6102')");
    // Every fiscal row of operation 4 is copied to operation 6, so products can be taxed under the
    // new sale type exactly as under the plain sale.
    cn.execute("insert into PRODUTO_FISCAL (COD_EMP, COD_PRODUTO, COD_UF, COD_TIP_OPERACAO, COD_CTF_SAIDA, "
               "COD_CTF_ENTRADA) select COD_EMP, COD_PRODUTO, COD_UF, 6, COD_CTF_SAIDA, COD_CTF_ENTRADA "
               "from PRODUTO_FISCAL where COD_TIP_OPERACAO = 4");
    pedido(101, Dia(30, 4));
    pedido(102, Dia(1, 5), 4, {{.Produto = 2, .Caixas = 3}, {.Produto = 3, .Caixas = 2}});
    pedido(103, Dia(31, 5), 5);
    pedido(104, Dia(15, 5), 3);
    pedido(105, Dia(20, 5), 6);
    pedido(106, Dia(10, 5));
    GravaCarga(cn, 1, 12, {106});
    pedido(107, Dia(12, 5));
    // Order 107 is marked as invoiced and order 108 gets a null situation. The listing tests show
    // that a null counts as neither "A Faturar" nor "Faturado".
    cn.execute("update PEDIDO_CAB set SIT_FATURADO = 'S' where COD_EMP = 1 and COD_PEDIDO = 107");
    pedido(108, Dia(14, 5));
    cn.execute("update PEDIDO_CAB set SIT_FATURADO = null where COD_EMP = 1 and COD_PEDIDO = 108");
    pedido(109, Dia(1, 6));
    pedido(110, Dia(16, 5));
    cn.execute("update PEDIDO_CAB set STA_CANCELADO = 'S' where COD_EMP = 1 and COD_PEDIDO = 110");
    pedido(111, Dia(18, 5), 4, {{.Produto = 2}}, 1, 3);
    // Company 2's order reuses number 102, so any lookup or update that ignores COD_EMP shows up
    // in the tests.
    pedido(102, Dia(15, 4), 4, {{.Produto = 2}}, 2); // another company's order of the same number
}

TF_ConPedidoVenda& ConPedidoVendaTest::abre()
{
    form = std::make_unique<TF_ConPedidoVenda>();
    activate(*form);
    return *form;
}

void ConPedidoVendaTest::pesquisa(const QDate& Inicio, const QDate& Fim, int Situacao)
{
    form->dtpDataInicial->setDate(Inicio);
    form->dtpDataFinal->setDate(Fim);
    form->rdgSituacao->setItemIndex(Situacao);
    // The search runs only when the button is clicked. Setting the dates and the situation alone
    // does not reload the list.
    click(form->btnPesquisar);
}

QList<int> ConPedidoVendaTest::listados()
{
    QList<int> numeros;
    data::ClientDataSet& lista = form->cdsConsulta;
    // The helper reads the grid's current view row by row and sorts the numbers, so the
    // comparisons do not depend on the grid's sort order.
    for (int i = 0; i < lista.viewCount(); ++i)
        numeros.append(lista.viewValue(i, lista.field("COD_PEDIDO")).toInt());
    std::sort(numeros.begin(), numeros.end());
    return numeros;
}

void ConPedidoVendaTest::seleciona(int Pedido)
{
    // An ASSERT inside this void helper returns only from the helper, and the calling test goes on
    // after the failure.
    ASSERT_TRUE(form->cdsConsulta.locate("COD_EMP;COD_PEDIDO", {1, Pedido})) << Pedido;
}

void ConPedidoVendaTest::abreEm(int Pedido, int Situacao)
{
    abre();
    pesquisa(Dia(1, 5), Dia(31, 5), Situacao);
    seleciona(Pedido);
}

QString ConPedidoVendaTest::coluna(int Pedido, const QString& Colunas, int Empresa)
{
    QStringList valores;
    // The column list is pasted into the SQL text as given. A null value is shown as "<null>", and
    // an order that does not exist gives an empty string.
    db::Statement st(db.connection(),
                     "select " + Colunas + " from PEDIDO_CAB where COD_EMP = :E and COD_PEDIDO = :P");
    st.bindAll({Empresa, Pedido});
    st.execute();
    if (st.next())
        for (int i = 0; i < st.columns().size(); ++i)
            valores.append(st.value(i).isNull() ? QStringLiteral("<null>") : st.value(i).toString());
    return valores.join(u'|');
}

QString ConPedidoVendaTest::estoque(int Produto)
{
    // The two quantities are joined by the database into one "est/res" text, so the comparisons
    // use the database's number format.
    return db.scalar(
        "select QTD_EST || '/' || QTD_A_FATURAR from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P",
        {Produto});
}

QString ConPedidoVendaTest::devolucao(int Pedido)
{
    QStringList produtos;
    for (int produto : {2, 3})
        produtos << db.scalar(
            "select p.QTD_EST || '/' || (p.QTD_A_FATURAR - coalesce((select sum(i.QTD_VENDA) "
            "from PEDIDO_ITEM i where i.COD_EMP = 1 and i.COD_PEDIDO = :PE and i.COD_PRODUTO = "
            "p.COD_PRODUTO), 0)) from PRODUTO p where p.COD_EMP = 1 and p.COD_PRODUTO = :PR",
            {Pedido, produto});
    return produtos.join(u' ');
}

QStringList ConPedidoVendaTest::arquivosNfe() const
{
    // Only file names are returned, sorted by name, so two listings can be compared as lists.
    return QDir(drive.file("Nfe/Req")).entryList(QDir::Files, QDir::Name);
}

QStringList ConPedidoVendaTest::arquivosNfce() const
{
    return QDir(drive.file("NFC/REQ")).entryList(QDir::Files, QDir::Name);
}

namespace {

// The text opens with a line break and separates its lines with \r, the same way the form builds
// its messages.
const QString ClienteBomPreco =
    QString::fromUtf8("\rdo Cliente nome fantasia: BOM PRECO\ré razão social : SUPERMERCADO BOM PRECO LTDA");

} // namespace

QString Recusa(int Pedido, const char* Fim)
{
    // A refusal is the order line, the client's names, a \r and the ending text.
    return QString::fromUtf8("O pedido nº ") + QString::number(Pedido) + ClienteBomPreco + u'\r' +
           QString::fromUtf8(Fim);
}

QString Pergunta(const char* Inicio, int Pedido)
{
    // A question is its opening text, the number and then the client's names.
    return QString::fromUtf8(Inicio) + QString::number(Pedido) + ClienteBomPreco;
}
