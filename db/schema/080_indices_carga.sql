/* Indexes for reading one load's orders, invoices and titles, an invoice's titles, a period's titles,
   an order's lot allocations and a client by its code alone (the remittance's joins name no
   company), whatever the number of orders, invoices, titles, allocations and clients. */

create index IDX_PEDIDO_CAB_CARGA on PEDIDO_CAB (COD_CARGA);
create index IDX_NOTA_CAB_CARGA on NOTA_CAB (COD_CARGA);
create index IDX_CONTA_RECEBER_CARGA on CONTA_RECEBER (COD_CARGA);
create index IDX_CONTA_RECEBER_NOTA on CONTA_RECEBER (COD_EMP, COD_NOTA_FISCAL);
create index IDX_CONTA_RECEBER_CADASTRO on CONTA_RECEBER (DAT_CADASTRO);
create index IDX_CLIENTE_CODIGO on CLIENTE (COD_CLIENTE);
create index IDX_PEDIDO_ITEM_LOTE_PEDIDO on PEDIDO_ITEM_LOTE (COD_EMP, COD_PEDIDO);

commit;
