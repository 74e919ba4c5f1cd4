// Hostile texts in every search box: SQL metacharacters, quotes, comments, wildcards and characters
// Windows-1252 lacks, typed into the query base form's search (each of its columns, in every query
// form: products, accounts, sale-table products, open orders, entries, stock movements, orders), the
// generic lookup, the client searches and the registrations' list searches. Each search lists what it
// finds (or says it found nothing, or asks for a number in a number's column); none shows an error, and the
// database holds afterwards exactly what it held before.
#include "ConPedidoVendaTeste.h"
#include "comum/U_Filtro.h"
#include "comum/forms/unt_padraoconsulta.h"
#include "comum/md_modulo.h"
#include "fiscal/AcoesFiscal.h"
#include "fiscal/FConEntradaNotaFiscal.h"
#include "fiscal/FConMovimentoEstoqueLote.h"
#include "fiscal/U_DMEntrada.h"
#include "masterdata/FBairro.h"
#include "masterdata/FConCadCliente_C.h"
#include "masterdata/FConProduto.h"
#include "masterdata/FCons_contagerencial.h"
#include "masterdata/FPesquisaLista.h"
#include "masterdata/FProduto.h"
#include "platform/db/Statement.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"
#include "sales/FConAnalisaPedido.h"
#include "sales/FConCadCliente.h"
#include "sales/FConProdutoTabela.h"
#include "sales/U_DMVenda.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QRegularExpression>
#include <functional>

namespace pesquisas {

const QStringList Hostis = {
    "'",
    "' OR '1'='1",
    "x'; delete from CLIENTE; --",
    "1; drop table PRODUTO",
    ") or (1=1",
    "%",
    "_",
    "\\",
    "\" /* */ --",
    ":PESQUISA ?",
    "' || (select first 1 NOM_USUARIO from USUARIO) || '",
    QString::fromUtf8("ŁÓDŹ 😀 Ωμέγα 中文 € ‰ ™ ÇÃO"),
    QString(QChar(0xD800)) + "x", // half of a pair, as a broken paste leaves it
    QString(80, u'\'') + "x" + QString(80, u'%'),
    "1e999",
};

// Every row of every table of the database, as one digest: any change shows.
QByteArray Retrato(db::Connection& cn)
{
    QStringList tabelas;
    {
        db::Statement st(cn, "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0 "
                             "and RDB$VIEW_BLR is null order by 1");
        st.execute();
        while (st.next())
            tabelas << st.value(0).toString();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& tabela : tabelas) {
        db::Statement st(cn, "select * from \"" + tabela + "\" order by 1");
        st.execute();
        hash.addData(tabela.toUtf8());
        while (st.next())
            for (const db::Value& v : st.row())
                hash.addData((v.isNull() ? QStringLiteral("\x01") : v.toString() + u'\x02').toUtf8());
    }
    return hash.result();
}

// One search box of one form: the user opens the form once (Aberto: what opening it writes, as the
// stock list's daily snapshot, is not the search's), then types each text into the box and searches;
// Confere looks at what the search showed.
using Aberto = std::function<void()>;
using Confere = std::function<void(const QString& texto)>;
struct Caixa
{
    const char* nome;
    std::function<void(const Aberto&, const Confere&)> pesquisa;
};

// Every column the query form searches: choose it, type the text over the box, "Busca".
template <class Form> void PesquisaNoForm(const Aberto& aberto, const Confere& confere)
{
    Form form;
    activate(form);
    aberto();
    for (const QString& texto : Hostis) {
        for (int i = 0; i < form.cbbFiltro->count(); ++i) {
            form.cbbFiltro->setCurrentIndex(i);
            form.cbbFiltroChange();
            typeOver(form.EdtPesquisa, texto);
            click(form.btnBusca);
        }
        confere(texto);
    }
}

// The text in every box of the client search (each one a condition of the same statement), then
// "Pesquisar".
template <class Form> void PesquisaClientes(const Aberto& aberto, const Confere& confere)
{
    Form form;
    activate(form);
    aberto();
    for (const QString& texto : Hostis) {
        for (ui::Edit* caixa : {form.EdtCod, form.edtCnpjCpf, form.edtRazao, form.edtFant, form.edtCont,
                                form.edtTelefone, form.edtCelular})
            typeOver(caixa, texto);
        click(form.btnPesquisar);
        confere(texto);
    }
}

// A registration's list search: each kind, the text typed.
template <class Form> void PesquisaNaLista(const Aberto& aberto, const Confere& confere)
{
    Form form;
    activate(form);
    aberto();
    for (const QString& texto : Hostis) {
        for (int tipo = 0; tipo < form.Pesquisa->RdgConsulta->items().size(); ++tipo) {
            form.Pesquisa->RdgConsulta->setItemIndex(tipo);
            typeOver(form.Pesquisa->EdtConsulta, texto);
        }
        confere(texto);
    }
}

class PesquisasTest : public ConPedidoVendaTest
{
protected:
    void SetUp() override
    {
        ConPedidoVendaTest::SetUp();
        LigaAcoesFiscal(*DMAcao);
        pedidos();
        dm_modulo = std::make_unique<Tdm_modulo>();
        dm_modulo->Conecta(db.params());
        Filtro.CodTabelaVenda = 1;
    }
    void TearDown() override
    {
        dm_modulo.reset();
        DMEntrada.reset();
        ConPedidoVendaTest::TearDown();
    }

