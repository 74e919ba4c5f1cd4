// An item's product: the typed code checked and priced from the seller's sale table, the product
// lookup, the price rows and product names the form reads by key, and the item's calculated values.
#include "FPedidoVenda.h"

#include "FPedidoVenda_Calculo.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_Filtro.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <limits>

namespace {

// A cache key with the table in the high 32 bits and product × 10 + package in the low bits. Table
// 2, product 123 and package 4 give (2 << 32) | 1234.
qint64 ChavePreco(int Tabela, int CodProduto, int CodEmbalagem)
{
    return (qint64(Tabela) << 32) | quint32(CodProduto * 10 + CodEmbalagem);
}

} // namespace

// Checks a typed product code and fills the row from the seller's sale table. The last digit is
// the package, and the rest is the product. For example, 1234 is product 123 in package 4.
void TF_PedidoVenda::BuscaProdutoTabela(data::Field& Campo)
{
    const db::Value valor = Campo.value();
    if (valor.isNull())
        return;
    const qint64 codigo = valor.toInt64();
    TDMVenda& venda = *DMVenda;
    data::ClientDataSet& itens = venda.CdsPedidoItem;
    auto recusa = [&Campo](const QString& Mensagem) {
        Campo.focusControl();
        MensagemAborta(Mensagem);
    };
    // A code is a product and its package's digit: one digit alone names no product.
    if (codigo < 10 || codigo > std::numeric_limits<int>::max())
        recusa(QString::fromUtf8("Produto não foi encontrado."));

    const QString c = QString::number(codigo);
    const QString p = c.left(c.size() - 1);
    const int produto = p.toInt();
    const int embalagem = c.right(1).toInt();
    const int empresa = CodEmp();
    const QString uf = Cliente().Uf;
    const db::Value tipo = venda.CdsPedidoCab.field("COD_TIP_VENDA").value();

    // COD_PROD is set to 0 before the call. A result below 1 means the product has no fiscal
    // record for the client's state and sale type.
    data::StoredProc& fiscal = venda.spValidaProdFiscal;
    fiscal.params().param("COD_EMP").setValue(empresa);
    fiscal.params().param("COD_UF").setValue(uf);
    fiscal.params().param("COD_PRODUTO").setValue(produto);
    fiscal.params().param("COD_TIP_OPERACAO").setValue(tipo);
    fiscal.params().param("COD_PROD").setValue(0);
    fiscal.execProc();
    if (fiscal.params().param("COD_PROD").asInteger() < 1)
        recusa(QString::fromUtf8("Produto sem cadastro fiscal para o estado do cliente.\rCodigo Produto: ") +
               p + "\rEstado do Cliente: " + uf + QString::fromUtf8("\rTipo de operação: ") +
               tipo.toString() +
               "\rUtilize a rotina \"Produto fiscal\" do menu \"Cadastro\" > \"Dados Produto\"");

    data::StoredProc& custo = venda.spValidaCusto;
    custo.params().param("COD_EMP").setValue(empresa);
    custo.params().param("COD_PRODUTO").setValue(produto);
    custo.execProc();
    // The product's cost must be above 0.
    if (PedidoVenda::Valor(custo.params().param("VLR_CUE").value()).sign() <= 0)
        recusa(QString::fromUtf8("Produto sem preço de custo.\rCodigo Produto: ") + p +
               QString::fromUtf8("\rUtilize a rotina \"Custo e Margem do produto\" do menu \"Manutenção\" da "
                                 "Administração Comercial"));

    data::StoredProc& situacao = venda.spRetSitProd;
    situacao.params().param("COD_EMP").setValue(empresa);
    situacao.params().param("COD_PRODUTO").setValue(produto);
    situacao.execProc();
    // Situation "S" disables the product for sale.
    if (situacao.params().param("SIT").asString().trimmed() == QLatin1String("S"))
        recusa(QString::fromUtf8(
            "Produto desabilitado para venda.\rPara habilitá-lo, mude a situação para normal "
            "no cadastro do produto"));

    const std::optional<TPreco> preco = LePreco(TabelaVenda(), produto, embalagem);
    // The product also needs a price row with a cash price above 0.
    if (!preco || PedidoVenda::Valor(preco->VlrPrecoAvista).sign() <= 0)
        recusa(QString::fromUtf8("Produto não foi encontrado."));

    // The product's name and IPI, read before the row shows the product.
    db::Statement& leProduto = venda.LeProduto();
    leProduto.bindAll({empresa, preco->CodProduto});
    leProduto.execute();
    db::Decimal ipi;
    if (leProduto.next()) {
        m_descricoes.insert(preco->CodProduto, leProduto.value(0).toString());
        const db::Value perIpi = leProduto.value(1);
        // The IPI stays 0 unless the product has a positive rate.
        if (!perIpi.isNull() && perIpi.toDecimal().sign() > 0)
            ipi = perIpi.toDecimal();
    }
    leProduto.close();

    itens.field("COD_EMP").setValue(empresa);
    itens.field("COD_EMBALAGEM").setValue(preco->CodEmbalagem);
    itens.field("COD_PRODUTO").setValue(preco->CodProduto);
    itens.field("DES_EMBALAGEM").setValue(preco->DesEmbalagem);
    itens.field("QTD_PEDIDO").setValue(1);
    // Cash price × the term factor, as currency.
    itens.field("VLR_PRC_TABELA")
        .setValue(PedidoVenda::PrecoTabela(preco->VlrPrecoAvista.toDecimal(), FatorPrazo));
    // A lot chosen in the lookup is used once, then cleared.
    itens.field("NUM_LOTE").setValue(Filtro.NumLote);
    Filtro.NumLote.clear();
    itens.field("PER_IPI").setValue(ipi);
}

