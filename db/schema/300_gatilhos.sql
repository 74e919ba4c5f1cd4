/* Triggers: what the database does on its own when the program stores rows.

   Money: an item's net value is QTD x price x (100 - discount %) / 100. An order's totals add
   its lines at 4 decimals and round once, as the order form shows them; a document's lines are
   rounded to cents each and its totals add the rounded lines, as the NF-e items carry them; the
   commercial discount's shares follow the lines in cents. A header amount shared out over the items
   (commercial discount, freight, other expenses) is split in proportion to the items' net
   values with cumulative rounding, so the shares always add up to the header amount. */

set term ^ ;

/* The function form sets no company: a function belongs to company 1 unless told. */
create trigger FUNCAO_USUARIO_EMPRESA_PADRAO for FUNCAO_USUARIO
active before insert position 0
as
begin
    new.COD_EMP = coalesce(new.COD_EMP, 1);
end^

/* A price row stored without its product-package code (a promotion for a package that had
   no price) gets it completed. */
create trigger TABELA_PRECO_COMPLETA_PROD_EMB for TABELA_PRECO
active before insert or update position 0
as
begin
    if (new.COD_PROD_EMB is null) then
        new.COD_PROD_EMB = new.COD_PRODUTO * 10 + new.COD_EMBALAGEM;
end^

/* A new order is not invoiced, not cancelled and in no load, also when the insert names
   these columns with NULL; its amounts start at 0. */
create trigger PEDIDO_CAB_PADROES for PEDIDO_CAB
active before insert position 0
as
begin
    new.SIT_FATURADO = coalesce(new.SIT_FATURADO, 'N');
    new.STA_CANCELADO = coalesce(new.STA_CANCELADO, 'N');
    new.COD_CARGA = coalesce(new.COD_CARGA, 0);
    new.VLR_DESCONTO_COMERCIAL = coalesce(new.VLR_DESCONTO_COMERCIAL, 0);
    new.VLR_FRETE = coalesce(new.VLR_FRETE, 0);
    new.VLR_OUTRAS_DESP = coalesce(new.VLR_OUTRAS_DESP, 0);
    new.PERC_COM = coalesce(new.PERC_COM, 0);
end^

/* An order line's value as the order form keeps it: QTD x price x PERCENTUAL / 100 exactly, then
   in currency (4 decimals), halves to the even digit. The exact value times 100 has 8 decimals;
   cast rounds halves away from zero, so a half is taken back when that left an odd digit. */
create function MOEDA_PEDIDO (QTD integer, PRECO numeric(15,6), PERCENTUAL numeric(15,2))
returns numeric(18,4)
as
declare variable CEM_VEZES numeric(18,8);
declare variable CENTESIMOS numeric(18,2);
begin
    CEM_VEZES = QTD * PRECO * PERCENTUAL;
    CENTESIMOS = cast(CEM_VEZES as numeric(18,2));
    if (abs(CEM_VEZES - CENTESIMOS) = 0.005 and mod(cast(CENTESIMOS * 100 as bigint), 2) <> 0) then
        CENTESIMOS = CENTESIMOS - sign(CEM_VEZES) * 0.01;
    return cast(CENTESIMOS as numeric(18,4)) / 100;
end^

/* The IPI of an order line as the order form keeps it: the line's exact net value times the IPI
   percentage / 100, in currency (4 decimals), halves to the even digit. That value times 10,000 is
   (100 x the net) x the percentage; it is worked out as a whole part and a small rest, so no step
   overflows 18 digits for any order a company keeps. */
