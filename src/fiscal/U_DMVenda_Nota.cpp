// The sales module's invoice documents: one order becomes its invoices, coupons or quote with their
// items, taxes and stock removal, all or nothing.
#include "sales/U_DMVenda.h"

#include "CalculoNota.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "platform/db/Error.h"
#include "platform/db/Retry.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <optional>

namespace {

const QString ChaveNotaFiscal = QStringLiteral("COD_NOTA_FISCAL");
const QString ChaveCupomFiscal = QStringLiteral("COD_CUPOM_FISCAL");
const QString SerieCupom = QStringLiteral("11");
const QString SerieOrcamento = QStringLiteral("OC");

// A text column as read; NULL stays a null QString (a NULL person type is not an empty one).
QString TextoOuNulo(const db::Value& Valor)
{
    return Valor.isNull() ? QString() : Valor.toString();
}

// A money or percentage column; NULL reads as 0.
db::Decimal DecimalOuZero(const db::Value& Valor)
{
    return Valor.isNull() ? db::Decimal(0, 2) : Valor.toDecimal();
}

// A computed value brought to its column's scale, half-even.
void GravaValor(data::Field& Campo, const db::Decimal& Valor)
{
    Campo.setValue(Valor.rounded(Campo.scale()));
}

// The documents' shares of one of the order's header amounts: the whole amount on a single document
// (or when it is empty), else in proportion to the documents' net values.
QList<db::Value> PartesDocumentos(const db::Value& Valor, const QList<db::Decimal>& Liquidos)
{
    if (Liquidos.size() == 1 || Valor.isNull())
        return QList<db::Value>(Liquidos.size(), Valor);
    QList<db::Value> partes;
    for (const db::Decimal& d : Rateia(Valor.toDecimal(), Liquidos))
        partes.append(d);
    return partes;
}

[[noreturn]] void Recusa(const QString& Mensagem)
{
    throw FaturamentoRecusado(Mensagem);
}

} // namespace

// What the items of one order read, once per order: the client, the operation type, the tax rows of
// its products, the PIS and COFINS rates and whether its sale type moves stock; and the statements
// they run, prepared once for the module's connection.
struct TDMVenda::TLeiturasPedido
{
    explicit TLeiturasPedido(db::Connection& Conexao) : cn(Conexao) {}

    struct Tributo
    {
        RegraFiscal Regra;
        db::Decimal CustoUnitario;
    };

    // Forgets what an earlier order read: every order sees the registrations as they stand.
    void Esquece()
    {
        Pedido.reset();
        Tributos.clear();
        PisCofins.reset();
        Movimenta.clear();
    }

    // The client's person type and final-consumer flag, and the operation type of the tax lookup.
    void LePedido(int CodEmp, int CodPedido, int CodCliente)
    {
        if (Pedido && Pedido->CodEmp == CodEmp && Pedido->CodPedido == CodPedido &&
            Pedido->CodCliente == CodCliente)
            return;
        Esquece();
        DadosPedido d{CodEmp, CodPedido, CodCliente};
        db::Statement& cliente = Prepara(Cliente, "select TIP_PESSOA, CONSUMIDOR_FINAL from CLIENTE "
                                                  "where COD_EMP = :COD_EMP and COD_CLIENTE = :COD_CLIENTE");
        cliente.bindAll({CodEmp, CodCliente});
        cliente.execute();
        if (!cliente.next())
            Recusa(QStringLiteral("Nao existe o cliente buscado."));
        d.TipPessoa = TextoOuNulo(cliente.value(0));
        d.ConsumidorFinal = TextoOuNulo(cliente.value(1));
        cliente.close();
        db::Statement& pedido = Prepara(PedidoCab, "select COD_TIP_VENDA from PEDIDO_CAB "
                                                   "where COD_EMP = :COD_EMP and COD_PEDIDO = :COD_PEDIDO");
        pedido.bindAll({CodEmp, CodPedido});
        pedido.execute();
        if (!pedido.next())
            Recusa(QStringLiteral("Nao existe o pedido buscado."));
        d.Operacao = pedido.value(0).isNull() ? 4 : pedido.value(0).toInt();
        pedido.close();
        Pedido = d;
    }

