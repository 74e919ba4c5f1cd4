// The stock reservation: PRODUTO.QTD_A_FATURAR raised and lowered by relative statements, so two
// workstations reserving the same product lose nothing of each other's.
#include "U_DMVenda.h"

#include "comum/U_Auxiliar.h"
#include "platform/db/Retry.h"
#include "platform/db/Statement.h"

// Keeps only a reference, so the connection must outlive this object; each of the three statements
// is created on first use and reused by later calls on the same object.
TComandosReserva::TComandosReserva(db::Connection& Conexao) : m_conexao(Conexao) {}

TComandosReserva::~TComandosReserva() = default;

// Raises QTD_A_FATURAR by Quantidade inside the update itself, so the database adds to whatever
// value the row holds at that moment. A negative Quantidade lowers it, and a null column counts as
// 0. Returns the number of rows changed, which is 0 for a product that does not exist.
int TComandosReserva::Soma(int CodEmp, int CodProduto, const db::Decimal& Quantidade)
{
    if (!m_soma)
        m_soma = std::make_unique<db::Statement>(
            m_conexao, "update PRODUTO set QTD_A_FATURAR = coalesce(QTD_A_FATURAR, 0) + :QTD "
                       "where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO");
    return db::retryOnConflict(m_conexao, [&] {
        // Binding sits inside the lambda so that every run of it by db::retryOnConflict starts
        // from the same three values.
        m_soma->bindAll({Quantidade, CodEmp, CodProduto});
        m_soma->execute();
        const int linhas = m_soma->rowsAffected();
        // The optional from LivreAgora is true whenever the row exists, even with no free stock.
        // So db::rowPassedOver is called only for 0 rows on a product that still exists, not for a
        // missing one.
        if (linhas == 0 && LivreAgora(CodEmp, CodProduto))
            db::rowPassedOver();
        return linhas;
    });
}

// The where clause lets the update through only while free stock covers the request. Example:
// QTD_EST 10, QTD_A_FATURAR 7 and Quantidade 3 give 10 - 7 = 3 >= 3, so the row becomes 10 and
// Reservado is returned. Quantidade 4 changes nothing, and the re-read 3 < 4 gives Insuficiente.
TReservaAFaturar TComandosReserva::Reserva(int CodEmp, int CodProduto, const db::Decimal& Quantidade)
{
    if (!m_reserva)
        m_reserva = std::make_unique<db::Statement>(
            m_conexao, "update PRODUTO set QTD_A_FATURAR = coalesce(QTD_A_FATURAR, 0) + :QTD "
                       "where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO "
                       "and coalesce(QTD_EST, 0) - coalesce(QTD_A_FATURAR, 0) >= :QTD");
    return db::retryOnConflict(m_conexao, [&] {
        m_reserva->bindAll({Quantidade, CodEmp, CodProduto});
        m_reserva->execute();
        if (m_reserva->rowsAffected() > 0)
            return TReservaAFaturar::Reservado;
        // Nothing changed: refused only when the free stock, read anew, does not hold the units.
        const std::optional<db::Decimal> livre = LivreAgora(CodEmp, CodProduto);
        // No row: the product code does not exist for that company.
        if (!livre)
            return TReservaAFaturar::SemProduto;
        if (*livre < Quantidade)
            return TReservaAFaturar::Insuficiente;
        // Reaching here means the row exists and holds enough now, so the zero-row update goes to
        // db::rowPassedOver rather than to a refusal.
        db::rowPassedOver();
    });
}

// A missing product gives a default db::Decimal, which cannot be told apart here from a product
// whose free stock has that value. Soma and Reserva call LivreAgora to keep the two cases apart.
db::Decimal TComandosReserva::Livre(int CodEmp, int CodProduto)
{
    return LivreAgora(CodEmp, CodProduto).value_or(db::Decimal());
}

// Free stock is QTD_EST minus QTD_A_FATURAR with nulls read as 0; for example, QTD_EST null and
// QTD_A_FATURAR 2 give -2. An empty optional means there is no product row.
std::optional<db::Decimal> TComandosReserva::LivreAgora(int CodEmp, int CodProduto)
{
    if (!m_livre)
        m_livre = std::make_unique<db::Statement>(
            m_conexao, "select coalesce(QTD_EST, 0) - coalesce(QTD_A_FATURAR, 0) from PRODUTO "
                       "where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO");
    m_livre->bindAll({CodEmp, CodProduto});
    m_livre->execute();
    std::optional<db::Decimal> livre;
    if (m_livre->next())
        livre = m_livre->value(0).toDecimal();
    // Closing the result lets the same reused statement be executed again by the next call.
    m_livre->close();
    return livre;
}

// Builds a new TComandosReserva for each call, so its statements are created for this one update
// and dropped afterwards.
int SomaAFaturar(db::Connection& Conexao, int CodEmp, int CodProduto, const db::Decimal& Quantidade)
{
    return TComandosReserva(Conexao).Soma(CodEmp, CodProduto, Quantidade);
}