create function IPI_PEDIDO (QTD integer, PRECO numeric(15,6), DESCONTO numeric(15,2), PER_IPI numeric(15,2))
returns numeric(18,4)
as
declare variable CEM_VEZES numeric(18,8);
declare variable INTEIRO numeric(18,0);
declare variable PARTE numeric(18,2);
declare variable RESTO numeric(18,10);
declare variable ARREDONDADO numeric(18,0);
begin
    CEM_VEZES = QTD * PRECO * (100 - DESCONTO);
    INTEIRO = trunc(CEM_VEZES);
    PARTE = INTEIRO * PER_IPI;
    INTEIRO = trunc(PARTE);
    RESTO = (PARTE - INTEIRO) + (CEM_VEZES - trunc(CEM_VEZES)) * PER_IPI;
    ARREDONDADO = cast(RESTO as numeric(18,0));
    if (abs(RESTO - ARREDONDADO) = 0.5 and mod(INTEIRO + ARREDONDADO, 2) <> 0) then
        ARREDONDADO = ARREDONDADO - sign(RESTO);
    return cast(INTEIRO + ARREDONDADO as numeric(18,4)) / 10000;
end^

/* Order totals from its items, as the order form shows them: each line's net value, discount and
   IPI in currency (4 decimals), added up and rounded to the cent once. VLR_TOTAL_BRUTO is the
   order total (items net + IPI + freight + other expenses - commercial discount); VLR_TOTAL_DESC
   the items' discounts; VLR_IPI and TOT_PESO the items' IPI and weight. */
create trigger PEDIDO_CAB_TOTALIZA for PEDIDO_CAB
active before insert or update position 1
as
declare variable LIQUIDO numeric(18,4);
declare variable DESCONTO numeric(18,4);
declare variable IPI numeric(18,4);
declare variable PESO numeric(15,3);
begin
    select coalesce(sum(MOEDA_PEDIDO(QTD_PEDIDO, VLR_PRC_TABELA, 100 - coalesce(PER_DESC, 0))), 0),
           coalesce(sum(MOEDA_PEDIDO(QTD_PEDIDO, VLR_PRC_TABELA, coalesce(PER_DESC, 0))), 0),
           coalesce(sum(IPI_PEDIDO(QTD_PEDIDO, VLR_PRC_TABELA, coalesce(PER_DESC, 0), coalesce(PER_IPI, 0))), 0),
           coalesce(sum(VLR_PESO_TOTAL), 0)
    from PEDIDO_ITEM
    where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
    into :LIQUIDO, :DESCONTO, :IPI, :PESO;
    new.VLR_TOTAL_DESC = cast(DESCONTO as numeric(15,2));
    new.VLR_IPI = cast(IPI as numeric(15,2));
    new.TOT_PESO = PESO;
    new.VLR_TOTAL_BRUTO = cast(LIQUIDO + IPI as numeric(15,2)) + coalesce(new.VLR_FRETE, 0)
        + coalesce(new.VLR_OUTRAS_DESP, 0) - coalesce(new.VLR_DESCONTO_COMERCIAL, 0);
end^

/* Every order has its CARGA row, in the order's load (0 for a new order). */
create trigger PEDIDO_CAB_CRIA_CARGA for PEDIDO_CAB
active after insert position 0
as
begin
    update or insert into CARGA (COD_EMP, COD_PEDIDO, COD_CARGA, COD_PLACA, VLR_PEDIDO)
    values (new.COD_EMP, new.COD_PEDIDO, new.COD_CARGA, new.COD_PLACA, new.VLR_TOTAL_BRUTO)
    matching (COD_EMP, COD_PEDIDO);
end^

/* The CARGA row carries the order's value. */
create trigger PEDIDO_CAB_VALOR_NA_CARGA for PEDIDO_CAB
active after update position 0
as
begin
    if (new.VLR_TOTAL_BRUTO is distinct from old.VLR_TOTAL_BRUTO) then
        update CARGA set VLR_PEDIDO = new.VLR_TOTAL_BRUTO
        where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO;
end^

/* The items follow their order's load. */
create trigger PEDIDO_CAB_CARGA_NOS_ITENS for PEDIDO_CAB
active after update position 1
as
begin
    if (new.COD_CARGA is distinct from old.COD_CARGA) then
        update PEDIDO_ITEM set COD_CARGA = new.COD_CARGA
        where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
          and COD_CARGA is distinct from new.COD_CARGA;