    // The product's outgoing tax row for the order's operation and the client's state.
    const Tributo& TributoDe(const db::Value& Produto, const QString& Uf)
    {
        const QPair<qint64, QString> chave(Produto.toInt64(), Uf);
        if (auto achado = Tributos.constFind(chave); achado != Tributos.constEnd())
            return *achado;
        db::Statement& st =
            Prepara(TributoProduto,
                    "select f.COD_CTF, f.ALQ_FISICA, f.RED_FISICA, f.ALQ_JURIDICA, f.RED_JURIDICA,\n"
                    "  f.ALQ_JURIDICA_CONSFINAL, f.RED_JURIDICA_CONSFINAL, f.COD_CST_CONSFINAL,\n"
                    "  f.COD_CTF_NOTA, f.COD_CFOP_ESTADUAL, f.COD_CFOP_INTERESTADUAL, p.VLR_CUE\n"
                    "from PRODUTO p\n"
                    "join PRODUTO_FISCAL pf on pf.COD_EMP = p.COD_EMP and pf.COD_PRODUTO = p.COD_PRODUTO\n"
                    "join COD_FISCAL f on f.COD_CTF = pf.COD_CTF_SAIDA\n"
                    "where p.COD_EMP = :COD_EMP and p.COD_PRODUTO = :COD_PRODUTO\n"
                    "  and pf.COD_TIP_OPERACAO = :OPERACAO and pf.COD_UF = :UF");
        st.bindAll({Pedido->CodEmp, Produto, Pedido->Operacao, Uf.isNull() ? db::Value() : db::Value(Uf)});
        st.execute();
        if (!st.next())
            Recusa(QString::fromUtf8("Codigo fiscal não cadastrado para este produto.\nProduto: ") +
                   Produto.toString() + QString::fromUtf8("\nTipo de operação: ") +
                   QString::number(Pedido->Operacao) + QStringLiteral("\nUF: ") + Uf);
        Tributo t;
        t.Regra.CodCtf = st.value(0).toInt();
        t.Regra.AlqFisica = DecimalOuZero(st.value(1));
        t.Regra.RedFisica = DecimalOuZero(st.value(2));
        t.Regra.AlqJuridica = DecimalOuZero(st.value(3));
        t.Regra.RedJuridica = DecimalOuZero(st.value(4));
        t.Regra.AlqJuridicaConsFinal = DecimalOuZero(st.value(5));
        t.Regra.RedJuridicaConsFinal = DecimalOuZero(st.value(6));
        t.Regra.CstConsFinal = st.value(7).toInt();
        t.Regra.CtfNota = st.value(8).toInt();
        t.Regra.CfopEstadual = TextoOuNulo(st.value(9));
        t.Regra.CfopInterestadual = TextoOuNulo(st.value(10));
        t.CustoUnitario = DecimalOuZero(st.value(11));
        st.close();
        return *Tributos.insert(chave, t);
    }

    // The company's PIS and COFINS rates, percent.
    const std::pair<db::Decimal, db::Decimal>& Aliquotas()
    {
        if (PisCofins)
            return *PisCofins;
        db::Statement& st =
            Prepara(PisCofinsEmpresa, "select PARAM_EMP.PER_PIS, PARAM_EMP.PER_COFINS from EMPRESA "
                                      "join PARAM_EMP on PARAM_EMP.COD_EMP = EMPRESA.COD_EMP "
                                      "where PARAM_EMP.COD_EMP = :COD_EMP");
        st.bind(0, Pedido->CodEmp);
        st.execute();
        if (!st.next())
            Recusa(QString::fromUtf8("Não foi encontrada a empresa %1.").arg(Pedido->CodEmp));
        PisCofins = {DecimalOuZero(st.value(0)), DecimalOuZero(st.value(1))};
        st.close();
        return *PisCofins;
    }

    // Whether the document's sale type moves stock: MOVIMENTA_ESTOQUE exactly 'S', or NULL.
    bool MovimentaEstoque(const db::Value& TipoVenda)
    {
        const qint64 codigo = TipoVenda.toInt64();
        if (auto achado = Movimenta.constFind(codigo); !TipoVenda.isNull() && achado != Movimenta.constEnd())
            return *achado;
        db::Statement& st =
            Prepara(TipVenda, "select MOVIMENTA_ESTOQUE from TIP_VENDA where COD_TIP_VENDA = :COD_TIP_VENDA");
        st.bind(0, TipoVenda);
        st.execute();
        if (!st.next())
            Recusa(QStringLiteral("Nao existe o tipo de venda buscado."));
        const db::Value marca = st.value(0);
        st.close();
        return *Movimenta.insert(codigo, marca.isNull() || marca.toString() == QLatin1String("S"));
    }

