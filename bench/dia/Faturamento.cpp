/*
 * Invoices one load through the program's load form, answering the dialogs it opens, and times
 * that run; it then replays what the run wrote on the floor database with bare statements and
 * times that too. FaturaCarga must run first. PisoFaturamento reads the rows the run left in
 * Sistema through LeEscrito before timing. After repeating the run's reads, it inserts or applies
 * those rows to Piso in one transaction, so both databases end alike.
 */
#include "Faturamento.h"

#include "Apoio.h"

#include "FormTest.h"
#include "LinhasTabela.h"
#include "comum/U_DMAcao.h"
#include "platform/db/Statement.h"
#include "platform/ui/Action.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Form.h"
#include "receivables/FEmiteTituloReceber.h"
#include "receivables/FNotaFiscalCarga.h"

#include <stdexcept>

namespace {

// What the run wrote that the floor writes again, read before the floor is timed.
struct Escrito
{
    // Each member holds the rows of one query, written again on the floor as they were read.
    LinhasTabela Estoque, Notas, Itens, Titulos, Produtos, Conta;
};

Escrito LeEscrito(db::Connection& Sistema, int Carga)
{
    const QList<db::Value> carga{Carga};
    Escrito e;
    // Only snapshot rows dated today are copied.
    e.Estoque = LeLinhas(Sistema, "select * from ESTOQUE_DIARIO where DAT_ESTOQUE = current_date");
    e.Notas = LeLinhas(Sistema, "select * from NOTA_CAB where COD_EMP = 1 and COD_CARGA = :C", carga);
    e.Itens =
        LeLinhas(Sistema,
                 "select i.* from NOTA_ITENS i join NOTA_CAB n on n.COD_EMP = i.COD_EMP and "
                 "n.COD_NOTA_FISCAL = i.COD_NOTA_FISCAL and n.COD_SERIE = i.COD_SERIE where n.COD_EMP = 1 "
                 "and n.COD_CARGA = :C",
                 carga);
    e.Titulos = LeLinhas(Sistema, "select * from CONTA_RECEBER where COD_EMP = 1 and COD_CARGA = :C", carga);
    // Each item's units out of its product's reservation and stock.
    e.Produtos =
        LeLinhas(Sistema,
                 "select i.COD_PRODUTO, i.QTD_VENDA from PEDIDO_ITEM i join PEDIDO_CAB p on p.COD_EMP "
                 "= i.COD_EMP and p.COD_PEDIDO = i.COD_PEDIDO where p.COD_EMP = 1 and p.COD_CARGA = :C",
                 carga);
    // Only the three counters of the bank 341 account are kept; the floor sets them back as the
    // system left them.
    e.Conta = LeLinhas(Sistema, "select COD_NOSSO_NUM, COD_REMESSA, DIGITO_AGENCIA from CONTA_CORRENTE where "
                                "COD_EMP = 1 and COD_BANCO = 341");
    return e;
}

} // namespace

QList<int> FaturaCarga(Escritorio& Escritorio, int Carga, Passo& Medida)
{
    ui::DialogScript& dialogos = Escritorio.Dialogos;
    dialogos.clear();
    bool faturado = false;
    Medida.Mede([&] {
        // Registered before the action executes, so that it is ready when the form opens.
        dialogos.answerForm([&](ui::Form& f) {
            auto& form = dynamic_cast<TF_NotaFiscalCarga&>(f);
            typeOver(form.edtCodCarga, QString::number(Carga));
            click(form.DBEdit2); // the exit date: today
            Escolhe(form.cbxEntregador, "WELLINGTON SOUSA DIAS");
            // The title form the run opens at its end.
            dialogos.answerForm([&](ui::Form& t) {
                auto& titulos = dynamic_cast<TF_EmiteTituloReceber&>(t);
                typeOver(titulos.edtCarga, QString::number(Carga));
                Escolhe(titulos.cbxBanco, "ITAU");
                Escolhe(titulos.cbxAgencia, "ANDRE LUIZ PRADO");
                Escolhe(titulos.cbxContaCorrente, "23456");
                click(titulos.btnGerar);
                t.close();
            });
            click(form.btnGerar);
            // Set only after the generation click returns, so a form that never opened leaves it
            // false and the check below throws.
            faturado = true;
            f.close();
        });
        DMAcao->actGeraNotaFiscalporCarga->execute();
    });
    // The three messages must come exactly and in this order: the invoices, the prompt to generate
    // titles, then the titles.
    const QStringList esperadas{"Notas geradas com sucesso.",
                                QString::fromUtf8("A T E N Ç Ã O !!! Gerar títulos a receber."),
                                QString::fromUtf8("Títulos gerados com sucesso.")};
    if (!faturado || dialogos.messages() != esperadas)
        throw std::runtime_error(
            ("the load was not invoiced: " + dialogos.messages().join(" | ")).toStdString());
    QList<int> notas;
    db::Statement st(Escritorio.Conexao(),
                     "select COD_NOTA_FISCAL from NOTA_CAB where COD_EMP = 1 and COD_CARGA = :C order by 1");
    st.bindAll({Carga});
    st.execute();
    while (st.next())
        notas << st.value(0).toInt();
    return notas;
}

