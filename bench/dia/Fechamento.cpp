/*
 * Checks, after a benchmark day has run, that the database and the files it left agree with what
 * the day should have produced. Fotografa is called before the day to snapshot stock, lot
 * reservations and the account's counter. ConfereDia then runs a Conferencia's checks in a fixed
 * sequence. Each check compares counts or sums read by SQL, or bytes read from files, against
 * values derived from that snapshot and the day's record. A failed check adds one line to Falhas,
 * so every check still runs after an earlier one fails.
 */
#include "Fechamento.h"

#include "PdfTools.h"
#include "Pedidos.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>

namespace {

// Runs Sql with Valores bound in order and returns every result row as its column values, so
// callers can loop over a query without handling the statement.
QList<QList<db::Value>> Linhas(db::Connection& cn, const QString& Sql, const QList<db::Value>& Valores = {})
{
    db::Statement st(cn, Sql);
    st.bindAll(Valores);
    st.execute();
    QList<QList<db::Value>> linhas;
    while (st.next())
        linhas << st.row();
    return linhas;
}

// Joins the numbers with ", " for an SQL in (...) list; {12, 15} gives "12, 15".
QString Lista(const QList<int>& Numeros)
{
    QStringList texto;
    for (int n : Numeros)
        texto << QString::number(n);
    return texto.join(", ");
}

// A number as the request file writes it: decimal comma, no trailing zeros.
QString NumeroArquivo(const db::Value& Valor)
{
    // Zeros are stripped only when the text has a decimal point, so "100" stays as it is, "100.00"
    // becomes "100." then "100", and "1234.50" ends as "1234,5" once the point is swapped.
    QString t = Valor.toDecimal().toString();
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t.replace(u'.', u',');
}

// Holds the connection, the snapshot taken before the day and the day's record, and gathers a
// failure line from each check method into Falhas.
class Conferencia
{
public:
    Conferencia(Escritorio& E, const Retrato& Antes, const Dia& D)
        : e(E), cn(E.Conexao()), antes(Antes), dia(D)
    {}

    QStringList Falhas;

    void Confere(bool Certo, const QString& Falha)
    {
        if (!Certo)
            Falhas << Falha;
    }
    int Um(const QString& Sql, const QList<db::Value>& Valores = {})
    {
        return cn.scalar(Sql, Valores).toInt();
    }

    void Pedidos()
    {
        const QString lista = Lista(dia.Pedidos);
        Confere(dia.Pedidos.size() == PedidosDoDia, QString("%1 orders saved").arg(dia.Pedidos.size()));
        Confere(Um("select count(*) from PEDIDO_ITEM where COD_EMP = 1 and COD_PEDIDO in (" + lista + ")") ==
                    PedidosDoDia * ItensPorPedido,
                "the orders do not hold 20 items each");
        Confere(
            Um("select count(*) from PEDIDO_CAB where COD_EMP = 1 and SIT_FATURADO = 'S' and COD_CARGA = :C "
               "and COD_PEDIDO in (" +
                   lista + ")",
               {dia.Carga}) == PedidosDoDia,
            "not every order of the day is invoiced in the load");
        // Each invoice holds its order's items.
        const int casados = Um(
            "select count(*) from PEDIDO_ITEM i join NOTA_CAB c on c.COD_EMP = i.COD_EMP and c.COD_PEDIDO = "
            "i.COD_PEDIDO join NOTA_ITENS n on n.COD_EMP = c.COD_EMP and n.COD_NOTA_FISCAL = "
            "c.COD_NOTA_FISCAL and "
            "n.COD_SERIE = c.COD_SERIE and n.COD_PROD_EMB = i.COD_PROD_EMB and n.NUM_LOTE = i.NUM_LOTE where "
            "i.COD_EMP = 1 and i.COD_PEDIDO in (" +
                lista + ") and c.COD_CARGA = :C and n.QTD_VENDA = i.QTD_PEDIDO",
            {dia.Carga});
        // Order items without an invoice item of the same package, lot and quantity on the load;
        // zero when the join finds as many matches as the day has items.
        const int diferentes = PedidosDoDia * ItensPorPedido - casados;
        // The last count caps the load's invoice items, so an extra item on an invoice fails the
        // check even when every order item found its match.
        Confere(dia.Notas.size() == PedidosDoDia && diferentes == 0 &&
                    Um("select count(*) from NOTA_ITENS n join NOTA_CAB c on c.COD_EMP = n.COD_EMP and "
                       "c.COD_NOTA_FISCAL = n.COD_NOTA_FISCAL and c.COD_SERIE = n.COD_SERIE where "
                       "c.COD_CARGA = :C",
                       {dia.Carga}) == PedidosDoDia * ItensPorPedido,
                QString("%1 invoices, %2 order items without their invoice item")
                    .arg(dia.Notas.size())
                    .arg(diferentes));
    }