    // The item's units out of the product's reservation, then out of its stock: both procedures in one
    // statement, in that order.
    void BaixaEstoque(const db::Value& Produto, qint64 Unidades)
    {
        db::Statement& baixa = Prepara(
            TiraAFaturarEstoque,
            "execute block (E integer = :COD_EMP, P integer = :COD_PRODUTO, Q numeric(15,3) = :QTD) as "
            "begin execute procedure PRC_TIRA_AFATURAR (E, P, Q); "
            "execute procedure PRC_TIRA_ESTOQUE (E, P, Q); end");
        try {
            baixa.bindAll({Pedido->CodEmp, Produto, db::Decimal::fromInt(Unidades)});
            baixa.execute();
        } catch (const db::UpdateConflict&) {
            throw; // another workstation: the order runs again
        } catch (const db::Unavailable&) {
            throw; // nothing of the order can be written
        } catch (const db::Cancelled&) {
            throw;
        } catch (const db::Error& e) {
            Recusa(QString::fromUtf8("Não foi possível baixar o estoque do produto ") + Produto.toString() +
                   QStringLiteral(".\n") + e.message());
        }
    }

    struct DadosPedido
    {
        int CodEmp = 0, CodPedido = 0, CodCliente = 0;
        QString TipPessoa = {}, ConsumidorFinal = {}; // null for NULL
        int Operacao = 4;
    };
    std::optional<DadosPedido> Pedido;
    // The first item of the document being built without CFOP, by its tax code: refused once the
    // document is complete.
    std::optional<int> CodigoSemCfop;

private:
    db::Statement& Prepara(std::unique_ptr<db::Statement>& St, const char* Sql)
    {
        if (!St)
            St = std::make_unique<db::Statement>(cn, QString::fromLatin1(Sql));
        return *St;
    }

    db::Connection& cn;
    std::unique_ptr<db::Statement> Cliente, PedidoCab, TributoProduto, PisCofinsEmpresa, TipVenda,
        TiraAFaturarEstoque;
    QHash<QPair<qint64, QString>, Tributo> Tributos; // by product and client state
    std::optional<std::pair<db::Decimal, db::Decimal>> PisCofins;
    QHash<qint64, bool> Movimenta; // by sale type
};

bool TDMVenda::ImprimeNotaFiscal(int CodEmp, int CodNotaFiscal, const QString& Serie)
{
    Filtro.CodEmp = CodEmp;
    Filtro.CodNotaFiscal = CodNotaFiscal;
    Filtro.Serie = Serie;
    return DMAcao && DMAcao->actRelNotaFiscal->execute();
}

void TDMVenda::GeraNotaFiscalPedido(int CodEmp, int CodPedido, int CodCarga, int CodEntregador,
                                    const QDateTime& DatSaida, bool Imprime)
{
    GeraDocumentosPedido(false, CodEmp, CodPedido, CodCarga, CodEntregador, DatSaida, Imprime);
}

void TDMVenda::GeraCupomFiscalPedido(int CodEmp, int CodPedido, int CodCarga, int CodEntregador,
                                     const QDateTime& DatSaida, bool Imprime)
{
    GeraDocumentosPedido(true, CodEmp, CodPedido, CodCarga, CodEntregador, DatSaida, Imprime);
}

void TDMVenda::GeraDocumentosPedido(bool Cupom, int CodEmp, int CodPedido, int CodCarga, int CodEntregador,
                                    const QDateTime& DatSaida, bool Imprime)
{
    if (Filtro.QtdItemNota < 1)
        Recusa(QString::fromUtf8("Quantidade de itens por nota fiscal não configurada para a empresa."));
    db::Connection& cn = Conexao();
    // Whatever stopped the order, nothing of it stays in memory for a later apply.
    if (!LeiturasPedido)
        LeiturasPedido = std::make_shared<TLeiturasPedido>(cn);
    auto descarta = [this] {
        CdsNotaCab.cancelUpdates();
        LeiturasPedido->Esquece();
    };
    auto monta = [&] {
        LeiturasPedido->Esquece(); // every order reads the registrations as they stand now
        MontaDocumentosPedido(Cupom, CodEmp, CodPedido, CodCarga, CodEntregador, DatSaida.date());
        LeiturasPedido->Esquece();
    };
    // The caller's unit of work, when there is one: a failure takes back only this order's part of it.
    // Otherwise a transaction of its own; another workstation on the same counter, order or product
    // ends the wait in a conflict when it commits, and the order runs again on what it left.
    try {
        db::unitOfWork(cn, QStringLiteral("ZVK_NOTA_PEDIDO"), monta, descarta);
    } catch (const db::UpdateConflict&) {
        if (cn.inTransaction())
            throw; // the caller's to handle
        Recusa(QString::fromUtf8("O pedido nº %1 não pôde ser faturado: outra estação continua usando os "
                                 "mesmos registros. Nada foi gravado; tente novamente.")
                   .arg(CodPedido));
    }
    if (Imprime && CdsNotaCab.isActive() && !CdsNotaCab.isEmpty()) {
        CdsNotaCab.last();
        ImprimeNotaFiscal(CodEmp, int(CdsNotaCab.field("COD_NOTA_FISCAL").asInteger()),
                          CdsNotaCab.field("COD_SERIE").asString());
    }
}

