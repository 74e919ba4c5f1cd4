/* A saved order holds the total its form showed: the database adds its lines at four decimals and
   rounds once (db/schema/300_gatilhos.sql: the functions MOEDA_PEDIDO and IPI_PEDIDO, and the
   order's totalling trigger that uses them). Orders already saved keep the totals they have. */

set term ^ ;

create or alter function MOEDA_PEDIDO (QTD integer, PRECO numeric(15,6), PERCENTUAL numeric(15,2))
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

create or alter function IPI_PEDIDO (QTD integer, PRECO numeric(15,6), DESCONTO numeric(15,2), PER_IPI numeric(15,2))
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

create or alter trigger PEDIDO_CAB_TOTALIZA for PEDIDO_CAB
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

set term ; ^