    void Estoque()
    {
        // Stock: as the day began, less the units of the invoiced orders.
        QHash<int, double> esperado = antes.Estoque;
        for (const QList<db::Value>& l : Linhas(
                 cn,
                 "select COD_PRODUTO, sum(QTD_VENDA) from PEDIDO_ITEM where COD_EMP = 1 and COD_PEDIDO in (" +
                     Lista(dia.Pedidos) + ") group by COD_PRODUTO"))
            esperado[l[0].toInt()] -= l[1].toDecimal().toDouble();
        int errados = 0;
        for (const QList<db::Value>& l :
             Linhas(cn, "select COD_PRODUTO, QTD_EST from PRODUTO where COD_EMP = 1"))
            errados += l[1].toDecimal().toDouble() != esperado.value(l[0].toInt());
        Confere(errados == 0, QString("%1 products whose stock is not the day's").arg(errados));
        // Reservations: every product holds the units of the orders still open, and nothing else.
        // Summed here: the engine joins a grouped table to each product by reading it whole again.
        QHash<int, db::Decimal> abertos;
        for (const QList<db::Value>& l :
             Linhas(cn, "select i.COD_PRODUTO, sum(i.QTD_VENDA) from PEDIDO_CAB c join PEDIDO_ITEM i on "
                        "i.COD_EMP = c.COD_EMP and i.COD_PEDIDO = c.COD_PEDIDO join TIP_VENDA t on "
                        "t.COD_TIP_VENDA = c.COD_TIP_VENDA where c.COD_EMP = 1 and c.SIT_FATURADO = 'N' and "
                        "c.STA_CANCELADO = 'N' and t.MOVIMENTA_ESTOQUE = 'S' group by i.COD_PRODUTO"))
            abertos.insert(l[0].toInt(), l[1].toDecimal());
        int reservas = 0;
        for (const QList<db::Value>& l :
             Linhas(cn, "select COD_PRODUTO, coalesce(QTD_A_FATURAR, 0) from PRODUTO where COD_EMP = 1"))
            reservas += !(l[1].toDecimal() == abertos.value(l[0].toInt(), db::Decimal::fromInt(0)));
        Confere(reservas == 0,
                QString("%1 products whose reservation is not their open orders'").arg(reservas));
        // Lots: each reserves what it had and what the day's allocations took from it; every item of the
        // day served whole by them.
        QHash<QString, double> lotes = antes.Lotes;
        // Both queries build "product/lot" text keys, matching the snapshot's, so the day's
        // allocated quantity adds onto the reservation each lot had before.
        for (const QList<db::Value>& l : Linhas(cn, "select COD_PRODUTO || '/' || NUM_LOTE, sum(QTD) from "
                                                    "PEDIDO_ITEM_LOTE where COD_EMP = 1 and "
                                                    "COD_PEDIDO in (" +
                                                        Lista(dia.Pedidos) + ") group by 1"))
            lotes[l[0].toString()] += l[1].toDecimal().toDouble();
        int lotesErrados = 0;
        for (const QList<db::Value>& l :
             Linhas(cn, "select COD_PRODUTO || '/' || COD_LOTE, QTD_RESERVADA from ESTOQUE_LOTE_VENDA"))
            lotesErrados += l[1].toDecimal().toDouble() != lotes.value(l[0].toString());
        // Each item of the day served whole by its lots.
        QHash<QPair<int, int>, db::Decimal> porLote;
        for (const QList<db::Value>& l : Linhas(
                 cn, "select COD_PEDIDO, COD_PRODUTO, sum(QTD) from PEDIDO_ITEM_LOTE where COD_EMP = 1 and "
                     "COD_PEDIDO in (" +
                         Lista(dia.Pedidos) + ") group by COD_PEDIDO, COD_PRODUTO"))
            porLote.insert({l[0].toInt(), l[1].toInt()}, l[2].toDecimal());
        int servidos = 0;
        for (const QList<db::Value>& l :
             Linhas(cn, "select COD_PEDIDO, COD_PRODUTO, QTD_ATENDIDA, QTD_VENDA from PEDIDO_ITEM where "
                        "COD_EMP = 1 and COD_PEDIDO in (" +
                            Lista(dia.Pedidos) + ")")) {
            const auto lote = porLote.constFind({l[0].toInt(), l[1].toInt()});
            // An item counts as served when it has lot allocations, both quantities are set, and
            // served, sold and allocated all agree: sold 24, served 24, lots 20 and 4 counts; lots
            // summing to 20 do not.
            servidos += lote != porLote.cend() && !l[2].isNull() && !l[3].isNull() &&
                        l[2].toDecimal() == l[3].toDecimal() && l[2].toDecimal() == *lote;
        }
        Confere(lotesErrados == 0 && servidos == PedidosDoDia * ItensPorPedido,
                QString("%1 lots whose reservation is not the day's, %2 items served by their lots")
                    .arg(lotesErrados)
                    .arg(servidos));
    }

