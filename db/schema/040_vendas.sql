/* Sales force, sale tables and terms, delivery, orders and loads. */

/* Sale types: MOVIMENTA_ESTOQUE steers the stock, SIT_GERAR_TITULO the receivable titles. */
create table TIP_VENDA (
    COD_TIP_VENDA integer not null,
    DES_TIP char(30),
    SIT_GERAR_TITULO varchar(1),
    MOVIMENTA_ESTOQUE varchar(1),
    COD_CFOP_ESTADUAL varchar(6),
    COD_CFOP_INTER varchar(6),
    constraint PK_TIP_VENDA primary key (COD_TIP_VENDA)
);

create table GERENTE (
    COD_EMP integer not null,
    COD_GERENTE integer not null,
    NOM_GERENTE varchar(40),
    DES_FONE varchar(13),
    DES_CELULAR varchar(14),
    TIP_STA varchar(1),
    constraint PK_GERENTE primary key (COD_EMP, COD_GERENTE)
);

create table SUPERVISOR (
    COD_EMP integer not null,
    COD_SUPERVISOR integer not null,
    COD_GERENTE integer,
    NOM_SUPERVISOR varchar(40),
    DES_FONE varchar(13),
    DES_CELULAR varchar(14),
    TIP_STA varchar(1),
    constraint PK_SUPERVISOR primary key (COD_EMP, COD_SUPERVISOR)
);

create table GRUPO_COMISSAO (
    COD_EMP integer not null,
    COD_GRUPO_COMISSAO integer not null,
    DES_GRUPO_COMISSAO varchar(20),
    DAT_CRIACAO date,
    TIP_STA varchar(1),
    constraint PK_GRUPO_COMISSAO primary key (COD_EMP, COD_GRUPO_COMISSAO)
);

create table VENDEDOR (
    COD_EMP integer not null,
    COD_VENDEDOR integer not null,
    NOM_VENDEDOR varchar(40),
    DES_FONE varchar(13),
    DES_CELULAR varchar(14),
    COD_SUPERVISOR integer,
    COD_GERENTE integer,
    COD_GRUPO_COMISSAO integer,
    COD_TABELA_VENDA integer,
    DAT_CONTRATACAO date,
    DAT_DESLIGAMENTO date,
    DAT_ANIVERSARIO date,
    COD_CORCEG integer,
    TIP_STA varchar(1),
    MB_LOGIN varchar(15),
    MB_SENHA varchar(8),
    /* Written only by PRC_GERA_NUMPEDMOB. */
    NUM_PED_MOB integer,
    constraint PK_VENDEDOR primary key (COD_EMP, COD_VENDEDOR)
);

create table COMISSAO_GRUPO (
    COD_EMP integer not null,
    COD_GRUPO_COMISSAO integer not null,
    COD_PRODUTO integer not null,
    COD_FORNECEDOR integer,
    COD_GRUPO_PRODUTO integer,
    PER_COMISSAO numeric(15,2),
    COD_USUARIO integer,
    DAT_CADASTRO date,
    DAT_ALTERACAO date,
    constraint PK_COMISSAO_GRUPO primary key (COD_EMP, COD_GRUPO_COMISSAO, COD_PRODUTO)
);

create table COMISSAO_VENDEDOR (
    COD_EMP integer not null,
    COD_ANO integer not null,
    COD_MES integer not null,
    COD_VENDEDOR integer not null,
    COD_AGRUPADOR integer not null,
    DAT_CADASTRO date,
    DAT_ALTERACAO date,
    COD_USUARIO integer,
    PER_COMISSAO numeric(15,3),
    constraint PK_COMISSAO_VENDEDOR primary key (COD_EMP, COD_ANO, COD_MES, COD_VENDEDOR, COD_AGRUPADOR)
);

create table REDE_VENDAS (
    COD_REDE integer not null,
    DES_NOME varchar(40),
    COD_EMP integer not null,
    constraint PK_REDE_VENDAS primary key (COD_EMP, COD_REDE)
);

create table ATENDIMENTO (
    COD_EMP integer not null,
    COD_ANO integer not null,
    COD_MES integer not null,
    COD_VENDEDOR integer not null,
    COD_CLIENTE integer not null,
    STA_DOMINGO varchar(1),
    STA_SEGUNDA varchar(1),
    STA_TERCA varchar(1),
    STA_QUARTA varchar(1),
    STA_QUINTA varchar(1),
    STA_SEXTA varchar(1),
    STA_SABADO varchar(1),
    STA_ATENDIDO varchar(1),
    constraint PK_ATENDIMENTO primary key (COD_EMP, COD_ANO, COD_MES, COD_VENDEDOR, COD_CLIENTE)
);

