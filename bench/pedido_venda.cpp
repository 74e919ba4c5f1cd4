// The sales order on the demo company, in CPU time of this thread (the embedded engine works in it):
// (a) pricing and adding items 1 to 50 through the order form, beside the statements that path sends
//     (the three product procedures, the price row, the product row, the discount procedure and the
//     reservation) prepared once and bound; goal 3x on average, item 50 within 1.25x item 1;
// (b) saving a 50-item order from "Gravar" to the commit, beside the header and its 50 items inserted
//     through one prepared statement per table in one transaction (the same triggers fire); goal 2x;
// (c) the first screen of the open-order analysis at 100,000 orders and of the sale table's product
//     lookup at 100,000 price rows (opened, then the search with nothing typed), and one client's
//     panels with 1,000 orders and titles; goal 0.3 s.
// Best of 5 runs each.
#include "CpuTimer.h"
#include "TestDatabase.h"
#include "comum/U_Acesso.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/AcoesCadastro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/db/Statement.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "sales/AcoesVenda.h"
#include "sales/FConAnalisaPedido.h"
#include "sales/FConProdutoTabela.h"
#include "sales/FPedidoVenda.h"
#include "sales/U_DMVenda.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Itens = 50;
constexpr int Rodadas = 5;

// The demo's products 1 to 50, package 0, priced in sale table 1, with plenty of stock.
int codigo(int i)
{
    return (i + 1) * 10;
}

void cabecalho(TF_PedidoVenda& form)
{
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    cab.field("COD_TIP_VENDA").setValue(4);
    cab.field("COD_TIP_DOC").setValue(1);
    cab.field("COD_VENDEDOR").setValue(1);
    cab.field("COD_TAB_PRECO").setValue(1);
    cab.field("COD_CLIENTE").setValue(2);
    cab.field("COD_COND_PGTO").setValue(2);
    (void)form;
}

// (a) through the form: each item begun, its code priced, posted (checked and reserved).
std::vector<double> itensPeloForm(TF_PedidoVenda& form)
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    form.FatorPrazo = db::Decimal(102, 2);
    std::vector<double> tempos;
    for (int i = 0; i < Itens; ++i) {
        CpuTimer t;
        t.start();
        itens.insert();
        itens.field("COD_PROD_EMB").setValue(codigo(i));
        itens.post();
        tempos.push_back(t.elapsedMs());
    }
    return tempos;
}

// (a) the same statements, prepared once, bound for each item.
struct Direto
{
    explicit Direto(db::Connection& cn)
        : fiscal(cn, "execute procedure PRC_RET_PRODUTO_FISCAL :E, :UF, :P, :T"),
          custo(cn, "execute procedure PRC_RET_VLR_CUE :E, :P"),
          situacao(cn, "execute procedure PRC_RET_SITPROD :E, :P"),
          preco(cn,
                "select tp.*, e.DES_EMBALAGEM, e.QTD_A_RETIRAR from TABELA_PRECO tp join EMBALAGEM e on "
                "e.COD_EMP = tp.COD_EMP and e.COD_PRODUTO = tp.COD_PRODUTO and e.COD_EMBALAGEM = "
                "tp.COD_EMBALAGEM where tp.COD_EMP = :E and tp.COD_TABELA_VENDA = 1 and tp.COD_PRODUTO = :P "
                "and tp.COD_EMBALAGEM = 0"),
          produto(cn, "select * from PRODUTO where COD_EMP = :E and COD_PRODUTO = :P"),
          desconto(cn, "execute procedure PRC_RET_PRCVND_DESC :E, 1, :PE"),
          reserva(cn, "update PRODUTO set QTD_A_FATURAR = coalesce(QTD_A_FATURAR, 0) + :Q where COD_EMP = :E "
                      "and COD_PRODUTO = :P and coalesce(QTD_EST, 0) - coalesce(QTD_A_FATURAR, 0) >= :Q")
    {}

    std::vector<double> itens()
    {
        std::vector<double> tempos;
        for (int i = 0; i < Itens; ++i) {
            CpuTimer t;
            t.start();
            const int p = i + 1;
            consulta(fiscal, {1, QStringLiteral("GO"), p, 4});
            consulta(custo, {1, p});
            consulta(situacao, {1, p});
            consulta(preco, {1, p});
            consulta(produto, {1, p});
            consulta(desconto, {1, codigo(i)});
            reserva.bindAll({1, 1, p});
            reserva.execute();
            tempos.push_back(t.elapsedMs());
        }
        return tempos;
    }

    static void consulta(db::Statement& st, const QList<db::Value>& valores)
    {
        st.bindAll(valores);
        st.execute();
        while (st.next()) {
        }
    }

    db::Statement fiscal, custo, situacao, preco, produto, desconto, reserva;
};