    void Titulos()
    {
        // One title per installment of the condition (28/42/56 days), adding up to the invoice.
        const int errados = Um(
            "select count(*) from NOTA_CAB n where n.COD_EMP = 1 and n.COD_CARGA = :C and ((select count(*) "
            "from "
            "CONTA_RECEBER t where t.COD_EMP = n.COD_EMP and t.COD_DOC = n.COD_NOTA_FISCAL and t.COD_PARC "
            "between "
            "1 and 3 and t.DAT_VENCIMENTO = n.DAT_EMISSAO + 14 + 14 * t.COD_PARC) <> 3 or (select count(*) "
            "from "
            "CONTA_RECEBER t where t.COD_EMP = n.COD_EMP and t.COD_DOC = n.COD_NOTA_FISCAL) <> 3 or (select "
            "sum(t.VLR_TITULO) from CONTA_RECEBER t where t.COD_EMP = n.COD_EMP and t.COD_DOC = "
            "n.COD_NOTA_FISCAL) "
            "<> n.VLR_TOT_NOTA)",
            {dia.Carga});
        Confere(errados == 0,
                QString("%1 invoices whose titles are not one per installment adding up").arg(errados));
        // Numbered on the Itaú account, each its own number, the account at the last one.
        const QList<db::Value> numeros =
            Linhas(cn,
                   "select count(*), count(distinct COD_NOSSO_NUMERO), max(cast(COD_NOSSO_NUMERO as bigint)) "
                   "from CONTA_RECEBER where COD_EMP = 1 and COD_CARGA = :C and COD_BANCO = 341",
                   {dia.Carga})
                .value(0);
        const qint64 conta =
            cn.scalar("select COD_NOSSO_NUM from CONTA_CORRENTE where COD_EMP = 1 and COD_BANCO = 341")
                .toString()
                .toLongLong();
        // The numbers must be distinct and top out at the snapshot's counter plus three per order,
        // with the account's counter at that same value: from 1000 with 10 orders, both must be
        // 1030.
        Confere(numeros.value(0).toInt() == 3 * PedidosDoDia &&
                    numeros.value(1).toInt() == 3 * PedidosDoDia &&
                    numeros.value(2).toInt64() == antes.NossoNumero341 + 3 * PedidosDoDia &&
                    conta == antes.NossoNumero341 + 3 * PedidosDoDia,
                "the day's titles are not numbered once each on the Itaú account");
    }

