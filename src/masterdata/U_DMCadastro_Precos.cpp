// Price rows of the sale tables, the products that may be priced and the lists of the bulk price
// change.
#include "U_DMCadastro.h"

namespace {

// A column read from a joined table: shown, never written nor used to find the row.
void SoLeitura(data::ClientDataSet& Cds, const QString& Campos)
{
    // The three flags are cleared together for each name in the semicolon-separated list, so the
    // column is left out of the key, out of the row's search condition and out of the written
    // values. The other columns of the data set keep their flags.
    for (data::Field* f : Cds.fieldList(Campos))
        f->setProviderFlags({.inKey = false, .inWhere = false, .inUpdate = false});
}

} // namespace

// Declares the price chains, the priceable products, the bulk price change and the product lines.
// cdsProdutoTab copies the fields CdsProduto has when this runs. If CdsProduto has no fields yet,
// cdsProdutoTab gets none, so the product chain must be declared first.
void TDMCadastro::CriaPrecos()
{
    using enum data::FieldType;

    // Shared by CdsTabelaPreco and the bulk change, so both data sets give the same price columns
    // the same types, sizes and scales.
    const QList<Coluna> tabelaPreco = {{"COD_EMP", Integer},
                                       {"COD_TABELA_VENDA", Integer},
                                       {"COD_PRODUTO", Integer},
                                       {"COD_EMBALAGEM", Integer},
                                       {"COD_PROD_EMB", Integer},
                                       {"VLR_PRECO_AVISTA", Decimal, 15, 2},
                                       {"PER_DESC", Decimal, 9, 3},
                                       {"TIP_STA_PROMOCAO", String, 1},
                                       {"DAT_PROMOCAO", Date},
                                       {"PER_DESC_PROMOCAO", Decimal, 9, 3},
                                       {"VLR_PRC_ENTEPENULTIMO", Decimal, 15, 2},
                                       {"VLR_PRC_PENULTIMO", Decimal, 15, 2},
                                       {"VLR_PRC_ULTIMO", Decimal, 15, 2},
                                       {"TIP_STA", String, 1}};
    chain(SdsTabelaPreco, DspTabelaPreco, CdsTabelaPreco, "Select * from TABELA_PRECO", tabelaPreco);
    Rotulos(CdsTabelaPreco, {{"VLR_PRECO_AVISTA", "Valor preco avista"},
                             {"PER_DESC", "Percentual desconto"},
                             {"DAT_PROMOCAO", "Data promoção"},
                             {"PER_DESC_PROMOCAO", "Percentual desconto promoção"}});

    // Products taxed for the operations a sale uses (2, 4 and 5) in the company's own state, with the
    // fields of CdsProduto.
    TDataModule::chain(
        sdsProdutoTab, dspProdutoTab, cdsProdutoTab,
        "select * from produto where produto.cod_produto in (select produto_fiscal.cod_produto from "
        "produto_fiscal where produto_fiscal.cod_tip_operacao in (2,4,5) and produto_fiscal.cod_uf = 'GO' "
        "group by produto_fiscal.cod_produto having count(produto_fiscal.cod_produto) >=3)");
    // The statement selects every PRODUTO column, so copying CdsProduto's fields gives this data
    // set the same names, types, labels and masks without a second column list.
    DeclaraCamposComo(cdsProdutoTab, CdsProduto);
    // The row is found by its key alone, as for DspProduto.
    dspProdutoTab.setUpdateMode(data::UpdateMode::KeyOnly);

    // COD_LINHA, COD_TABELA and COD_EMP must be set before opening; COD_LINHA is compared with the
    // product's group. The inner joins drop any price row whose sale table, product or package is
    // missing. The column list puts the four joined descriptions before the price columns, in the
    // order of the select.
    chain(
        SdsAltVariosPrecos, dspAltVariosPrecos, cdsAltVariosPrecos,
        "SELECT TABELA_VENDA.DES_NOM, PRODUTO.DES_PRODUTO, EMBALAGEM.DES_EMBALAGEM, PRODUTO.COD_FORNECEDOR, "
        "TABELA_PRECO.* FROM TABELA_PRECO "
        "INNER JOIN TABELA_VENDA ON TABELA_VENDA.COD_EMP = TABELA_PRECO.COD_EMP "
        "AND TABELA_VENDA.COD_TABELA_VENDA = TABELA_PRECO.COD_TABELA_VENDA "
        "INNER JOIN PRODUTO ON PRODUTO.COD_EMP = TABELA_PRECO.COD_EMP "
        "AND PRODUTO.COD_PRODUTO = TABELA_PRECO.COD_PRODUTO "
        "INNER JOIN EMBALAGEM ON EMBALAGEM.COD_EMP = TABELA_PRECO.COD_EMP "
        "AND EMBALAGEM.COD_PRODUTO = TABELA_PRECO.COD_PRODUTO "
        "AND EMBALAGEM.COD_EMBALAGEM = TABELA_PRECO.COD_EMBALAGEM "
        "WHERE PRODUTO.COD_GRUPO_PRODUTO = :COD_LINHA AND TABELA_PRECO.COD_TABELA_VENDA = :COD_TABELA "
        "AND TABELA_PRECO.COD_EMP = :COD_EMP "
        "ORDER BY PRODUTO.DES_PRODUTO, TABELA_PRECO.COD_EMBALAGEM",
        QList<Coluna>{{"DES_NOM", String, 40},
                      {"DES_PRODUTO", String, 40},
                      {"DES_EMBALAGEM", String, 10},
                      {"COD_FORNECEDOR", Integer}} +
            tabelaPreco);
    // Only the four joined columns are marked, so the TABELA_PRECO columns remain the ones written
    // back when prices are edited in bulk.
    SoLeitura(cdsAltVariosPrecos, "DES_NOM;DES_PRODUTO;DES_EMBALAGEM;COD_FORNECEDOR");

    // The product lines that hold finished products, with their supplier's name.
    chain(sdsLinhaProduto, dspLinhaProduto, cdsLinhaProduto,
          "Select grupo_produto.cod_grupo_produto, grupo_produto.des_nom, fornecedor.nom_razao_social "
          "from GRUPO_PRODUTO, fornecedor where grupo_produto.cod_fornecedor = fornecedor.cod_fornecedor "
          "and grupo_produto.cod_grupo_produto in ( select produto.cod_grupo_produto from produto where "
          "produto.tipo_prod = 'PA' ) order by grupo_produto.des_nom",
          {{"COD_GRUPO_PRODUTO", Integer}, {"DES_NOM", String, 40}, {"NOM_RAZAO_SOCIAL", String, 40}});
    // NOM_RAZAO_SOCIAL comes from fornecedor; the two product-line columns keep their flags.
    SoLeitura(cdsLinhaProduto, "NOM_RAZAO_SOCIAL");
}

// Declares in Cds one field for each data field of Modelo, with the same name, type and scale,
// then copies its label, formats, mask and required flag. A size is passed only for text that is
// not a blob. DES_PRODUTO, String 40, gets 40, while COD_PRODUTO, an Integer, and a blob such as
// IMAGEM get 0.
void DeclaraCamposComo(data::ClientDataSet& Cds, data::ClientDataSet& Modelo)
{
    for (const data::Field* m : Modelo.fields()) {
        // Fields of any other kind are skipped, so only data fields are declared in Cds.
        if (m->kind() != data::FieldKind::Data)
            continue;
        data::Field& f =
            Cds.declareField(m->name(), m->type(), m->isText() && !m->isBlob() ? m->size() : 0, m->scale());
        f.setDisplayLabel(m->displayLabel())
            .setDisplayFormat(m->displayFormat())
            .setEditFormat(m->editFormat())
            .setEditMask(m->editMask())
            .setRequired(m->isRequired());
    }
}
