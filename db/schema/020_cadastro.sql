/* Places, company, users and the parties the company deals with. */

create table UF (
    COD_UF varchar(2) not null,
    DES_NOM varchar(40) not null,
    constraint PK_UF primary key (COD_UF)
);

create table PAIS (
    COD_PAIS integer not null,
    NOME varchar(40),
    constraint PK_PAIS primary key (COD_PAIS)
);

create table CIDADE (
    COD_CIDADE integer not null,
    DES_NOME varchar(40),
    COD_UF varchar(2),
    VLR_DISTANCIA_CAPITAL integer,
    VLR_POPULACAO integer,
    COD_IBGE integer,
    constraint PK_CIDADE primary key (COD_CIDADE)
);

create table BAIRRO (
    COD_BAIRRO integer not null,
    DES_BAIRRO varchar(40),
    constraint PK_BAIRRO primary key (COD_BAIRRO)
);

/* The switches of company 1 are read from the first row of the table. */
create table EMPRESA (
    COD_EMP integer not null,
    NOM_RAZAO_SOCIAL varchar(40),
    NOM_FANTASIA varchar(40),
    DES_ENDERECO varchar(40),
    DES_COMPLEMENTO_ENDERECO varchar(40),
    COD_SETOR integer not null,
    COD_CIDADE integer not null,
    DES_CEP varchar(10),
    DES_UF varchar(2) not null,
    COD_CNPJ char(18),
    COD_INSC_ESTADUAL varchar(14),
    COD_INSC_MUNICIPAL varchar(14),
    DES_FONE char(13),
    DES_FAX char(13),
    DIGITA_PRECO_VENDA varchar(1),
    ESTOQUE_NEGATIVO varchar(1),
    CONTROLA_DATA_ENTREGA varchar(1),
    SIMPLES_NACIONAL varchar(1),
    DIGITA_COD_PRODUTO varchar(1),
    IMPRIME_CODPRODFORN_DANFE varchar(1),
    SOMAIPIBASECALCICMS varchar(1),
    QTD_CASAS_PEDIDO integer,
    QTD_CASAS_ENTRADA integer,
    QTD_CASAS_ENT_QTD_PROD integer,
    EXIGE_LOTE_PED_SAIDA varchar(1),
    IMPRIME_DESC_COMPL_NFE varchar(1),
    GERA_NFCE varchar(1),
    USA_COMISSAO_PEDIDO varchar(1),
    IMP_PEDIDO_PERSONALIZADO varchar(1),
    COD_CONSFINAL integer,
    constraint PK_EMPRESA primary key (COD_EMP)
);

/* One row per company; a user whose company has no row cannot log in. */
create table PARAM_EMP (
    COD_EMP integer not null,
    QTD_ITEM_NOTA integer,
    PER_JURO_ATRAZO numeric(15,3),
    COD_ORCAMENTO integer,
    COD_SERIE varchar(2),
    DES_MENSAGEM_NF varchar(80),
    PER_PIS numeric(15,3),
    PER_COFINS numeric(15,3),
    COD_TABELA_BASE integer,
    PER_CUSTO_OPERACIONAL numeric(15,3),
    QTD_DIAS_BLOQUEIO integer,
    constraint PK_PARAM_EMP primary key (COD_EMP)
);

/* The function form sets no company: a new row without one belongs to company 1
   (default here, and a trigger for an explicit NULL). */
create table FUNCAO_USUARIO (
    COD_EMP integer default 1 not null,
    COD_FUNCAO integer not null,
    DES_FUNCAO varchar(20),
    STA_ATIVO varchar(1),
    LIBERDADE varchar(1),
    constraint PK_FUNCAO_USUARIO primary key (COD_EMP, COD_FUNCAO)
);

create table USUARIO (
    COD_EMP integer not null,
    COD_USUARIO integer not null,
    NOM_USUARIO varchar(20),
    /* A libsodium crypto_pwhash_str (Argon2id) string, never the password itself;
       such a string is at most 127 characters long. */
    DES_SENHA varchar(128),
    COD_FUNCAO integer,
    constraint PK_USUARIO primary key (COD_EMP, COD_USUARIO)
);

create table TIP_CLIENTE (
    COD_EMP integer not null,
    COD_TIP_CLIENTE integer not null,
    DES_NOM varchar(40),
    TIP_STA varchar(1),
    constraint PK_TIP_CLIENTE primary key (COD_EMP, COD_TIP_CLIENTE)
);

create table TIP_DOCUMENTO (
    COD_EMP integer not null,
    COD_TIP_DOC integer not null,
    DES_TIP_DOC varchar(20),
    STA_EMITE_BOLETO varchar(1),
    constraint PK_TIP_DOCUMENTO primary key (COD_EMP, COD_TIP_DOC)
);

