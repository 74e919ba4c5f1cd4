// A day in the office on the demo company, through the main menu and the forms as a user drives them,
// each step working on what the step before wrote: a new client, two purchases bringing new lots, two
// orders (one refused), a picking list and a load, both invoiced with their NF-e requests and titles,
// the remittance files of two banks, the day's prints, a purchase cancelled and a manual stock
// movement. At the end the stock, the lots, the reservations, the counters and the titles are checked
// by queries of the test's own.
#include "CadastrosTeste.h"
#include "DiaTeste.h"
#include "MontaCargaTeste.h"
#include "PdfTools.h"
#include "TabelasTeste.h"

#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "fiscal/FConEntradaNotaFiscal.h"
#include "fiscal/FConMovimentoEstoque.h"
#include "fiscal/FEmiteNotaFiscalCarga.h"
#include "fiscal/FEntradaNotaFiscalLote.h"
#include "fiscal/FNfe.h"
#include "masterdata/FCliente.h"
#include "masterdata/FCons_contagerencial.h"
#include "masterdata/FContaCorrente.h"
#include "masterdata/FFiltro.h"
#include "platform/db/Statement.h"
#include "platform/ui/Action.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Button.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "receivables/FConPedidoVenda.h"
#include "receivables/FEmiteTituloReceber.h"
#include "receivables/FGeraRemessa.h"
#include "receivables/FNotaFiscalCarga.h"
#include "sales/FEmiteMapaExpedicaoCarga.h"
#include "sales/FMontaCarga.h"
#include "sales/FMontaListSep.h"
#include "sales/FPedidoVenda.h"
#include "sales/U_DMVenda.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTabWidget>

namespace {

class UmDiaTest : public DiaTest
{
protected:
    // What the day starts from, read before its first step.
    struct Retrato
    {
        QMap<int, QString> estoque;   // product: QTD_EST
        QMap<QString, QString> lotes; // "product/lot": QTD_EST|QTD_RESERVADA|QTD_UTILIZADA
        QMap<QString, int> contadores;
        QString nossoNumero341, nossoNumero237;
    };
    Retrato antes;

    // What the steps wrote, for the steps after them.
    int cliente = 0, pedido = 0, recusado = 0, lista = 0, carga = 0;
    QList<int> notas; // the day's invoices, both loads