void TDMVenda::MontaDocumentosPedido(bool Cupom, int CodEmp, int CodPedido, int CodCarga, int CodEntregador,
                                     const QDate& DatSaida)
{
    db::Connection& cn = Conexao();
    // The order stays ours until the commit: another workstation invoicing it waits, then finds it
    // gone from the view.
    cn.scalar(QStringLiteral("select COD_PEDIDO from PEDIDO_CAB where COD_EMP = :COD_EMP and COD_PEDIDO = "
                             ":COD_PEDIDO with lock"),
              {CodEmp, CodPedido});

    CdsVwCabNotaFiscal.close();
    CdsVwCabNotaFiscal.params().param("COD_EMP").setValue(CodEmp);
    CdsVwCabNotaFiscal.params().param("COD_PEDIDO").setValue(CodPedido);
    CdsVwCabNotaFiscal.open();
    if (CdsVwCabNotaFiscal.isEmpty())
        throw FaturamentoRecusado(QStringLiteral("Nao foi encontrado nenhum pedido!!!"), true);
    CdsVwCabNotaFiscal.first();
    auto vw = [this](const char* Nome) { return CdsVwCabNotaFiscal.field(QLatin1String(Nome)).value(); };

    if (!CdsNotaCab.isActive())
        CdsNotaCab.open();
    CdsNotaCab.cancelUpdates();
    CdsNotaCab.emptyDataSet(); // it holds this call's documents only

    const int q = Filtro.QtdItemNota;
    cdsConPedidoItem.close();
    cdsConPedidoItem.params().param("COD_EMP").setValue(CodEmp);
    cdsConPedidoItem.params().param("COD_PEDIDO").setValue(CodPedido);
    cdsConPedidoItem.open();
    const int n = cdsConPedidoItem.recordCount();
    if (n == 0)
        Recusa(QString::fromUtf8("Não existe itens para o pedido de nº ") + QString::number(CodPedido));

    // The company's parameters, as they stand for the whole order.
    CdsParamEmp.close();
    CdsParamEmp.params().param("COD_EMP").setValue(CodEmp);
    CdsParamEmp.open();
    const bool temParametros = !CdsParamEmp.isEmpty();
    const QString mensagem = temParametros ? CdsParamEmp.field("DES_MENSAGEM_NF").asString() : QString();
    if (!temParametros || CdsParamEmp.field("COD_ORCAMENTO").isNull())
        Recusa(QStringLiteral("Nao foi encontrado o tipo de venda!!!"));
    const db::Value tipoVenda = vw("COD_TIP_VENDA");
    const bool orcamento =
        !tipoVenda.isNull() && tipoVenda.toInt64() == CdsParamEmp.field("COD_ORCAMENTO").asInteger();
    const QString serieEmpresa = CdsParamEmp.field("COD_SERIE").asString();
    if (!orcamento && serieEmpresa.trimmed().isEmpty())
        Recusa(QStringLiteral("Nao foi encontrado a serie da nota fiscal!!!"));
    const QString tipo = orcamento ? SerieOrcamento : Cupom ? QStringLiteral("CF") : QStringLiteral("NF");
    const QString serie = orcamento ? SerieOrcamento : Cupom ? SerieCupom : serieEmpresa;

    // A quote is one document; the rest is split, the items in key order so every run splits alike.
    const int documentos = orcamento ? 1 : QuantidadeDocumentos(n, q);
    const int porDocumento = orcamento ? n : q;

    // Freight, other expenses and commercial discount shared out by the documents' net values.
    QList<db::Decimal> liquidos(documentos);
    int i = 0;
    for (cdsConPedidoItem.first(); !cdsConPedidoItem.eof(); cdsConPedidoItem.next(), ++i)
        liquidos[i / porDocumento] += LiquidoItem({cdsConPedidoItem.field("VLR_PRC_TABELA").asDecimal(),
                                                   cdsConPedidoItem.field("PER_DESC").asDecimal(),
                                                   {},
                                                   cdsConPedidoItem.field("QTD_PEDIDO").asInteger(),
                                                   0,
                                                   {}});
    auto partes = [&](const char* Nome) { return PartesDocumentos(vw(Nome), liquidos); };
    const QList<db::Value> frete = partes("VLR_FRETE");
    const QList<db::Value> despesas = partes("VLR_OUTRAS_DESP");
    const QList<db::Value> desconto = partes("VLR_DESCONTO_COMERCIAL");

    const QString ufCliente = TextoOuNulo(vw("DES_UF_CLIENTE"));
    const QString ufEmpresa = TextoOuNulo(vw("DES_UF_EMPRESA"));
    const QString cfop =
        TextoOuNulo(MesmaUf(ufCliente, ufEmpresa) ? vw("COD_CFOP_ESTADUAL") : vw("COD_CFOP_INTER"));
    const int cliente = int(vw("COD_CLIENTE").toInt64());

    cdsConPedidoItem.first();
    for (int d = 0; d < documentos; ++d) {
        data::ClientDataSet& c = CdsNotaCab;
        c.append();
        c.field("COD_EMP").setValue(CodEmp);
        c.field("COD_CARGA").setValue(CodCarga);
        c.field("COD_TIP_VENDA").setValue(tipoVenda);
        c.field("COD_TIP_DOC").setValue(vw("COD_TIP_DOC"));
        c.field("COD_PEDIDO").setValue(CodPedido);
        c.field("DAT_EMISSAO").setValue(QDate::currentDate());
        c.field("DAT_SAIDA").setValue(DatSaida);
        c.field("COD_ENTREGADOR").setValue(CodEntregador);
        c.field("OBS_MENSAGEM").setValue(mensagem);
        c.field("MENSAGEM_NF").setValue(vw("OBSERVACAO"));
        c.field("VLR_DESCONTO_COMERCIAL").setValue(desconto[d]);
        for (const char* nome : {"COD_TRANSPORTADORA", "FRETE"})
            c.field(QLatin1String(nome)).setValue(vw(nome));
        c.field("VLR_FRETE").setValue(frete[d]);
        c.field("VLR_OUTRAS_DESP").setValue(despesas[d]);
        for (const char* nome :
             {"COD_PLACA", "COD_CLIENTE", "COD_VENDEDOR", "COD_SUPERVISOR", "COD_GERENTE", "COD_COND_PGTO"})
            c.field(QLatin1String(nome)).setValue(vw(nome));
        c.field("COD_CFOP").setValue(cfop);
        c.field("COD_SERIE").setValue(serie);
        c.field("COD_NOTA_FISCAL")
            .setValue(orcamento
                          ? CodPedido
                          : TDMPrincipal::GeraCodigo(cn, CodEmp, Cupom ? ChaveCupomFiscal : ChaveNotaFiscal));
        c.field("TIPO").setValue(tipo);

        const int primeiro = d * porDocumento + 1;
        const int ultimo = std::min((d + 1) * porDocumento, n);
        GeraItemNota(primeiro, ultimo, CodEmp, CodPedido, cliente,
                     int(c.field("COD_NOTA_FISCAL").asInteger()), tipo, serie, ufCliente, ufEmpresa);
        if (cfop.trimmed().isEmpty())
            Recusa(QString::fromUtf8("CFOP não cadastrado para o tipo de venda ") +
                   (tipoVenda.isNull() ? QString() : QString::number(tipoVenda.toInt64())) + u'.');
    }
    CdsNotaCab.post();

    // One apply of every document with its items; a refused row takes everything back.
    if (const std::optional<QString> recusada = data::applyAllOrNothing(CdsNotaCab))
        Recusa(*recusada);
}

