// The order header: its defaults, the client it names, the checks of its groups and before its post,
// and the interest of the condition's term.
#include "FPedidoVenda.h"

#include "FPedidoVenda_Calculo.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "platform/data/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/text/Strings.h"
#include "platform/ui/Dialogs.h"

bool TF_PedidoVenda::Editando() const
{
    return DMVenda->CdsPedidoCab.isEditing();
}

int TF_PedidoVenda::CodEmp() const
{
    return int(DMVenda->CdsPedidoCab.field("COD_EMP").asInteger());
}

int TF_PedidoVenda::TabelaVenda() const
{
    return int(DMVenda->CdsPedidoCab.field("COD_TAB_PRECO").asInteger());
}

// A new header always gets company 1, the next order number from company 1's counter and today's
// date. If the counter fails, the insert is cancelled and the error rethrown, so no header row is
// left without a number.
void TF_PedidoVenda::CabecalhoAposInserir()
{
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    cab.field("COD_EMP").setValue(1);
    try {
        cab.field("COD_PEDIDO").setValue(NovoCodigo(1, "COD_PEDIDO"));
    } catch (...) {
        cab.cancel(); // no order without its number
        throw;
    }
    cab.field("DAT_CADASTRO").setValue(QDate::currentDate());
}

// --- the order's client

TF_PedidoVenda::TCliente TF_PedidoVenda::Cliente() const
{
    const data::ClientDataSet& lista = DMVenda->cdsConCadCliente;
    const db::Value codigo = DMVenda->CdsPedidoCab.field("COD_CLIENTE").value();
    auto& clientes = const_cast<data::ClientDataSet&>(lista);
    // The order's client counts only while the client list stands on exactly that code. A null
    // code, a closed or empty list, or a list on another client all give an empty TCliente with
    // Encontrado false and null SitCredito and TipDoc.
    if (codigo.isNull() || !clientes.isActive() || clientes.isEmpty() ||
        clientes.field("COD_CLIENTE").asInteger() != codigo.toInt64())
        return {};
    TCliente c;
    c.Encontrado = true;
    c.Uf = clientes.field("DES_UF").asString();
    c.Limite = PedidoVenda::Valor(clientes.field("VLR_LIMITE_CREDITO").value());
    c.SitCredito = clientes.field("COD_SIT_CREDITO").value();
    c.TipDoc = clientes.field("COD_TIP_DOC").value();
    c.Fantasia = clientes.field("NOM_FANTASIA").asString();
    c.Razao = clientes.field("NOM_RAZAO_SOCIAL").asString();
    return c;
}

void TF_PedidoVenda::MostraCliente(const db::Value& CodCliente)
{
    data::ClientDataSet& lista = DMVenda->cdsConCadCliente;
    const qint64 codigo = CodCliente.isNull() ? 0 : CodCliente.toInt64();
    // The list keeps only this client, read by its code (the search would read every client to find
    // the codes that begin with its digits); the search's statement is back when the form lets go.
    const QString filtro = "COD_CLIENTE = " + QString::number(codigo);
    // The list is reopened only when its filter changes. Client 42 gives "COD_CLIENTE = 42", and
    // showing 42 again leaves the open list as it is.
    if (!(m_listaClientesFiltrada && lista.isActive() && lista.filter() == filtro)) {
        lista.close();
        lista.setCommandText(TDMCadastro::ClientePorCodigoSql());
        lista.params().param("COD_CLIENTE").setValue(codigo);
        m_clienteLista = codigo;
        lista.setFilter(filtro);
        lista.setFiltered(true);
        m_listaClientesFiltrada = true;
        lista.open();
    }
    dsCliente->setEnabled(true);
    // The raw value, null included, is kept so that ClienteInformado can put the list back on the
    // previous client.
    m_clienteMostrado = CodCliente;
}

