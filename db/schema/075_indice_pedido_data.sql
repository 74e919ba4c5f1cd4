/* Index for listing the orders of a date range (the order lookup), whatever the number of orders. */

create index IDX_PEDIDO_CAB_DATA on PEDIDO_CAB (DAT_CADASTRO);

commit;