    QString hoje() const { return QDate::currentDate().toString("ddMMyy"); }
    QString um(const QString& sql, const QList<db::Value>& valores = {}) { return db.scalar(sql, valores); }
    int contador(const QString& chave)
    {
        return um("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = :C", {chave})
            .toInt();
    }
    QStringList coluna(const QString& sql)
    {
        QStringList valores;
        db::Statement st(cn(), sql);
        st.execute();
        while (st.next()) {
            QStringList linha;
            for (const db::Value& v : st.row())
                linha << v.toString();
            valores << linha.join(u'|');
        }
        return valores;
    }
    QByteArray le(const QString& relativo) const
    {
        QFile f(drive.file(relativo));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void retrato();
    void umClienteNovo();
    struct Compra
    {
        QString nota, produto, caixas, preco, lote, total, icms;
    };
    void compra(const Compra& C);
    void comprasComLote();
    void doisPedidos();
    void listaECarga();
    void faturaAsCargas();
    void requisicoesNfe();
    void remessasDeDoisBancos();
    void impressosDoDia();
    void umaCompraCanceladaEUmMovimento();
    void oDiaFecha();

    // A load invoiced from its menu item, its titles given to the account in the title form that opens
    // at the end of the run.
    void fatura(int Carga, const QString& Entregador, const QString& Banco, const QString& Gerente,
                const QString& Conta);
    // The remittance of an account for today; the file's bytes.
    QByteArray remessa(const QString& Banco, const QString& Gerente, const QString& Conta,
                       const QString& Arquivo, int Titulos);
};

void UmDiaTest::retrato()
{
    for (const QString& l : coluna("select COD_PRODUTO, QTD_EST from PRODUTO where COD_EMP = 1"))
        antes.estoque.insert(l.section(u'|', 0, 0).toInt(), l.section(u'|', 1));
    for (const QString& l : coluna("select COD_PRODUTO || '/' || COD_LOTE, QTD_EST || '|' || "
                                   "QTD_RESERVADA || '|' || QTD_UTILIZADA from ESTOQUE_LOTE_VENDA"))
        antes.lotes.insert(l.section(u'|', 0, 0), l.section(u'|', 1));
    for (const QString& l : coluna("select DES_CODIGO, VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1"))
        antes.contadores.insert(l.section(u'|', 0, 0), l.section(u'|', 1).toInt());
    antes.nossoNumero341 =
        um("select COD_NOSSO_NUM || '|' || COD_REMESSA from CONTA_CORRENTE where COD_BANCO = 341");
    antes.nossoNumero237 =
        um("select COD_NOSSO_NUM || '|' || COD_REMESSA from CONTA_CORRENTE where COD_BANCO = 237");
}

// Cadastro > Dados cliente > Cliente: the document is checked by its digits and against the other
// clients before the client is saved.
void UmDiaTest::umClienteNovo()
{
    cliente = contador("COD_CLIENTE") + 1;
    abre<TF_Cliente>({"Cadastro", "Dados cliente", "Cliente"}, [&](TF_Cliente& form) {
        press(form, Qt::Key_F5);
        EXPECT_EQ(form.edtCodigo->text(), QString::number(cliente));
        type(form.edtRazao, "mercadinho do dia ltda");
        type(form.edtFantasia, "mercadinho do dia");
        type(form.edtInscEstadual, "10.139.441-1");
        for (const auto& [documento, mensagem] :
             {std::pair<const char*, QString>{"52914837000141", "CNPJ Invalido Digite Novamente ..."},
              {"11223344000186",
               QString::fromUtf8("Cliente já cadastrado no sistema com os dados abaixo\rCodigo "
                                 "Cliente: 2\rRazão Social do Cliente: SUPERMERCADO BOM PRECO "
                                 "LTDA")}}) {
            dialogs.clear();
            typeOver(form.dbedtCnpjCpf, documento);
            press(form.dbedtCnpjCpf, Qt::Key_Tab);
            EXPECT_EQ(dialogs.lastMessage(), mensagem);
            EXPECT_EQ(QApplication::focusWidget(), form.dbedtCnpjCpf);
        }
        dialogs.clear();
        typeOver(form.dbedtCnpjCpf, "52914837000140");
        press(form.dbedtCnpjCpf, Qt::Key_Tab);
        EXPECT_EQ(dialogs.messages(), QStringList());
        type(form.edtEmail, "compras@mercadinhododia.com.br");
        escolhe(form.cbxTipoDocumento, "BOLETO");
        escolhe(form.cbxSitCredito, "NORMAL");
        type(form.edtLimite, "5000");
        form.PageControl2->setCurrentIndex(1);
        type(form.edtEndereco, "rua 10, 250");
        escolhe(form.cbxCidade, QString::fromUtf8("GOIÂNIA"));
        escolhe(form.cbxBairro, "SETOR CENTRAL");
        type(form.edtCep, "74015000");
        type(form.edtFone, "6232124000");
        form.PageControl2->setCurrentIndex(2);
        escolhe(form.cbxTipoCliente, "MERCEARIA");
        escolhe(form.cbxRota, "GOIANIA NORTE");
        escolhe(form.cbxVendedor, "CARLOS EDUARDO MENDES");
        press(form, Qt::Key_F7);
        EXPECT_EQ(dialogs.messages(), QStringList());
    });
    EXPECT_EQ(
        um("select NOM_RAZAO_SOCIAL || '|' || COD_CNPJ_CIC || '|' || VLR_LIMITE_CREDITO || '|' || DES_UF "
           "|| '|' || COD_SIT_CREDITO from CLIENTE where COD_CLIENTE = :C",
           {cliente}),
        "MERCADINHO DO DIA LTDA|52.914.837/0001-40|5000.00|GO|1");
}

// Compras > Entrada N.F. Lote: ten boxes of milk of a new lot, with the installment to pay.
void UmDiaTest::compra(const Compra& C)
{
    abre<TF_EntradaNotaFiscal>({"Compras", "Entrada N.F. Lote"}, [&](TF_EntradaNotaFiscal& form) {
        activate(form);
        const std::pair<ui::DBEdit*, QString> caixas[] = {
            {form.edtNotaFiscal, C.nota}, {form.edtSerie, "1"},       {form.edtFornecedor, "5"},
            {form.edtComprador, "1"},     {form.edtTipoEntrada, "1"}, {form.edtTotalProdutos, C.total},
            {form.edtBaseIcms, C.total},  {form.edtIcms, C.icms},     {form.edtTotalNota, C.total}};
        for (const auto& [caixa, texto] : caixas)
            digitaSobre(caixa, texto);
        digitaComMascara(form.edtDataEmissao, QDate::currentDate().addDays(-1).toString("ddMMyyyy"));
        form.DBGrid1->setFocus(); // entering the grid starts an item
        for (const auto& [campo, texto] : {std::pair<const char*, QString>{"COD_PRODUTO", C.produto},
                                           {"COD_CFOP", "1102"},
                                           {"QTD_COMPRA", C.caixas},
                                           {"VLR_PRC_TABELA", C.preco},
                                           {"NUM_LOTE", C.lote},
                                           {"VLR_BASE_ICMS", C.total},
                                           {"ALQ_ICMS", "12"}}) {
            form.DBGrid1->setCurrentColumn(form.DBGrid1->columnOfField(campo));
            type(form.DBGrid1, texto);
            press(form.DBGrid1, Qt::Key_Tab);
        }
        press(form.DBGrid1, Qt::Key_Down);
        click(form.btnTotalizar);
        dialogs.answerForm([](ui::Form& f) {
            auto& consulta = static_cast<TF_ConsContasGerenciais&>(f);
            click(consulta.btnBusca);
            ASSERT_TRUE(consulta.cdsConsulta.locate("COD_CONTA", {101}));
            f.close();
        });
        click(form.SpdBttnBuscaConta);
        ui::DBGrid* parcelas = form.DBGrid2;
        parcelas->setFocus();
        press(parcelas, Qt::Key_Insert);
        for (const auto& [campo, texto] :
             {std::pair<const char*, QString>{"COD_PARC", "1"},
              {"DAT_VENCIMENTO", QDate::currentDate().addDays(30).toString("ddMMyyyy")},
              {"VLR_TITULO", C.total}}) {
            parcelas->setCurrentColumn(parcelas->columnOfField(campo));
            type(parcelas, texto);
            press(parcelas, Qt::Key_Tab);
        }
        press(parcelas, Qt::Key_Down);
        dialogs.clear();
        click(form.btnSalvar);
        EXPECT_EQ(dialogs.messages(), QStringList{"Entrada realizada com sucesso !"});
    });
}

// Compras > Entrada N.F. Lote, twice: ten boxes of milk and two of cheese, each of a new lot, each
// with the installment to pay.
void UmDiaTest::comprasComLote()
{
    compra({"7301", "25", "10", "48,00", "LDIA01", "480,00", "57,60"});
    compra({"7302", "30", "2", "150,00", "QDIA01", "300,00", "36,00"});
    EXPECT_EQ(
        coluna("select COD_PRODUTO, COD_LOTE, QTD_EST from ESTOQUE_LOTE_VENDA where COD_LOTE in ('LDIA01', "
               "'QDIA01') order by 1"),
        QStringList({"25|LDIA01|120.000000", "30|QDIA01|40.000000"}));
    EXPECT_EQ(coluna("select COD_NOTA_FISCAL, VLR_TOT_NOTA from NOTA_CAB_ENT where COD_FORNECEDOR = 5 and "
                     "COD_NOTA_FISCAL in (7301, 7302) order by 1"),
              QStringList({"7301|480.00", "7302|300.00"}));
}

// The load typed over the print form's and "&Imprimir" clicked.
void imprime(TF_EmiteCarga& Form, const QString& Carga)
{
    typeOver(Form.edtCodCarga, Carga);
    click(Form.btnImprimir);
}

// An amount as the prints show it: "3650.92" is "3.650,92".
QString reais(QString Valor)
{
    Valor.replace(u'.', u',');
    for (int milhar = Valor.indexOf(u',') - 3; milhar > 0; milhar -= 3)
        Valor.insert(milhar, u'.');
    return Valor;
}

// A PDF's lines with their blanks folded, as a reader reads them.
QStringList linhas(const QString& Texto)
{
    QStringList l;
    for (const QString& linha : Texto.split(u'\n'))
        if (!linha.simplified().isEmpty())
            l << linha.simplified();
    return l;
}

// The order form's boxes and grid as the user types into them (see PedidoTest).
void digitaNoPedido(TF_PedidoVenda& Form, QWidget* Caixa, const QString& Texto)
{
    digitaSobre(Caixa, Texto);
    Form.edtVolume->setFocus(Qt::OtherFocusReason); // leaves the box's group
    QCoreApplication::processEvents();
}
void celulaDoPedido(TF_PedidoVenda& Form, const QString& Campo, const QString& Texto)
{
    digitaCelula(Form.dbgrdItensPedido, qMax(0, DMVenda->CdsPedidoItem.viewIndex()), Campo, Texto);
}
void itemDoPedido(TF_PedidoVenda& Form, const QList<std::pair<const char*, QString>>& Celulas)
{
    activate(Form.dbgrdItensPedido);
    Form.dbgrdItensPedido->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    for (const auto& [campo, texto] : Celulas)
        celulaDoPedido(Form, campo, texto);
    press(Form.dbgrdItensPedido, Qt::Key_Down);
}

// Vendas > Pedido venda: two new orders from the order lookup. The new client's, priced from the
// seller's sale table by the condition's term, with the milk the purchase made free and the rice on
// promotion, printed from the lookup; and a Minas Gerais client's paid by cheque, which its credit
// situation refuses.
void UmDiaTest::doisPedidos()
{
    abre<TF_ConPedidoVenda>({"Vendas", "Pedido venda"}, [&](TF_ConPedidoVenda& consulta) {
        dialogs.answerForm([&](ui::Form& f) {
            auto& form = dynamic_cast<TF_PedidoVenda&>(f);
            activate(form);
            pedido = int(DMVenda->CdsPedidoCab.field("COD_PEDIDO").asInteger());
            for (const auto& [caixa, texto] : {std::pair<QWidget*, QString>{form.edtCodTipoVenda, "4"},
                                               {form.edtCodTipoDocumento, "1"},
                                               {form.edtCodVendedor, "1"},
                                               {form.edtCodCliente, QString::number(cliente)},
                                               {form.edtCodCondicao, "2"}})
                digitaNoPedido(form, caixa, texto);
            // Fifty boxes of milk: the free units the purchase brought are needed.
            itemDoPedido(form, {{"COD_PROD_EMB", "250"}, {"QTD_PEDIDO", "50"}});
            // Beyond the table's 5 % only while the promotion runs: 8 %.
            itemDoPedido(form, {{"COD_PROD_EMB", "30"}, {"QTD_PEDIDO", "4"}, {"PER_DESC", "9"}});
            EXPECT_TRUE(dialogs.lastMessage().endsWith(QString::fromUtf8("O Valor permitido é 8")))
                << dialogs.lastMessage().toStdString();
            celulaDoPedido(form, "PER_DESC", "8");
            press(form.dbgrdItensPedido, Qt::Key_Down);
            dialogs.clear();
            press(form, Qt::Key_F7);
            EXPECT_EQ(dialogs.messages(), QStringList());
        });
        consulta.actInserir->trigger();

        // The order as the lookup prints it: its total is the stored one, to the cent.
        ASSERT_TRUE(consulta.cdsConsulta.locate("COD_PEDIDO", {pedido}));
        QFile::remove(pdf());
        consulta.actImprimir->trigger();
        const QStringList impresso = linhas(pdfText(pdf()));
        ASSERT_FALSE(impresso.isEmpty());
        EXPECT_TRUE(impresso[0].startsWith(QString::fromUtf8("PEDIDO DE VENDA Nº %1 ").arg(pedido)));
        const QString total =
            reais(um("select VLR_TOTAL_BRUTO from PEDIDO_CAB where COD_PEDIDO = :P", {pedido}));
        EXPECT_TRUE(impresso.contains("Total do pedido " + total)) << total.toStdString();

        dialogs.answerForm([&](ui::Form& f) {
            auto& form = dynamic_cast<TF_PedidoVenda&>(f);
            activate(form);
            recusado = int(DMVenda->CdsPedidoCab.field("COD_PEDIDO").asInteger());
            for (const auto& [caixa, texto] : {std::pair<QWidget*, QString>{form.edtCodTipoVenda, "4"},
                                               {form.edtCodTipoDocumento, "2"},
                                               {form.edtCodVendedor, "3"},
                                               {form.edtCodCliente, "34"}})
                digitaNoPedido(form, caixa, texto);
            EXPECT_EQ(
                dialogs.lastMessage(),
                QString::fromUtf8("Proibida venda para o cliente deste pedido com pagamento em cheque."));
            press(form, Qt::Key_F8);
        });
        consulta.actInserir->trigger();
    });
    ASSERT_GT(pedido, 0);
    // Each price is the table's raised by the 2 % of "28 DD" (70,20 and 66,42), the discount kept.
    EXPECT_EQ(coluna(QString("select COD_PROD_EMB, QTD_VENDA, VLR_PRC_TABELA, PER_DESC from PEDIDO_ITEM "
                             "where COD_PEDIDO = %1 order by COD_PROD_EMB")
                         .arg(pedido)),
              QStringList({"30|40|71.604000|8.00", "250|600|67.748400|"}));
    EXPECT_EQ(um("select QTD_EST - QTD_A_FATURAR from PRODUTO where COD_EMP = 1 and COD_PRODUTO = 25"),
              "0.000");
    EXPECT_EQ(um("select NUM_VIAS_PEDIDO from PEDIDO_CAB where COD_PEDIDO = :P", {pedido}), "1");
    EXPECT_EQ(recusado, pedido + 1);
    EXPECT_EQ(db.count("PEDIDO_CAB", QString("COD_PEDIDO = %1").arg(recusado)), 0);
}

// Faturamento > Monta Lista de Separação: the new order and a demo order with milk and cheese take
// their lots as they are marked, and the list is saved as a load; Faturamento > Monta carga: two more
// demo orders in a load of their own.
void UmDiaTest::listaECarga()
{
    abre<TF_MontaListSep>({"Faturamento", "Monta Lista de Separação"}, [&](TF_MontaListSep& form) {
        escolhe(form.cbxEmpresa, "DISTRIBUIDORA SERRA DOURADA LTDA");
        escolhe(form.cbxVeiculo, "FORD CARGO 816");
        click(form.btnPesquisar);
        lista = form.edtNumero->text().toInt();
        teclaNoPedido(form, pedido);
        teclaNoPedido(form, 4);
        press(form, Qt::Key_F7);
        EXPECT_EQ(dialogs.messages(), QStringList());
    });
    EXPECT_EQ(lista, antes.contadores["COD_CARGA"] + 1);
    // Oldest lots first: the new order empties the milk's two old lots, and order 4, marked after it,
    // takes its milk from the purchase's lot.
    EXPECT_EQ(coluna(QString("select COD_PEDIDO, COD_PRODUTO, NUM_LOTE, QTD from PEDIDO_ITEM_LOTE where "
                             "COD_PEDIDO in (%1, 4) order by COD_PEDIDO, COD_PRODUTO, NUM_LOTE")
                         .arg(pedido)),
              QStringList({"4|25|LDIA01|12.000000", "4|30|MU2504-01|40.000000",
                           QString("%1|25|L250312A|240.000000").arg(pedido),
                           QString("%1|25|L250407B|360.000000").arg(pedido)}));

    abre<TF_MontaCarga>({"Faturamento", "Monta carga"}, [&](TF_MontaCarga& form) {
        escolhe(form.cbxVeiculo, "MERCEDES-BENZ ACCELO 815");
        click(form.btnPesquisar);
        carga = form.edtNumero->text().toInt();
        teclaNoPedido(form, 3);
        teclaNoPedido(form, 6);
        press(form, Qt::Key_F7);
        EXPECT_EQ(dialogs.messages(), QStringList());
    });
    EXPECT_EQ(carga, lista + 1);
    EXPECT_EQ(coluna(QString("select COD_CARGA, list(COD_PEDIDO) from (select COD_CARGA, COD_PEDIDO from "
                             "PEDIDO_CAB where COD_CARGA in (%1, %2) order by 1, 2) group by COD_CARGA")
                         .arg(lista)
                         .arg(carga)),
              QStringList({QString("%1|4,%2").arg(lista).arg(pedido), QString("%1|3,6").arg(carga)}));
}

void UmDiaTest::fatura(int Carga, const QString& Entregador, const QString& Banco, const QString& Gerente,
                       const QString& Conta)
{
    abre<TF_NotaFiscalCarga>(
        {"Faturamento", "Gerar nota fiscal por", "Carga"}, [&](TF_NotaFiscalCarga& form) {
            digitaSobre(form.edtCodCarga, QString::number(Carga));
            click(form.DBEdit2); // the exit date: today
            escolhe(form.cbxEntregador, Entregador);
            dialogs.clear();
            dialogs.answerForm([&](ui::Form& f) {
                auto& titulos = dynamic_cast<TF_EmiteTituloReceber&>(f);
                digitaSobre(titulos.edtCarga, QString::number(Carga));
                escolhe(titulos.cbxBanco, Banco);
                escolhe(titulos.cbxAgencia, Gerente);
                escolhe(titulos.cbxContaCorrente, Conta);
                click(titulos.btnGerar);
                f.close();
            });
            click(form.btnGerar);
            EXPECT_EQ(dialogs.messages(),
                      QStringList({"Notas geradas com sucesso.",
                                   QString::fromUtf8("A T E N Ç Ã O !!! Gerar títulos a receber."),
                                   QString::fromUtf8("Títulos gerados com sucesso.")}));
        });
    for (const QString& n : coluna(QString("select COD_NOTA_FISCAL from NOTA_CAB where COD_EMP = 1 and "
                                           "COD_CARGA = %1 and COD_SERIE = '01' order by 1")
                                       .arg(Carga)))
        notas << n.toInt();
}

// Faturamento > Gerar nota fiscal por > Carga for both loads, the titles of the first given to Itaú
// and of the second to Bradesco.
void UmDiaTest::faturaAsCargas()
{
    fatura(lista, "WELLINGTON SOUSA DIAS", "ITAU", "ANDRE LUIZ PRADO", "23456");
    fatura(carga, "JOAO BATISTA NOGUEIRA", "BRADESCO", "SILVIA REGINA TAVARES", "0045871");
    EXPECT_EQ(notas.size(), 4); // one invoice an order
    EXPECT_EQ(um(QString("select count(*) from PEDIDO_CAB where COD_CARGA in (%1, %2) and SIT_FATURADO = 'S'")
                     .arg(lista)
                     .arg(carga)),
              "4");
}

// Faturamento > Gerar nota fiscal eletrônica > Por nota: a request file for the sender of each invoice.
void UmDiaTest::requisicoesNfe()
{
    ASSERT_TRUE(QDir().mkpath(drive.file("Nfe/Req")));
    abre<TF_GeraNFE1>({"Faturamento", "Gerar nota fiscal eletrônica", "Por nota"}, [&](TF_GeraNFE1& form) {
        for (int nota : notas) {
            dialogs.clear();
            form.EdtNumNfe->clear();
            type(form.EdtNumNfe, QString::number(nota));
            click(form.btnGerar);
            EXPECT_EQ(dialogs.messages(), QStringList{"Arquivo da Nota Fiscal Gerado com sucesso !"}) << nota;
        }
    });
    QStringList esperados;
    for (int nota : notas)
        esperados << QString("N%1.ini").arg(nota);
    esperados.sort();
    EXPECT_EQ(QDir(drive.file("Nfe/Req")).entryList(QDir::Files | QDir::Hidden), esperados);
    // Each request's invoice total is the stored one, as the sender reads numbers: a decimal comma
    // and no trailing zeros.
    for (int nota : notas) {
        const QString requisicao = QString::fromLatin1(le(QString("Nfe/Req/N%1.ini").arg(nota)));
        QString total = um("select VLR_TOT_NOTA from NOTA_CAB where COD_EMP = 1 and COD_SERIE = '01' and "
                           "COD_NOTA_FISCAL = :N",
                           {nota});
        while (total.contains(u'.') && (total.endsWith(u'0') || total.endsWith(u'.')))
            total.chop(1);
        EXPECT_TRUE(requisicao.contains("\r\nvNF=" + total.replace(u'.', u',') + "\r\n"))
            << nota << " " << total.toStdString();
    }
}

QByteArray UmDiaTest::remessa(const QString& Banco, const QString& Gerente, const QString& Conta,
                              const QString& Arquivo, int Titulos)
{
    abre<TF_geraremessa>(
        {QString::fromUtf8("Administração Financeira"), QString::fromUtf8("Gera Remessa Bancária")},
        [&](TF_geraremessa& form) {
            escolhe(form.cbxBanco, Banco);
            escolhe(form.cbxAgencia, Gerente);
            escolhe(form.cbxContaCorrente, Conta);
            form.dtpDataInicial->setDate(QDate::currentDate());
            form.dtpDataFinal->setDate(QDate::currentDate());
            click(form.BitBtn1);
            dialogs.clear();
            click(form.btnGerar);
            EXPECT_TRUE(dialogs.lastMessage().contains(QString("\rQuantidade de Titulos: %1\r").arg(Titulos)))
                << dialogs.lastMessage().toStdString();
        });
    return le(Arquivo);
}

// Administração Financeira > Gera Remessa Bancária: today's boleto titles of each account, each in its
// bank's file; every record 400 characters, one detail a title, the values adding up to the titles'.
void UmDiaTest::remessasDeDoisBancos()
{
    // The title form left its bank's agencies and accounts on the shared lists, as it does; the user
    // looks the accounts up in their registration, which shows every one again.
    abre<TF_ContaCorrente>({"Cadastro", "Dados bancário", "Conta corrente"}, [](TF_ContaCorrente&) {});
    struct Conta
    {
        int banco;
        const char *nome, *gerente, *conta;
        QString arquivo;
        int carga;
    };
    const Conta contas[] = {
        {341, "ITAU", "ANDRE LUIZ PRADO", "23456", "Itau/C" + hoje() + "C.txt", lista},
        {237, "BRADESCO", "SILVIA REGINA TAVARES", "0045871", "Bradesco/CB" + hoje() + ".REM", carga}};
    for (const Conta& c : contas) {
        SCOPED_TRACE(c.nome);
        const QStringList titulos =
            coluna(QString("select COD_NOSSO_NUMERO, VLR_TITULO from CONTA_RECEBER where "
                           "COD_CARGA = %1 and TIP_PGTO = '1' order by COD_DOC, COD_PARC")
                       .arg(c.carga));
        ASSERT_FALSE(titulos.isEmpty());
        const QByteArray arquivo = remessa(c.nome, c.gerente, c.conta, c.arquivo, titulos.size());
        const QList<QByteArray> registros = arquivo.split('\n');
        ASSERT_EQ(registros.last(), QByteArray()); // the last record ends with CR LF too
        int detalhes = 0;
        qint64 centavos = 0, esperado = 0;
        for (int r = 0; r + 1 < registros.size(); ++r) {
            const QByteArray& reg = registros[r];
            ASSERT_EQ(reg.size(), 401) << r; // 400 and the CR
            EXPECT_EQ(reg.mid(394, 6).toInt(), r + 1);
            if (reg.startsWith('1')) { // a title's detail: its value in cents at 127-139
                ++detalhes;
                centavos += reg.mid(126, 13).toLongLong();
            }
        }
        for (const QString& t : titulos) // "1234.56": the stored value's cents
            esperado += t.section(u'|', 1).remove(u'.').toLongLong();
        EXPECT_EQ(detalhes, titulos.size());
        EXPECT_EQ(centavos, esperado);
        EXPECT_TRUE(registros[registros.size() - 2].startsWith('9'));
    }
}

// The prints of the day into PDF files (the new order was printed from its lookup): the price table
// from the reports menu, the load's expedition map, its manifest and its invoices on the pre-printed
// form.
void UmDiaTest::impressosDoDia()
{
    dialogs.answerForm([](ui::Form& f) { click(dynamic_cast<TF_Filtro&>(f).btnOK); });
    aciona({QString::fromUtf8("Relatórios"), QString::fromUtf8("Tabela de preço")});
    const QString tabela = pdfText(pdf());
    EXPECT_TRUE(tabela.contains(QString::fromUtf8("TABELA DE PREÇOS")));
    EXPECT_TRUE(tabela.contains("ARROZ PARBOILIZADO 1KG"));

    abre<TF_EmiteMapaExpedicaoCarga>(
        {"Faturamento", QString::fromUtf8("Mapa de expedição"), "Carga"},
        [&](TF_EmiteMapaExpedicaoCarga& form) {
            imprime(form, QString::number(lista));
            EXPECT_EQ(dialogs.lastMessage(),
                      QString::fromUtf8("Mapa de expedição já foi enviado para impressão."));
        });
    const QString mapa = pdfText(pdf()).simplified();
    EXPECT_TRUE(mapa.contains(QString("Carga %1 Empresa 1").arg(lista))) << mapa.toStdString();
    EXPECT_TRUE(mapa.contains("LEITE UHT INTEGRAL 1L"));

    // The manifest has no menu item (the item of its name says it moved to the commercial program): its
    // action runs with the load's codes, as a load print hands them.
    Filtro.CodEmp = 1;
    Filtro.CodCarga = lista;
    Filtro.Serie = "01";
    QFile::remove(pdf());
    DMAcao->actRelRomaneioCarga->execute();
    // The manifest's titles add up to the load's, to the cent.
    const QStringList romaneio = linhas(pdfText(pdf()));
    EXPECT_TRUE(romaneio.contains(
        "Totais " +
        reais(um("select sum(VLR_TITULO) from CONTA_RECEBER where COD_EMP = 1 and COD_CARGA = :C", {lista})) +
        " 0,00"))
        << romaneio.join("\n").toStdString();
    EXPECT_EQ(romaneio.filter("MERCADINHO DO DIA LTDA BOLETO").size(), 1);

    abre<TF_EmiteNotaFiscalCarga>(
        {"Faturamento", "Emitir nota fiscal por", "Carga"}, [&](TF_EmiteNotaFiscalCarga& form) {
            imprime(form, QString::number(lista));
            EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Notas já foram enviadas para impressão."));
        });
    EXPECT_TRUE(pdfText(impressora()).contains("MERCADINHO DO DIA LTDA"));
}

// Compras > Entrada N.F.: the milk's purchase cannot be cancelled any more, its units were sold; the
// cheese's, untouched, is cancelled with its stock. Faturamento > Movimento estoque: three units of the
// parboiled rice broken in the warehouse go out by hand.
void UmDiaTest::umaCompraCanceladaEUmMovimento()
{
    abre<TF_ConEntradaNotaFiscal>({"Compras", "Entrada N.F."}, [&](TF_ConEntradaNotaFiscal& consulta) {
        activate(consulta);
        ASSERT_TRUE(consulta.cdsConsulta.locate("COD_NOTA_FISCAL", {7301}));
        dialogs.answer(ui::ModalResult::Yes);
        consulta.btnCancelar->click();
        // 600 + 120 bought, 612 invoiced.
        EXPECT_EQ(
            dialogs.lastMessage(),
            QString::fromUtf8("A nota fiscal nº 7301 não pode ser cancelada: o estoque ficaria negativo."
                              "\rProduto 25 LEITE UHT INTEGRAL 1L: estoque 108, a retirar 120."));
        ASSERT_TRUE(consulta.cdsConsulta.locate("COD_NOTA_FISCAL", {7302}));
        dialogs.answer(ui::ModalResult::Yes);
        consulta.btnCancelar->click();
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Nota cancelada com sucesso."));
    });
    EXPECT_EQ(
        coluna("select COD_NOTA_FISCAL from NOTA_CAB_ENT where COD_FORNECEDOR = 5 and COD_NOTA_FISCAL in "
               "(7301, 7302)"),
        QStringList{"7301"});
    EXPECT_EQ(db.count("CONTA_PAGAR", "COD_DOC = 7302"), 0);

    abre<TF_ConMovimentoEstoque>({"Faturamento", "Movimento estoque"}, [&](TF_ConMovimentoEstoque& form) {
        activate(form);
        ASSERT_TRUE(form.cdsConsulta.locate("COD_PRODUTO;COD_EMBALAGEM", {3, 1}));
        dialogs.answerForm([](ui::Form& f) {
            auto& quantidade = static_cast<TInputQuantidade&>(f);
            typeOver(quantidade.Edit, "3");
            quantidade.btnOk->click();
        });
        form.btnSaida->click();
        EXPECT_EQ(dialogs.messages(), QStringList());
    });
    EXPECT_EQ(
        um("select TIP_ENTRADA || '|' || QTD_MOVIMENTO || '|' || COD_USUARIO from MOVIMENTO_ESTOQUE where "
           "COD_PROD = 3"),
        "N|3.0000|1");
}

// What the day did, counted by queries of the test's own, against the stock, lots, reservations,
// counters and titles the routines left.
void UmDiaTest::oDiaFecha()
{
    // Stock: as the day began, plus the purchase, less the units of the invoiced orders.
    QMap<int, double> esperado;
    for (auto e = antes.estoque.cbegin(); e != antes.estoque.cend(); ++e)
        esperado[e.key()] = e.value().toDouble();
    esperado[25] += 120; // the cheese's purchase was cancelled, three units of rice broken
    esperado[3] -= 3;
    for (const QString& l :
         coluna(QString("select i.COD_PRODUTO, sum(i.QTD_VENDA) from PEDIDO_ITEM i join PEDIDO_CAB c on "
                        "c.COD_EMP = i.COD_EMP and c.COD_PEDIDO = i.COD_PEDIDO where c.COD_CARGA in (%1, %2) "
                        "and c.SIT_FATURADO = 'S' group by i.COD_PRODUTO")
                    .arg(lista)
                    .arg(carga)))
        esperado[l.section(u'|', 0, 0).toInt()] -= l.section(u'|', 1).toDouble();
    QMap<int, double> estoque;
    for (const QString& l : coluna("select COD_PRODUTO, QTD_EST from PRODUTO where COD_EMP = 1"))
        estoque[l.section(u'|', 0, 0).toInt()] = l.section(u'|', 1).toDouble();
    EXPECT_EQ(estoque, esperado);

    // Reservations: every product holds the units of the orders still open, and nothing else.
    EXPECT_EQ(
        coluna("select p.COD_PRODUTO, p.QTD_A_FATURAR from PRODUTO p where p.COD_EMP = 1 and "
               "p.QTD_A_FATURAR is distinct from (select coalesce(sum(i.QTD_VENDA), 0) from PEDIDO_ITEM i "
               "join PEDIDO_CAB c on c.COD_EMP = i.COD_EMP and c.COD_PEDIDO = i.COD_PEDIDO join TIP_VENDA t "
               "on t.COD_TIP_VENDA = c.COD_TIP_VENDA where i.COD_EMP = 1 and i.COD_PRODUTO = p.COD_PRODUTO "
               "and c.SIT_FATURADO = 'N' and c.STA_CANCELADO = 'N' and t.MOVIMENTA_ESTOQUE = 'S')"),
        QStringList());

    // Lots: the purchase's lot is new; each lot reserves what the day's allocations took from it, and
    // each allocated item was served by them.
    QMap<QString, QString> lotes = antes.lotes;
    lotes.insert("25/LDIA01", "0.000000|0.000000|0.000000");
    lotes.insert("30/QDIA01", "0.000000|0.000000|0.000000"); // bought and given back
    for (auto l = lotes.begin(); l != lotes.end(); ++l) {
        const QStringList q = l.value().split(u'|');
        const QStringList c = l.key().split(u'/');
        const double tomado =
            um("select coalesce(sum(QTD), 0) from PEDIDO_ITEM_LOTE where COD_PRODUTO = :P and "
               "NUM_LOTE = :L",
               {c[0].toInt(), c[1]})
                .toDouble();
        const double est = q[0].toDouble() + (l.key() == "25/LDIA01" ? 120 : 0);
        *l = QString::number(est) + "|" + QString::number(q[1].toDouble() + tomado) + "|" + q[2];
    }
    QMap<QString, QString> agora;
    for (const QString& l :
         coluna("select COD_PRODUTO || '/' || COD_LOTE, QTD_EST, QTD_RESERVADA, QTD_UTILIZADA "
                "from ESTOQUE_LOTE_VENDA"))
        agora.insert(l.section(u'|', 0, 0), QString::number(l.section(u'|', 1, 1).toDouble()) + "|" +
                                                QString::number(l.section(u'|', 2, 2).toDouble()) + "|" +
                                                l.section(u'|', 3, 3));
    EXPECT_EQ(agora, lotes);
    EXPECT_EQ(
        coluna("select i.COD_PEDIDO, i.COD_PROD_EMB from PEDIDO_ITEM i where i.QTD_ATENDIDA is distinct "
               "from (select sum(l.QTD) from PEDIDO_ITEM_LOTE l where l.COD_EMP = i.COD_EMP and "
               "l.COD_PEDIDO = i.COD_PEDIDO and l.COD_PRODUTO = i.COD_PRODUTO) and i.QTD_ATENDIDA > 0"),
        QStringList());

    // Counters: a client, two order numbers (the refused order's too), two loads, the two allocation
    // runs, one invoice an order; each the highest number stored where it names one.
    const QMap<QString, int>& a = antes.contadores;
    EXPECT_EQ(contador("COD_CLIENTE"), a["COD_CLIENTE"] + 1);
    EXPECT_EQ(um("select max(COD_CLIENTE) from CLIENTE").toInt(), contador("COD_CLIENTE"));
    EXPECT_EQ(contador("COD_PEDIDO"), a["COD_PEDIDO"] + 2);
    EXPECT_EQ(um("select max(COD_PEDIDO) from PEDIDO_CAB where COD_EMP = 1").toInt(),
              contador("COD_PEDIDO") - 1);
    EXPECT_EQ(contador("COD_CARGA"), a["COD_CARGA"] + 2);
    EXPECT_EQ(contador("NUM_TRANS_SAI"), a["NUM_TRANS_SAI"] + 2);
    EXPECT_EQ(contador("COD_NOTA_FISCAL"), a["COD_NOTA_FISCAL"] + 4);
    EXPECT_EQ(um("select max(COD_NOTA_FISCAL) from NOTA_CAB where COD_EMP = 1 and COD_SERIE = '01'").toInt(),
              contador("COD_NOTA_FISCAL"));

    // Titles: each invoice's add up to its total; the accounts gave their next numbers once each and
    // counted one run each.
    for (int nota : notas)
        EXPECT_EQ(um("select sum(VLR_TITULO) from CONTA_RECEBER where COD_EMP = 1 and COD_DOC = :N", {nota}),
                  um("select VLR_TOT_NOTA from NOTA_CAB where COD_EMP = 1 and COD_SERIE = '01' and "
                     "COD_NOTA_FISCAL = :N",
                     {nota}))
            << nota;
    for (const auto& [banco, antesConta, c] :
         {std::tuple<int, QString, int>{341, antes.nossoNumero341, lista},
          {237, antes.nossoNumero237, carga}}) {
        const int boletos =
            um("select count(*) from CONTA_RECEBER where COD_CARGA = :C and TIP_PGTO = '1'", {c}).toInt();
        EXPECT_EQ(um("select COD_NOSSO_NUM || '|' || COD_REMESSA from CONTA_CORRENTE where COD_BANCO = :B",
                     {banco}),
                  QString("%1|%2")
                      .arg(antesConta.section(u'|', 0, 0).toLongLong() + boletos)
                      .arg(antesConta.section(u'|', 1).toInt() + 1))
            << banco;
        EXPECT_EQ(
            um("select count(distinct COD_NOSSO_NUMERO) from CONTA_RECEBER where COD_BANCO = :B and "
               "COD_NOSSO_NUMERO is not null",
               {banco}),
            um("select count(*) from CONTA_RECEBER where COD_BANCO = :B and COD_NOSSO_NUMERO is not null",
               {banco}));
    }
}

} // namespace

TEST_F(UmDiaTest, ADayInTheOfficeFromANewClientToTheRemittanceFilesAddsUp)
{
    retrato();
    umClienteNovo();
    comprasComLote();
    doisPedidos();
    listaECarga();
    faturaAsCargas();
    requisicoesNfe();
    remessasDeDoisBancos();
    impressosDoDia();
    umaCompraCanceladaEUmMovimento();
    oDiaFecha();
    EXPECT_EQ(dialogs.unexpected(), QStringList());
}