end^

/* Each item's share of the order's commercial discount. */
create trigger PEDIDO_CAB_RATEIA_DESCONTO for PEDIDO_CAB
active after update position 2
as
declare variable TOTAL numeric(15,2);
declare variable ACUMULADO numeric(15,2);
declare variable LIQUIDO numeric(15,2);
declare variable ANTES numeric(15,2);
declare variable DEPOIS numeric(15,2);
declare variable PROD_EMB integer;
declare variable LOTE varchar(20);
begin
    select coalesce(sum(cast(QTD_PEDIDO * VLR_PRC_TABELA * (100 - coalesce(PER_DESC, 0)) / 100 as numeric(15,2))), 0)
    from PEDIDO_ITEM where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
    into :TOTAL;
    ACUMULADO = 0;
    ANTES = 0;
    for select COD_PROD_EMB, NUM_LOTE,
               coalesce(cast(QTD_PEDIDO * VLR_PRC_TABELA * (100 - coalesce(PER_DESC, 0)) / 100 as numeric(15,2)), 0)
        from PEDIDO_ITEM where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
        order by COD_PROD_EMB, NUM_LOTE
        into :PROD_EMB, :LOTE, :LIQUIDO do
    begin
        ACUMULADO = ACUMULADO + LIQUIDO;
        DEPOIS = 0;
        if (TOTAL <> 0) then
            DEPOIS = cast(coalesce(new.VLR_DESCONTO_COMERCIAL, 0) * ACUMULADO / TOTAL as numeric(15,2));
        update PEDIDO_ITEM set VLR_DESCONTO_COMERCIAL = :DEPOIS - :ANTES
        where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
          and COD_PROD_EMB = :PROD_EMB and NUM_LOTE = :LOTE
          and VLR_DESCONTO_COMERCIAL is distinct from :DEPOIS - :ANTES;
        ANTES = DEPOIS;
    end
end^

/* An item without lot stands with lot ''; its IPI, weight, package cost and load are kept
   by the database: IPI on the net value, weight of its units, cost of one package. */
create trigger PEDIDO_ITEM_CALCULA for PEDIDO_ITEM
active before insert or update position 0
as
begin
    new.NUM_LOTE = coalesce(new.NUM_LOTE, '');
    new.VLR_IPI = new.QTD_PEDIDO * new.VLR_PRC_TABELA * (100 - coalesce(new.PER_DESC, 0)) / 100
        * coalesce(new.PER_IPI, 0) / 100;
    new.VLR_PESO_TOTAL = (select new.QTD_VENDA * VLR_PESO_UNITARIO from PRODUTO
                          where COD_EMP = new.COD_EMP and COD_PRODUTO = new.COD_PRODUTO);
    new.VLR_CUSTO_EMB = (select e.QTD_A_RETIRAR * p.VLR_CUE
                         from EMBALAGEM e
                         join PRODUTO p on p.COD_EMP = e.COD_EMP and p.COD_PRODUTO = e.COD_PRODUTO
                         where e.COD_EMP = new.COD_EMP and e.COD_PRODUTO = new.COD_PRODUTO
                           and e.COD_EMBALAGEM = coalesce(new.COD_EMBALAGEM, mod(new.COD_PROD_EMB, 10)));
    if (inserting) then
        new.COD_CARGA = coalesce(new.COD_CARGA,
            (select COD_CARGA from PEDIDO_CAB where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO), 0);
end^

/* A stored, changed or removed item brings its order's totals up to date (the update makes
   the order's own triggers recount). Changes of the columns the database itself keeps on
   the item do not. */
