// The datasets of the NF-e and NFC-e request files: one document's header, items, carrier and titles.
#include "U_DMCadastro.h"

// Builds the four datasets a document's request file is read from: header, items, carrier and
// titles. Each takes the same :COD_EMP, :COD_NF and :COD_SERIE and drops cancelled rows, with a
// null flag counting as 'N'; the items test their own flag and the others test the header's. Only
// the header and items also filter on :TPDOCF. Items inner-join PRODUTO and the carrier
// inner-joins FORNECEDOR, so an item without its product, or a document without a carrier, gives
// no row there. The four TRIBNCM rates fall back to 0 when no trimmed NCM matches. Example: 3
// units at 10.50 less 0.50 give a VLR_PRODUTO of 30.00.
void TDMCadastro::CriaNfe()
{
    using enum data::FieldType;

    // The document's own columns, with which the header and the carrier query begin.
    const QList<Coluna> documento = {{"COD_EMP", Integer},     {"COD_NOTA_FISCAL", Integer},
                                     {"COD_CLIENTE", Integer}, {"COD_CARGA", Integer},
                                     {"COD_PEDIDO", Integer},  {"DAT_EMISSAO", Date},
                                     {"DAT_SAIDA", Date},      {"VLR_TOT_NOTA", Decimal, 15, 2}};

    // A document, item or title without its validity mark is valid: only 'S' marks a cancelled one.
    // Left joins, so that a document whose client, seller, place, CFOP, payment condition or document
    // type is missing is still read and the writer can name what is missing. The columns after
    // PAIS.NOME are the document's own codes and the keys of the joined rows, for those checks.
    chain(
        SqlDsNfe, DspNfe, CdsNfe,
        "select NOTA_CAB.COD_EMP, NOTA_CAB.COD_NOTA_FISCAL, NOTA_CAB.COD_CLIENTE, NOTA_CAB.COD_CARGA,\n"
        "  NOTA_CAB.COD_PEDIDO, NOTA_CAB.DAT_EMISSAO, NOTA_CAB.DAT_SAIDA, NOTA_CAB.VLR_TOT_NOTA,\n"
        "  CLIENTE.NOM_RAZAO_SOCIAL, CLIENTE.NOM_FANTASIA,\n"
        "  VENDEDOR.COD_VENDEDOR, VENDEDOR.DES_CELULAR, VENDEDOR.NOM_VENDEDOR,\n"
        "  NOTA_CAB.STA_DEV_CANCEL, NOTA_CAB.COD_SERIE, CLIENTE.COD_CNPJ_CIC, CIDADE.COD_IBGE,\n"
        "  CLIENTE.DES_ENDERECO, CLIENTE.DES_COMPLEMENTO_ENDERECO, BAIRRO.DES_BAIRRO,\n"
        "  CIDADE.DES_NOME, CIDADE.COD_UF, CLIENTE.DES_CEP, CLIENTE.DES_FONE, CLIENTE.COD_INSC_ESTADUAL,\n"
        "  CLIENTE.DES_E_MAIL, CLIENTE.DES_E_MAIL2, CLIENTE.DES_E_MAIL3, NOTA_CAB.COD_CFOP, CFOP.DES_CFOP,\n"
        "  NOTA_CAB.VLR_TOT_PESO, NOTA_CAB.VLR_TOT_VOL, NOTA_CAB.MENSAGEM_NF, NOTA_CAB.COD_TIP_VENDA,\n"
        "  NOTA_CAB.FRETE, COND_PGTO.PRZ_MEDIO, NOTA_CAB.VLR_BASE_ICMS, NOTA_CAB.VLR_ICMS, "
        "NOTA_CAB.VLR_IPI,\n"
        "  TIP_DOCUMENTO.DES_TIP_DOC, NOTA_CAB.VLR_FRETE, NOTA_CAB.VLR_OUTRAS_DESP,\n"
        "  NOTA_CAB.VLR_DESCONTO_COMERCIAL, PAIS.COD_PAIS, PAIS.NOME,\n"
        "  NOTA_CAB.SITUACAO_NFE, NOTA_CAB.COD_TRANSPORTADORA, NOTA_CAB.COD_VENDEDOR as NOTA_COD_VENDEDOR,\n"
        "  NOTA_CAB.COD_COND_PGTO, NOTA_CAB.COD_TIP_DOC, CLIENTE.COD_CLIENTE as CLIENTE_COD_CLIENTE,\n"
        "  CLIENTE.COD_PAIS as CLIENTE_COD_PAIS, CIDADE.COD_CIDADE, BAIRRO.COD_BAIRRO,\n"
        "  CFOP.COD_CFOP as CFOP_COD_CFOP, COND_PGTO.COD_COND_PGTO as COND_PGTO_COD_COND_PGTO,\n"
        "  TIP_DOCUMENTO.COD_TIP_DOC as TIP_DOCUMENTO_COD_TIP_DOC\n"
        "from NOTA_CAB\n"
        "left join CLIENTE on CLIENTE.COD_CLIENTE = NOTA_CAB.COD_CLIENTE and CLIENTE.COD_EMP = "
        "NOTA_CAB.COD_EMP\n"
        "left join VENDEDOR on VENDEDOR.COD_EMP = NOTA_CAB.COD_EMP\n"
        "  and VENDEDOR.COD_VENDEDOR = NOTA_CAB.COD_VENDEDOR\n"
        "left join PAIS on PAIS.COD_PAIS = CLIENTE.COD_PAIS\n"
        "left join CIDADE on CIDADE.COD_CIDADE = CLIENTE.COD_CIDADE\n"
        "left join BAIRRO on BAIRRO.COD_BAIRRO = CLIENTE.COD_SETOR\n"
        "left join CFOP on CFOP.COD_CFOP = NOTA_CAB.COD_CFOP\n"
        "left join COND_PGTO on COND_PGTO.COD_COND_PGTO = NOTA_CAB.COD_COND_PGTO\n"
        "left join TIP_DOCUMENTO on TIP_DOCUMENTO.COD_EMP = NOTA_CAB.COD_EMP\n"
        "  and TIP_DOCUMENTO.COD_TIP_DOC = NOTA_CAB.COD_TIP_DOC\n"
        "where NOTA_CAB.COD_EMP = :COD_EMP and NOTA_CAB.COD_NOTA_FISCAL = :COD_NF\n"
        "  and NOTA_CAB.COD_SERIE = :COD_SERIE and coalesce(NOTA_CAB.STA_DEV_CANCEL, 'N') <> 'S' and "
        "NOTA_CAB.TIPO = "
        ":TPDOCF",
        documento + QList<Coluna>{{"NOM_RAZAO_SOCIAL", String, 40},
                                  {"NOM_FANTASIA", String, 40},
                                  {"COD_VENDEDOR", Integer},
                                  {"DES_CELULAR", String, 14},
                                  {"NOM_VENDEDOR", String, 40},
                                  {"STA_DEV_CANCEL", String, 1},
                                  {"COD_SERIE", String, 2},
                                  {"COD_CNPJ_CIC", FixedChar, 18},
                                  {"COD_IBGE", Integer},
                                  {"DES_ENDERECO", String, 40},
                                  {"DES_COMPLEMENTO_ENDERECO", String, 40},
                                  {"DES_BAIRRO", String, 40},
                                  {"DES_NOME", String, 40},
                                  {"COD_UF", String, 2},
                                  {"DES_CEP", String, 10},
                                  {"DES_FONE", String, 13},
                                  {"COD_INSC_ESTADUAL", String, 14},
                                  {"DES_E_MAIL", String, 80},
                                  {"DES_E_MAIL2", String, 80},
                                  {"DES_E_MAIL3", String, 80},
                                  {"COD_CFOP", String, 6},
                                  {"DES_CFOP", String, 20},
                                  {"VLR_TOT_PESO", Decimal, 15, 2},
                                  {"VLR_TOT_VOL", Decimal, 15, 2},
                                  {"MENSAGEM_NF", String, 600},
                                  {"COD_TIP_VENDA", Integer},
                                  {"FRETE", Integer},
                                  {"PRZ_MEDIO", Integer},
                                  {"VLR_BASE_ICMS", Decimal, 15, 2},
                                  {"VLR_ICMS", Decimal, 15, 2},
                                  {"VLR_IPI", Decimal, 15, 2},
                                  {"DES_TIP_DOC", String, 20},
                                  {"VLR_FRETE", Decimal, 15, 2},
                                  {"VLR_OUTRAS_DESP", Decimal, 15, 2},
                                  {"VLR_DESCONTO_COMERCIAL", Decimal, 15, 2},
                                  {"COD_PAIS", Integer},
                                  {"NOME", String, 40},
                                  {"SITUACAO_NFE", Integer},
                                  {"COD_TRANSPORTADORA", Integer},
                                  {"NOTA_COD_VENDEDOR", Integer},
                                  {"COD_COND_PGTO", Integer},
                                  {"COD_TIP_DOC", Integer},
                                  {"CLIENTE_COD_CLIENTE", Integer},
                                  {"CLIENTE_COD_PAIS", Integer},
                                  {"COD_CIDADE", Integer},
                                  {"COD_BAIRRO", Integer},
                                  {"CFOP_COD_CFOP", String, 6},
                                  {"COND_PGTO_COD_COND_PGTO", Integer},
                                  {"TIP_DOCUMENTO_COD_TIP_DOC", Integer}});

    // One row per item key (a product in two packages or lots gives two rows), in a stable order.
    // VLR_PRODUTO is the item's value in cents, rounded as the database totals the document.
    chain(
        SQLDsNfeItens, DspNfeItens, CdsNfeitens,
        "select NOTA_ITENS.COD_PROD_EMB, PRODUTO.DES_PRODUTO, NOTA_ITENS.DES_EMBALAGEM, "
        "NOTA_ITENS.COD_CFOP,\n"
        "  NOTA_ITENS.COD_CTF, NOTA_ITENS.VLR_PRC_TABELA, NOTA_ITENS.VLR_DESC, NOTA_ITENS.QTD_VENDA,\n"
        "  NOTA_ITENS.COD_NOTA_FISCAL, NOTA_ITENS.COD_SERIE, NOTA_ITENS.COD_EMP, NOTA_ITENS.STA_DEV_CANCEL,\n"
        "  NOTA_ITENS.COD_PRODUTO, PRODUTO.NCM, PRODUTO.COD_BARRA, NOTA_ITENS.ALQ_ICMS, "
        "NOTA_ITENS.VLR_ICMS,\n"
        "  NOTA_ITENS.VLR_BASE_ICMS, NOTA_ITENS.PER_IPI, NOTA_ITENS.VLR_IPI, NOTA_ITENS.REDUCAO_BASE_ICMS,\n"
        "  PRODUTO.COMPLEMENTO_DESC_PROD, PRODUTO.COD_PROD_FORN,\n"
        "  coalesce(TRIBNCM.ESTADUAL, 0) as IEST, coalesce(TRIBNCM.IMPFED, 0) as IIMPFED,\n"
        "  coalesce(TRIBNCM.MUNICIPAL, 0) as IMUN, coalesce(TRIBNCM.NACFED, 0) as INACFED,\n"
        "  NOTA_ITENS.VLR_FRETE, NOTA_ITENS.VLR_OUTRAS_DESP, NOTA_ITENS.VLR_DESCONTO_COMERCIAL,\n"
        "  NOTA_ITENS.NUM_LOTE,\n"
        "  cast(NOTA_ITENS.QTD_VENDA * (NOTA_ITENS.VLR_PRC_TABELA - coalesce(NOTA_ITENS.VLR_DESC, 0))\n"
        "    as numeric(15,2)) as VLR_PRODUTO\n"
        "from NOTA_ITENS\n"
        "join NOTA_CAB on NOTA_CAB.COD_EMP = NOTA_ITENS.COD_EMP\n"
        "  and NOTA_CAB.COD_NOTA_FISCAL = NOTA_ITENS.COD_NOTA_FISCAL and NOTA_CAB.COD_SERIE = "
        "NOTA_ITENS.COD_SERIE\n"
        "join PRODUTO on PRODUTO.COD_EMP = NOTA_ITENS.COD_EMP and PRODUTO.COD_PRODUTO = "
        "NOTA_ITENS.COD_PRODUTO\n"
        "left join TRIBNCM on trim(TRIBNCM.COD_NCM) = trim(PRODUTO.NCM)\n"
        "where NOTA_ITENS.COD_EMP = :COD_EMP and NOTA_ITENS.COD_NOTA_FISCAL = :COD_NF\n"
        "  and NOTA_ITENS.COD_SERIE = :COD_SERIE and NOTA_ITENS.TIPO = :TPDOCF\n"
        "  and coalesce(NOTA_ITENS.STA_DEV_CANCEL, 'N') <> 'S'\n"
        "order by PRODUTO.DES_PRODUTO, NOTA_ITENS.COD_PROD_EMB, NOTA_ITENS.NUM_LOTE",
        {{"COD_PROD_EMB", Integer},
         {"DES_PRODUTO", String, 40},
         {"DES_EMBALAGEM", String, 10},
         {"COD_CFOP", String, 6},
         {"COD_CTF", Integer},
         {"VLR_PRC_TABELA", Decimal, 15, 6},
         {"VLR_DESC", Decimal, 15, 2},
         {"QTD_VENDA", Decimal, 15, 3},
         {"COD_NOTA_FISCAL", Integer},
         {"COD_SERIE", String, 2},
         {"COD_EMP", Integer},
         {"STA_DEV_CANCEL", String, 1},
         {"COD_PRODUTO", Integer},
         {"NCM", String, 20},
         {"COD_BARRA", String, 20},
         {"ALQ_ICMS", Decimal, 15, 3},
         {"VLR_ICMS", Decimal, 15, 2},
         {"VLR_BASE_ICMS", Decimal, 15, 2},
         {"PER_IPI", Decimal, 15, 2},
         {"VLR_IPI", Decimal, 15, 8},
         {"REDUCAO_BASE_ICMS", Decimal, 15, 8},
         {"COMPLEMENTO_DESC_PROD", String, 65},
         {"COD_PROD_FORN", String, 20},
         {"IEST", Decimal, 15, 2},
         {"IIMPFED", Decimal, 15, 2},
         {"IMUN", Decimal, 15, 2},
         {"INACFED", Decimal, 15, 2},
         {"VLR_FRETE", Decimal, 15, 8},
         {"VLR_OUTRAS_DESP", Decimal, 15, 8},
         {"VLR_DESCONTO_COMERCIAL", Decimal, 15, 2},
         {"NUM_LOTE", String, 20},
         {"VLR_PRODUTO", Decimal, 15, 2}});

    // A carrier without city or district is still read, with those values empty.
    chain(SqlDsNfeTransp, DspNfeTransp, CdsNfeTransp,
          "select NOTA_CAB.COD_EMP, NOTA_CAB.COD_NOTA_FISCAL, NOTA_CAB.COD_CLIENTE, NOTA_CAB.COD_CARGA,\n"
          "  NOTA_CAB.COD_PEDIDO, NOTA_CAB.DAT_EMISSAO, NOTA_CAB.DAT_SAIDA, NOTA_CAB.VLR_TOT_NOTA,\n"
          "  FORNECEDOR.COD_CNPJ_CIC, FORNECEDOR.NOM_RAZAO_SOCIAL, FORNECEDOR.COD_INSC_ESTADUAL,\n"
          "  FORNECEDOR.DES_ENDERECO, FORNECEDOR.DES_UF, CIDADE.DES_NOME, BAIRRO.DES_BAIRRO\n"
          "from NOTA_CAB\n"
          "join FORNECEDOR on FORNECEDOR.COD_FORNECEDOR = NOTA_CAB.COD_TRANSPORTADORA\n"
          "  and FORNECEDOR.COD_EMP = NOTA_CAB.COD_EMP\n"
          "left join CIDADE on CIDADE.COD_CIDADE = FORNECEDOR.COD_CIDADE\n"
          "left join BAIRRO on BAIRRO.COD_BAIRRO = FORNECEDOR.COD_SETOR\n"
          "where NOTA_CAB.COD_EMP = :COD_EMP and NOTA_CAB.COD_NOTA_FISCAL = :COD_NF\n"
          "  and NOTA_CAB.COD_SERIE = :COD_SERIE and coalesce(NOTA_CAB.STA_DEV_CANCEL, 'N') <> 'S'",
          documento + QList<Coluna>{{"COD_CNPJ_CIC", String, 18},
                                    {"NOM_RAZAO_SOCIAL", String, 40},
                                    {"COD_INSC_ESTADUAL", String, 14},
                                    {"DES_ENDERECO", String, 40},
                                    {"DES_UF", String, 2},
                                    {"DES_NOME", String, 40},
                                    {"DES_BAIRRO", String, 40}});

    // Titles are the receivables whose company, client and document number match the header. The
    // series and cancellation tests apply only to the NOTA_CAB row, and the join itself does not
    // use the series. A document without receivables gives an empty dataset. Rows come in
    // document, installment and due-date order, so the installments of one COD_DOC are adjacent.
    chain(SqlDsCobrDup, DspCobrDup, cdsCobrDup,
          "select CONTA_RECEBER.COD_DOC, CONTA_RECEBER.COD_PARC, CONTA_RECEBER.DAT_VENCIMENTO,\n"
          "  CONTA_RECEBER.VLR_TITULO\n"
          "from CONTA_RECEBER\n"
          "join NOTA_CAB on NOTA_CAB.COD_EMP = CONTA_RECEBER.COD_EMP\n"
          "  and NOTA_CAB.COD_CLIENTE = CONTA_RECEBER.COD_CLIENTE\n"
          "  and NOTA_CAB.COD_NOTA_FISCAL = CONTA_RECEBER.COD_NOTA_FISCAL\n"
          "where NOTA_CAB.COD_EMP = :COD_EMP and NOTA_CAB.COD_NOTA_FISCAL = :COD_NF\n"
          "  and NOTA_CAB.COD_SERIE = :COD_SERIE and coalesce(NOTA_CAB.STA_DEV_CANCEL, 'N') <> 'S'\n"
          "order by CONTA_RECEBER.COD_DOC, CONTA_RECEBER.COD_PARC, CONTA_RECEBER.DAT_VENCIMENTO",
          {{"COD_DOC", Integer},
           {"COD_PARC", Integer},
           {"DAT_VENCIMENTO", Date},
           {"VLR_TITULO", Decimal, 15, 2}});
}
