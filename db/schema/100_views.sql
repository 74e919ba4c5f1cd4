/* Views read by the lists and the invoicing. They are only read. */

/* One row per sales order, with the names the order lookup shows. NOME_COMPRADOR is the
   client's contact person, the one who buys for the client. */
create view VWPEDIDOVENDA (
    COD_EMP, NOM_FANTASIA_EMPRESA, RAZAO_SOCIAL_EMPRESA, COD_PEDIDO, COD_CLIENTE, COD_CARGA,
    NOM_FANTASIA_CLIENTE, RAZAO_SOCIAL_CLIENTE, DES_ENDERECO, DES_COMPLEMENTO_ENDERECO,
    NOM_CIDADE, DES_BAIRRO, DES_UF, DES_CEP, DES_FONE, CNPJ_CIC, INSC_ESTADUAL,
    COD_VENDEDOR, NOM_VENDEDOR, DES_COND_PGTO, DES_TIP_DOC, DES_TIP_VENDA,
    VLR_LIMITE_CREDITO_CLIENTE, VLR_POTEN_COMPRA_CLIENTE, DAT_CADASTRO,
    SIT_FATURADO, STA_CANCELADO, BLQ_CREDITO, BLQ_ESTOQUE, VLR_TOTAL_BRUTO, VLR_TOTAL_DESC,
    TOT_PESO, TOT_VOLUME, NOME_COMPRADOR, VLR_DESCONTO_COMERCIAL, COD_TRANSPORTADORA, FRETE,
    OBSERVACAO, NUM_VIAS_IMPRESSAO
) as
select
    p.COD_EMP, e.NOM_FANTASIA, e.NOM_RAZAO_SOCIAL, p.COD_PEDIDO, p.COD_CLIENTE, p.COD_CARGA,
    c.NOM_FANTASIA, c.NOM_RAZAO_SOCIAL, c.DES_ENDERECO, c.DES_COMPLEMENTO_ENDERECO,
    ci.DES_NOME, b.DES_BAIRRO, c.DES_UF, c.DES_CEP, c.DES_FONE,
    cast(trim(c.COD_CNPJ_CIC) as varchar(18)), c.COD_INSC_ESTADUAL,
    p.COD_VENDEDOR, v.NOM_VENDEDOR, cp.DES_COND_PGTO, td.DES_TIP_DOC, tv.DES_TIP,
    c.VLR_LIMITE_CREDITO, c.VLR_POTEN_COMPRA, p.DAT_CADASTRO,
    p.SIT_FATURADO, p.STA_CANCELADO, p.BLQ_CREDITO, p.BLQ_ESTOQUE, p.VLR_TOTAL_BRUTO, p.VLR_TOTAL_DESC,
    p.TOT_PESO, p.TOT_VOLUME, cast(c.NOM_CONTATO as varchar(40)), p.VLR_DESCONTO_COMERCIAL,
    p.COD_TRANSPORTADORA, p.FRETE, p.OBSERVACAO, p.NUM_VIAS_PEDIDO
from PEDIDO_CAB p
left join EMPRESA e on e.COD_EMP = p.COD_EMP
left join CLIENTE c on c.COD_EMP = p.COD_EMP and c.COD_CLIENTE = p.COD_CLIENTE
left join CIDADE ci on ci.COD_CIDADE = c.COD_CIDADE
left join BAIRRO b on b.COD_BAIRRO = c.COD_SETOR
left join VENDEDOR v on v.COD_EMP = p.COD_EMP and v.COD_VENDEDOR = p.COD_VENDEDOR
left join COND_PGTO cp on cp.COD_COND_PGTO = p.COD_COND_PGTO
left join TIP_DOCUMENTO td on td.COD_EMP = p.COD_EMP and td.COD_TIP_DOC = p.COD_TIP_DOC
left join TIP_VENDA tv on tv.COD_TIP_VENDA = p.COD_TIP_VENDA;

/* One row per open order: not invoiced and not cancelled. The list shows 80 characters of
   the observation, so the view cuts it there. */
