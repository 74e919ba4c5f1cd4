/* Products, their sale packages, lots, stock logs and tax tables. */

create table GRUPO_PRODUTO (
    COD_EMP integer not null,
    COD_GRUPO_PRODUTO integer not null,
    DES_NOM varchar(40),
    COD_FORNECEDOR integer,
    TIP_STA varchar(1),
    constraint PK_GRUPO_PRODUTO primary key (COD_EMP, COD_GRUPO_PRODUTO)
);

create table SIT_PRODUTO (
    COD_SIT_PRODUTO integer not null,
    DES_SIT_PRODUTO varchar(20),
    SIT_VENDA varchar(1),
    SIT_COMPRA varchar(1),
    constraint PK_SIT_PRODUTO primary key (COD_SIT_PRODUTO)
);

/* Stock is kept in units: QTD_EST on hand, QTD_A_FATURAR reserved by orders not yet invoiced.
   DAT_MOVIMENTO is set by the database once the product is invoiced. */
create table PRODUTO (
    COD_EMP integer not null,
    COD_PRODUTO integer not null,
    DES_PRODUTO varchar(40),
    COMPLEMENTO_DESC_PROD varchar(65),
    COD_PROD_FORN varchar(20),
    COD_FORNECEDOR integer,
    COD_GRUPO_PRODUTO integer,
    COD_SIT_PRODUTO integer,
    QTD_UND_CX numeric(15,3),
    VLR_PESO_UNITARIO numeric(15,3),
    VLR_CUBAGEM_CX numeric(15,3),
    NCM varchar(20),
    COD_BARRA varchar(20),
    PER_IPI numeric(15,3),
    ORIGEM varchar(2),
    ISENTO_PISCOFINS varchar(1),
    CESTA_BASICA varchar(1),
    ESTOQUEPORLOTE varchar(1),
    TIPO_PROD varchar(2),
    ENVIARFORCAVENDAS varchar(1),
    QTD_EST numeric(15,3) default 0,
    QTD_A_FATURAR numeric(15,3) default 0,
    DAT_MOVIMENTO date,
    VLR_CUE numeric(15,3),
    VLR_CUE_PENULTIMO numeric(15,3),
    VLR_CUE_IND numeric(15,3),
    VLR_PRC_VND_UNIT numeric(15,3),
    MARGEM numeric(15,2),
    INF_QTD_UN_CX numeric(15,3),
    TIP_EST_NEG varchar(1),
    COD_CTF integer,
    EST_IDEAL numeric(15,8),
    RUA integer,
    BLOCO integer,
    NIVEL integer,
    INF_TECNICA varchar(400),
    IMAGEM blob sub_type 0,
    CAMINHO_IMAGEM varchar(80),
    CAMINHO_IMAGEM_TP_AGULHA varchar(80),
    NUM_CIRURGICO varchar(10),
    COMPRIMENTO_FIO varchar(10),
    TIPO_AGULHA varchar(10),
    COMPRIMENTO_AGULHA varchar(10),
    COR_FIO varchar(10),
    RANGE_FIO varchar(20),
    RANGE_RESISTENCIA varchar(20),
    RANGE_ENCASTOAMENTO varchar(20),
    constraint PK_PRODUTO primary key (COD_EMP, COD_PRODUTO)
);

/* Sale packages 0..9 of a product; COD_PROD_EMB = COD_PRODUTO * 10 + COD_EMBALAGEM. */
create table EMBALAGEM (
    COD_EMP integer not null,
    COD_PRODUTO integer not null,
    COD_EMBALAGEM integer not null,
    DES_EMBALAGEM varchar(10),
    QTD_A_RETIRAR numeric(15,3),
    constraint PK_EMBALAGEM primary key (COD_EMP, COD_PRODUTO, COD_EMBALAGEM)
);

create table CFOP (
    COD_CFOP varchar(6) not null,
    DES_CFOP varchar(20),
    STA_TIP varchar(4),
    STA_GERA_IMPOSTO varchar(1),
    constraint PK_CFOP primary key (COD_CFOP)
);

create table COD_FISCAL (
    COD_CTF integer not null,
    DES_SIT_TRIBUTARIA varchar(30),
    COD_CTF_NOTA integer,
    COD_CST_CONSFINAL integer,
    COD_CST_PISCOFINS integer,
    COD_CST_IPI integer,
    ALQ_FISICA numeric(15,2),
    RED_FISICA numeric(9,4),
    ALQ_JURIDICA numeric(15,2),
    RED_JURIDICA numeric(9,4),
    ALQ_JURIDICA_CONSFINAL numeric(15,2),
    RED_JURIDICA_CONSFINAL numeric(9,4),
    COD_CFOP_ESTADUAL varchar(6),
    COD_CFOP_INTERESTADUAL varchar(6),
    DES_MENSAGEM_NF varchar(40),
    constraint PK_COD_FISCAL primary key (COD_CTF)
);

create table PRODUTO_FISCAL (
    COD_EMP integer not null,
    COD_PRODUTO integer not null,
    COD_UF varchar(2) not null,
    COD_TIP_OPERACAO integer not null,
    COD_CTF_SAIDA integer,
    COD_CTF_ENTRADA integer,
    constraint PK_PRODUTO_FISCAL primary key (COD_EMP, COD_PRODUTO, COD_UF, COD_TIP_OPERACAO)
);

/* Tax-burden percentages per NCM, read by the NF-e and NFC-e request files. */
create table TRIBNCM (
    COD_NCM varchar(20) not null,
    ESTADUAL numeric(15,2),
    IMPFED numeric(15,2),
    MUNICIPAL numeric(15,2),
    NACFED numeric(15,2),
    constraint PK_TRIBNCM primary key (COD_NCM)
);

/* Stock per lot; free = QTD_EST - QTD_RESERVADA - QTD_UTILIZADA, NULL counting as 0.
   Lot movements do not change PRODUTO.QTD_EST: the product keeps its own total. */
create table ESTOQUE_LOTE_VENDA (
    COD_PRODUTO integer not null,
    COD_LOTE varchar(20) not null,
    DATA_PRODUCAO date,
    QTD_EST numeric(15,6),
    QTD_RESERVADA numeric(15,6),
    QTD_UTILIZADA numeric(15,6),
    constraint PK_ESTOQUE_LOTE_VENDA primary key (COD_PRODUTO, COD_LOTE)
);

/* Log of manual stock movements; no key. */
create table MOVIMENTO_ESTOQUE (
    COD_EMP integer,
    COD_PROD integer,
    COD_EMB integer,
    COD_USUARIO integer,
    VLR_CUSTO numeric(15,3),
    TIP_ENTRADA varchar(1),
    QTD_MOVIMENTO numeric(15,4),
    DAT_MOVIMENTO date,
    QTD_EST numeric(15,4),
    NUM_LOTE varchar(20),
    HORA_MOVI time
);

/* Daily stock snapshot written by PRC_GRAVA_ESTOQUE_DIARIO: each product's stock and unit
   cost as found by the first run of the day. */
create table ESTOQUE_DIARIO (
    DAT_ESTOQUE date not null,
    COD_EMP integer not null,
    COD_PRODUTO integer not null,
    QTD_EST numeric(15,3),
    VLR_CUE numeric(15,3),
    COD_USUARIO integer,
    constraint PK_ESTOQUE_DIARIO primary key (DAT_ESTOQUE, COD_EMP, COD_PRODUTO)
);

commit;
