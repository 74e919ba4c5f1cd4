/* A document without goods value shares its freight, other expenses and commercial discount over
   its items in equal parts, so its items always add up to its header (db/schema/300_gatilhos.sql):
   the header of such a document differed from its items and its NF-e request was refused. */

set term ^ ;

create or alter trigger NOTA_CAB_RATEIA for NOTA_CAB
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

set term ; ^
