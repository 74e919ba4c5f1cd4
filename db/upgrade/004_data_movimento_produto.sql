/* An invoiced product's movement date is written only when it is not already the day's
   (db/schema/300_gatilhos.sql): the same row, without a row version and an undo copy for every
   item of an order. */

set term ^ ;

create or alter trigger NOTA_ITENS_MOVIMENTA_PRODUTO for NOTA_ITENS
active after insert position 1
as
begin
    if (new.TIPO in ('NF', 'CF')) then
        update PRODUTO set DAT_MOVIMENTO = current_date
        where COD_EMP = new.COD_EMP and COD_PRODUTO = coalesce(new.COD_PRODUTO, new.COD_PROD_EMB / 10)
          and DAT_MOVIMENTO is distinct from current_date;
end^

set term ; ^