create table SIT_CREDITO (
    COD_SIT_CREDITO integer not null,
    DES_NOME varchar(40),
    SIT_PRB_VENDA varchar(1),
    SIT_PRB_CHEQUE varchar(1),
    SIT_PRB_DINHEIRO varchar(1),
    constraint PK_SIT_CREDITO primary key (COD_SIT_CREDITO)
);

/* COD_CLIENTE comes from one counter for all companies. */
create table CLIENTE (
    COD_EMP integer not null,
    COD_CLIENTE integer not null,
    COD_CNPJ_CIC char(18),
    DES_RG varchar(14),
    COD_INSC_ESTADUAL varchar(14),
    COD_INSC_MUNICIPAL varchar(14),
    NOM_RAZAO_SOCIAL varchar(40),
    NOM_FANTASIA varchar(40),
    DES_ENDERECO varchar(40),
    DES_COMPLEMENTO_ENDERECO varchar(40),
    COD_SETOR integer not null,
    COD_CIDADE integer not null,
    DES_CEP varchar(10),
    DES_UF varchar(2),
    DES_FONE varchar(13),
    DES_FAX varchar(13),
    DES_CELULAR varchar(14),
    NOM_CONTATO varchar(20),
    DES_E_MAIL varchar(80),
    DES_E_MAIL2 varchar(80),
    DES_E_MAIL3 varchar(80),
    COD_TIPO_CLIENTE integer not null,
    COD_VENDEDOR integer,
    COD_REDE integer,
    COD_ROTA_ENTREGA integer,
    COD_SIT_CREDITO integer,
    COD_TIP_DOC integer not null,
    VLR_LIMITE_CREDITO numeric(15,2),
    VLR_POTEN_COMPRA numeric(15,2),
    DAT_CADASTRO date,
    DAT_ULT_COMPRA date,
    VLR_ULT_COMPRA numeric(15,2),
    TIP_PESSOA varchar(1),
    CONTRIBUINTE varchar(1),
    CONSUMIDOR_FINAL varchar(1),
    COD_PAIS integer,
    DES_OBS char(80),
    OBSERVACAO blob sub_type 1,
    /* 1 = registered by the mobile sales system and not yet reviewed by the office
       (what PRC_RET_NOVO_CLIE_MB counts); NULL or any other value for the rest. */
    COD_STA integer,
    COD_CLASSIFICACAO_ABC varchar(1),
    PERC_DESC_FINAN numeric(15,2),
    DATA_ULT_CONTATO date,
    DATA_PROX_CONTATO date,
    constraint PK_CLIENTE primary key (COD_EMP, COD_CLIENTE)
);

/* The client search lists by legal name: read in this index's order, its first screen comes
   without sorting the whole table. */
create index IDX_CLIENTE_RAZAO on CLIENTE (NOM_RAZAO_SOCIAL);

create table COMPRADOR (
    COD_EMP integer not null,
    COD_COMPRADOR integer not null,
    DES_NOM varchar(40),
    TIP_STA varchar(1),
    DES_FONE varchar(13),
    /* 14 like every other mobile column: the mobile mask "(99)99999-9999" fills 14. */
    DES_CELULAR varchar(14),
    constraint PK_COMPRADOR primary key (COD_EMP, COD_COMPRADOR)
);

/* Suppliers and carriers (TRANSPORTADORA = 'S'). */
create table FORNECEDOR (
    COD_EMP integer not null,
    COD_FORNECEDOR integer not null,
    COD_CNPJ_CIC varchar(18),
    COD_INSC_ESTADUAL varchar(14),
    COD_INSC_MUNICIPAL varchar(14),
    NOM_RAZAO_SOCIAL varchar(40),
    NOM_FANTASIA varchar(40),
    DES_ENDERECO varchar(40),
    DES_COMPLEMENTO_ENDERECO varchar(40),
    COD_SETOR integer,
    COD_CIDADE integer,
    DES_CEP varchar(10),
    DES_UF varchar(2),
    DES_FONE varchar(13),
    DES_FAX varchar(13),
    NOM_CONTATO varchar(20),
    COD_TIPO_FORNECEDOR integer,
    COD_COMPRADOR integer,
    TIP_STA varchar(1),
    PRZ_ENTREGA integer,
    TIP_PESSOA varchar(1),
    TRANSPORTADORA varchar(1),
    DES_SITE varchar(100),
    DES_EML varchar(100),
    DES_COND_PAGTO varchar(80),
    constraint PK_FORNECEDOR primary key (COD_EMP, COD_FORNECEDOR)
);

/* Also ensured by the start-up schema step, which finds it here and leaves it alone. */
create table NOMEDATABELA (
    ID integer,
    NOMECAMPO varchar(20),
    NOMECAMPO2 varchar(10)
);

commit;