void TF_PedidoVenda::ClienteInformado(data::Field& Campo)
{
    // This is taken before MostraCliente overwrites m_clienteMostrado.
    const db::Value anterior = m_clienteMostrado;
    MostraCliente(Campo.value());
    // A code is accepted while presets are applied, when it is empty, or when the list found it.
    // Otherwise it is refused with the message.
    if (m_aplicandoPresets || Campo.isNull() || Cliente().Encontrado)
        return;
    // The code is not taken: the order keeps the client it had, and the list shows it again. (The
    // code box takes the focus back by itself once its value is refused.)
    MostraCliente(anterior);
    MensagemAborta(QString::fromUtf8("Cliente não cadastrado."));
}

void TF_PedidoVenda::LiberaListaClientes()
{
    // std::exchange clears the flag and returns its old value, so only the first call after a
    // filtering restores the search. Later calls do nothing.
    if (!std::exchange(m_listaClientesFiltrada, false))
        return;
    data::ClientDataSet& lista = DMVenda->cdsConCadCliente;
    lista.setFiltered(false);
    lista.setFilter({});
    // The search's statement, with the search that finds this client's code.
    lista.setCommandText(TDMCadastro::ConsultaClienteSql());
    data::Params& p = lista.params();
    p.param("COD_CLIENTE")
        .setValue(m_clienteLista > 0 ? QString::number(m_clienteLista) : QStringLiteral("-"));
    for (const char* nome : {"CNPJCPF", "RAZAO", "FANTA", "CONT", "FONE", "CELULAR"})
        p.param(nome).setValue(QString());
}

void TF_PedidoVenda::btnBuscaClienteClick()
{
    LiberaListaClientes(); // the search shows what it finds
    // -1 means nothing was chosen. After the search, a value above 0 is the client (and document
    // type) picked.
    Filtro.CodCliente = -1;
    Filtro.CodTipDoc = -1;
    try {
        DMAcao->actConCadastroCliente->execute();
    } catch (...) {
        // If the search fails, the list is put back on the order's client and the handler ends
        // silently.
        MostraCliente(DMVenda->CdsPedidoCab.field("COD_CLIENTE").value());
        throw ui::Abort();
    }
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    if (Filtro.CodCliente > 0) {
        cab.field("COD_CLIENTE").setValue(Filtro.CodCliente);
        if (Filtro.CodTipDoc > 0)
            cab.field("COD_TIP_DOC").setValue(Filtro.CodTipDoc);
    }
    MostraCliente(cab.field("COD_CLIENTE").value());
    cbxCliente->setFocus(Qt::OtherFocusReason);
}

void TF_PedidoVenda::grpClienteExit()
{
    const db::Value cliente = DMVenda->CdsPedidoCab.field("COD_CLIENTE").value();
    if (!cliente.isNull() && cliente.toInt64() > 0) {
        data::StoredProc& sp = DMVenda->spTituloVenc;
        sp.params().param("COD_CLIE").setValue(cliente);
        sp.execProc();
        // An output COD_CLIENTE above 0 marks overdue titles. That only warns, and the credit
        // check below still runs.
        if (sp.params().param("COD_CLIENTE").asInteger() > 0)
            ui::showMessage(QString::fromUtf8("A T E N Ç Ã O:  Cliente possui título(s) vencido(s)"));
    }
    VerificaSituacaoCredito();
}