// (b) the order saved through "Gravar", from the click to the commit.
double gravaPeloForm()
{
    TF_PedidoVenda form;
    form.AbreNovo();
    form.show();
    cabecalho(form);
    itensPeloForm(form);
    CpuTimer t;
    t.start();
    form.btnSalvarClick();
    const double ms = t.elapsedMs();
    if (!form.Gravado())
        std::printf("pedido_venda: the order was not saved\n");
    return ms;
}

// (b) the same rows through one prepared statement per table, in one transaction.
double gravaDireto(db::Connection& cn, int Pedido)
{
    CpuTimer t;
    t.start();
    cn.startTransaction();
    db::Statement cab(
        cn, "insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
            "DAT_CADASTRO, COD_TIP_DOC, COD_TIP_VENDA, COD_TAB_PRECO) values "
            "(1, :P, 2, 1, 2, current_date, 1, 4, 1)");
    cab.bindAll({Pedido});
    cab.execute();
    db::Statement item(cn,
                       "insert into PEDIDO_ITEM (COD_EMP, COD_PEDIDO, COD_PRODUTO, DAT_PEDIDO, QTD_PEDIDO, "
                       "QTD_VENDA, VLR_PRC_TABELA, DES_EMBALAGEM, COD_PROD_EMB, COD_EMBALAGEM, "
                       "PER_DESC_TABELA, PER_IPI) values (1, :PED, :P, current_date, 1, 6, 185.895, 'FD', "
                       ":PE, 0, 5, 0)");
    for (int i = 0; i < Itens; ++i) {
        item.bindAll({Pedido, i + 1, codigo(i)});
        item.execute();
    }
    cn.commit();
    return t.elapsedMs();
}

// (c) data: 100,000 orders (9 of 10 invoiced), 100,000 price rows in sale table 3, and client 2 with
// 1,000 invoiced orders, 1,000 open and 1,000 paid titles.
const char* const Numeros = NumerosAte100000;

void preenche(db::Connection& cn)
{
    cn.execute("insert into PEDIDO_CAB (COD_EMP, COD_PEDIDO, COD_CLIENTE, COD_VENDEDOR, COD_COND_PGTO, "
               "DAT_CADASTRO, COD_TIP_DOC, COD_TIP_VENDA, SIT_FATURADO, VLR_OUTRAS_DESP) " +
               QString(Numeros) +
               "select 1, 100000 + I, iif(I <= 1000, 2, mod(I, 29) + 3), 1, 2, dateadd(-mod(I, 700) day to "
               "current_date), 1, 4, "
               "iif(mod(I, 10) = 0, 'N', 'S'), mod(I, 1000) from C");
    cn.execute(
        "insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, COD_PEDIDO, COD_CARGA, COD_CFOP, "
        "DAT_EMISSAO, COD_CLIENTE) select COD_EMP, COD_PEDIDO, '01', 'NF', COD_PEDIDO, 0, '5102', "
        "DAT_CADASTRO, COD_CLIENTE from PEDIDO_CAB where COD_CLIENTE = 2 and SIT_FATURADO = 'S'");
    cn.execute(
        "insert into CONTA_RECEBER (COD_EMP, COD_DOC, COD_PARC, COD_CLIENTE, DAT_VENCIMENTO, VLR_TITULO, "
        "TIP_PGTO, DAT_PGTO_TOTAL, VLR_RECEBIDO) " +
        QString(Numeros) +
        "select 1, 500000 + I, 1, iif(I <= 2000, 2, mod(I, 30) + 1), dateadd(mod(I, 90) - 45 day to "
        "current_date), 100 + mod(I, 50), '1', iif(mod(I, 2) = 0, current_date, null), "
        "iif(mod(I, 2) = 0, 100 + mod(I, 50), null) from C");
    cn.execute("insert into TABELA_VENDA (COD_EMP, COD_TABELA_VENDA, DES_NOM, TIP_STA) values (1, 3, "
               "'GRANDE', 'S')");
    cn.execute("insert into PRODUTO (COD_EMP, COD_PRODUTO, DES_PRODUTO, VLR_CUE, COD_SIT_PRODUTO, QTD_EST) " +
               QString(Numeros) + "select 1, 1000 + I, 'PRODUTO ' || I, 1, 3, 100 from C where I <= 50000");
    cn.execute("insert into EMBALAGEM (COD_EMP, COD_PRODUTO, COD_EMBALAGEM, DES_EMBALAGEM, QTD_A_RETIRAR) " +
               QString(Numeros) + "select 1, 1000 + (I + 1) / 2, mod(I, 2), 'CX', 1 from C");
    cn.execute(
        "insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM, COD_PROD_EMB, "
        "VLR_PRECO_AVISTA, PER_DESC) " +
        QString(Numeros) +
        "select 1, 3, 1000 + (I + 1) / 2, mod(I, 2), (1000 + (I + 1) / 2) * 10 + mod(I, 2), 10, 5 from C");
}