create table ROTA_ENTREGA (
    COD_EMP integer not null,
    COD_ROTA_ENTREGA integer not null,
    DES_ROTA varchar(40),
    constraint PK_ROTA_ENTREGA primary key (COD_EMP, COD_ROTA_ENTREGA)
);

create table VEICULO (
    COD_PLACA varchar(8) not null,
    DES_VEICULO varchar(40),
    DES_UF varchar(2),
    VLR_PESO numeric(15,3),
    VLR_CUBAGEM_CX numeric(15,3),
    LTS_TANQUE numeric(15,3),
    KM_INICIAL numeric(15,3),
    STA_LIBERADO varchar(1),
    STA_BAU varchar(1),
    STA_PROPRIO varchar(1),
    constraint PK_VEICULO primary key (COD_PLACA)
);

create table ENTREGADOR (
    COD_EMP integer not null,
    COD_ENTREGADOR integer not null,
    NOM_ENTREGADOR varchar(40),
    COD_CNH bigint,
    DAT_VENCIMENTO_CNH date,
    DES_FONE varchar(13),
    DES_CELULAR varchar(14),
    TIP_TERCEIRO varchar(1),
    COD_PLACA varchar(8),
    PER_COMISSAO_FRETE numeric(15,3),
    COD_CPF varchar(14),
    constraint PK_ENTREGADOR primary key (COD_EMP, COD_ENTREGADOR)
);

create table EQUIPAMENTO (
    COD_EMP integer not null,
    COD_EQUIPAMENTO integer not null,
    DESCRICAO varchar(50),
    COD_BARRA varchar(20),
    NUM_SERIE varchar(20),
    REF_ACESSORIO varchar(20),
    DATA_COMPRA date,
    NF_COMPRA integer,
    VL_COMPRA numeric(15,2),
    DATA_CADASTRO date,
    constraint PK_EQUIPAMENTO primary key (COD_EMP, COD_EQUIPAMENTO)
);

create table COMODATO (
    COD_EMP integer not null,
    COD_CLIENTE integer not null,
    COD_EQUIPAMENTO integer not null,
    DATA_COMODATO date,
    DATA_TERMINO date,
    DATA_CADASTRO date,
    ATIVO varchar(1),
    constraint PK_COMODATO primary key (COD_EMP, COD_CLIENTE, COD_EQUIPAMENTO)
);

create table TABELA_VENDA (
    COD_EMP integer not null,
    COD_TABELA_VENDA integer not null,
    DES_NOM varchar(40),
    TIP_STA varchar(1),
    constraint PK_TABELA_VENDA primary key (COD_EMP, COD_TABELA_VENDA)
);

create table PRZ_TABELA (
    COD_TABELA_VENDA integer not null,
    COD_EMP integer not null,
    DES_PRZ varchar(10) not null,
    PER_JURO numeric(15,2),
    constraint PK_PRZ_TABELA primary key (COD_EMP, COD_TABELA_VENDA, DES_PRZ)
);

/* A row may arrive without COD_PROD_EMB (a promotion for a package that has no price row):
   a trigger completes it as COD_PRODUTO * 10 + COD_EMBALAGEM. */
create table TABELA_PRECO (
    COD_EMP integer not null,
    COD_TABELA_VENDA integer not null,
    COD_PRODUTO integer not null,
    COD_EMBALAGEM integer not null,
    COD_PROD_EMB integer,
    VLR_PRECO_AVISTA numeric(15,2),
    PER_DESC numeric(9,3),
    TIP_STA_PROMOCAO varchar(1),
    DAT_PROMOCAO date,
    PER_DESC_PROMOCAO numeric(9,3),
    VLR_PRC_ENTEPENULTIMO numeric(15,2),
    VLR_PRC_PENULTIMO numeric(15,2),
    VLR_PRC_ULTIMO numeric(15,2),
    TIP_STA varchar(1),
    constraint PK_TABELA_PRECO primary key (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM)
);

create table COND_PGTO (
    COD_COND_PGTO integer not null,
    DES_COND_PGTO varchar(40),
    VLR_MINIMO numeric(15,2),
    DES_PRZ_TABELA varchar(10),
    COD_TABELA_VENDA integer,
    PRZ_MEDIO integer,
    BONIFICACAO varchar(1),
    INCLUI_REL_VENDAS varchar(1),
    ENVIA_MOBILE varchar(1),
    constraint PK_COND_PGTO primary key (COD_COND_PGTO)
);

create table COND_PGTO_PRZ (
    COD_COND_PGTO integer not null,
    QTD_DIAS_PRZ integer not null,
    constraint PK_COND_PGTO_PRZ primary key (COD_COND_PGTO, QTD_DIAS_PRZ)
);