create view VWANALISAPEDIDO (
    COD_PEDIDO, COD_CLIENTE, DAT_CADASTRO, VLR_TOTAL_BRUTO, NOM_FANTASIA_CLIENTE,
    RAZAO_SOCIAL_CLIENTE, NOM_CIDADE, DES_UF, NOM_VENDEDOR, DES_COND_PGTO, DES_TIP_DOC,
    DES_TIP_VENDA, VLR_LIMITE_CREDITO_CLIENTE, VLR_POTEN_COMPRA_CLIENTE, SIT_FATURADO, OBSERVACAO
) as
select
    p.COD_PEDIDO, p.COD_CLIENTE, p.DAT_CADASTRO, p.VLR_TOTAL_BRUTO, c.NOM_FANTASIA,
    c.NOM_RAZAO_SOCIAL, ci.DES_NOME, c.DES_UF, v.NOM_VENDEDOR, cp.DES_COND_PGTO, td.DES_TIP_DOC,
    tv.DES_TIP, c.VLR_LIMITE_CREDITO, c.VLR_POTEN_COMPRA, p.SIT_FATURADO,
    cast(substring(p.OBSERVACAO from 1 for 80) as varchar(80))
from PEDIDO_CAB p
left join CLIENTE c on c.COD_EMP = p.COD_EMP and c.COD_CLIENTE = p.COD_CLIENTE
left join CIDADE ci on ci.COD_CIDADE = c.COD_CIDADE
left join VENDEDOR v on v.COD_EMP = p.COD_EMP and v.COD_VENDEDOR = p.COD_VENDEDOR
left join COND_PGTO cp on cp.COD_COND_PGTO = p.COD_COND_PGTO
left join TIP_DOCUMENTO td on td.COD_EMP = p.COD_EMP and td.COD_TIP_DOC = p.COD_TIP_DOC
left join TIP_VENDA tv on tv.COD_TIP_VENDA = p.COD_TIP_VENDA
where p.SIT_FATURADO = 'N' and p.STA_CANCELADO is distinct from 'S';

/* One row per package of a sale table, with its price and the product's stock. A product
   kept by lot gives one row per lot that has free quantity (QTDDISPLT), or one row without
   lot when none has; other products give one row without lot. */
create view VW_PRODUTO (
    COD_EMP, COD_TABELA_VENDA, DES_PRODUTO, COD_PROD_EMB, DES_EMBALAGEM, QTD_A_RETIRAR,
    QTD_EST, QTD_RESERVADO, VLR_PRECO_AVISTA, PER_DESC, CONTROLE_POR_LOTE, QTDDISPLT,
    NUM_LOTE, COD_PROD_FORN, DESC_COMPLEMENTAR
) as
select
    tp.COD_EMP, tp.COD_TABELA_VENDA, pr.DES_PRODUTO, cast(tp.COD_PRODUTO * 10 + tp.COD_EMBALAGEM as integer),
    em.DES_EMBALAGEM, em.QTD_A_RETIRAR, pr.QTD_EST, pr.QTD_A_FATURAR, tp.VLR_PRECO_AVISTA,
    tp.PER_DESC, pr.ESTOQUEPORLOTE,
    cast(coalesce(l.QTD_EST, 0) - coalesce(l.QTD_RESERVADA, 0) - coalesce(l.QTD_UTILIZADA, 0)
         as numeric(15,6)),
    l.COD_LOTE, pr.COD_PROD_FORN, pr.COMPLEMENTO_DESC_PROD
from TABELA_PRECO tp
join PRODUTO pr on pr.COD_EMP = tp.COD_EMP and pr.COD_PRODUTO = tp.COD_PRODUTO
join EMBALAGEM em on em.COD_EMP = tp.COD_EMP and em.COD_PRODUTO = tp.COD_PRODUTO
    and em.COD_EMBALAGEM = tp.COD_EMBALAGEM
left join ESTOQUE_LOTE_VENDA l on pr.ESTOQUEPORLOTE = 'S' and l.COD_PRODUTO = pr.COD_PRODUTO
    and coalesce(l.QTD_EST, 0) - coalesce(l.QTD_RESERVADA, 0) - coalesce(l.QTD_UTILIZADA, 0) > 0;