create trigger PEDIDO_ITEM_TOTALIZA_PEDIDO for PEDIDO_ITEM
active after insert or update or delete position 0
as
begin
    if (deleting) then
        update PEDIDO_CAB set VLR_TOTAL_BRUTO = VLR_TOTAL_BRUTO
        where COD_EMP = old.COD_EMP and COD_PEDIDO = old.COD_PEDIDO;
    else if (inserting
             or new.QTD_PEDIDO is distinct from old.QTD_PEDIDO
             or new.VLR_PRC_TABELA is distinct from old.VLR_PRC_TABELA
             or new.PER_DESC is distinct from old.PER_DESC
             or new.VLR_IPI is distinct from old.VLR_IPI
             or new.VLR_PESO_TOTAL is distinct from old.VLR_PESO_TOTAL
             or new.COD_PROD_EMB is distinct from old.COD_PROD_EMB
             or new.NUM_LOTE is distinct from old.NUM_LOTE) then
        update PEDIDO_CAB set VLR_TOTAL_BRUTO = VLR_TOTAL_BRUTO
        where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO;
end^

/* A new document is valid. */
create trigger NOTA_CAB_PADROES for NOTA_CAB
active before insert position 0
as
begin
    new.STA_DEV_CANCEL = coalesce(new.STA_DEV_CANCEL, 'N');
end^

/* Document totals from its items. VLR_TOT_MERC is the items' net value, VLR_DESC their
   discounts, VLR_ISENTO the net value of items without ICMS, VLR_TOT_VOL the packages,
   VLR_TOT_PESO the weight of their units; VLR_TOT_NOTA = products + IPI + freight + other
   expenses - commercial discount, what the client pays and the titles split. */
create trigger NOTA_CAB_TOTALIZA for NOTA_CAB
active before insert or update position 1
as
declare variable LIQUIDO numeric(15,2);
declare variable DESCONTO numeric(15,2);
declare variable IPI numeric(18,8);
begin
    select coalesce(sum(cast(QTD_VENDA * (VLR_PRC_TABELA - coalesce(VLR_DESC, 0)) as numeric(15,2))), 0),
           coalesce(sum(cast(QTD_VENDA * coalesce(VLR_DESC, 0) as numeric(15,2))), 0),
           coalesce(sum(VLR_IPI), 0),
           coalesce(sum(VLR_BASE_ICMS), 0),
           coalesce(sum(VLR_ICMS), 0),
           coalesce(sum(VLR_CUE_TOT), 0),
           coalesce(sum(VLR_BASE_RET), 0),
           coalesce(sum(VLR_ICMS_RET), 0),
           coalesce(sum(VLR_INDENIZACAO), 0),
           coalesce(sum(VLR_DESC_ESPECIAL), 0),
           coalesce(sum(VLR_DESC_ABSORVIDO), 0),
           coalesce(sum(case when coalesce(VLR_ICMS, 0) = 0
                             then cast(QTD_VENDA * (VLR_PRC_TABELA - coalesce(VLR_DESC, 0)) as numeric(15,2))
                             else 0 end), 0),
           coalesce(sum(QTD_VENDA), 0)
    from NOTA_ITENS
    where COD_EMP = new.COD_EMP and COD_NOTA_FISCAL = new.COD_NOTA_FISCAL and COD_SERIE = new.COD_SERIE
    into :LIQUIDO, :DESCONTO, :IPI, new.VLR_BASE_ICMS, new.VLR_ICMS, new.VLR_TOT_CUSTO,
         new.VLR_BASE_ICMSR, new.VLR_ICMS_SUBS, new.VLR_INDENIZACAO, new.VLR_DESCONTO_ESPECIAL,
         new.VLR_DESCONTO_ABSORVIDO, new.VLR_ISENTO, new.VLR_TOT_VOL;
    select coalesce(sum(i.QTD_VENDA * e.QTD_A_RETIRAR * p.VLR_PESO_UNITARIO), 0)
    from NOTA_ITENS i
    join PRODUTO p on p.COD_EMP = i.COD_EMP and p.COD_PRODUTO = i.COD_PRODUTO
    join EMBALAGEM e on e.COD_EMP = i.COD_EMP and e.COD_PRODUTO = i.COD_PRODUTO
        and e.COD_EMBALAGEM = mod(i.COD_PROD_EMB, 10)
    where i.COD_EMP = new.COD_EMP and i.COD_NOTA_FISCAL = new.COD_NOTA_FISCAL and i.COD_SERIE = new.COD_SERIE
    into new.VLR_TOT_PESO;
    new.VLR_TOT_MERC = LIQUIDO;
    new.VLR_DESC = DESCONTO;
    new.VLR_IPI = cast(IPI as numeric(15,2));
    new.VLR_TOT_NOTA = LIQUIDO + new.VLR_IPI + coalesce(new.VLR_FRETE, 0)
        + coalesce(new.VLR_OUTRAS_DESP, 0) - coalesce(new.VLR_DESCONTO_COMERCIAL, 0);