/* Sales order header. SIT_FATURADO, STA_CANCELADO and COD_CARGA start as 'N', 'N' and 0
   also when the insert names them with NULL (a trigger); VLR_TOTAL_BRUTO,
   VLR_TOTAL_DESC, VLR_IPI and TOT_PESO are kept by the database from the items. */
create table PEDIDO_CAB (
    COD_EMP integer not null,
    COD_PEDIDO integer not null,
    COD_CLIENTE integer,
    COD_VENDEDOR integer,
    COD_COND_PGTO integer,
    DAT_CADASTRO date,
    SIT_FATURADO varchar(1) default 'N',
    COD_CARGA integer default 0,
    STA_CANCELADO varchar(1) default 'N',
    BLQ_CREDITO varchar(1),
    BLQ_ESTOQUE varchar(1),
    VLR_TOTAL_BRUTO numeric(15,2),
    VLR_TOTAL_DESC numeric(15,2),
    COD_TIP_DOC integer,
    COD_TIP_VENDA integer,
    TOT_PESO numeric(15,3),
    TOT_VOLUME numeric(15,3),
    COD_PLACA varchar(8),
    COD_TRANSPORTADORA integer,
    VLR_DESCONTO_COMERCIAL numeric(15,2) default 0,
    FRETE integer,
    DATA_ENTREGA date,
    COD_TAB_PRECO integer,
    NUM_REMESSA varchar(11),
    VLR_IPI numeric(15,2),
    VLR_FRETE numeric(15,2) default 0,
    VLR_OUTRAS_DESP numeric(15,2) default 0,
    NUM_PEDIDO_CLIENTE varchar(20),
    OBSERVACAO varchar(600),
    NUM_VIAS_PEDIDO integer,
    PERC_COM numeric(15,2) default 0,
    SIT_MONTAGEM varchar(1),
    constraint PK_PEDIDO_CAB primary key (COD_EMP, COD_PEDIDO)
);

/* Order item. One package stands once per lot: the key holds NUM_LOTE, which is '' for
   "no lot" (a NULL is stored as ''), so without lots a package stands once per order.
   VLR_PESO_TOTAL, VLR_IPI, VLR_CUSTO_EMB, VLR_DESCONTO_COMERCIAL and COD_CARGA are kept by
   the database. */
create table PEDIDO_ITEM (
    COD_EMP integer not null,
    COD_PEDIDO integer not null,
    COD_PRODUTO integer,
    DAT_PEDIDO date,
    COD_CARGA integer,
    QTD_PEDIDO integer,
    QTD_VENDA integer,
    VLR_PRC_TABELA numeric(15,6),
    PER_DESC numeric(15,2),
    DES_EMBALAGEM varchar(10),
    COD_PROD_EMB integer not null,
    COD_EMBALAGEM integer,
    PER_DESC_TABELA numeric(15,3),
    VLR_PESO_TOTAL numeric(15,3),
    VLR_DESCONTO_COMERCIAL numeric(15,2),
    VLR_CUSTO_EMB numeric(15,2),
    PER_IPI numeric(15,2),
    VLR_IPI numeric(15,8),
    NUM_LOTE varchar(20) default '' not null,
    QTD_ATENDIDA numeric(15,6),
    constraint PK_PEDIDO_ITEM primary key (COD_EMP, COD_PEDIDO, COD_PROD_EMB, NUM_LOTE)
);

/* One row per lot allocation of the picking list; no key. */
create table PEDIDO_ITEM_LOTE (
    COD_EMP integer,
    COD_PEDIDO integer,
    COD_PRODUTO integer,
    QTD numeric(15,6),
    NUM_LOTE varchar(20),
    STATUS varchar(1),
    DATA date,
    NUM_TRANS_SAI integer
);

/* One row per order, made by the database when the order is stored; the load forms only
   update it. COD_CARGA 0 = in no load. VLR_PEDIDO follows PEDIDO_CAB.VLR_TOTAL_BRUTO. */
create table CARGA (
    COD_EMP integer not null,
    COD_PEDIDO integer not null,
    COD_CARGA integer default 0,
    COD_PLACA varchar(8),
    VLR_PEDIDO numeric(15,2) default 0,
    constraint PK_CARGA primary key (COD_EMP, COD_PEDIDO)
);

/* Rebuilt whole by the daily maintenance. */
create table PEDIDO_HIST (
    COD_PEDIDO integer not null,
    DATA_PEDIDO date,
    constraint PK_PEDIDO_HIST primary key (COD_PEDIDO)
);

/* One row per daily-maintenance run; two workstations may add the same date, so no key. */
create table ATUALIZACAO_DIARIA (
    DATA_ULTIMA date
);

commit;