/* One row per order that can still go on a load (not invoiced, not cancelled), with its
   load: 0 when it is in none. */
create view VW_MONTA_CARGA (
    COD_PEDIDO, COD_EMP, COD_ROTA_ENTREGA, DES_CIDADE, NOM_FANTASIA, NOM_RAZAO_SOCIAL,
    DAT_CADASTRO, VLR_PEDIDO, TOT_PESO, TOT_VOLUME, COD_CARGA, COD_CLIENTE, COD_CIDADE,
    DES_ROTA_ENTREGA
) as
select
    p.COD_PEDIDO, p.COD_EMP, c.COD_ROTA_ENTREGA, ci.DES_NOME, c.NOM_FANTASIA, c.NOM_RAZAO_SOCIAL,
    p.DAT_CADASTRO, p.VLR_TOTAL_BRUTO, p.TOT_PESO, p.TOT_VOLUME, p.COD_CARGA, p.COD_CLIENTE,
    c.COD_CIDADE, r.DES_ROTA
from PEDIDO_CAB p
left join CLIENTE c on c.COD_EMP = p.COD_EMP and c.COD_CLIENTE = p.COD_CLIENTE
left join CIDADE ci on ci.COD_CIDADE = c.COD_CIDADE
left join ROTA_ENTREGA r on r.COD_EMP = c.COD_EMP and r.COD_ROTA_ENTREGA = c.COD_ROTA_ENTREGA
where p.SIT_FATURADO = 'N' and p.STA_CANCELADO is distinct from 'S';

/* The same orders for the picking list, with the order's lot-allocation mark. */
create view VW_MONTA_LISTA (
    COD_PEDIDO, COD_EMP, COD_ROTA_ENTREGA, DES_CIDADE, NOM_FANTASIA, NOM_RAZAO_SOCIAL,
    DAT_CADASTRO, VLR_PEDIDO, TOT_PESO, TOT_VOLUME, COD_CARGA, COD_CLIENTE, COD_CIDADE,
    DES_ROTA_ENTREGA, SIT_MONTAGEM
) as
select
    m.COD_PEDIDO, m.COD_EMP, m.COD_ROTA_ENTREGA, m.DES_CIDADE, m.NOM_FANTASIA, m.NOM_RAZAO_SOCIAL,
    m.DAT_CADASTRO, m.VLR_PEDIDO, m.TOT_PESO, m.TOT_VOLUME, m.COD_CARGA, m.COD_CLIENTE,
    m.COD_CIDADE, m.DES_ROTA_ENTREGA, p.SIT_MONTAGEM
from VW_MONTA_CARGA m
join PEDIDO_CAB p on p.COD_EMP = m.COD_EMP and p.COD_PEDIDO = m.COD_PEDIDO;

/* One row per order still to invoice: it leaves the view once a document of it is stored
   (SIT_FATURADO 'S'), which is what lets a second run over a load skip invoiced orders.
   Supervisor and manager are the seller's; COD_SERIE is the company's invoice series and
   DAT_EMISSAO today. Load and plate are the order's CARGA row: a single order sent straight
   to a document is put in a load of its own there only (plate XXX-0000), and its documents
   take that plate. */
create view VW_CAB_NOTA (
    COD_EMP, COD_PEDIDO, COD_CARGA, COD_SERIE, DAT_EMISSAO, COD_TIP_VENDA, COD_TIP_DOC,
    COD_COND_PGTO, COD_VENDEDOR, COD_SUPERVISOR, COD_GERENTE, COD_CLIENTE, COD_PLACA,
    DES_UF_CLIENTE, DES_UF_EMPRESA, COD_CFOP_ESTADUAL, COD_CFOP_INTER,
    VLR_DESCONTO_COMERCIAL, VLR_FRETE, VLR_OUTRAS_DESP, COD_TRANSPORTADORA, FRETE,
    CONSUMIDOR_FINAL, OBSERVACAO
) as
select
    p.COD_EMP, p.COD_PEDIDO, coalesce(cg.COD_CARGA, p.COD_CARGA), pe.COD_SERIE, current_date,
    p.COD_TIP_VENDA, p.COD_TIP_DOC, p.COD_COND_PGTO, p.COD_VENDEDOR, v.COD_SUPERVISOR, v.COD_GERENTE,
    p.COD_CLIENTE, case when cg.COD_PEDIDO is null then p.COD_PLACA else cg.COD_PLACA end,
    c.DES_UF, e.DES_UF, tv.COD_CFOP_ESTADUAL, tv.COD_CFOP_INTER,
    p.VLR_DESCONTO_COMERCIAL, p.VLR_FRETE, p.VLR_OUTRAS_DESP, p.COD_TRANSPORTADORA, p.FRETE,
    c.CONSUMIDOR_FINAL, p.OBSERVACAO