// Busca: a lookup opens empty and lists its rows from the search with nothing typed.
template <class TForm> std::pair<double, double> primeiraTela(TForm& form, bool Busca = false)
{
    QElapsedTimer relogio;
    CpuTimer t;
    relogio.start();
    t.start();
    form.show();
    if (Busca)
        form.btnBuscaClick();
    form.grab();
    return {t.elapsedMs(), relogio.nsecsElapsed() / 1e6};
}

double media(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s / double(v.size());
}

void melhores(std::vector<double>& melhor, const std::vector<double>& rodada)
{
    if (melhor.empty())
        melhor = rodada;
    for (size_t i = 0; i < melhor.size(); ++i)
        melhor[i] = std::min(melhor[i], rodada[i]);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    TestDatabase db(TestDatabase::Seed::Demo);
    db.connection().execute("update PRODUTO set QTD_EST = 1000000 where COD_EMP = 1");
    ConfiguraRegional();
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMAcao = std::make_unique<TDMAcao>();
    LigaAcoesCadastro(*DMAcao);
    LigaAcoesVenda(*DMAcao);
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(*DMCadastro);
    ControleAcesso.CodUsuario = 1;
    ControleAcesso.CodEmp = 1;
    CriaDMVenda();
    db::Connection& cn = DMPrincipal->SQLCnctnPrincipal;

    // (a)
    std::vector<double> form, direto;
    for (int r = 0; r < Rodadas; ++r) {
        TF_PedidoVenda pedido;
        pedido.AbreNovo();
        pedido.show();
        cabecalho(pedido);
        melhores(form, itensPeloForm(pedido));
        DMVenda->CdsPedidoCab.cancel(); // gives the units back
        Direto d(cn);
        melhores(direto, d.itens());
        cn.execute("update PRODUTO set QTD_A_FATURAR = 0 where COD_EMP = 1");
    }
    std::printf("pedido_venda (a): %d items through the form %.2f ms/item, the same statements %.2f ms/item, "
                "ratio %.2f (goal 3); item 50 %.2f ms = %.2fx item 1 %.2f ms (goal 1.25)\n",
                Itens, media(form), media(direto), media(form) / media(direto), form.back(),
                form.back() / form.front(), form.front());

    // (b)
    double grava = 1e12, gravaSql = 1e12;
    for (int r = 0; r < Rodadas; ++r) {
        grava = std::min(grava, gravaPeloForm());
        gravaSql = std::min(gravaSql, gravaDireto(cn, 900000 + r));
    }
    std::printf(
        "pedido_venda (b): a %d-item order saved from \"Gravar\" %.1f ms, inserted by statements %.1f ms, "
        "ratio %.2f (goal 2)\n",
        Itens, grava, gravaSql, grava / gravaSql);

    // (c)
    preenche(cn);
    std::pair<double, double> analise{1e12, 1e12}, produtos{1e12, 1e12};
    double painel = 1e12;
    int linhasAnalise = 0, linhasProdutos = 0, pedidosCliente = 0;
    Filtro.CodTabelaVenda = 3;
    for (int r = 0; r < Rodadas; ++r) {
        {
            TF_ConAnalisaPedido f;
            const auto t = primeiraTela(f);
            analise = {std::min(analise.first, t.first), std::min(analise.second, t.second)};
            linhasAnalise = f.cdsConsulta.recordCount();
            f.cdsConsulta.locate("COD_CLIENTE", {2});
            QElapsedTimer relogio;
            relogio.start();
            f.dbgrdConsultaCellClick();
            f.grab();
            painel = std::min(painel, relogio.nsecsElapsed() / 1e6);
            pedidosCliente = DMVenda->cdsHistPedidos.recordCount();
        }
        TF_ConProdutoTabela p;
        const auto t = primeiraTela(p, true);
        produtos = {std::min(produtos.first, t.first), std::min(produtos.second, t.second)};
        linhasProdutos = p.cdsConsulta.recordCount();
    }
    std::printf(
        "pedido_venda (c): analysis at 100,000 orders, first screen %.1f ms CPU / %.1f ms (%d rows read); "
        "a client's panels (%d invoiced orders, 1,000 open and 1,000 paid titles) %.1f ms; product "
        "lookup at 100,000 price rows, first screen %.1f ms CPU / %.1f ms (%d rows read) (goal 300 ms)\n",
        analise.first, analise.second, linhasAnalise, pedidosCliente, painel, produtos.first, produtos.second,
        linhasProdutos);

    DMVenda.reset();
    DMCadastro.reset();
    DMAcao.reset();
    DMPrincipal.reset();
    return 0;
}