end^

/* Storing a document of an order (invoice, coupon or quote) marks the order invoiced, so it
   leaves VW_CAB_NOTA. */
create trigger NOTA_CAB_FATURA_PEDIDO for NOTA_CAB
active after insert position 0
as
begin
    update PEDIDO_CAB set SIT_FATURADO = 'S'
    where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
      and SIT_FATURADO is distinct from 'S';
end^

/* Each item's share of the document's freight, other expenses and commercial discount, by its net
   value; in a document without goods value, one equal part an item, so the items always add up to
   their header. */
create trigger NOTA_CAB_RATEIA for NOTA_CAB
active after update position 0
as
declare variable TOTAL numeric(15,2);
declare variable SEM_VALOR smallint;
declare variable ACUMULADO numeric(15,2);
declare variable LIQUIDO numeric(15,2);
declare variable FRETE_ANTES numeric(15,2);
declare variable FRETE_DEPOIS numeric(15,2);
declare variable DESP_ANTES numeric(15,2);
declare variable DESP_DEPOIS numeric(15,2);
declare variable DESC_ANTES numeric(15,2);
declare variable DESC_DEPOIS numeric(15,2);
declare variable PROD_EMB integer;
declare variable LOTE varchar(20);
begin
    TOTAL = new.VLR_TOT_MERC;
    SEM_VALOR = 0;
    if (TOTAL = 0) then
    begin
        SEM_VALOR = 1;
        select count(*) from NOTA_ITENS
        where COD_EMP = new.COD_EMP and COD_NOTA_FISCAL = new.COD_NOTA_FISCAL and COD_SERIE = new.COD_SERIE
        into :TOTAL;
    end
    ACUMULADO = 0;
    FRETE_ANTES = 0;
    DESP_ANTES = 0;
    DESC_ANTES = 0;
    for select COD_PROD_EMB, NUM_LOTE,
               coalesce(cast(QTD_VENDA * (VLR_PRC_TABELA - coalesce(VLR_DESC, 0)) as numeric(15,2)), 0)
        from NOTA_ITENS
        where COD_EMP = new.COD_EMP and COD_NOTA_FISCAL = new.COD_NOTA_FISCAL and COD_SERIE = new.COD_SERIE
        order by COD_PROD_EMB, NUM_LOTE
        into :PROD_EMB, :LOTE, :LIQUIDO do
    begin
        ACUMULADO = ACUMULADO + iif(SEM_VALOR = 1, 1, LIQUIDO);
        FRETE_DEPOIS = 0;
        DESP_DEPOIS = 0;
        DESC_DEPOIS = 0;
        if (TOTAL <> 0) then
        begin
            FRETE_DEPOIS = cast(coalesce(new.VLR_FRETE, 0) * ACUMULADO / TOTAL as numeric(15,2));
            DESP_DEPOIS = cast(coalesce(new.VLR_OUTRAS_DESP, 0) * ACUMULADO / TOTAL as numeric(15,2));
            DESC_DEPOIS = cast(coalesce(new.VLR_DESCONTO_COMERCIAL, 0) * ACUMULADO / TOTAL as numeric(15,2));
        end
        update NOTA_ITENS set
            VLR_FRETE = :FRETE_DEPOIS - :FRETE_ANTES,
            VLR_OUTRAS_DESP = :DESP_DEPOIS - :DESP_ANTES,
            VLR_DESCONTO_COMERCIAL = :DESC_DEPOIS - :DESC_ANTES
        where COD_EMP = new.COD_EMP and COD_NOTA_FISCAL = new.COD_NOTA_FISCAL and COD_SERIE = new.COD_SERIE
          and COD_PROD_EMB = :PROD_EMB and NUM_LOTE = :LOTE
          and (VLR_FRETE is distinct from :FRETE_DEPOIS - :FRETE_ANTES
               or VLR_OUTRAS_DESP is distinct from :DESP_DEPOIS - :DESP_ANTES
               or VLR_DESCONTO_COMERCIAL is distinct from :DESC_DEPOIS - :DESC_ANTES);
        FRETE_ANTES = FRETE_DEPOIS;
        DESP_ANTES = DESP_DEPOIS;
        DESC_ANTES = DESC_DEPOIS;
    end