void TF_PedidoVenda::VerificaSituacaoCredito()
{
    if (!Editando())
        return;
    const TCliente cliente = Cliente();
    if (cliente.SitCredito.isNull())
        return;
    try {
        data::ClientDataSet& situacoes = DMCadastro->CdsSitCredito;
        if (!situacoes.isActive())
            situacoes.open();
        // The limit is checked before the situation is located. A client with a situation and no
        // positive limit is refused even when that situation is not in the table. A situation that
        // is not found lets the order through.
        if (cliente.Limite.sign() <= 0)
            MensagemAborta(QString::fromUtf8("Para este cliente não foi encontrado limite de crédito!!!"));
        if (!situacoes.locate("COD_SIT_CREDITO", {cliente.SitCredito}))
            return;
        auto marcado = [&situacoes](const char* campo) {
            return situacoes.field(campo).asString().trimmed() == QLatin1String("S");
        };
        const db::Value tipDoc = DMVenda->CdsPedidoCab.field("COD_TIP_DOC").value();
        const QString documento = text::ansiUpperCase(
            DMCadastro->CdsTipoDocumento.lookup("COD_TIP_DOC", {tipDoc}, "DES_TIP_DOC").toString().trimmed());
        if (marcado("SIT_PRB_VENDA"))
            MensagemAborta(QString::fromUtf8("Proibida venda para o cliente deste pedido."));
        if (marcado("SIT_PRB_CHEQUE") && documento == QLatin1String("CHEQUE"))
            MensagemAborta(
                QString::fromUtf8("Proibida venda para o cliente deste pedido com pagamento em cheque."));
        // The document's description is compared upper-cased and trimmed. With SIT_PRB_DINHEIRO
        // 'S', a document "Cartão" becomes "CARTÃO", which is not "DINHEIRO", so the order is
        // refused.
        if (marcado("SIT_PRB_DINHEIRO") && documento != QLatin1String("DINHEIRO"))
            MensagemAborta(QString::fromUtf8(
                "Proibida venda para o cliente deste pedido com que não seja em dinheiro."));
    } catch (const ui::Abort&) {
        throw;
    } catch (...) {
        // Aborts from the messages pass as they are. A failure in opening or looking up the tables
        // becomes a silent abort instead.
        throw ui::Abort(); // any other failure ends silently
    }
}

// --- the groups

void TF_PedidoVenda::grpVendedorEnter()
{
    if (!Editando())
        return;
    data::ClientDataSet& vendedores = DMCadastro->CdsVendedor;
    // For company 1 the filter is " TIP_STA = 'S' and COD_EMP = 1 and COD_TABELA_VENDA <> NULL".
    vendedores.setFilter(" TIP_STA = " + text::quotedStr(u"S") +
                         " and COD_EMP = " + QString::number(CodEmp()) + " and COD_TABELA_VENDA <> NULL");
    vendedores.setFiltered(true);
}

void TF_PedidoVenda::grpVendedorExit()
{
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    if (Editando()) {
        grpVendedorEnter(); // the sellers that may sell, however the group was reached
        const db::Value empresa = cab.field("COD_EMP").value();
        const db::Value vendedor = cab.field("COD_VENDEDOR").value();
        if (!empresa.isNull() && !vendedor.isNull()) {
            data::ClientDataSet& vendedores = DMCadastro->CdsVendedor;
            // The filtered list finds only a seller that is active, of this company and with a
            // sale table. Anyone else is refused, with the focus back on the seller code.
            if (!vendedores.locate("COD_EMP;COD_VENDEDOR", {empresa, vendedor})) {
                ui::showMessage(QString::fromUtf8("Vendedor sem tabela de preço."));
                edtCodVendedor->setFocus(Qt::OtherFocusReason);
                throw ui::Abort();
            }
            // The seller's sale table becomes the order's price table. The condition filter and
            // the interest factor read it.
            cab.field("COD_TAB_PRECO").setValue(vendedores.field("COD_TABELA_VENDA").value());
        }
    }
    // This runs even outside an edit of the header.
    VerificaComissao();
}

void TF_PedidoVenda::VerificaComissao()
{
    if (m_chaves.USA_COMISSAO_PEDIDO != "S")
        return;
    // The commission is read from the box's text. Text that does not parse, or "0", is refused
    // when the company key USA_COMISSAO_PEDIDO is "S".
    const std::optional<db::Decimal> comissao = db::Decimal::tryParse(edtComissao->text());
    if (!comissao || comissao->sign() <= 0)
        MensagemAborta(QString::fromUtf8("Informe o percentual de comissão para este pedido."));
}

void TF_PedidoVenda::grpTipoDocumentoEnter()
{
    if (!Editando())
        return;
    const TCliente cliente = Cliente();
    // Each entry to the group overwrites the order's document type with the client's, when the
    // client has one.
    if (!cliente.TipDoc.isNull())
        DMVenda->CdsPedidoCab.field("COD_TIP_DOC").setValue(cliente.TipDoc);
}

