/* Banks, accounts, cash registers, payables and receivable titles. */

create table BANCO (
    COD_BANCO integer not null,
    NOM_BANCO varchar(20),
    STA_ATIVO varchar(1),
    constraint PK_BANCO primary key (COD_BANCO)
);

/* COD_AGENCIA is 11 wide like the agency columns of CONTA_CORRENTE and CONTA_RECEBER,
   so every agency an account names can be registered here. */
create table AGENCIA (
    COD_BANCO integer not null,
    COD_AGENCIA varchar(11) not null,
    NOM_GERENTE varchar(40),
    DES_FONE varchar(13),
    DES_FAX varchar(13),
    DES_FONE_GERENTE varchar(13),
    STA_ATIVO varchar(1),
    DIGITO_AGENCIA varchar(1),
    constraint PK_AGENCIA primary key (COD_BANCO, COD_AGENCIA)
);

/* COD_NOSSO_NUM: last "nosso numero" given out, a whole number in decimal.
   COD_REMESSA: runs that gave titles to the account; a new account starts at 0.
   DIGITO_CONTA_CORRENTE, CONVENIO and COD_REMESSA have no form: set them in the database. */
create table CONTA_CORRENTE (
    COD_EMP integer not null,
    COD_BANCO integer not null,
    COD_AGENCIA varchar(11) not null,
    COD_CONTA_CORRENTE varchar(20) not null,
    COD_NOSSO_NUM varchar(20),
    STA_ATIVO varchar(1),
    COD_TIP_DOC integer,
    VLR_LIMITE numeric(15,2),
    VLR_CAUCAO numeric(15,2),
    VLR_CAUCIONADO numeric(15,2),
    DIGITO_AGENCIA varchar(1),
    COD_CEDENTE varchar(10),
    DIGITO_CEDENTE varchar(1),
    CARTEIRA varchar(4),
    DIGITO_CONTA_CORRENTE varchar(1),
    CONVENIO varchar(20),
    COD_REMESSA integer default 0,
    constraint PK_CONTA_CORRENTE primary key (COD_EMP, COD_BANCO, COD_AGENCIA, COD_CONTA_CORRENTE)
);

create table CAIXA (
    COD_EMP integer not null,
    COD_CAIXA integer not null,
    NOM_CAIXA varchar(20),
    STA_ATIVO varchar(1),
    constraint PK_CAIXA primary key (COD_EMP, COD_CAIXA)
);

create table HISTORICO_FIN (
    COD_HISTORICO integer not null,
    DES_HISTORICO varchar(20),
    TIP_DEBITO varchar(1),
    TIP_BANCO varchar(1),
    COD_CENTRO_CUSTO integer,
    constraint PK_HISTORICO_FIN primary key (COD_HISTORICO)
);

create table GRUPO_CONTA (
    COD_GRUPO integer not null,
    DES_GRUPO varchar(40),
    constraint PK_GRUPO_CONTA primary key (COD_GRUPO)
);

create table CONTA (
    COD_CONTA integer not null,
    DES_CONTA varchar(40),
    COD_GRUPO integer,
    TIPO varchar(1),
    INVESTIMENTO varchar(1),
    constraint PK_CONTA primary key (COD_CONTA)
);

/* Payables of a purchase entry. An installment without its number is refused by the key:
   a payable with no number, due date or value is not stored. */
create table CONTA_PAGAR (
    COD_EMP integer not null,
    COD_DOC integer not null,
    COD_PARC integer not null,
    COD_FORNECEDOR integer not null,
    COD_COMPRADOR integer,
    DAT_CADASTRO date,
    DAT_VENCIMENTO date,
    DAT_EMISSAO date,
    VLR_NOTA_FICAL numeric(15,2),
    VLR_TITULO numeric(15,2),
    DES_OBS varchar(80),
    COD_TIP_DOC integer,
    COD_CONTA integer,
    DAT_PGTO_TOTAL date,
    COD_PEDIDO integer,
    VLR_PGTO numeric(15,2),
    VLR_JURO_DIARIO numeric(15,2),
    VLR_DESCONTO numeric(15,2),
    PER_MULTA numeric(15,2),
    VLR_MULTA_PG numeric(15,2),
    VLR_JURO_PG numeric(15,2),
    COD_USUARIO integer,
    STA_SUSPENSO varchar(1),
    constraint PK_CONTA_PAGAR primary key (COD_EMP, COD_DOC, COD_PARC, COD_FORNECEDOR)
);

/* Receivable titles; COD_DOC is the invoice number. STA_CANCELADO starts as 'N' also when
   the insert names it with NULL. */
create table CONTA_RECEBER (
    COD_EMP integer not null,
    COD_DOC integer not null,
    COD_PARC integer not null,
    COD_CLIENTE integer,
    COD_VENDEDOR integer,
    DAT_CADASTRO date,
    DAT_VENCIMENTO date,
    DAT_PGTO_TOTAL date,
    COD_PEDIDO integer,
    VLR_FATURA numeric(15,2),
    VLR_TITULO numeric(15,2),
    VLR_RECEBIDO numeric(15,2),
    DES_OBS varchar(80),
    COD_CARGA integer,
    COD_NOSSO_NUMERO varchar(20),
    COD_COBRADOR integer,
    VLR_JURO_DIARIO numeric(15,2),
    TIP_PGTO varchar(2),
    COD_USUARIO integer,
    COD_BANCO integer,
    STA_SUSPENSO varchar(1),
    PERC_MULTA numeric(15,2),
    VLR_MULTA numeric(15,2),
    DIGITO_AGENCIA char(1),
    COD_NOTA_FISCAL integer,
    COD_AGENCIA varchar(11),
    COD_CONTA varchar(20),
    STA_CANCELADO varchar(1) default 'N',
    DATA_ENVIO_REMESSA date,
    constraint PK_CONTA_RECEBER primary key (COD_EMP, COD_DOC, COD_PARC)
);

commit;