end^

/* An item without lot stands with lot ''. */
create trigger NOTA_ITENS_LOTE_PADRAO for NOTA_ITENS
active before insert or update position 0
as
begin
    new.NUM_LOTE = coalesce(new.NUM_LOTE, '');
end^

/* A stored, changed or removed item brings its document's totals and shares up to date.
   Changes of the shares themselves do not. */
create trigger NOTA_ITENS_TOTALIZA_NOTA for NOTA_ITENS
active after insert or update or delete position 0
as
begin
    if (deleting) then
        update NOTA_CAB set VLR_TOT_NOTA = VLR_TOT_NOTA
        where COD_EMP = old.COD_EMP and COD_NOTA_FISCAL = old.COD_NOTA_FISCAL and COD_SERIE = old.COD_SERIE;
    else if (inserting
             or new.QTD_VENDA is distinct from old.QTD_VENDA
             or new.VLR_PRC_TABELA is distinct from old.VLR_PRC_TABELA
             or new.VLR_DESC is distinct from old.VLR_DESC
             or new.VLR_IPI is distinct from old.VLR_IPI
             or new.VLR_BASE_ICMS is distinct from old.VLR_BASE_ICMS
             or new.VLR_ICMS is distinct from old.VLR_ICMS
             or new.VLR_CUE_TOT is distinct from old.VLR_CUE_TOT
             or new.VLR_BASE_RET is distinct from old.VLR_BASE_RET
             or new.VLR_ICMS_RET is distinct from old.VLR_ICMS_RET
             or new.VLR_INDENIZACAO is distinct from old.VLR_INDENIZACAO
             or new.VLR_DESC_ESPECIAL is distinct from old.VLR_DESC_ESPECIAL
             or new.VLR_DESC_ABSORVIDO is distinct from old.VLR_DESC_ABSORVIDO
             or new.COD_PRODUTO is distinct from old.COD_PRODUTO
             or new.COD_PROD_EMB is distinct from old.COD_PROD_EMB
             or new.NUM_LOTE is distinct from old.NUM_LOTE) then
        update NOTA_CAB set VLR_TOT_NOTA = VLR_TOT_NOTA
        where COD_EMP = new.COD_EMP and COD_NOTA_FISCAL = new.COD_NOTA_FISCAL and COD_SERIE = new.COD_SERIE;
end^

/* A product invoiced or sold on a coupon has moved: it gets the day in DAT_MOVIMENTO
   (quotes do not move anything). A product that already has the day is left alone: writing
   the same date again costs a row version each item, and in the order's transaction a copy
   of the row kept for the statement's undo. */