    void Requisicoes()
    {
        QStringList nomes;
        for (const QString& r : dia.Requisicoes)
            nomes << r.section(u'/', -1);
        nomes.sort();
        // The listing takes hidden files too, so a stray hidden file also fails; the lists are
        // compared position by position, which is why the names are sorted.
        Confere(QDir(e.Arquivo("Nfe/Req")).entryList(QDir::Files | QDir::Hidden) == nomes,
                "the request folder holds other files than the day's requests");
        int inteiros = 0;
        for (int n : dia.Notas) {
            QFile f(e.Arquivo(QString("Nfe/Req/N%1.ini").arg(n)));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString texto = QString::fromLatin1(f.readAll());
            const db::Value total = cn.scalar("select VLR_TOT_NOTA from NOTA_CAB where COD_EMP = 1 and "
                                              "COD_SERIE = '01' and COD_NOTA_FISCAL = :N",
                                              {n});
            // A file is whole when it opens with [ide], names its invoice number, carries the
            // total as NumeroArquivo writes it, has [ITEM20] but no [ITEM21], has [COBR3], and
            // ends with CRLF; an unopened file is skipped and leaves the count short.
            inteiros += texto.startsWith("[ide]\r\n") && texto.contains(QString("\r\nnNF=%1\r\n").arg(n)) &&
                        texto.contains("\r\n[ICMSTot]\r\n") &&
                        texto.contains("\r\nvNF=" + NumeroArquivo(total) + "\r\n") &&
                        texto.contains("\r\n[ITEM20]\r\n") && !texto.contains("[ITEM21]") &&
                        texto.contains("\r\n[COBR3]\r\n") && texto.endsWith("\r\n");
        }
        Confere(inteiros == PedidosDoDia, QString("%1 whole request files").arg(inteiros));
    }

    void Remessas()
    {
        for (const Remessa& r : dia.Remessas) {
            QFile f(e.Arquivo(r.Arquivo));
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            const QList<QByteArray> registros = bytes.split('\n');
            // Splitting on newline leaves an empty last piece only when the file ends with one; an
            // unreadable file reads as empty and fails here.
            bool inteiro = !bytes.isEmpty() && registros.last().isEmpty();
            int detalhes = 0;
            qint64 centavos = 0;
            for (int i = 0; inteiro && i + 1 < registros.size(); ++i) {
                const QByteArray& reg = registros[i];
                // Every record must be 401 bytes with its trailing carriage return and hold its
                // own 1-based sequence in the six characters from offset 394; the loop stops at
                // the first that does not.
                inteiro = reg.size() == 401 && reg.endsWith('\r') && reg.mid(394, 6).toInt() == i + 1;
                if (reg.startsWith('1')) {
                    ++detalhes;
                    // Records starting with '1' are details; their 13 digits from offset 126 are
                    // summed as cents.
                    centavos += reg.mid(126, 13).toLongLong();
                }
            }
            // At least two records are needed, and the last must start with '9'.
            inteiro = inteiro && registros.size() > 2 && registros[registros.size() - 2].startsWith('9');
            // The titles the file must hold: numbered open boletos of the account issued in the period.
            const QList<db::Value> titulos =
                Linhas(
                    cn,
                    "select count(*), coalesce(sum(VLR_TITULO), 0) from CONTA_RECEBER where COD_BANCO = :B "
                    "and COD_AGENCIA = :A and COD_CONTA = :CC and DAT_CADASTRO between :I and current_date "
                    "and TIP_PGTO = '1' and COD_NOSSO_NUMERO is not null and DAT_PGTO_TOTAL is null and "
                    "STA_CANCELADO = 'N'",
                    {r.Banco, r.Agencia, r.Conta, QDate::currentDate().addDays(-r.DiasAtras)})
                    .value(0);
            // The titles' total is scaled to cents and rounded, so 150.25 gives 15025.
            const qint64 esperado =
                (titulos.value(1).toDecimal() * db::Decimal::fromInt(100)).rounded(0).toInt64();
            // The details must equal both the titles found and the count the remittance recorded,
            // which must be positive, and their cents must equal the titles' total.
            Confere(inteiro && detalhes == titulos.value(0).toInt() && detalhes == r.Titulos &&
                        r.Titulos > 0 && centavos == esperado,
                    QString("remittance %1: whole %2, %3 details of %4 titles, %5 of %6 cents")
                        .arg(r.Nome)
                        .arg(inteiro)
                        .arg(detalhes)
                        .arg(titulos.value(0).toInt())
                        .arg(centavos)
                        .arg(esperado));
        }
    }

