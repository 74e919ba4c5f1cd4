/* Indexes for reading one client's orders and titles and one order's invoices (the open-order
   analysis's client panels), whatever the number of orders, titles and invoices. */

create index IDX_PEDIDO_CAB_CLIENTE on PEDIDO_CAB (COD_CLIENTE);
create index IDX_CONTA_RECEBER_CLIENTE on CONTA_RECEBER (COD_CLIENTE);
create index IDX_NOTA_CAB_PEDIDO on NOTA_CAB (COD_EMP, COD_PEDIDO);

commit;