create trigger NOTA_ITENS_MOVIMENTA_PRODUTO for NOTA_ITENS
active after insert position 1
as
begin
    if (new.TIPO in ('NF', 'CF')) then
        update PRODUTO set DAT_MOVIMENTO = current_date
        where COD_EMP = new.COD_EMP and COD_PRODUTO = coalesce(new.COD_PRODUTO, new.COD_PROD_EMB / 10)
          and DAT_MOVIMENTO is distinct from current_date;
end^

/* An entry item without lot stands with lot ''. */
create trigger NOTA_ITENS_ENT_LOTE_PADRAO for NOTA_ITENS_ENT
active before insert or update position 0
as
begin
    new.NUM_LOTE = coalesce(new.NUM_LOTE, '');
end^

/* A stored purchase item puts its units (quantity x conversion factor, the factor counting
   as 1 when empty or 0) into the product's stock, and into its lot when it has one (a new
   lot starts with the entry date as production date); a removed item takes them out again,
   and a changed one does both. Storing it also makes its unit cost (the entry's cost per
   unit of stock) the product's cost, the former cost moving to VLR_CUE_PENULTIMO. */
create trigger NOTA_ITENS_ENT_ESTOQUE for NOTA_ITENS_ENT
active after insert or update or delete position 0
as
declare variable UNIDADES numeric(18,6);
declare variable PRODUTO integer;
begin
    if (updating or deleting) then
    begin
        UNIDADES = coalesce(old.QTD_COMPRA, 0) * coalesce(nullif(old.QTD_A_RETIRAR, 0), 1);
        PRODUTO = coalesce(old.COD_PRODUTO, old.COD_PROD_EMB);
        update PRODUTO set QTD_EST = coalesce(QTD_EST, 0) - :UNIDADES
        where COD_EMP = old.COD_EMP and COD_PRODUTO = :PRODUTO;
        if (old.NUM_LOTE <> '') then
            update ESTOQUE_LOTE_VENDA set QTD_EST = coalesce(QTD_EST, 0) - :UNIDADES
            where COD_PRODUTO = :PRODUTO and COD_LOTE = old.NUM_LOTE;
    end
    if (inserting or updating) then
    begin
        UNIDADES = coalesce(new.QTD_COMPRA, 0) * coalesce(nullif(new.QTD_A_RETIRAR, 0), 1);
        PRODUTO = coalesce(new.COD_PRODUTO, new.COD_PROD_EMB);
        update PRODUTO set QTD_EST = coalesce(QTD_EST, 0) + :UNIDADES
        where COD_EMP = new.COD_EMP and COD_PRODUTO = :PRODUTO;
        if (new.NUM_LOTE <> '') then
        begin
            update ESTOQUE_LOTE_VENDA set QTD_EST = coalesce(QTD_EST, 0) + :UNIDADES
            where COD_PRODUTO = :PRODUTO and COD_LOTE = new.NUM_LOTE;
            if (row_count = 0) then
                insert into ESTOQUE_LOTE_VENDA (COD_PRODUTO, COD_LOTE, DATA_PRODUCAO, QTD_EST, QTD_RESERVADA, QTD_UTILIZADA)
                values (:PRODUTO, new.NUM_LOTE, current_date, :UNIDADES, 0, 0);
        end
    end
    if (inserting and new.VLR_CUE > 0) then
        update PRODUTO set VLR_CUE_PENULTIMO = VLR_CUE,
            VLR_CUE = new.VLR_CUE / coalesce(nullif(new.QTD_A_RETIRAR, 0), 1)
        where COD_EMP = new.COD_EMP and COD_PRODUTO = :PRODUTO;
end^

/* A lot's stock changed by statement (the manual movement of a lot) does not reach
   PRODUTO.QTD_EST: lots carry no company, so the product row to change is not known. Only a
   purchase item with a lot moves both, since it names its company. */

/* A new title is valid. */
create trigger CONTA_RECEBER_PADROES for CONTA_RECEBER
active before insert position 0
as
begin
    new.STA_CANCELADO = coalesce(new.STA_CANCELADO, 'N');
end^

set term ; ^

commit;