void TF_PedidoVenda::ConsultaProduto()
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    if (!itens.isEditing())
        return;
    Filtro.CodEmp = CodEmp();
    Filtro.CodTabelaVenda = TabelaVenda();
    // 0 means the lookup chose nothing.
    Filtro.CodProduto = 0;
    Filtro.NumLote.clear();
    Filtro.ControlePorLote.clear();
    AbreConProdutoTabelaVenda();
    // The row is checked again because the dialog may have ended the edit. The chosen code goes
    // into COD_PROD_EMB, where a typed code goes.
    if (Filtro.CodProduto > 0 && itens.isEditing())
        itens.field("COD_PROD_EMB").setValue(Filtro.CodProduto);
}

// Reads one price row and refreshes the cache entry. A missing row removes the entry, so an old
// price is not reused.
std::optional<TF_PedidoVenda::TPreco> TF_PedidoVenda::LePreco(int Tabela, int CodProduto, int CodEmbalagem)
{
    db::Statement& st = DMVenda->LePreco();
    st.bindAll({CodEmp(), Tabela, CodProduto, CodEmbalagem});
    st.execute();
    const qint64 chave = ChavePreco(Tabela, CodProduto, CodEmbalagem);
    if (!st.next()) {
        st.close();
        m_precos.remove(chave);
        return std::nullopt;
    }
    // Columns in the order the data module's LePreco statement returns them.
    TPreco preco{int(st.value(0).toInt64()),
                 int(st.value(1).toInt64()),
                 st.value(2),
                 st.value(3),
                 st.value(4),
                 st.value(5),
                 st.value(6),
                 st.value(7)};
    st.close();
    m_precos.insert(chave, preco);
    return preco;
}

// The cached price row of the current item, read on the first request. It is null when the item
// has no product or package, or when the table has no row for them.
const TF_PedidoVenda::TPreco* TF_PedidoVenda::PrecoDoItem()
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    if (itens.field("COD_PRODUTO").isNull() || itens.field("COD_EMBALAGEM").isNull())
        return nullptr;
    const int produto = int(itens.field("COD_PRODUTO").asInteger());
    const int embalagem = int(itens.field("COD_EMBALAGEM").asInteger());
    const qint64 chave = ChavePreco(TabelaVenda(), produto, embalagem);
    if (!m_precos.contains(chave) && !LePreco(TabelaVenda(), produto, embalagem))
        return nullptr;
    // A pointer into m_precos: the next change to the cache can invalidate it.
    return &m_precos[chave];
}

