/* Indexes for reading one load's orders, invoices and titles, an invoice's titles, a period's
   titles, an order's lot allocations and a client by its code alone (db/schema/080_indices_carga.sql),
   each made when missing. */

set term ^ ;

execute block as
begin
    if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IDX_PEDIDO_CAB_CARGA')) then
        execute statement 'create index IDX_PEDIDO_CAB_CARGA on PEDIDO_CAB (COD_CARGA)';
    if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IDX_NOTA_CAB_CARGA')) then
        execute statement 'create index IDX_NOTA_CAB_CARGA on NOTA_CAB (COD_CARGA)';
    if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IDX_CONTA_RECEBER_CARGA')) then
        execute statement 'create index IDX_CONTA_RECEBER_CARGA on CONTA_RECEBER (COD_CARGA)';
    if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IDX_CONTA_RECEBER_NOTA')) then
        execute statement 'create index IDX_CONTA_RECEBER_NOTA on CONTA_RECEBER (COD_EMP, COD_NOTA_FISCAL)';
    if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IDX_CONTA_RECEBER_CADASTRO')) then
        execute statement 'create index IDX_CONTA_RECEBER_CADASTRO on CONTA_RECEBER (DAT_CADASTRO)';
    if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IDX_CLIENTE_CODIGO')) then
        execute statement 'create index IDX_CLIENTE_CODIGO on CLIENTE (COD_CLIENTE)';
    if (not exists(select 1 from RDB$INDICES where RDB$INDEX_NAME = 'IDX_PEDIDO_ITEM_LOTE_PEDIDO')) then
        execute statement 'create index IDX_PEDIDO_ITEM_LOTE_PEDIDO on PEDIDO_ITEM_LOTE (COD_EMP, COD_PEDIDO)';
end^

set term ; ^