    // The order lookup over May's orders: each column, the text, "Pesquisar".
    void PesquisaPedidos(const Aberto& aberto, const Confere& confere)
    {
        abre();
        aberto();
        form->dtpDataInicial->setDate(QDate(2024, 5, 1));
        form->dtpDataFinal->setDate(QDate(2024, 5, 31));
        form->rdgSituacao->setItemIndex(2);
        for (const QString& texto : Hostis) {
            for (int i = 0; i < form->cbbFiltro->count(); ++i) {
                form->cbbFiltro->setCurrentIndex(i);
                form->cbbFiltroChange();
                typeOver(form->EdtPesquisa, texto);
                click(form->btnPesquisar);
            }
            confere(texto);
        }
        form.reset();
    }

    // The generic lookup over the drivers, as the manifest opens it: each way of comparing.
    void PesquisaGenerica(const Aberto& aberto, const Confere& confere)
    {
        aberto();
        for (const QString& texto : Hostis) {
            for (int opcao = 0; opcao < 3; ++opcao) {
                Tfrm_padraoconsulta consulta;
                dialogs.answerForm([&](ui::Form& f) {
                    auto& c = static_cast<Tfrm_padraoconsulta&>(f);
                    c.RadioGroup_Opcoes->setItemIndex(opcao);
                    typeOver(c.Edit_Pesquisa, texto);
                    c.Pesquisa();
                    c.close();
                });
                consulta.PADRAOCONSULTA("NOM_ENTREGADOR", "NOM_ENTREGADOR \"Nome\", COD_CPF \"CPF\"", {},
                                        "Nome", "NOM_ENTREGADOR", "ENTREGADOR", "S", "Consulta Motoristas",
                                        false);
            }
            confere(texto);
        }
    }
};

} // namespace pesquisas

using namespace pesquisas;

TEST_F(PesquisasTest, HostileTextsChangeNothingButTheSearch)
{
    const Caixa caixas[] = {
        {"consulta de produtos", PesquisaNoForm<TF_ConProduto>},
        {"consulta de contas gerenciais", PesquisaNoForm<TF_ConsContasGerenciais>},
        {"produtos da tabela de preço", PesquisaNoForm<TF_ConProdutoTabela>},
        {"análise de pedidos", PesquisaNoForm<TF_ConAnalisaPedido>},
        {"consulta de entradas", PesquisaNoForm<TF_ConEntradaNotaFiscal>},
        {"movimentos de estoque", PesquisaNoForm<TF_ConMovimentoEstoque>},
        {"movimentos de estoque por lote", PesquisaNoForm<TF_ConMovimentoEstoqueLote>},
        {"consulta de clientes", PesquisaClientes<TF_ConCadCliente_C>},
        {"consulta de clientes do pedido", PesquisaClientes<TF_ConCadCliente>},
        {"lista de produtos", PesquisaNaLista<TF_Produto>},
        {"lista de bairros", PesquisaNaLista<TF_Bairro>},
        {"consulta de pedidos", [this](const Aberto& a, const Confere& c) { PesquisaPedidos(a, c); }},
        {"consulta genérica", [this](const Aberto& a, const Confere& c) { PesquisaGenerica(a, c); }},
    };
    for (const Caixa& caixa : caixas) {
        QByteArray antes;
        auto aberto = [&] {
            antes = Retrato(db.connection());
            dialogs.clear();
        };
        caixa.pesquisa(aberto, [&](const QString& texto) {
            // A refusal of the text is fine (a number's or a date's column asks for one; the order
            // lookup's field refuses what is not its type when "Pesquisar" takes the focus); an error
            // of the database or of the program is not.
            static const QRegularExpression recusaDoCampo(
                "^'.*' não é (uma data válida|um número inteiro válido|um valor numérico válido)$",
                QRegularExpression::DotMatchesEverythingOption);
            for (const ui::DialogScript::Shown& m : dialogs.shown())
                EXPECT_TRUE(m.icon != ui::Icon::Error || recusaDoCampo.match(m.text).hasMatch())
                    << caixa.nome << ": " << texto.toStdString() << ": " << m.text.toStdString();
            dialogs.clear();
        });
        EXPECT_EQ(Retrato(db.connection()), antes) << caixa.nome;
    }
}