void TF_PedidoVenda::grpCondicaoEnter()
{
    // The conditions are filtered only once grpVendedorExit has set the price table.
    if (!Editando() || DMVenda->CdsPedidoCab.field("COD_TAB_PRECO").isNull())
        return;
    data::ClientDataSet& condicoes = DMCadastro->CdsCondPgto;
    condicoes.setFilter(" COD_TABELA_VENDA = " + QString::number(TabelaVenda()));
    condicoes.setFiltered(true);
}

void TF_PedidoVenda::CalculaFatorPrazo()
{
    if (!Editando())
        return;
    // The term of the seller's sale table that the current condition names; none: no interest.
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    const db::Value condicao = cab.field("COD_COND_PGTO").value();
    db::Value juro;
    // If the company, table or condition is missing, or the statement returns no row, juro stays
    // null and the factor becomes 1. A PER_JURO of 3.5 gives 1.035 before rounding. Outside an
    // edit the factor keeps its value.
    if (!cab.field("COD_EMP").isNull() && !cab.field("COD_TAB_PRECO").isNull() && !condicao.isNull()) {
        db::Statement& st = DMVenda->LeJuroPrazo();
        st.bindAll({CodEmp(), TabelaVenda(), condicao});
        st.execute();
        if (st.next())
            juro = st.value(0);
        st.close();
    }
    FatorPrazo = PedidoVenda::FatorPrazo(juro);
}

// --- before the post

void TF_PedidoVenda::VerificaObrigatorios()
{
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    // The field behind each of these five lookups must be filled. The message names the field's
    // display label, after a "\r" break.
    for (ui::DBLookupComboBox* cbx : {cbxTipoVenda, cbxTipoDocumento, cbxVendedor, cbxCliente, cbxCondicao})
        ValidaCampoObrigatorio(cab, cbx->dataField(),
                               "Por favor!!!\rSelecione um registro -   " +
                                   cab.field(cbx->dataField()).displayLabel());
}

void TF_PedidoVenda::CabecalhoAntesGravar()
{
    // The required fields are checked before the credit, so an order with no client stops at the
    // missing field.
    VerificaObrigatorios();
    VerificaSituacaoCredito();
}

// --- the sale type

std::optional<db::Value> TF_PedidoVenda::MovimentaEstoqueTipo() const
{
    data::ClientDataSet& tipos = DMCadastro->CdsTipVenda;
    const db::Value tipo = DMVenda->CdsPedidoCab.field("COD_TIP_VENDA").value();
    if (tipo.isNull())
        return std::nullopt;
    if (!tipos.isActive())
        tipos.open();
    // This first lookup, on the key itself, tells an unknown sale type (nothing) apart from a
    // known one whose MOVIMENTA_ESTOQUE is null (a null value).
    if (tipos.lookup("COD_TIP_VENDA", {tipo}, "COD_TIP_VENDA").isNull())
        return std::nullopt;
    return tipos.lookup("COD_TIP_VENDA", {tipo}, "MOVIMENTA_ESTOQUE");
}

bool TF_PedidoVenda::MoveEstoque()
{
    const db::Value tipo = DMVenda->CdsPedidoCab.field("COD_TIP_VENDA").value();
    if (tipo.isNull())
        return false;
    const int codigo = tipo.toInt();
    // A null sale type answers false and is not cached.
    if (!m_tiposQueMovem.contains(codigo)) // the module's rule, read once per sale type
        m_tiposQueMovem.insert(codigo, DMVenda->MovimentaEstoque(codigo));
    return m_tiposQueMovem.value(codigo);
}

bool TF_PedidoVenda::VerificaEstoque() const
{
    const std::optional<db::Value> movimenta = MovimentaEstoqueTipo();
    // The flag 'S' with ESTOQUE_NEGATIVO 'N' checks free stock. With ESTOQUE_NEGATIVO 'S`, or with
    // the type unknown, nothing is checked.
    return movimenta && movimenta->toString() != QLatin1String("N") && m_chaves.ESTOQUE_NEGATIVO == "N";
}