void TDMVenda::GeraItemNota(int PrimeiroItem, int UltimoItem, int CodEmp, int CodPedido, int CodCliente,
                            int CodNotaFiscal, const QString& Tipo, const QString& Serie,
                            const QString& UfCliente, const QString& UfEmpresa)
{
    if (!LeiturasPedido)
        LeiturasPedido = std::make_shared<TLeiturasPedido>(Conexao());
    TLeiturasPedido& l = *LeiturasPedido;
    l.LePedido(CodEmp, CodPedido, CodCliente);
    l.CodigoSemCfop.reset();

    for (int item = PrimeiroItem; item <= UltimoItem && !cdsConPedidoItem.eof(); ++item) {
        auto pi = [this](const char* Nome) { return cdsConPedidoItem.field(QLatin1String(Nome)).value(); };
        const db::Value produto = pi("COD_PRODUTO");
        const TLeiturasPedido::Tributo& tributo = l.TributoDe(produto, UfCliente);
        const auto& [pis, cofins] = l.Aliquotas();
        const TributacaoItem tributacao = EscolheTributacao(tributo.Regra, l.Pedido->TipPessoa,
                                                            l.Pedido->ConsumidorFinal, UfCliente, UfEmpresa);
        const ItemPedidoNota origem{DecimalOuZero(pi("VLR_PRC_TABELA")),
                                    DecimalOuZero(pi("PER_DESC")),
                                    DecimalOuZero(pi("PER_DESC_TABELA")),
                                    pi("QTD_PEDIDO").toInt64(),
                                    pi("QTD_VENDA").toInt64(),
                                    tributo.CustoUnitario};
        const ValoresItemNota v = CalculaItemNota(origem, tributacao, pis, cofins);

        data::ClientDataSet& it = CdsNotaItens;
        it.append();
        it.field("COD_EMP").setValue(CodEmp);
        it.field("COD_PEDIDO").setValue(CodPedido);
        it.field("COD_NOTA_FISCAL").setValue(CodNotaFiscal);
        it.field("COD_SERIE").setValue(Serie);
        for (const char* nome : {"COD_PRODUTO", "COD_PROD_EMB", "DES_EMBALAGEM", "VLR_PRC_TABELA", "NUM_LOTE",
                                 "PER_IPI", "VLR_IPI"})
            it.field(QLatin1String(nome)).setValue(pi(nome));
        it.field("QTD_VENDA").setValue(pi("QTD_PEDIDO"));
        GravaValor(it.field("VLR_DESC"), v.Desconto);
        GravaValor(it.field("VLR_BASE_ICMS"), v.BaseIcms);
        GravaValor(it.field("REDUCAO_BASE_ICMS"), tributacao.Reducao);
        it.field("COD_CFOP").setValue(tributacao.Cfop);
        it.field("COD_CTF").setValue(tributacao.Cst);
        GravaValor(it.field("ALQ_ICMS"), tributacao.Aliquota);
        GravaValor(it.field("VLR_ICMS"), v.Icms);
        it.field("STA_DEV_CANCEL").setValue("N");
        GravaValor(it.field("VLR_CUE_TOT"), v.CustoTotal);
        GravaValor(it.field("VLR_PIS"), v.Pis);
        GravaValor(it.field("VLR_CONFINS"), v.Cofins);
        if (v.DescontoAbsorvido)
            GravaValor(it.field("VLR_DESC_ABSORVIDO"), *v.DescontoAbsorvido);
        it.field("TIPO").setValue(Tipo);
        it.field("COD_ICMS_REDUZIDO").setValue(0);
        for (const char* nome :
             {"VLR_PRC_RET", "VLR_BASE_RET", "VLR_ICMS_RET", "VLR_INDENIZACAO", "VLR_DESC_ESPECIAL"})
            GravaValor(it.field(QLatin1String(nome)), db::Decimal(0, 2));
        if (tributacao.Cfop.trimmed().isEmpty()) {
            // Refused once the document is complete; the item cannot be kept without it.
            if (!l.CodigoSemCfop)
                l.CodigoSemCfop = tributo.Regra.CodCtf;
            it.cancel();
        } else {
            it.post();
        }

        // The document's sale type decides; the order item's units leave inside the order's transaction.
        if (l.MovimentaEstoque(CdsNotaCab.field("COD_TIP_VENDA").value()))
            l.BaixaEstoque(produto, origem.QtdVenda);
        cdsConPedidoItem.next();
    }
    if (l.CodigoSemCfop)
        Recusa(QString::fromUtf8("CFOP não cadastrado no código fiscal %1.").arg(*l.CodigoSemCfop));
}