    void Impressos()
    {
        for (const Impresso& i : dia.Impressos) {
            // pdfPages reads a path, so the bytes go to a temporary file, removed with its
            // directory when each pass ends.
            QTemporaryDir pasta;
            const QString arquivo = pasta.filePath("impresso.pdf");
            QFile f(arquivo);
            f.open(QIODevice::WriteOnly);
            f.write(i.Pdf);
            f.close();
            // Whole: a reader finds every page the print laid out (of the invoices, one a print).
            const int paginas = int(pdfPages(arquivo).size());
            // Paginas counts all prints' pages while Pdf holds only the last file, so the file
            // should hold an equal share: 3 prints laying out 6 pages expect 2.
            const int esperadas = i.Impressoes > 1 ? i.Paginas / i.Impressoes : i.Paginas;
            Confere(i.Pdf.startsWith("%PDF") && i.Paginas > 0 && paginas == esperadas &&
                        i.Paginas % i.Impressoes == 0,
                    QString("print %1: %2 pages read of %3 laid out in %4 prints")
                        .arg(i.Nome)
                        .arg(paginas)
                        .arg(i.Paginas)
                        .arg(i.Impressoes));
        }
        // The fourth entry is the invoice print, which Imprime appends last; QList::value gives a
        // default entry when there are fewer.
        Confere(dia.Impressos.value(3).Impressoes == PedidosDoDia,
                QString("%1 invoices printed").arg(dia.Impressos.value(3).Impressoes));
    }

    void Manutencao()
    {
        // Expected history rows: each client's invoiced, non-cancelled orders of sale types 4 or
        // 5, capped at 3, summed; clients with 5 and 2 such orders give 3 + 2 = 5. The distinct
        // subquery counts a repeated client code once.
        const int esperado =
            Um("select coalesce(sum(iif(N > 3, 3, N)), 0) from (select count(*) as N from PEDIDO_CAB p join "
               "(select "
               "distinct COD_CLIENTE from CLIENTE) c on c.COD_CLIENTE = p.COD_CLIENTE where p.SIT_FATURADO = "
               "'S' and "
               "p.STA_CANCELADO <> 'S' and p.COD_TIP_VENDA in (4, 5) group by p.COD_CLIENTE)");
        // The day must also be recorded exactly once with today's date.
        Confere(dia.Historico == esperado &&
                    Um("select count(*) from ATUALIZACAO_DIARIA where DATA_ULTIMA = current_date") == 1,
                QString("history: %1 rows of %2").arg(dia.Historico).arg(esperado));
    }

private:
    Escritorio& e;
    db::Connection& cn;
    const Retrato& antes;
    const Dia& dia;
};

} // namespace

// Reads, before the day runs, the values the checks later compare: stock per product, reservation
// per "product/lot" key, and the account's counter.
Retrato Fotografa(db::Connection& Conexao)
{
    Retrato r;
    for (const QList<db::Value>& l :
         Linhas(Conexao, "select COD_PRODUTO, QTD_EST from PRODUTO where COD_EMP = 1"))
        r.Estoque.insert(l[0].toInt(), l[1].toDecimal().toDouble());
    for (const QList<db::Value>& l :
         Linhas(Conexao, "select COD_PRODUTO || '/' || COD_LOTE, QTD_RESERVADA from ESTOQUE_LOTE_VENDA"))
        r.Lotes.insert(l[0].toString(), l[1].toDecimal().toDouble());
    r.NossoNumero341 =
        Conexao.scalar("select COD_NOSSO_NUM from CONTA_CORRENTE where COD_EMP = 1 and COD_BANCO = 341")
            .toString()
            .toLongLong();
    return r;
}

// Runs every check in sequence and returns all failure lines; Antes must come from Fotografa
// called before the day's steps.
QStringList ConfereDia(Escritorio& Escritorio, const Retrato& Antes, const Dia& Dia)
{
    Conferencia c(Escritorio, Antes, Dia);
    c.Pedidos();
    c.Estoque();
    c.Titulos();
    c.Requisicoes();
    c.Remessas();
    c.Impressos();
    c.Manutencao();
    return c.Falhas;
}