from PEDIDO_CAB p
left join CARGA cg on cg.COD_EMP = p.COD_EMP and cg.COD_PEDIDO = p.COD_PEDIDO
left join CLIENTE c on c.COD_EMP = p.COD_EMP and c.COD_CLIENTE = p.COD_CLIENTE
left join EMPRESA e on e.COD_EMP = p.COD_EMP
left join PARAM_EMP pe on pe.COD_EMP = p.COD_EMP
left join VENDEDOR v on v.COD_EMP = p.COD_EMP and v.COD_VENDEDOR = p.COD_VENDEDOR
left join TIP_VENDA tv on tv.COD_TIP_VENDA = p.COD_TIP_VENDA
where p.SIT_FATURADO = 'N' and p.STA_CANCELADO is distinct from 'S';

/* One row per purchase entry with its company, entry type, buyer and supplier. */
create view VW_CAB_NOTA_ENT (
    COD_EMP, NOM_RAZAO_SOCIAL, COD_UF_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR,
    DAT_EMISSAO, DAT_ENTRADA, COD_TIP_VENDA, DES_TIP, SIT_GERAR_TITULO, COD_COMPRADOR, DES_NOM,
    COD_CNPJ_CIC, NOM_RAZAO_SOCIAL_FORNECEDOR, COD_UF_FORNECEDOR, COD_TIP_DOC, OBS_MENSAGEM,
    VLR_TOT_VOL, VLR_TOT_PESO, VLR_TOT_MERC, VLR_TOT_IPI, VLR_FRETE, VLR_TOT_NOTA, VLR_DESC,
    VLR_DESCONTO_I, TIP_FRETE
) as
select
    n.COD_EMP, e.NOM_RAZAO_SOCIAL, e.DES_UF, n.COD_NOTA_FISCAL, n.COD_SERIE, n.COD_FORNECEDOR,
    n.DAT_EMISSAO, n.DAT_ENTRADA, n.COD_TIP_VENDA, t.DES_TIP, t.SIT_GERAR_TITULO, n.COD_COMPRADOR,
    co.DES_NOM, f.COD_CNPJ_CIC, f.NOM_RAZAO_SOCIAL, f.DES_UF, n.COD_TIP_DOC, n.OBS_MENSAGEM,
    n.VLR_TOT_VOL, n.VLR_TOT_PESO, n.VLR_TOT_MERC, n.VLR_IPI, n.VLR_FRETE, n.VLR_TOT_NOTA, n.VLR_DESC,
    n.VLR_DESCONTO_I, n.TIP_FRETE
from NOTA_CAB_ENT n
left join EMPRESA e on e.COD_EMP = n.COD_EMP
left join TIP_ENTRADA t on t.COD_TIP_ENTRADA = n.COD_TIP_VENDA
left join COMPRADOR co on co.COD_EMP = n.COD_EMP and co.COD_COMPRADOR = n.COD_COMPRADOR
left join FORNECEDOR f on f.COD_EMP = n.COD_EMP and f.COD_FORNECEDOR = n.COD_FORNECEDOR;

/* One row per order item, with what an order print needs: the order, its client, seller,
   payment condition and document type, and the item's product, package, quantities, price,
   discount and totals. COD_CARGA is the order's load (0 when in none). The item amounts mean
   what the order print's own row values mean: VLR_TOTAL_ITEM quantity x price (before the
   discount), VLR_DESCONTO the discount, VLR_LIQUIDO what remains. */