void PisoFaturamento(db::Connection& Piso, db::Connection& Sistema, int Carga, Passo& Medida)
{
    // Read before MedePiso so that copying the run's rows stays out of the floor's time.
    const Escrito e = LeEscrito(Sistema, Carga);
    Medida.MedePiso(
        "the load's orders, their items and each item's tax row read; the stock snapshot, the "
        "invoices, their items, each item's stock and reservation, the numbered titles and the account "
        "written, one transaction",
        [&] {
            Piso.startTransaction();
            db::Statement pedidos(Piso, "select * from VW_CAB_NOTA where COD_EMP = 1 and COD_CARGA = :C");
            db::Statement itens(Piso, "select * from PEDIDO_ITEM where COD_EMP = 1 and COD_PEDIDO = :P");
            db::Statement fiscal(
                Piso, "select f.*, p.VLR_CUE from PRODUTO p join PRODUTO_FISCAL pf on pf.COD_EMP = "
                      "p.COD_EMP and pf.COD_PRODUTO = p.COD_PRODUTO join COD_FISCAL f on f.COD_CTF = "
                      "pf.COD_CTF_SAIDA where p.COD_EMP = 1 and p.COD_PRODUTO = :P and "
                      "pf.COD_TIP_OPERACAO = 4 and pf.COD_UF = :UF");
            pedidos.bindAll({Carga});
            pedidos.execute();
            // The orders are gathered first so that the item statement runs only after the order
            // cursor has been read to its end; the products are gathered the same way before the
            // tax queries.
            QList<std::pair<db::Value, db::Value>> lidos; // order, client's state
            while (pedidos.next())
                lidos.append({pedidos.value("COD_PEDIDO"), pedidos.value("DES_UF_CLIENTE")});
            for (const auto& [pedido, uf] : std::as_const(lidos)) {
                itens.bindAll({pedido});
                itens.execute();
                QList<db::Value> produtos;
                while (itens.next())
                    produtos << itens.value("COD_PRODUTO");
                for (const db::Value& p : std::as_const(produtos)) {
                    // Each item's tax row is looked up by product and by the client's state taken
                    // from the view.
                    fiscal.bindAll({p, uf});
                    fiscal.execute();
                    while (fiscal.next()) {
                    }
                }
            }
            // The invoice headers go in before their items.
            InsereLinhas(Piso, "ESTOQUE_DIARIO", e.Estoque);
            InsereLinhas(Piso, "NOTA_CAB", e.Notas);
            InsereLinhas(Piso, "NOTA_ITENS", e.Itens);
            db::Statement estoque(Piso,
                                  "update PRODUTO set QTD_A_FATURAR = QTD_A_FATURAR - :Q, QTD_EST = QTD_EST "
                                  "- :Q where COD_EMP = 1 and COD_PRODUTO = :P");
            for (const QList<db::Value>& l : e.Produtos.valores) {
                // Each row is (product, quantity); the values go in as quantity, then product.
                estoque.bindAll({l[1], l[0]});
                estoque.execute();
            }
            InsereLinhas(Piso, "CONTA_RECEBER", e.Titulos);
            // value(0) gives an empty list when no account row was read.
            const QList<db::Value>& conta = e.Conta.valores.value(0);
            Piso.execute(
                "update CONTA_CORRENTE set COD_NOSSO_NUM = :N, COD_REMESSA = :R, DIGITO_AGENCIA = :D "
                "where COD_EMP = 1 and COD_BANCO = 341",
                conta);
            Piso.commit();
        });
}