db::Decimal TF_PedidoVenda::DescontoPermitido()
{
    const TPreco* preco = PrecoDoItem();
    // Without a price row the allowed discount is 0.
    if (!preco)
        return {};
    return PedidoVenda::DescontoPermitido(preco->PerDesc, preco->DatPromocao, preco->PerDescPromocao,
                                          QDate::currentDate());
}

QString TF_PedidoVenda::DesProduto(int CodProduto)
{
    // Each product's name is read once and then served from m_descricoes.
    if (!m_descricoes.contains(CodProduto))
        m_descricoes.insert(CodProduto,
                            DMVenda->Conexao()
                                .scalar("select DES_PRODUTO from PRODUTO where COD_EMP = :COD_EMP and "
                                        "COD_PRODUTO = :COD_PRODUTO",
                                        {CodEmp(), CodProduto})
                                .toString());
    return m_descricoes.value(CodProduto);
}

// Loads the names of all of the stored order's products in one query, so the rows do not read them
// one by one.
void TF_PedidoVenda::LeDescricoes()
{
    data::ClientDataSet& cab = DMVenda->CdsPedidoCab;
    db::Statement st(DMVenda->Conexao(),
                     "select p.COD_PRODUTO, p.DES_PRODUTO from PRODUTO p where p.COD_EMP = :COD_EMP and "
                     "p.COD_PRODUTO in (select i.COD_PRODUTO from PEDIDO_ITEM i where i.COD_EMP = :COD_EMP "
                     "and i.COD_PEDIDO = :COD_PEDIDO)");
    st.bind("COD_EMP", cab.field("COD_EMP").value());
    st.bind("COD_PEDIDO", cab.field("COD_PEDIDO").value());
    st.execute();
    while (st.next())
        m_descricoes.insert(int(st.value(0).toInt64()), st.value(1).toString());
}

// Runs at every change of an item's field: its names are literals, not texts converted at each call.
void TF_PedidoVenda::CalculaItemPedido()
{
    data::ClientDataSet& itens = DMVenda->CdsPedidoItem;
    // The name is filled only once the row has a company and a product.
    if (!itens.field(QStringLiteral("COD_EMP")).isNull() &&
        !itens.field(QStringLiteral("COD_PRODUTO")).isNull())
        itens.field(QStringLiteral("DES_PRODUTO"))
            .setValue(DesProduto(int(itens.field(QStringLiteral("COD_PRODUTO")).asInteger())));
    data::Field& total = itens.field(QStringLiteral("VLR_TOTAL"));
    data::Field& desconto = itens.field(QStringLiteral("VLR_DESC_TOTAL"));
    data::Field& ipi = itens.field(QStringLiteral("Vlr_tot_ipi"));
    // Without a price or a quantity the line has no values.
    if (itens.field(QStringLiteral("VLR_PRC_TABELA")).isNull() ||
        itens.field(QStringLiteral("QTD_PEDIDO")).isNull()) {
        for (data::Field* f : {&total, &desconto, &ipi})
            f->clear();
        return;
    }
    const PedidoVenda::TValoresItem v = PedidoVenda::ValoresItem(
        itens.field(QStringLiteral("QTD_PEDIDO")).asInteger(),
        itens.field(QStringLiteral("VLR_PRC_TABELA")).asDecimal(),
        itens.field(QStringLiteral("PER_DESC")).value(), itens.field(QStringLiteral("PER_IPI")).value());
    // Stored as currency, the single rounding of each value.
    total.setAsCurrency(v.Total);
    desconto.setAsCurrency(v.Desconto);
    ipi.setAsCurrency(v.Ipi);
}