create view VWPEDIDO_ITEM (
    COD_EMP, COD_PEDIDO, COD_CARGA, DAT_CADASTRO, OBSERVACAO, NUM_PEDIDO_CLIENTE,
    VLR_TOTAL_BRUTO, VLR_TOTAL_DESC, VLR_DESCONTO_COMERCIAL, VLR_FRETE, VLR_OUTRAS_DESP, VLR_IPI_PEDIDO,
    COD_CLIENTE, NOM_RAZAO_SOCIAL, NOM_FANTASIA, COD_CNPJ_CIC, COD_INSC_ESTADUAL, DES_ENDERECO,
    DES_BAIRRO, NOM_CIDADE, DES_UF, DES_CEP, DES_FONE,
    COD_VENDEDOR, NOM_VENDEDOR, COD_COND_PGTO, DES_COND_PGTO, DES_TIP_DOC,
    COD_PRODUTO, COD_PROD_EMB, DES_PRODUTO, COD_PROD_FORN, DES_EMBALAGEM, NUM_LOTE,
    QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA, PER_DESC, PER_IPI, VLR_IPI, VLR_DESCONTO, VLR_TOTAL_ITEM,
    VLR_LIQUIDO
) as
select
    p.COD_EMP, p.COD_PEDIDO, p.COD_CARGA, p.DAT_CADASTRO, p.OBSERVACAO, p.NUM_PEDIDO_CLIENTE,
    p.VLR_TOTAL_BRUTO, p.VLR_TOTAL_DESC, p.VLR_DESCONTO_COMERCIAL, p.VLR_FRETE, p.VLR_OUTRAS_DESP, p.VLR_IPI,
    p.COD_CLIENTE, c.NOM_RAZAO_SOCIAL, c.NOM_FANTASIA, c.COD_CNPJ_CIC, c.COD_INSC_ESTADUAL, c.DES_ENDERECO,
    b.DES_BAIRRO, ci.DES_NOME, c.DES_UF, c.DES_CEP, c.DES_FONE,
    p.COD_VENDEDOR, v.NOM_VENDEDOR, p.COD_COND_PGTO, cp.DES_COND_PGTO, td.DES_TIP_DOC,
    i.COD_PRODUTO, i.COD_PROD_EMB, pr.DES_PRODUTO, pr.COD_PROD_FORN, i.DES_EMBALAGEM, i.NUM_LOTE,
    i.QTD_PEDIDO, i.QTD_VENDA, i.VLR_PRC_TABELA, i.PER_DESC, i.PER_IPI, i.VLR_IPI,
    cast(i.QTD_PEDIDO * i.VLR_PRC_TABELA * coalesce(i.PER_DESC, 0) / 100 as numeric(15,2)),
    cast(i.QTD_PEDIDO * i.VLR_PRC_TABELA as numeric(15,2)),
    cast(i.QTD_PEDIDO * i.VLR_PRC_TABELA * (100 - coalesce(i.PER_DESC, 0)) / 100 as numeric(15,2))
from PEDIDO_ITEM i
join PEDIDO_CAB p on p.COD_EMP = i.COD_EMP and p.COD_PEDIDO = i.COD_PEDIDO
left join PRODUTO pr on pr.COD_EMP = i.COD_EMP and pr.COD_PRODUTO = i.COD_PRODUTO
left join CLIENTE c on c.COD_EMP = p.COD_EMP and c.COD_CLIENTE = p.COD_CLIENTE
left join CIDADE ci on ci.COD_CIDADE = c.COD_CIDADE
left join BAIRRO b on b.COD_BAIRRO = c.COD_SETOR
left join VENDEDOR v on v.COD_EMP = p.COD_EMP and v.COD_VENDEDOR = p.COD_VENDEDOR
left join COND_PGTO cp on cp.COD_COND_PGTO = p.COD_COND_PGTO
left join TIP_DOCUMENTO td on td.COD_EMP = p.COD_EMP and td.COD_TIP_DOC = p.COD_TIP_DOC;

commit;
