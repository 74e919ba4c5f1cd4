// Products, sale packages, product lines and situations, tax codes and operation codes.
#include "U_DMCadastro.h"

// Declares the chains for products, packages, product lines, product situations, tax codes, CFOPs
// and the product-tax rows. CdsProduto's fields become the model for cdsProdutoTab in CriaPrecos,
// so this must run before CriaPrecos.
void TDMCadastro::CriaProdutos()
{
    using enum data::FieldType;

    chain(SdsProduto, DspProduto, CdsProduto, "Select * from PRODUTO",
          {{"COD_EMP", Integer},
           {"COD_PRODUTO", Integer},
           {"DES_PRODUTO", String, 40},
           {"COMPLEMENTO_DESC_PROD", String, 65},
           {"COD_PROD_FORN", String, 20},
           {"COD_FORNECEDOR", Integer},
           {"COD_GRUPO_PRODUTO", Integer},
           {"COD_SIT_PRODUTO", Integer},
           {"QTD_UND_CX", Decimal, 15, 3},
           {"VLR_PESO_UNITARIO", Decimal, 15, 3},
           {"VLR_CUBAGEM_CX", Decimal, 15, 3},
           {"NCM", String, 20},
           {"COD_BARRA", String, 20},
           {"PER_IPI", Decimal, 15, 3},
           {"ORIGEM", String, 2},
           {"ISENTO_PISCOFINS", String, 1},
           {"CESTA_BASICA", String, 1},
           {"ESTOQUEPORLOTE", String, 1},
           {"TIPO_PROD", String, 2},
           {"ENVIARFORCAVENDAS", String, 1},
           {"QTD_EST", Decimal, 15, 3},
           {"QTD_A_FATURAR", Decimal, 15, 3},
           {"DAT_MOVIMENTO", Date},
           {"VLR_CUE", Decimal, 15, 3},
           {"VLR_CUE_PENULTIMO", Decimal, 15, 3},
           {"VLR_CUE_IND", Decimal, 15, 3},
           {"VLR_PRC_VND_UNIT", Decimal, 15, 3},
           {"MARGEM", Decimal, 15, 2},
           {"INF_QTD_UN_CX", Decimal, 15, 3},
           {"TIP_EST_NEG", String, 1},
           {"COD_CTF", Integer},
           {"EST_IDEAL", Decimal, 15, 8},
           {"RUA", Integer},
           {"BLOCO", Integer},
           {"NIVEL", Integer},
           {"INF_TECNICA", String, 400},
           {"IMAGEM", Blob},
           {"CAMINHO_IMAGEM", String, 80},
           {"CAMINHO_IMAGEM_TP_AGULHA", String, 80},
           {"NUM_CIRURGICO", String, 10},
           {"COMPRIMENTO_FIO", String, 10},
           {"TIPO_AGULHA", String, 10},
           {"COMPRIMENTO_AGULHA", String, 10},
           {"COR_FIO", String, 10},
           {"RANGE_FIO", String, 20},
           {"RANGE_RESISTENCIA", String, 20},
           {"RANGE_ENCASTOAMENTO", String, 20}});
    // Stock columns change under the registration (orders reserve, invoices remove): the row is found
    // by its key alone, so an edit is not refused because a reservation came in meanwhile.
    DspProduto.setUpdateMode(data::UpdateMode::KeyOnly);
    // The product's key columns; a post with either empty is refused by the data set.
    Obrigatorios(CdsProduto, "COD_EMP;COD_PRODUTO");
    // Only the listed columns get a label; the others keep theirs.
    Rotulos(CdsProduto, {{"DES_PRODUTO", "Descrição produto"},
                         {"COD_FORNECEDOR", "Código fornecedor"},
                         {"COD_GRUPO_PRODUTO", "Código grupo produto"},
                         {"COD_SIT_PRODUTO", "Código situação produto"},
                         {"QTD_UND_CX", "Quant. unidade caixa"},
                         {"VLR_PESO_UNITARIO", "Valor peso unitario"},
                         {"VLR_CUBAGEM_CX", "Valor cubagem caixa"}});

    // A package is keyed by company, product and package number, the same three columns the bulk
    // price change joins EMBALAGEM on.
    chain(SdsEmbalagem, DspEmbalagem, CdsEmbalagem, "Select * from EMBALAGEM",
          {{"COD_EMP", Integer},
           {"COD_PRODUTO", Integer},
           {"COD_EMBALAGEM", Integer},
           {"DES_EMBALAGEM", String, 10},
           {"QTD_A_RETIRAR", Decimal, 15, 3}});
    // All three key columns of the package must be filled before a post.
    Obrigatorios(CdsEmbalagem, "COD_EMP;COD_PRODUTO;COD_EMBALAGEM");

    // COD_FORNECEDOR here is the supplier the product-line list joins to fetch its name.
    chain(SdsGrupoProduto, DspGrupoProduto, CdsGrupoProduto, "Select * from GRUPO_PRODUTO",
          {{"COD_EMP", Integer},
           {"COD_GRUPO_PRODUTO", Integer},
           {"DES_NOM", String, 40},
           {"COD_FORNECEDOR", Integer},
           {"TIP_STA", String, 1}});
    chain(SdsSitProduto, DspSitProduto, CdsSitProduto, "Select * from SIT_PRODUTO",
          {{"COD_SIT_PRODUTO", Integer},
           {"DES_SIT_PRODUTO", String, 20},
           {"SIT_VENDA", String, 1},
           {"SIT_COMPRA", String, 1}});

    // CFOPs are typed with their dot and stored without it.
    const QString cfop = "9.9999;0;_";
    // CTF is the code PRODUTO.COD_CTF refers to; the two CFOP columns are six characters, enough
    // for a code stored without its dot.
    chain(SdsCodigoFiscal, DspCodigoFiscal, CdsCodigoFiscal, "Select * from COD_FISCAL",
          {{"COD_CTF", Integer},
           {"DES_SIT_TRIBUTARIA", String, 30},
           {"COD_CTF_NOTA", Integer},
           {"COD_CST_CONSFINAL", Integer},
           {"COD_CST_PISCOFINS", Integer},
           {"COD_CST_IPI", Integer},
           {"ALQ_FISICA", Decimal, 15, 2},
           {"RED_FISICA", Decimal, 9, 4},
           {"ALQ_JURIDICA", Decimal, 15, 2},
           {"RED_JURIDICA", Decimal, 9, 4},
           {"ALQ_JURIDICA_CONSFINAL", Decimal, 15, 2},
           {"RED_JURIDICA_CONSFINAL", Decimal, 9, 4},
           {"COD_CFOP_ESTADUAL", String, 6},
           {"COD_CFOP_INTERESTADUAL", String, 6},
           {"DES_MENSAGEM_NF", String, 40}});
    // The three reductions are shown with four decimals, matching their scale of 4; the rates keep
    // the default format.
    for (data::Field* f : CdsCodigoFiscal.fieldList("RED_FISICA;RED_JURIDICA;RED_JURIDICA_CONSFINAL"))
        f->setDisplayFormat(",0.0000");
    Obrigatorios(CdsCodigoFiscal, "COD_CFOP_ESTADUAL;COD_CFOP_INTERESTADUAL");
    // With this mask, a code typed as 5.102 is stored as 5102, because the 0 in the mask keeps the
    // literal dot out of the value.
    Mascara(CdsCodigoFiscal, "COD_CFOP_ESTADUAL;COD_CFOP_INTERESTADUAL", cfop);

    chain(SdsCfop, DspCfop, CdsCfop, "Select * from CFOP",
          {{"COD_CFOP", String, 6},
           {"DES_CFOP", String, 20},
           {"STA_TIP", String, 4},
           {"STA_GERA_IMPOSTO", String, 1}});
    Obrigatorios(CdsCfop, "COD_CFOP");
    // The same mask as the tax codes, so a CFOP is typed and stored alike in both forms.
    Mascara(CdsCfop, "COD_CFOP", cfop);

    // Shared by the two PRODUTO_FISCAL chains so that both declare the same types before the
    // second drops a column.
    const QList<Coluna> produtoFiscal = {{"COD_EMP", Integer},       {"COD_PRODUTO", Integer},
                                         {"COD_UF", String, 2},      {"COD_TIP_OPERACAO", Integer},
                                         {"COD_CTF_SAIDA", Integer}, {"COD_CTF_ENTRADA", Integer}};
    chain(SdsProdutoFiscal, DspProdutoFiscal, CdsProdutoFiscal, "Select * from PRODUTO_FISCAL",
          produtoFiscal);
    // Every column is required: a tax row is only meaningful with its product, state, operation
    // and both tax codes.
    Obrigatorios(CdsProdutoFiscal,
                 "COD_EMP;COD_PRODUTO;COD_UF;COD_TIP_OPERACAO;COD_CTF_SAIDA;COD_CTF_ENTRADA");
    // The same rows without the operation: a reader's chain (the order form takes its statement).
    chain(SdsFiscalProduto, DspFiscalProduto, CdsFiscalProduto, "SELECT * FROM PRODUTO_FISCAL",
          produtoFiscal);
    // The field is removed after the shared list has declared it, so this data set has no
    // operation column.
    CdsFiscalProduto.removeField("COD_TIP_OPERACAO");
    // The same required list as above, without the removed operation column.
    Obrigatorios(CdsFiscalProduto, "COD_EMP;COD_PRODUTO;COD_UF;COD_CTF_SAIDA;COD_CTF_ENTRADA");
}