TReservaAFaturar ReservaAFaturar(db::Connection& Conexao, int CodEmp, int CodProduto,
                                 const db::Decimal& Quantidade)
{
    return TComandosReserva(Conexao).Reserva(CodEmp, CodProduto, Quantidade);
}

// Soma chooses the sign: true adds Quantidade to the reservation and false takes it off.
// cdsConProduto is reopened with the same company and product so it shows the changed quantity.
// The ControlsDisabled guard keeps its bound controls still until the method ends.
bool TDMVenda::AtualizaAFaturar(int CodEmp, int CodProduto, const db::Decimal& Quantidade, bool Soma)
{
    data::ControlsDisabled congelado(cdsConProduto);
    const int linhas = SomaAFaturar(Conexao(), CodEmp, CodProduto, Soma ? Quantidade : -Quantidade);
    cdsConProduto.close();
    cdsConProduto.params().param("COD_EMP").setValue(CodEmp);
    cdsConProduto.params().param("COD_PRODUTO").setValue(CodProduto);
    cdsConProduto.open();
    // The reopen happens before this check, so the dataset is refreshed even for a missing
    // product. RecusaPedido then throws inside a transaction or shows the message outside one.
    if (linhas == 0)
        RecusaPedido(QString::fromUtf8("Não foi encontrado o produto na base de dados.\rPor Favor!!! "
                                       "Verifique..."));
    return true;
}

// Inside a transaction the refusal is thrown as FaturamentoRecusado, so the transaction's owner
// rolls back first. EstornaAFaturarPedido catches it only after its own rollback and then shows
// the message.
void TDMVenda::RecusaPedido(const QString& Mensagem)
{
    if (Conexao().inTransaction())
        throw FaturamentoRecusado(Mensagem);
    MensagemAborta(Mensagem);
}

// Stock moves when the sale type exists and its flag is null or 'S'. A missing type or any other
// value, such as 'N', gives false.
bool TDMVenda::MovimentaEstoque(int CodTipVenda)
{
    db::Statement& st = LeMovimentaEstoque();
    st.bind("COD", CodTipVenda);
    st.execute();
    const bool achado = st.next();
    const db::Value movimenta = achado ? st.value(0) : db::Value();
    st.close();
    return achado && (movimenta.isNull() || movimenta.toString() == QLatin1String("S"));
}

// Gives back each item's QTD_VENDA, taken as an integer, by lowering the reservation through
// AtualizaAFaturar. An order whose sale type reads null, or whose type does not move stock,
// changes nothing.
void TDMVenda::giveBack(int CodEmp, int CodPedido)
{
    db::Connection& cn = Conexao();
    const db::Value tipo = cn.scalar("select COD_TIP_VENDA from PEDIDO_CAB where COD_EMP = :COD_EMP and "
                                     "COD_PEDIDO = :COD_PEDIDO",
                                     {CodEmp, CodPedido});
    if (tipo.isNull() || !MovimentaEstoque(tipo.toInt()))
        return;
    cdsSQLAux.close();
    cdsSQLAux.setCommandText("select COD_PRODUTO, QTD_VENDA from PEDIDO_ITEM where COD_EMP = :COD_EMP "
                             "and COD_PEDIDO = :COD_PEDIDO");
    cdsSQLAux.params().param("COD_EMP").setValue(CodEmp);
    cdsSQLAux.params().param("COD_PEDIDO").setValue(CodPedido);
    cdsSQLAux.open();
    for (cdsSQLAux.first(); !cdsSQLAux.eof(); cdsSQLAux.next())
        AtualizaAFaturar(CodEmp, int(cdsSQLAux.field("COD_PRODUTO").asInteger()),
                         db::Decimal::fromInt(cdsSQLAux.field("QTD_VENDA").asInteger()), false);
}

void TDMVenda::EstornaAFaturarPedido(int CodEmp, int CodPedido)
{
    db::Connection& cn = Conexao();
    // A caller's transaction is joined as it is: commit, rollback and any FaturamentoRecusado stay
    // with that caller.
    if (cn.inTransaction()) {
        giveBack(CodEmp, CodPedido);
        return;
    }
    // One unit of work of its own, tried again when another workstation changed a product meanwhile.
    try {
        db::retryOnConflict(cn, [&] {
            cn.startTransaction();
            try {
                giveBack(CodEmp, CodPedido);
                cn.commit();
            } catch (...) {
                // Rolling back before rethrowing leaves no half-returned order. Rethrowing lets
                // db::retryOnConflict decide whether to run the whole transaction again.
                cn.rollback();
                throw;
            }
        });
    } catch (const FaturamentoRecusado& e) {
        MensagemAborta(e.message());
    }
}
