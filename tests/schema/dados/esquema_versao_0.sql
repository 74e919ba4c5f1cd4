/* The schema of the databases made before the schema had a version (version 0): db/schema as the
   offices' installed databases have it, kept as it was so that the upgrade steps of db/upgrade are
   tested on what they meet. Never change it: a later change of db/schema goes into a new step. */

/* ---- 010_controle.sql ---- */

/* The number counter and the audit trail. */

create table CONTROLE_NUM (
    COD_EMP integer not null,
    DES_CODIGO varchar(50) not null,
    VLR_CODIGO integer default 0 not null,
    constraint PK_CONTROLE_NUM primary key (COD_EMP, DES_CODIGO)
);

/* Insert-only audit trail: one row per applied record. */
create table LOG_DADOS (
    HORA time,
    DATA date,
    COD_EMP integer,
    COD_USUARIO integer,
    ACAO varchar(8),
    TABELA varchar(50)
);

commit;

/* ---- 020_cadastro.sql ---- */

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

/* ---- 030_produto.sql ---- */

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

/* ---- 040_vendas.sql ---- */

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

/* ---- 050_fiscal.sql ---- */

/* Outgoing documents, manifests and purchase entries. */

/* One outgoing document: invoice "NF", coupon "CF" or quote "OC". STA_DEV_CANCEL starts as 'N'
   and the totals are kept by the database from the items. A quote split over
   several documents repeats its key and is refused. */
create table NOTA_CAB (
    COD_EMP integer not null,
    COD_NOTA_FISCAL integer not null,
    COD_SERIE varchar(2) not null,
    TIPO varchar(2),
    DAT_EMISSAO date,
    DAT_SAIDA date,
    COD_CARGA integer,
    COD_PEDIDO integer,
    COD_ENTREGADOR integer,
    COD_CLIENTE integer,
    COD_VENDEDOR integer,
    COD_SUPERVISOR integer,
    COD_GERENTE integer,
    COD_TIP_VENDA integer,
    COD_TIP_DOC integer,
    COD_COND_PGTO integer,
    COD_TRANSPORTADORA integer,
    FRETE integer,
    COD_PLACA varchar(8),
    COD_CFOP varchar(6),
    OBS_MENSAGEM varchar(80),
    MENSAGEM_NF varchar(600),
    VLR_TOT_CUSTO numeric(15,2),
    VLR_TOT_NOTAR numeric(15,2),
    VLR_TOT_MERCR numeric(15,2),
    VLR_TOT_MERC numeric(15,2),
    VLR_DESC numeric(15,2),
    VLR_ISENTO numeric(15,2),
    VLR_BASE_ICMSR numeric(15,2),
    VLR_ICMS_SUBS numeric(15,2),
    VLR_COMISSAO_FRETE numeric(15,2),
    VLR_DESCONTO_ESPECIAL numeric(15,2),
    VLR_INDENIZACAO numeric(15,2),
    VLR_DESCONTO_ABSORVIDO numeric(15,2),
    VLR_TOT_NOTA numeric(15,2),
    VLR_BASE_ICMS numeric(15,2),
    VLR_ICMS numeric(15,2),
    VLR_IPI numeric(15,2),
    VLR_TOT_VOL numeric(15,2),
    VLR_TOT_PESO numeric(15,2),
    VLR_DESCONTO_COMERCIAL numeric(15,2),
    VLR_FRETE numeric(15,2),
    VLR_OUTRAS_DESP numeric(15,2),
    STA_DEV_CANCEL varchar(1) default 'N',
    STA_ACERTO_CARGA varchar(1),
    COD_MOTIVO_DEVOLUCAO integer,
    COD_USU_FATURAMENTO integer,
    COD_USU_CANCELAMENTO integer,
    COD_USU_DEVOLUCAO integer,
    SITUACAO_NFE integer,
    CHAVE_NFE varchar(44),
    COD_MDFE integer,
    constraint PK_NOTA_CAB primary key (COD_EMP, COD_NOTA_FISCAL, COD_SERIE)
);

/* Items of a document, one package once per lot ('' = no lot, as in PEDIDO_ITEM).
   VLR_FRETE, VLR_OUTRAS_DESP and VLR_DESCONTO_COMERCIAL are the item's shares of the
   header's amounts, kept by the database. */
create table NOTA_ITENS (
    COD_EMP integer not null,
    COD_NOTA_FISCAL integer not null,
    COD_SERIE varchar(2) not null,
    TIPO varchar(2),
    COD_PEDIDO integer,
    COD_PRODUTO integer,
    COD_PROD_EMB integer not null,
    DES_EMBALAGEM varchar(10),
    NUM_LOTE varchar(20) default '' not null,
    QTD_VENDA numeric(15,3),
    VLR_PRC_TABELA numeric(15,6),
    PER_IPI numeric(15,2),
    VLR_IPI numeric(15,8),
    VLR_DESC numeric(15,2),
    VLR_BASE_ICMS numeric(15,2),
    REDUCAO_BASE_ICMS numeric(15,8),
    ALQ_ICMS numeric(15,3),
    VLR_ICMS numeric(15,2),
    COD_CTF integer,
    COD_CFOP varchar(6),
    VLR_CUE_TOT numeric(15,2),
    VLR_PIS numeric(15,2),
    VLR_CONFINS numeric(15,2),
    VLR_DESC_ABSORVIDO numeric(15,2),
    STA_DEV_CANCEL varchar(1),
    COD_ICMS_REDUZIDO integer,
    VLR_PRC_RET numeric(15,2),
    VLR_BASE_RET numeric(15,2),
    VLR_ICMS_RET numeric(15,2),
    VLR_INDENIZACAO numeric(15,2),
    VLR_DESC_ESPECIAL numeric(15,2),
    VLR_DESCONTO_COMERCIAL numeric(15,2),
    VLR_CUSTO_EMB numeric(15,2),
    VLR_FRETE numeric(15,8),
    VLR_OUTRAS_DESP numeric(15,8),
    constraint PK_NOTA_ITENS primary key (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_PROD_EMB, NUM_LOTE)
);

/* Cargo manifests for the electronic-document sender. SITUACAO is text: the sender
   writes letters ('P', 'E') where this system writes 0. */
create table MDFE_CAB (
    COD_MDFE integer not null,
    SITUACAO varchar(1),
    QTDE_NOTAS integer,
    VLR_TOTAL numeric(15,2),
    PESO numeric(15,2),
    MOTORISTA_NOME varchar(60),
    MOTORISTA_CPF varchar(11),
    VEICULO_PLACA varchar(8),
    VEICULO_TARA numeric(15,3),
    UFVEIC varchar(2),
    PROTOCOLO_AUTORIZACAO varchar(20),
    PROTOCOLO_CANCELAMENTO varchar(20),
    UF_INI varchar(2),
    UF_FIM varchar(2),
    UF_PERCURSO varchar(2),
    constraint PK_MDFE_CAB primary key (COD_MDFE)
);

create table MDFE_NOTAS (
    COD_MDFE integer not null,
    SEQ integer not null,
    COD_NOTA_FISCAL integer,
    COD_SERIE varchar(2),
    DAT_EMISSAO date,
    COD_CLIENTE integer,
    NOM_RAZAO_SOCIAL varchar(40),
    CIDADE varchar(40),
    UF_INI varchar(2),
    UF_FIM varchar(2),
    COD_IBGE integer,
    CHAVE_NFE varchar(44),
    SITUACAO varchar(1),
    constraint PK_MDFE_NOTAS primary key (COD_MDFE, SEQ)
);

create table TIP_ENTRADA (
    COD_TIP_ENTRADA integer not null,
    DES_TIP varchar(20),
    COD_CFOP_ESTADUAL varchar(6),
    COD_CFOP_INTER varchar(6),
    SIT_GERAR_TITULO varchar(1),
    constraint PK_TIP_ENTRADA primary key (COD_TIP_ENTRADA)
);

/* Purchase invoice header; COD_TIP_VENDA holds the entry type (TIP_ENTRADA). */
create table NOTA_CAB_ENT (
    COD_EMP integer not null,
    COD_NOTA_FISCAL integer not null,
    COD_SERIE varchar(2) not null,
    DAT_EMISSAO date,
    DAT_ENTRADA date,
    COD_TIP_VENDA integer,
    COD_VENDEDOR integer,
    COD_COMPRADOR integer,
    COD_FORNECEDOR integer not null,
    VLR_TOT_NOTAR numeric(15,2),
    VLR_TOT_MERCR numeric(15,2),
    VLR_ISENTO numeric(15,2),
    VLR_TOT_VOL numeric(15,2),
    VLR_TOT_PESO numeric(15,2),
    VLR_DESCONTO_I numeric(15,2),
    VLR_DESCONTO_II numeric(15,2),
    VLR_TOT_NOTA numeric(15,2),
    VLR_TOT_MERC numeric(15,2),
    VLR_FRETE numeric(15,2),
    VLR_DESC numeric(15,2),
    VLR_BASE_ICMS numeric(15,2),
    VLR_ICMS numeric(15,2),
    VLR_BASE_ICMSR numeric(15,2),
    VLR_ICMS_SUBS numeric(15,2),
    VLR_IPI numeric(15,2),
    VLR_OUTRAS_DESPESAS numeric(15,2),
    VLR_SEGURO numeric(15,2),
    VLR_FRETE_FOB numeric(15,2),
    COD_PEDIDO integer,
    COD_TIP_DOC integer,
    OBS_MENSAGEM varchar(80),
    COD_USU_ENTRADA integer,
    COD_USU_CANCELAMENTO integer,
    COD_CFOP varchar(6),
    COD_COND_PGTO integer,
    COD_PLACA varchar(8),
    STA_DEV_CANCEL varchar(1),
    TIP_FRETE varchar(6),
    CHAVE varchar(44),
    constraint PK_NOTA_CAB_ENT primary key (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR)
);

/* Purchase invoice items. Storing one puts its units (QTD_COMPRA x QTD_A_RETIRAR) into stock,
   and into its lot when it has one; deleting it takes them out again.
   The entry is saved items first, so an item may be stored before its header.
   A product stands once per lot on an entry ('' = no lot). */
create table NOTA_ITENS_ENT (
    COD_EMP integer not null,
    COD_NOTA_FISCAL integer not null,
    COD_SERIE varchar(2) not null,
    COD_FORNECEDOR integer not null,
    COD_PRODUTO integer,
    COD_PROD_EMB integer not null,
    DES_PRODUTO varchar(40),
    DES_EMBALAGEM varchar(10),
    QTD_A_RETIRAR numeric(15,2),
    COD_CFOP varchar(6),
    QTD_COMPRA numeric(15,6),
    VLR_PRC_TABELA numeric(15,6),
    VLR_PRECO_IND numeric(15,3),
    VLR_BASE_ICMS numeric(15,3),
    ALQ_ICMS numeric(15,2),
    VLR_ICMS numeric(15,6),
    PER_IPI numeric(9,3),
    VLR_IPI numeric(15,2),
    VLR_ICMS_RET numeric(15,3),
    VLR_TOTAL numeric(15,3),
    VLR_FRETE_NOTA numeric(15,2),
    VLR_FRETE_FOB numeric(15,2),
    VLR_OUTRAS_DESPESAS numeric(15,3),
    VLR_CUE numeric(15,3),
    STA_DEV_CANCEL varchar(1),
    PROGRAMA varchar(20),
    NUM_LOTE varchar(20) default '' not null,
    COD_PEDIDO integer,
    COD_CTF integer,
    COD_ICMS_REDUZIDO integer,
    VLR_PRC_RET numeric(15,2),
    VLR_BASE_RET numeric(15,3),
    VLR_PIS numeric(15,3),
    VLR_CONFINS numeric(15,3),
    VLR_DESC_I numeric(15,3),
    VLR_DESC_II numeric(15,3),
    constraint PK_NOTA_ITENS_ENT primary key (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR, COD_PROD_EMB, NUM_LOTE)
);

commit;

/* ---- 060_financeiro.sql ---- */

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

/* ---- 070_indices_pedido.sql ---- */

/* Indexes for reading one client's orders and titles and one order's invoices (the open-order
   analysis's client panels), whatever the number of orders, titles and invoices. */

create index IDX_PEDIDO_CAB_CLIENTE on PEDIDO_CAB (COD_CLIENTE);
create index IDX_CONTA_RECEBER_CLIENTE on CONTA_RECEBER (COD_CLIENTE);
create index IDX_NOTA_CAB_PEDIDO on NOTA_CAB (COD_EMP, COD_PEDIDO);

commit;

/* ---- 075_indice_pedido_data.sql ---- */

/* Index for listing the orders of a date range (the order lookup), whatever the number of orders. */

create index IDX_PEDIDO_CAB_DATA on PEDIDO_CAB (DAT_CADASTRO);

commit;

/* ---- 100_views.sql ---- */

/* Views read by the lists and the invoicing. They are only read. */

/* One row per sales order, with the names the order lookup shows. NOME_COMPRADOR is the
   client's contact person, the one who buys for the client. */
create view VWPEDIDOVENDA (
    COD_EMP, NOM_FANTASIA_EMPRESA, RAZAO_SOCIAL_EMPRESA, COD_PEDIDO, COD_CLIENTE, COD_CARGA,
    NOM_FANTASIA_CLIENTE, RAZAO_SOCIAL_CLIENTE, DES_ENDERECO, DES_COMPLEMENTO_ENDERECO,
    NOM_CIDADE, DES_BAIRRO, DES_UF, DES_CEP, DES_FONE, CNPJ_CIC, INSC_ESTADUAL,
    COD_VENDEDOR, NOM_VENDEDOR, DES_COND_PGTO, DES_TIP_DOC, DES_TIP_VENDA,
    VLR_LIMITE_CREDITO_CLIENTE, VLR_POTEN_COMPRA_CLIENTE, DAT_CADASTRO,
    SIT_FATURADO, STA_CANCELADO, BLQ_CREDITO, BLQ_ESTOQUE, VLR_TOTAL_BRUTO, VLR_TOTAL_DESC,
    TOT_PESO, TOT_VOLUME, NOME_COMPRADOR, VLR_DESCONTO_COMERCIAL, COD_TRANSPORTADORA, FRETE,
    OBSERVACAO, NUM_VIAS_IMPRESSAO
) as
select
    p.COD_EMP, e.NOM_FANTASIA, e.NOM_RAZAO_SOCIAL, p.COD_PEDIDO, p.COD_CLIENTE, p.COD_CARGA,
    c.NOM_FANTASIA, c.NOM_RAZAO_SOCIAL, c.DES_ENDERECO, c.DES_COMPLEMENTO_ENDERECO,
    ci.DES_NOME, b.DES_BAIRRO, c.DES_UF, c.DES_CEP, c.DES_FONE,
    cast(trim(c.COD_CNPJ_CIC) as varchar(18)), c.COD_INSC_ESTADUAL,
    p.COD_VENDEDOR, v.NOM_VENDEDOR, cp.DES_COND_PGTO, td.DES_TIP_DOC, tv.DES_TIP,
    c.VLR_LIMITE_CREDITO, c.VLR_POTEN_COMPRA, p.DAT_CADASTRO,
    p.SIT_FATURADO, p.STA_CANCELADO, p.BLQ_CREDITO, p.BLQ_ESTOQUE, p.VLR_TOTAL_BRUTO, p.VLR_TOTAL_DESC,
    p.TOT_PESO, p.TOT_VOLUME, cast(c.NOM_CONTATO as varchar(40)), p.VLR_DESCONTO_COMERCIAL,
    p.COD_TRANSPORTADORA, p.FRETE, p.OBSERVACAO, p.NUM_VIAS_PEDIDO
from PEDIDO_CAB p
left join EMPRESA e on e.COD_EMP = p.COD_EMP
left join CLIENTE c on c.COD_EMP = p.COD_EMP and c.COD_CLIENTE = p.COD_CLIENTE
left join CIDADE ci on ci.COD_CIDADE = c.COD_CIDADE
left join BAIRRO b on b.COD_BAIRRO = c.COD_SETOR
left join VENDEDOR v on v.COD_EMP = p.COD_EMP and v.COD_VENDEDOR = p.COD_VENDEDOR
left join COND_PGTO cp on cp.COD_COND_PGTO = p.COD_COND_PGTO
left join TIP_DOCUMENTO td on td.COD_EMP = p.COD_EMP and td.COD_TIP_DOC = p.COD_TIP_DOC
left join TIP_VENDA tv on tv.COD_TIP_VENDA = p.COD_TIP_VENDA;

/* One row per open order: not invoiced and not cancelled. The list shows 80 characters of
   the observation, so the view cuts it there. */
create view VWANALISAPEDIDO (
    COD_PEDIDO, COD_CLIENTE, DAT_CADASTRO, VLR_TOTAL_BRUTO, NOM_FANTASIA_CLIENTE,
    RAZAO_SOCIAL_CLIENTE, NOM_CIDADE, DES_UF, NOM_VENDEDOR, DES_COND_PGTO, DES_TIP_DOC,
    DES_TIP_VENDA, VLR_LIMITE_CREDITO_CLIENTE, VLR_POTEN_COMPRA_CLIENTE, SIT_FATURADO, OBSERVACAO
) as
select
    p.COD_PEDIDO, p.COD_CLIENTE, p.DAT_CADASTRO, p.VLR_TOTAL_BRUTO, c.NOM_FANTASIA,
    c.NOM_RAZAO_SOCIAL, ci.DES_NOME, c.DES_UF, v.NOM_VENDEDOR, cp.DES_COND_PGTO, td.DES_TIP_DOC,
    tv.DES_TIP, c.VLR_LIMITE_CREDITO, c.VLR_POTEN_COMPRA, p.SIT_FATURADO,
    cast(substring(p.OBSERVACAO from 1 for 80) as varchar(80))
from PEDIDO_CAB p
left join CLIENTE c on c.COD_EMP = p.COD_EMP and c.COD_CLIENTE = p.COD_CLIENTE
left join CIDADE ci on ci.COD_CIDADE = c.COD_CIDADE
left join VENDEDOR v on v.COD_EMP = p.COD_EMP and v.COD_VENDEDOR = p.COD_VENDEDOR
left join COND_PGTO cp on cp.COD_COND_PGTO = p.COD_COND_PGTO
left join TIP_DOCUMENTO td on td.COD_EMP = p.COD_EMP and td.COD_TIP_DOC = p.COD_TIP_DOC
left join TIP_VENDA tv on tv.COD_TIP_VENDA = p.COD_TIP_VENDA
where p.SIT_FATURADO = 'N' and p.STA_CANCELADO is distinct from 'S';

/* One row per package of a sale table, with its price and the product's stock. A product
   kept by lot gives one row per lot that has free quantity (QTDDISPLT), or one row without
   lot when none has; other products give one row without lot. */
create view VW_PRODUTO (
    COD_EMP, COD_TABELA_VENDA, DES_PRODUTO, COD_PROD_EMB, DES_EMBALAGEM, QTD_A_RETIRAR,
    QTD_EST, QTD_RESERVADO, VLR_PRECO_AVISTA, PER_DESC, CONTROLE_POR_LOTE, QTDDISPLT,
    NUM_LOTE, COD_PROD_FORN, DESC_COMPLEMENTAR
) as
select
    tp.COD_EMP, tp.COD_TABELA_VENDA, pr.DES_PRODUTO, cast(tp.COD_PRODUTO * 10 + tp.COD_EMBALAGEM as integer),
    em.DES_EMBALAGEM, em.QTD_A_RETIRAR, pr.QTD_EST, pr.QTD_A_FATURAR, tp.VLR_PRECO_AVISTA,
    tp.PER_DESC, pr.ESTOQUEPORLOTE,
    cast(coalesce(l.QTD_EST, 0) - coalesce(l.QTD_RESERVADA, 0) - coalesce(l.QTD_UTILIZADA, 0)
         as numeric(15,6)),
    l.COD_LOTE, pr.COD_PROD_FORN, pr.COMPLEMENTO_DESC_PROD
from TABELA_PRECO tp
join PRODUTO pr on pr.COD_EMP = tp.COD_EMP and pr.COD_PRODUTO = tp.COD_PRODUTO
join EMBALAGEM em on em.COD_EMP = tp.COD_EMP and em.COD_PRODUTO = tp.COD_PRODUTO
    and em.COD_EMBALAGEM = tp.COD_EMBALAGEM
left join ESTOQUE_LOTE_VENDA l on pr.ESTOQUEPORLOTE = 'S' and l.COD_PRODUTO = pr.COD_PRODUTO
    and coalesce(l.QTD_EST, 0) - coalesce(l.QTD_RESERVADA, 0) - coalesce(l.QTD_UTILIZADA, 0) > 0;

/* One row per order that can still go on a load (not invoiced, not cancelled), with its
   load: 0 when it is in none. */
create view VW_MONTA_CARGA (
    COD_PEDIDO, COD_EMP, COD_ROTA_ENTREGA, DES_CIDADE, NOM_FANTASIA, NOM_RAZAO_SOCIAL,
    DAT_CADASTRO, VLR_PEDIDO, TOT_PESO, TOT_VOLUME, COD_CARGA, COD_CLIENTE, COD_CIDADE,
    DES_ROTA_ENTREGA
) as
select
    p.COD_PEDIDO, p.COD_EMP, c.COD_ROTA_ENTREGA, ci.DES_NOME, c.NOM_FANTASIA, c.NOM_RAZAO_SOCIAL,
    p.DAT_CADASTRO, p.VLR_TOTAL_BRUTO, p.TOT_PESO, p.TOT_VOLUME, p.COD_CARGA, p.COD_CLIENTE,
    c.COD_CIDADE, r.DES_ROTA
from PEDIDO_CAB p
left join CLIENTE c on c.COD_EMP = p.COD_EMP and c.COD_CLIENTE = p.COD_CLIENTE
left join CIDADE ci on ci.COD_CIDADE = c.COD_CIDADE
left join ROTA_ENTREGA r on r.COD_EMP = c.COD_EMP and r.COD_ROTA_ENTREGA = c.COD_ROTA_ENTREGA
where p.SIT_FATURADO = 'N' and p.STA_CANCELADO is distinct from 'S';

/* The same orders for the picking list, with the order's lot-allocation mark. */
create view VW_MONTA_LISTA (
    COD_PEDIDO, COD_EMP, COD_ROTA_ENTREGA, DES_CIDADE, NOM_FANTASIA, NOM_RAZAO_SOCIAL,
    DAT_CADASTRO, VLR_PEDIDO, TOT_PESO, TOT_VOLUME, COD_CARGA, COD_CLIENTE, COD_CIDADE,
    DES_ROTA_ENTREGA, SIT_MONTAGEM
) as
select
    m.COD_PEDIDO, m.COD_EMP, m.COD_ROTA_ENTREGA, m.DES_CIDADE, m.NOM_FANTASIA, m.NOM_RAZAO_SOCIAL,
    m.DAT_CADASTRO, m.VLR_PEDIDO, m.TOT_PESO, m.TOT_VOLUME, m.COD_CARGA, m.COD_CLIENTE,
    m.COD_CIDADE, m.DES_ROTA_ENTREGA, p.SIT_MONTAGEM
from VW_MONTA_CARGA m
join PEDIDO_CAB p on p.COD_EMP = m.COD_EMP and p.COD_PEDIDO = m.COD_PEDIDO;

/* One row per order still to invoice: it leaves the view once a document of it is stored
   (SIT_FATURADO 'S'), which is what lets a second run over a load skip invoiced orders.
   Supervisor and manager are the seller's; COD_SERIE is the company's invoice series and
   DAT_EMISSAO today. Load and plate are the order's CARGA row: a single order sent straight
   to a document is put in a load of its own there only (plate XXX-0000), and its documents
   take that plate. */
create view VW_CAB_NOTA (
    COD_EMP, COD_PEDIDO, COD_CARGA, COD_SERIE, DAT_EMISSAO, COD_TIP_VENDA, COD_TIP_DOC,
    COD_COND_PGTO, COD_VENDEDOR, COD_SUPERVISOR, COD_GERENTE, COD_CLIENTE, COD_PLACA,
    DES_UF_CLIENTE, DES_UF_EMPRESA, COD_CFOP_ESTADUAL, COD_CFOP_INTER,
    VLR_DESCONTO_COMERCIAL, VLR_FRETE, VLR_OUTRAS_DESP, COD_TRANSPORTADORA, FRETE,
    CONSUMIDOR_FINAL, OBSERVACAO
) as
select
    p.COD_EMP, p.COD_PEDIDO, coalesce(cg.COD_CARGA, p.COD_CARGA), pe.COD_SERIE, current_date,
    p.COD_TIP_VENDA, p.COD_TIP_DOC, p.COD_COND_PGTO, p.COD_VENDEDOR, v.COD_SUPERVISOR, v.COD_GERENTE,
    p.COD_CLIENTE, case when cg.COD_PEDIDO is null then p.COD_PLACA else cg.COD_PLACA end,
    c.DES_UF, e.DES_UF, tv.COD_CFOP_ESTADUAL, tv.COD_CFOP_INTER,
    p.VLR_DESCONTO_COMERCIAL, p.VLR_FRETE, p.VLR_OUTRAS_DESP, p.COD_TRANSPORTADORA, p.FRETE,
    c.CONSUMIDOR_FINAL, p.OBSERVACAO
from PEDIDO_CAB p
left join CARGA cg on cg.COD_EMP = p.COD_EMP and cg.COD_PEDIDO = p.COD_PEDIDO
left join CLIENTE c on c.COD_EMP = p.COD_EMP and c.COD_CLIENTE = p.COD_CLIENTE
left join EMPRESA e on e.COD_EMP = p.COD_EMP
left join PARAM_EMP pe on pe.COD_EMP = p.COD_EMP
left join VENDEDOR v on v.COD_EMP = p.COD_EMP and v.COD_VENDEDOR = p.COD_VENDEDOR
left join TIP_VENDA tv on tv.COD_TIP_VENDA = p.COD_TIP_VENDA
where p.SIT_FATURADO = 'N' and p.STA_CANCELADO is distinct from 'S';

/* One row per purchase entry with its company, entry type, buyer and supplier. */
create view VW_CAB_NOTA_ENT (
    COD_EMP, NOM_RAZAO_SOCIAL, COD_UF_EMP, COD_NOTA_FISCAL, COD_SERIE, COD_FORNECEDOR,
    DAT_EMISSAO, DAT_ENTRADA, COD_TIP_VENDA, DES_TIP, SIT_GERAR_TITULO, COD_COMPRADOR, DES_NOM,
    COD_CNPJ_CIC, NOM_RAZAO_SOCIAL_FORNECEDOR, COD_UF_FORNECEDOR, COD_TIP_DOC, OBS_MENSAGEM,
    VLR_TOT_VOL, VLR_TOT_PESO, VLR_TOT_MERC, VLR_TOT_IPI, VLR_FRETE, VLR_TOT_NOTA, VLR_DESC,
    VLR_DESCONTO_I, TIP_FRETE
) as
select
    n.COD_EMP, e.NOM_RAZAO_SOCIAL, e.DES_UF, n.COD_NOTA_FISCAL, n.COD_SERIE, n.COD_FORNECEDOR,
    n.DAT_EMISSAO, n.DAT_ENTRADA, n.COD_TIP_VENDA, t.DES_TIP, t.SIT_GERAR_TITULO, n.COD_COMPRADOR,
    co.DES_NOM, f.COD_CNPJ_CIC, f.NOM_RAZAO_SOCIAL, f.DES_UF, n.COD_TIP_DOC, n.OBS_MENSAGEM,
    n.VLR_TOT_VOL, n.VLR_TOT_PESO, n.VLR_TOT_MERC, n.VLR_IPI, n.VLR_FRETE, n.VLR_TOT_NOTA, n.VLR_DESC,
    n.VLR_DESCONTO_I, n.TIP_FRETE
from NOTA_CAB_ENT n
left join EMPRESA e on e.COD_EMP = n.COD_EMP
left join TIP_ENTRADA t on t.COD_TIP_ENTRADA = n.COD_TIP_VENDA
left join COMPRADOR co on co.COD_EMP = n.COD_EMP and co.COD_COMPRADOR = n.COD_COMPRADOR
left join FORNECEDOR f on f.COD_EMP = n.COD_EMP and f.COD_FORNECEDOR = n.COD_FORNECEDOR;

/* One row per order item, with what an order print needs: the order, its client, seller,
   payment condition and document type, and the item's product, package, quantities, price,
   discount and totals. COD_CARGA is the order's load (0 when in none). The item amounts mean
   what the order print's own row values mean: VLR_TOTAL_ITEM quantity x price (before the
   discount), VLR_DESCONTO the discount, VLR_LIQUIDO what remains. */
create view VWPEDIDO_ITEM (
    COD_EMP, COD_PEDIDO, COD_CARGA, DAT_CADASTRO, OBSERVACAO, NUM_PEDIDO_CLIENTE,
    VLR_TOTAL_BRUTO, VLR_TOTAL_DESC, VLR_DESCONTO_COMERCIAL, VLR_FRETE, VLR_OUTRAS_DESP, VLR_IPI_PEDIDO,
    COD_CLIENTE, NOM_RAZAO_SOCIAL, NOM_FANTASIA, COD_CNPJ_CIC, COD_INSC_ESTADUAL, DES_ENDERECO,
    DES_BAIRRO, NOM_CIDADE, DES_UF, DES_CEP, DES_FONE,
    COD_VENDEDOR, NOM_VENDEDOR, COD_COND_PGTO, DES_COND_PGTO, DES_TIP_DOC,
    COD_PRODUTO, COD_PROD_EMB, DES_PRODUTO, COD_PROD_FORN, DES_EMBALAGEM, NUM_LOTE,
    QTD_PEDIDO, QTD_VENDA, VLR_PRC_TABELA, PER_DESC, PER_IPI, VLR_IPI, VLR_DESCONTO, VLR_TOTAL_ITEM,
    VLR_LIQUIDO
) as
select
    p.COD_EMP, p.COD_PEDIDO, p.COD_CARGA, p.DAT_CADASTRO, p.OBSERVACAO, p.NUM_PEDIDO_CLIENTE,
    p.VLR_TOTAL_BRUTO, p.VLR_TOTAL_DESC, p.VLR_DESCONTO_COMERCIAL, p.VLR_FRETE, p.VLR_OUTRAS_DESP, p.VLR_IPI,
    p.COD_CLIENTE, c.NOM_RAZAO_SOCIAL, c.NOM_FANTASIA, c.COD_CNPJ_CIC, c.COD_INSC_ESTADUAL, c.DES_ENDERECO,
    b.DES_BAIRRO, ci.DES_NOME, c.DES_UF, c.DES_CEP, c.DES_FONE,
    p.COD_VENDEDOR, v.NOM_VENDEDOR, p.COD_COND_PGTO, cp.DES_COND_PGTO, td.DES_TIP_DOC,
    i.COD_PRODUTO, i.COD_PROD_EMB, pr.DES_PRODUTO, pr.COD_PROD_FORN, i.DES_EMBALAGEM, i.NUM_LOTE,
    i.QTD_PEDIDO, i.QTD_VENDA, i.VLR_PRC_TABELA, i.PER_DESC, i.PER_IPI, i.VLR_IPI,
    cast(i.QTD_PEDIDO * i.VLR_PRC_TABELA * coalesce(i.PER_DESC, 0) / 100 as numeric(15,2)),
    cast(i.QTD_PEDIDO * i.VLR_PRC_TABELA as numeric(15,2)),
    cast(i.QTD_PEDIDO * i.VLR_PRC_TABELA * (100 - coalesce(i.PER_DESC, 0)) / 100 as numeric(15,2))
from PEDIDO_ITEM i
join PEDIDO_CAB p on p.COD_EMP = i.COD_EMP and p.COD_PEDIDO = i.COD_PEDIDO
left join PRODUTO pr on pr.COD_EMP = i.COD_EMP and pr.COD_PRODUTO = i.COD_PRODUTO
left join CLIENTE c on c.COD_EMP = p.COD_EMP and c.COD_CLIENTE = p.COD_CLIENTE
left join CIDADE ci on ci.COD_CIDADE = c.COD_CIDADE
left join BAIRRO b on b.COD_BAIRRO = c.COD_SETOR
left join VENDEDOR v on v.COD_EMP = p.COD_EMP and v.COD_VENDEDOR = p.COD_VENDEDOR
left join COND_PGTO cp on cp.COD_COND_PGTO = p.COD_COND_PGTO
left join TIP_DOCUMENTO td on td.COD_EMP = p.COD_EMP and td.COD_TIP_DOC = p.COD_TIP_DOC;

commit;

/* ---- 200_procedimentos.sql ---- */

/* Stored procedures the program calls. Each one is executable (no SUSPEND): callers run
   "execute procedure" and read the output parameters, when there are any. */

create exception E_PRODUTO_INEXISTENTE 'Produto não encontrado.';
create exception E_TABELA_GERAL 'Tabela geral ou padrão não pode ser escolhida para esta operação';

set term ^ ;

/* Run at every login attempt. This database keeps no cash balance (CAIXA holds only the
   registers), so there is nothing to bring up to date: the call only has to succeed. */
create procedure PRC_ATU_SALDO_CAIXA (COD_USUARIO integer)
as
begin
end^

/* Clients registered by the mobile sales system and not yet reviewed (CLIENTE.COD_STA = 1);
   with a document, only the clients holding it. */
create procedure PRC_RET_NOVO_CLIE_MB (CNPJ_CPF varchar(18))
returns (CONTADOR integer)
as
begin
    select count(*) from CLIENTE
    where COD_STA = 1
      and (:CNPJ_CPF is null or trim(COD_CNPJ_CIC) = trim(:CNPJ_CPF))
    into :CONTADOR;
end^

/* Titles waiting for a remittance: numbered, valid, open and never sent; with a document,
   only the titles of the clients holding it. */
create procedure PRC_ALERTA_REMESSA (CNPJ_CPF varchar(18))
returns (CONTADOR integer)
as
begin
    select count(*) from CONTA_RECEBER r
    where r.STA_CANCELADO = 'N'
      and r.DAT_PGTO_TOTAL is null
      and r.DATA_ENVIO_REMESSA is null
      and coalesce(trim(r.COD_NOSSO_NUMERO), '') <> ''
      and (:CNPJ_CPF is null or exists (
          select 1 from CLIENTE c
          where c.COD_EMP = r.COD_EMP and c.COD_CLIENTE = r.COD_CLIENTE
            and trim(c.COD_CNPJ_CIC) = trim(:CNPJ_CPF)))
    into :CONTADOR;
end^

/* The client (lowest code) holding the document as typed, punctuation included; 0 and no
   name when nobody holds it. */
create procedure PRC_RET_CLIE_CAD (CNPJ_CPF varchar(18))
returns (COD_CLIE integer, RAZAO_CLIENTE varchar(40))
as
begin
    COD_CLIE = 0;
    RAZAO_CLIENTE = null;
    select first 1 COD_CLIENTE, NOM_RAZAO_SOCIAL from CLIENTE
    where trim(COD_CNPJ_CIC) = trim(:CNPJ_CPF)
    order by COD_CLIENTE
    into :COD_CLIE, :RAZAO_CLIENTE;
end^

/* Copies a product of the company under NOVO_CODIGO: the product row (with no stock, no
   reservation and no invoice movement), its sale packages and its tax rows. Prices are not
   copied: the copy is priced like any new product. A taken code is refused by the key. */
create procedure PRC_COPIA_PRODUTO_2 (COD_EMP integer, COD_PRODUTO integer, NOVO_CODIGO integer)
as
begin
    if (not exists (select 1 from PRODUTO where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO)) then
        exception E_PRODUTO_INEXISTENTE;

    insert into PRODUTO (
        COD_EMP, COD_PRODUTO, DES_PRODUTO, COMPLEMENTO_DESC_PROD, COD_PROD_FORN, COD_FORNECEDOR,
        COD_GRUPO_PRODUTO, COD_SIT_PRODUTO, QTD_UND_CX, VLR_PESO_UNITARIO, VLR_CUBAGEM_CX, NCM,
        COD_BARRA, PER_IPI, ORIGEM, ISENTO_PISCOFINS, CESTA_BASICA, ESTOQUEPORLOTE, TIPO_PROD,
        ENVIARFORCAVENDAS, QTD_EST, QTD_A_FATURAR, DAT_MOVIMENTO, VLR_CUE, VLR_CUE_PENULTIMO,
        VLR_CUE_IND, VLR_PRC_VND_UNIT, MARGEM, INF_QTD_UN_CX, TIP_EST_NEG, COD_CTF, EST_IDEAL,
        RUA, BLOCO, NIVEL, INF_TECNICA, IMAGEM, CAMINHO_IMAGEM, CAMINHO_IMAGEM_TP_AGULHA,
        NUM_CIRURGICO, COMPRIMENTO_FIO, TIPO_AGULHA, COMPRIMENTO_AGULHA, COR_FIO, RANGE_FIO,
        RANGE_RESISTENCIA, RANGE_ENCASTOAMENTO)
    select
        COD_EMP, :NOVO_CODIGO, DES_PRODUTO, COMPLEMENTO_DESC_PROD, COD_PROD_FORN, COD_FORNECEDOR,
        COD_GRUPO_PRODUTO, COD_SIT_PRODUTO, QTD_UND_CX, VLR_PESO_UNITARIO, VLR_CUBAGEM_CX, NCM,
        COD_BARRA, PER_IPI, ORIGEM, ISENTO_PISCOFINS, CESTA_BASICA, ESTOQUEPORLOTE, TIPO_PROD,
        ENVIARFORCAVENDAS, 0, 0, null, VLR_CUE, VLR_CUE_PENULTIMO,
        VLR_CUE_IND, VLR_PRC_VND_UNIT, MARGEM, INF_QTD_UN_CX, TIP_EST_NEG, COD_CTF, EST_IDEAL,
        RUA, BLOCO, NIVEL, INF_TECNICA, IMAGEM, CAMINHO_IMAGEM, CAMINHO_IMAGEM_TP_AGULHA,
        NUM_CIRURGICO, COMPRIMENTO_FIO, TIPO_AGULHA, COMPRIMENTO_AGULHA, COR_FIO, RANGE_FIO,
        RANGE_RESISTENCIA, RANGE_ENCASTOAMENTO
    from PRODUTO where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO;

    insert into EMBALAGEM (COD_EMP, COD_PRODUTO, COD_EMBALAGEM, DES_EMBALAGEM, QTD_A_RETIRAR)
    select COD_EMP, :NOVO_CODIGO, COD_EMBALAGEM, DES_EMBALAGEM, QTD_A_RETIRAR
    from EMBALAGEM where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO;

    insert into PRODUTO_FISCAL (COD_EMP, COD_PRODUTO, COD_UF, COD_TIP_OPERACAO, COD_CTF_SAIDA, COD_CTF_ENTRADA)
    select COD_EMP, :NOVO_CODIGO, COD_UF, COD_TIP_OPERACAO, COD_CTF_SAIDA, COD_CTF_ENTRADA
    from PRODUTO_FISCAL where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO;
end^

/* Copies the product under the next value of counter COD_PRODUTO of company 1, which keeps
   that value afterwards (the caller reads the new code back from CONTROLE_NUM). The counter
   is advanced with a relative update, so two copies at once never share a code. */
create procedure PRC_COPIA_PRODUTO (COD_EMP integer, COD_PRODUTO integer)
as
declare variable NOVO integer;
begin
    update CONTROLE_NUM set VLR_CODIGO = VLR_CODIGO + 1
    where COD_EMP = 1 and DES_CODIGO = 'COD_PRODUTO'
    returning VLR_CODIGO into :NOVO;
    if (row_count = 0) then
    begin
        NOVO = 1;
        insert into CONTROLE_NUM (COD_EMP, DES_CODIGO, VLR_CODIGO) values (1, 'COD_PRODUTO', 1);
    end
    execute procedure PRC_COPIA_PRODUTO_2 (:COD_EMP, :COD_PRODUTO, :NOVO);
end^

/* Gives the product the same tax codes for the operation in every other state. It runs
   before the form checks its row, so empty values make it do nothing. */
create procedure PRC_REPLICA_PRODUTO_FISCAL (
    COD_EMP integer, COD_PRODUTO integer, COD_CTF_ENTRADA integer, COD_CTF_SAIDA integer,
    COD_UF varchar(2), COD_TIP_OPERACAO integer)
as
declare variable UF varchar(2);
begin
    if (COD_EMP is null or COD_PRODUTO is null or COD_TIP_OPERACAO is null
        or COD_CTF_ENTRADA is null or COD_CTF_SAIDA is null) then
        exit;
    for select COD_UF from UF where COD_UF is distinct from upper(trim(:COD_UF)) into :UF do
        update or insert into PRODUTO_FISCAL (COD_EMP, COD_PRODUTO, COD_UF, COD_TIP_OPERACAO, COD_CTF_SAIDA, COD_CTF_ENTRADA)
        values (:COD_EMP, :COD_PRODUTO, :UF, :COD_TIP_OPERACAO, :COD_CTF_SAIDA, :COD_CTF_ENTRADA)
        matching (COD_EMP, COD_PRODUTO, COD_UF, COD_TIP_OPERACAO);
end^

/* Gives every seller without a mobile order number (of the company; of every company when
   none is given) the start of a number range of its own, COD_VENDEDOR * 100000, from which
   the mobile system numbers that seller's orders. A number already set is never touched. */
create procedure PRC_GERA_NUMPEDMOB (COD_EMP integer)
as
begin
    update VENDEDOR set NUM_PED_MOB = COD_VENDEDOR * 100000
    where NUM_PED_MOB is null and (:COD_EMP is null or COD_EMP = :COD_EMP);
end^

/* COD_PROD: the product code when it has a tax row for the state and operation, else 0. */
create procedure PRC_RET_PRODUTO_FISCAL (
    COD_EMP integer, COD_UF varchar(2), COD_PRODUTO integer, COD_TIP_OPERACAO integer)
returns (COD_PROD integer)
as
begin
    COD_PROD = 0;
    select COD_PRODUTO from PRODUTO_FISCAL
    where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO
      and COD_UF = :COD_UF and COD_TIP_OPERACAO = :COD_TIP_OPERACAO
    into :COD_PROD;
end^

/* The product's unit cost, 0 when it has none. */
create procedure PRC_RET_VLR_CUE (COD_EMP integer, COD_PRODUTO integer)
returns (VLR_CUE numeric(15,3))
as
begin
    VLR_CUE = 0;
    select coalesce(VLR_CUE, 0) from PRODUTO
    where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO
    into :VLR_CUE;
end^

/* 'S' when the product's situation forbids selling it, else 'N'. */
create procedure PRC_RET_SITPROD (COD_EMP integer, COD_PRODUTO integer)
returns (SIT varchar(4))
as
begin
    SIT = 'N';
    select coalesce(s.SIT_VENDA, 'N') from PRODUTO p
    join SIT_PRODUTO s on s.COD_SIT_PRODUTO = p.COD_SIT_PRODUTO
    where p.COD_EMP = :COD_EMP and p.COD_PRODUTO = :COD_PRODUTO
    into :SIT;
end^

/* The client's code when it has a valid title past its due date and not paid, else 0. */
create procedure PRC_RET_TIT_CLIE (COD_CLIE integer)
returns (COD_CLIENTE integer)
as
begin
    COD_CLIENTE = 0;
    if (exists (select 1 from CONTA_RECEBER
                where COD_CLIENTE = :COD_CLIE
                  and DAT_VENCIMENTO < current_date
                  and DAT_PGTO_TOTAL is null
                  and STA_CANCELADO is distinct from 'S')) then
        COD_CLIENTE = COD_CLIE;
end^

/* The package's price in the sale table and the largest discount it allows: the table's,
   or a running promotion's (last day today or later) when that is larger. 0 and 0 when the
   package has no price row. */
create procedure PRC_RET_PRCVND_DESC (COD_EMP integer, COD_TAB integer, COD_PROD_EMB integer)
returns (VLR_PRECO numeric(15,2), PER_DESC numeric(9,3))
as
begin
    VLR_PRECO = 0;
    PER_DESC = 0;
    select coalesce(VLR_PRECO_AVISTA, 0),
           case when DAT_PROMOCAO >= current_date and PER_DESC_PROMOCAO > coalesce(PER_DESC, 0)
                then PER_DESC_PROMOCAO else coalesce(PER_DESC, 0) end
    from TABELA_PRECO
    where COD_EMP = :COD_EMP and COD_TABELA_VENDA = :COD_TAB
      and COD_PRODUTO = :COD_PROD_EMB / 10 and COD_EMBALAGEM = mod(:COD_PROD_EMB, 10)
    into :VLR_PRECO, :PER_DESC;
end^

/* Free units of a lot (lots carry no company), 0 when the lot does not exist. */
create procedure PRC_RET_QTDLOTEDISP (COD_EMP integer, COD_PRODUTO integer, NUM_LOTE varchar(20))
returns (QTDDISP numeric(15,6))
as
begin
    QTDDISP = 0;
    select coalesce(QTD_EST, 0) - coalesce(QTD_RESERVADA, 0) - coalesce(QTD_UTILIZADA, 0)
    from ESTOQUE_LOTE_VENDA
    where COD_PRODUTO = :COD_PRODUTO and COD_LOTE = :NUM_LOTE
    into :QTDDISP;
end^

/* Unit sale price of the company's products (PRODUTO.VLR_PRC_VND_UNIT): the lowest price per
   unit among the product's priced packages in sale table 1, the general table. A product
   without such a price keeps what it had. */
create procedure PRC_CALCULA_PRC_VND (COD_EMP integer)
as
begin
    update PRODUTO p set VLR_PRC_VND_UNIT = (
        select min(tp.VLR_PRECO_AVISTA / e.QTD_A_RETIRAR)
        from TABELA_PRECO tp
        join EMBALAGEM e on e.COD_EMP = tp.COD_EMP and e.COD_PRODUTO = tp.COD_PRODUTO
            and e.COD_EMBALAGEM = tp.COD_EMBALAGEM
        where tp.COD_EMP = p.COD_EMP and tp.COD_PRODUTO = p.COD_PRODUTO
          and tp.COD_TABELA_VENDA = 1 and tp.VLR_PRECO_AVISTA > 0 and e.QTD_A_RETIRAR > 0)
    where p.COD_EMP = :COD_EMP
      and exists (
        select 1 from TABELA_PRECO tp
        join EMBALAGEM e on e.COD_EMP = tp.COD_EMP and e.COD_PRODUTO = tp.COD_PRODUTO
            and e.COD_EMBALAGEM = tp.COD_EMBALAGEM
        where tp.COD_EMP = p.COD_EMP and tp.COD_PRODUTO = p.COD_PRODUTO
          and tp.COD_TABELA_VENDA = 1 and tp.VLR_PRECO_AVISTA > 0 and e.QTD_A_RETIRAR > 0);
end^

/* Writes one generated price: an existing row takes the price, and the discount only with
   ATUALIZA_ITEM 'S'; a new row takes both. Used by the two table generators below. */
create procedure PRC_GRAVA_PRECO_TABELA (
    COD_EMP integer, COD_TABELA_VENDA integer, COD_PRODUTO integer, COD_EMBALAGEM integer,
    PRECO numeric(15,2), DESCONTO numeric(9,3), ATUALIZA_ITEM char(1))
as
begin
    update TABELA_PRECO set VLR_PRECO_AVISTA = :PRECO,
        PER_DESC = case when :ATUALIZA_ITEM = 'S' then :DESCONTO else PER_DESC end
    where COD_EMP = :COD_EMP and COD_TABELA_VENDA = :COD_TABELA_VENDA
      and COD_PRODUTO = :COD_PRODUTO and COD_EMBALAGEM = :COD_EMBALAGEM;
    if (row_count = 0) then
        insert into TABELA_PRECO (COD_EMP, COD_TABELA_VENDA, COD_PRODUTO, COD_EMBALAGEM,
            COD_PROD_EMB, VLR_PRECO_AVISTA, PER_DESC, TIP_STA)
        values (:COD_EMP, :COD_TABELA_VENDA, :COD_PRODUTO, :COD_EMBALAGEM,
            :COD_PRODUTO * 10 + :COD_EMBALAGEM, :PRECO, :DESCONTO, 'S');
end^

/* Writes the prices of a sale table from the general table (1): each package priced there
   gets that price plus PERC percent (minus, when negative), rounded to cents. A new row
   takes the general table's discount; an existing row keeps its own unless ATUALIZA_ITEM is
   'S'. Packages the general table does not price are left alone. */
create procedure CRIA_TABELA_VENDA (
    COD_EMP integer, COD_TABELA_VENDA integer, PERC numeric(15,4), ATUALIZA_ITEM char(1))
as
declare variable PRODUTO integer;
declare variable EMBALAGEM integer;
declare variable PRECO numeric(15,2);
declare variable DESCONTO numeric(9,3);
begin
    if (COD_TABELA_VENDA = 1) then
        exception E_TABELA_GERAL;
    for select COD_PRODUTO, COD_EMBALAGEM, cast(VLR_PRECO_AVISTA * (100 + :PERC) / 100 as numeric(15,2)),
               coalesce(PER_DESC, 0)
        from TABELA_PRECO
        where COD_EMP = :COD_EMP and COD_TABELA_VENDA = 1 and VLR_PRECO_AVISTA > 0
        into :PRODUTO, :EMBALAGEM, :PRECO, :DESCONTO do
        execute procedure PRC_GRAVA_PRECO_TABELA (:COD_EMP, :COD_TABELA_VENDA, :PRODUTO, :EMBALAGEM,
            :PRECO, :DESCONTO, :ATUALIZA_ITEM);
end^

/* The same from cost: each package of a product with a unit cost gets the package's cost
   (units x VLR_CUE) plus PERC percent. The discount of a new row, or of every row with
   ATUALIZA_ITEM 'S', is the general table's for that package (0 when it has none). */
create procedure CRIA_TABELA_VENDA_CUSTO (
    COD_EMP integer, COD_TABELA_VENDA integer, PERC numeric(15,4), ATUALIZA_ITEM char(1))
as
declare variable PRODUTO integer;
declare variable EMBALAGEM integer;
declare variable PRECO numeric(15,2);
declare variable DESCONTO numeric(9,3);
begin
    if (COD_TABELA_VENDA = 1) then
        exception E_TABELA_GERAL;
    for select e.COD_PRODUTO, e.COD_EMBALAGEM,
               cast(p.VLR_CUE * e.QTD_A_RETIRAR * (100 + :PERC) / 100 as numeric(15,2)),
               coalesce((select g.PER_DESC from TABELA_PRECO g
                         where g.COD_EMP = e.COD_EMP and g.COD_TABELA_VENDA = 1
                           and g.COD_PRODUTO = e.COD_PRODUTO and g.COD_EMBALAGEM = e.COD_EMBALAGEM), 0)
        from EMBALAGEM e
        join PRODUTO p on p.COD_EMP = e.COD_EMP and p.COD_PRODUTO = e.COD_PRODUTO
        where e.COD_EMP = :COD_EMP and p.VLR_CUE > 0 and e.QTD_A_RETIRAR > 0
        into :PRODUTO, :EMBALAGEM, :PRECO, :DESCONTO do
        execute procedure PRC_GRAVA_PRECO_TABELA (:COD_EMP, :COD_TABELA_VENDA, :PRODUTO, :EMBALAGEM,
            :PRECO, :DESCONTO, :ATUALIZA_ITEM);
end^

/* Takes invoiced units out of the product's reservation. One relative update, so two
   workstations invoicing the same product at once lose nothing (the later one waits for
   or retries after the earlier). The reservation is lowered by exactly the units, also below
   0, as the order form's own give-backs do; a floor at 0 would raise a reservation those
   had already taken below 0. */
create procedure PRC_TIRA_AFATURAR (COD_EMP integer, COD_PRODUTO integer, QTD numeric(15,3))
as
begin
    update PRODUTO set QTD_A_FATURAR = coalesce(QTD_A_FATURAR, 0) - :QTD
    where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO;
end^

/* Takes invoiced units out of the product's stock, with one relative update. Stock may go
   below 0 where the company allows selling without stock. */
create procedure PRC_TIRA_ESTOQUE (COD_EMP integer, COD_PRODUTO integer, QTD numeric(15,3))
as
begin
    update PRODUTO set QTD_EST = coalesce(QTD_EST, 0) - :QTD
    where COD_EMP = :COD_EMP and COD_PRODUTO = :COD_PRODUTO;
end^

/* The daily stock snapshot: the first run of a day records every product's stock and unit
   cost in ESTOQUE_DIARIO; later runs that day add only products not recorded yet. When
   another workstation records the same day at the same moment, its rows stand. */
create procedure PRC_GRAVA_ESTOQUE_DIARIO (COD_USUARIO integer)
as
begin
    insert into ESTOQUE_DIARIO (DAT_ESTOQUE, COD_EMP, COD_PRODUTO, QTD_EST, VLR_CUE, COD_USUARIO)
    select current_date, p.COD_EMP, p.COD_PRODUTO, p.QTD_EST, p.VLR_CUE, :COD_USUARIO
    from PRODUTO p
    where not exists (select 1 from ESTOQUE_DIARIO d
                      where d.DAT_ESTOQUE = current_date and d.COD_EMP = p.COD_EMP
                        and d.COD_PRODUTO = p.COD_PRODUTO);
    when gdscode unique_key_violation do
    begin
    end
end^

/* Clean-up after invoicing: removes the CARGA rows whose order no longer exists. Every
   other row stays, so each order keeps its load row. */
create procedure PRC_APAGA_CARGA_2
as
begin
    delete from CARGA c
    where not exists (select 1 from PEDIDO_CAB p
                      where p.COD_EMP = c.COD_EMP and p.COD_PEDIDO = c.COD_PEDIDO);
end^

/* Completes the stored "nosso numero" of the company's bank-104 titles to the 17 digits that
   bank's remittance file takes: the modality "14" (registered title issued by the
   beneficiary) followed by the number in 15 digits. Titles of the other banks keep the plain
   number their files read; a title already completed, or not numeric, is left alone. */
create procedure PRC_COMPLETA_NOSSO_NUMERO (COD_EMP integer)
as
begin
    update CONTA_RECEBER
    set COD_NOSSO_NUMERO = '14' || lpad(trim(COD_NOSSO_NUMERO), 15, '0')
    where (:COD_EMP is null or COD_EMP = :COD_EMP)
      and COD_BANCO = 104
      and trim(COD_NOSSO_NUMERO) similar to '[0-9]{1,15}';
end^

set term ; ^

commit;

/* ---- 300_gatilhos.sql ---- */

/* Triggers: what the database does on its own when the program stores rows.

   Money: an item's net value is QTD x price x (100 - discount %) / 100, rounded to cents per
   line; header totals add the rounded lines. A header amount shared out over the items
   (commercial discount, freight, other expenses) is split in proportion to the items' net
   values with cumulative rounding, so the shares always add up to the header amount. */

set term ^ ;

/* The function form sets no company: a function belongs to company 1 unless told. */
create trigger FUNCAO_USUARIO_EMPRESA_PADRAO for FUNCAO_USUARIO
active before insert position 0
as
begin
    new.COD_EMP = coalesce(new.COD_EMP, 1);
end^

/* A price row stored without its product-package code (a promotion for a package that had
   no price) gets it completed. */
create trigger TABELA_PRECO_COMPLETA_PROD_EMB for TABELA_PRECO
active before insert or update position 0
as
begin
    if (new.COD_PROD_EMB is null) then
        new.COD_PROD_EMB = new.COD_PRODUTO * 10 + new.COD_EMBALAGEM;
end^

/* A new order is not invoiced, not cancelled and in no load, also when the insert names
   these columns with NULL; its amounts start at 0. */
create trigger PEDIDO_CAB_PADROES for PEDIDO_CAB
active before insert position 0
as
begin
    new.SIT_FATURADO = coalesce(new.SIT_FATURADO, 'N');
    new.STA_CANCELADO = coalesce(new.STA_CANCELADO, 'N');
    new.COD_CARGA = coalesce(new.COD_CARGA, 0);
    new.VLR_DESCONTO_COMERCIAL = coalesce(new.VLR_DESCONTO_COMERCIAL, 0);
    new.VLR_FRETE = coalesce(new.VLR_FRETE, 0);
    new.VLR_OUTRAS_DESP = coalesce(new.VLR_OUTRAS_DESP, 0);
    new.PERC_COM = coalesce(new.PERC_COM, 0);
end^

/* Order totals from its items: VLR_TOTAL_BRUTO is what the order form shows as the order
   total (items net + IPI + freight + other expenses - commercial discount); VLR_TOTAL_DESC
   the items' discounts; VLR_IPI and TOT_PESO the items' IPI and weight. */
create trigger PEDIDO_CAB_TOTALIZA for PEDIDO_CAB
active before insert or update position 1
as
declare variable LIQUIDO numeric(15,2);
declare variable DESCONTO numeric(15,2);
declare variable IPI numeric(18,8);
declare variable PESO numeric(15,3);
begin
    select coalesce(sum(cast(QTD_PEDIDO * VLR_PRC_TABELA * (100 - coalesce(PER_DESC, 0)) / 100 as numeric(15,2))), 0),
           coalesce(sum(cast(QTD_PEDIDO * VLR_PRC_TABELA * coalesce(PER_DESC, 0) / 100 as numeric(15,2))), 0),
           coalesce(sum(VLR_IPI), 0),
           coalesce(sum(VLR_PESO_TOTAL), 0)
    from PEDIDO_ITEM
    where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
    into :LIQUIDO, :DESCONTO, :IPI, :PESO;
    new.VLR_TOTAL_DESC = DESCONTO;
    new.VLR_IPI = cast(IPI as numeric(15,2));
    new.TOT_PESO = PESO;
    new.VLR_TOTAL_BRUTO = LIQUIDO + new.VLR_IPI + coalesce(new.VLR_FRETE, 0)
        + coalesce(new.VLR_OUTRAS_DESP, 0) - coalesce(new.VLR_DESCONTO_COMERCIAL, 0);
end^

/* Every order has its CARGA row, in the order's load (0 for a new order). */
create trigger PEDIDO_CAB_CRIA_CARGA for PEDIDO_CAB
active after insert position 0
as
begin
    update or insert into CARGA (COD_EMP, COD_PEDIDO, COD_CARGA, COD_PLACA, VLR_PEDIDO)
    values (new.COD_EMP, new.COD_PEDIDO, new.COD_CARGA, new.COD_PLACA, new.VLR_TOTAL_BRUTO)
    matching (COD_EMP, COD_PEDIDO);
end^

/* The CARGA row carries the order's value. */
create trigger PEDIDO_CAB_VALOR_NA_CARGA for PEDIDO_CAB
active after update position 0
as
begin
    if (new.VLR_TOTAL_BRUTO is distinct from old.VLR_TOTAL_BRUTO) then
        update CARGA set VLR_PEDIDO = new.VLR_TOTAL_BRUTO
        where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO;
end^

/* The items follow their order's load. */
create trigger PEDIDO_CAB_CARGA_NOS_ITENS for PEDIDO_CAB
active after update position 1
as
begin
    if (new.COD_CARGA is distinct from old.COD_CARGA) then
        update PEDIDO_ITEM set COD_CARGA = new.COD_CARGA
        where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
          and COD_CARGA is distinct from new.COD_CARGA;
end^

/* Each item's share of the order's commercial discount. */
create trigger PEDIDO_CAB_RATEIA_DESCONTO for PEDIDO_CAB
active after update position 2
as
declare variable TOTAL numeric(15,2);
declare variable ACUMULADO numeric(15,2);
declare variable LIQUIDO numeric(15,2);
declare variable ANTES numeric(15,2);
declare variable DEPOIS numeric(15,2);
declare variable PROD_EMB integer;
declare variable LOTE varchar(20);
begin
    select coalesce(sum(cast(QTD_PEDIDO * VLR_PRC_TABELA * (100 - coalesce(PER_DESC, 0)) / 100 as numeric(15,2))), 0)
    from PEDIDO_ITEM where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
    into :TOTAL;
    ACUMULADO = 0;
    ANTES = 0;
    for select COD_PROD_EMB, NUM_LOTE,
               coalesce(cast(QTD_PEDIDO * VLR_PRC_TABELA * (100 - coalesce(PER_DESC, 0)) / 100 as numeric(15,2)), 0)
        from PEDIDO_ITEM where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
        order by COD_PROD_EMB, NUM_LOTE
        into :PROD_EMB, :LOTE, :LIQUIDO do
    begin
        ACUMULADO = ACUMULADO + LIQUIDO;
        DEPOIS = 0;
        if (TOTAL <> 0) then
            DEPOIS = cast(coalesce(new.VLR_DESCONTO_COMERCIAL, 0) * ACUMULADO / TOTAL as numeric(15,2));
        update PEDIDO_ITEM set VLR_DESCONTO_COMERCIAL = :DEPOIS - :ANTES
        where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
          and COD_PROD_EMB = :PROD_EMB and NUM_LOTE = :LOTE
          and VLR_DESCONTO_COMERCIAL is distinct from :DEPOIS - :ANTES;
        ANTES = DEPOIS;
    end
end^

/* An item without lot stands with lot ''; its IPI, weight, package cost and load are kept
   by the database: IPI on the net value, weight of its units, cost of one package. */
create trigger PEDIDO_ITEM_CALCULA for PEDIDO_ITEM
active before insert or update position 0
as
begin
    new.NUM_LOTE = coalesce(new.NUM_LOTE, '');
    new.VLR_IPI = new.QTD_PEDIDO * new.VLR_PRC_TABELA * (100 - coalesce(new.PER_DESC, 0)) / 100
        * coalesce(new.PER_IPI, 0) / 100;
    new.VLR_PESO_TOTAL = (select new.QTD_VENDA * VLR_PESO_UNITARIO from PRODUTO
                          where COD_EMP = new.COD_EMP and COD_PRODUTO = new.COD_PRODUTO);
    new.VLR_CUSTO_EMB = (select e.QTD_A_RETIRAR * p.VLR_CUE
                         from EMBALAGEM e
                         join PRODUTO p on p.COD_EMP = e.COD_EMP and p.COD_PRODUTO = e.COD_PRODUTO
                         where e.COD_EMP = new.COD_EMP and e.COD_PRODUTO = new.COD_PRODUTO
                           and e.COD_EMBALAGEM = coalesce(new.COD_EMBALAGEM, mod(new.COD_PROD_EMB, 10)));
    if (inserting) then
        new.COD_CARGA = coalesce(new.COD_CARGA,
            (select COD_CARGA from PEDIDO_CAB where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO), 0);
end^

/* A stored, changed or removed item brings its order's totals up to date (the update makes
   the order's own triggers recount). Changes of the columns the database itself keeps on
   the item do not. */
create trigger PEDIDO_ITEM_TOTALIZA_PEDIDO for PEDIDO_ITEM
active after insert or update or delete position 0
as
begin
    if (deleting) then
        update PEDIDO_CAB set VLR_TOTAL_BRUTO = VLR_TOTAL_BRUTO
        where COD_EMP = old.COD_EMP and COD_PEDIDO = old.COD_PEDIDO;
    else if (inserting
             or new.QTD_PEDIDO is distinct from old.QTD_PEDIDO
             or new.VLR_PRC_TABELA is distinct from old.VLR_PRC_TABELA
             or new.PER_DESC is distinct from old.PER_DESC
             or new.VLR_IPI is distinct from old.VLR_IPI
             or new.VLR_PESO_TOTAL is distinct from old.VLR_PESO_TOTAL
             or new.COD_PROD_EMB is distinct from old.COD_PROD_EMB
             or new.NUM_LOTE is distinct from old.NUM_LOTE) then
        update PEDIDO_CAB set VLR_TOTAL_BRUTO = VLR_TOTAL_BRUTO
        where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO;
end^

/* A new document is valid. */
create trigger NOTA_CAB_PADROES for NOTA_CAB
active before insert position 0
as
begin
    new.STA_DEV_CANCEL = coalesce(new.STA_DEV_CANCEL, 'N');
end^

/* Document totals from its items. VLR_TOT_MERC is the items' net value, VLR_DESC their
   discounts, VLR_ISENTO the net value of items without ICMS, VLR_TOT_VOL the packages,
   VLR_TOT_PESO the weight of their units; VLR_TOT_NOTA = products + IPI + freight + other
   expenses - commercial discount, what the client pays and the titles split. */
create trigger NOTA_CAB_TOTALIZA for NOTA_CAB
active before insert or update position 1
as
declare variable LIQUIDO numeric(15,2);
declare variable DESCONTO numeric(15,2);
declare variable IPI numeric(18,8);
begin
    select coalesce(sum(cast(QTD_VENDA * (VLR_PRC_TABELA - coalesce(VLR_DESC, 0)) as numeric(15,2))), 0),
           coalesce(sum(cast(QTD_VENDA * coalesce(VLR_DESC, 0) as numeric(15,2))), 0),
           coalesce(sum(VLR_IPI), 0),
           coalesce(sum(VLR_BASE_ICMS), 0),
           coalesce(sum(VLR_ICMS), 0),
           coalesce(sum(VLR_CUE_TOT), 0),
           coalesce(sum(VLR_BASE_RET), 0),
           coalesce(sum(VLR_ICMS_RET), 0),
           coalesce(sum(VLR_INDENIZACAO), 0),
           coalesce(sum(VLR_DESC_ESPECIAL), 0),
           coalesce(sum(VLR_DESC_ABSORVIDO), 0),
           coalesce(sum(case when coalesce(VLR_ICMS, 0) = 0
                             then cast(QTD_VENDA * (VLR_PRC_TABELA - coalesce(VLR_DESC, 0)) as numeric(15,2))
                             else 0 end), 0),
           coalesce(sum(QTD_VENDA), 0)
    from NOTA_ITENS
    where COD_EMP = new.COD_EMP and COD_NOTA_FISCAL = new.COD_NOTA_FISCAL and COD_SERIE = new.COD_SERIE
    into :LIQUIDO, :DESCONTO, :IPI, new.VLR_BASE_ICMS, new.VLR_ICMS, new.VLR_TOT_CUSTO,
         new.VLR_BASE_ICMSR, new.VLR_ICMS_SUBS, new.VLR_INDENIZACAO, new.VLR_DESCONTO_ESPECIAL,
         new.VLR_DESCONTO_ABSORVIDO, new.VLR_ISENTO, new.VLR_TOT_VOL;
    select coalesce(sum(i.QTD_VENDA * e.QTD_A_RETIRAR * p.VLR_PESO_UNITARIO), 0)
    from NOTA_ITENS i
    join PRODUTO p on p.COD_EMP = i.COD_EMP and p.COD_PRODUTO = i.COD_PRODUTO
    join EMBALAGEM e on e.COD_EMP = i.COD_EMP and e.COD_PRODUTO = i.COD_PRODUTO
        and e.COD_EMBALAGEM = mod(i.COD_PROD_EMB, 10)
    where i.COD_EMP = new.COD_EMP and i.COD_NOTA_FISCAL = new.COD_NOTA_FISCAL and i.COD_SERIE = new.COD_SERIE
    into new.VLR_TOT_PESO;
    new.VLR_TOT_MERC = LIQUIDO;
    new.VLR_DESC = DESCONTO;
    new.VLR_IPI = cast(IPI as numeric(15,2));
    new.VLR_TOT_NOTA = LIQUIDO + new.VLR_IPI + coalesce(new.VLR_FRETE, 0)
        + coalesce(new.VLR_OUTRAS_DESP, 0) - coalesce(new.VLR_DESCONTO_COMERCIAL, 0);
end^

/* Storing a document of an order (invoice, coupon or quote) marks the order invoiced, so it
   leaves VW_CAB_NOTA. */
create trigger NOTA_CAB_FATURA_PEDIDO for NOTA_CAB
active after insert position 0
as
begin
    update PEDIDO_CAB set SIT_FATURADO = 'S'
    where COD_EMP = new.COD_EMP and COD_PEDIDO = new.COD_PEDIDO
      and SIT_FATURADO is distinct from 'S';
end^

/* Each item's share of the document's freight, other expenses and commercial discount. */
create trigger NOTA_CAB_RATEIA for NOTA_CAB
active after update position 0
as
declare variable TOTAL numeric(15,2);
declare variable ACUMULADO numeric(15,2);
declare variable LIQUIDO numeric(15,2);
declare variable FRETE_ANTES numeric(15,2);
declare variable FRETE_DEPOIS numeric(15,2);
declare variable DESP_ANTES numeric(15,2);
declare variable DESP_DEPOIS numeric(15,2);
declare variable DESC_ANTES numeric(15,2);
declare variable DESC_DEPOIS numeric(15,2);
declare variable PROD_EMB integer;
declare variable LOTE varchar(20);
begin
    TOTAL = new.VLR_TOT_MERC;
    ACUMULADO = 0;
    FRETE_ANTES = 0;
    DESP_ANTES = 0;
    DESC_ANTES = 0;
    for select COD_PROD_EMB, NUM_LOTE,
               coalesce(cast(QTD_VENDA * (VLR_PRC_TABELA - coalesce(VLR_DESC, 0)) as numeric(15,2)), 0)
        from NOTA_ITENS
        where COD_EMP = new.COD_EMP and COD_NOTA_FISCAL = new.COD_NOTA_FISCAL and COD_SERIE = new.COD_SERIE
        order by COD_PROD_EMB, NUM_LOTE
        into :PROD_EMB, :LOTE, :LIQUIDO do
    begin
        ACUMULADO = ACUMULADO + LIQUIDO;
        FRETE_DEPOIS = 0;
        DESP_DEPOIS = 0;
        DESC_DEPOIS = 0;
        if (TOTAL <> 0) then
        begin
            FRETE_DEPOIS = cast(coalesce(new.VLR_FRETE, 0) * ACUMULADO / TOTAL as numeric(15,2));
            DESP_DEPOIS = cast(coalesce(new.VLR_OUTRAS_DESP, 0) * ACUMULADO / TOTAL as numeric(15,2));
            DESC_DEPOIS = cast(coalesce(new.VLR_DESCONTO_COMERCIAL, 0) * ACUMULADO / TOTAL as numeric(15,2));
        end
        update NOTA_ITENS set
            VLR_FRETE = :FRETE_DEPOIS - :FRETE_ANTES,
            VLR_OUTRAS_DESP = :DESP_DEPOIS - :DESP_ANTES,
            VLR_DESCONTO_COMERCIAL = :DESC_DEPOIS - :DESC_ANTES
        where COD_EMP = new.COD_EMP and COD_NOTA_FISCAL = new.COD_NOTA_FISCAL and COD_SERIE = new.COD_SERIE
          and COD_PROD_EMB = :PROD_EMB and NUM_LOTE = :LOTE
          and (VLR_FRETE is distinct from :FRETE_DEPOIS - :FRETE_ANTES
               or VLR_OUTRAS_DESP is distinct from :DESP_DEPOIS - :DESP_ANTES
               or VLR_DESCONTO_COMERCIAL is distinct from :DESC_DEPOIS - :DESC_ANTES);
        FRETE_ANTES = FRETE_DEPOIS;
        DESP_ANTES = DESP_DEPOIS;
        DESC_ANTES = DESC_DEPOIS;
    end
end^

/* An item without lot stands with lot ''. */
create trigger NOTA_ITENS_LOTE_PADRAO for NOTA_ITENS
active before insert or update position 0
as
begin
    new.NUM_LOTE = coalesce(new.NUM_LOTE, '');
end^

/* A stored, changed or removed item brings its document's totals and shares up to date.
   Changes of the shares themselves do not. */
create trigger NOTA_ITENS_TOTALIZA_NOTA for NOTA_ITENS
active after insert or update or delete position 0
as
begin
    if (deleting) then
        update NOTA_CAB set VLR_TOT_NOTA = VLR_TOT_NOTA
        where COD_EMP = old.COD_EMP and COD_NOTA_FISCAL = old.COD_NOTA_FISCAL and COD_SERIE = old.COD_SERIE;
    else if (inserting
             or new.QTD_VENDA is distinct from old.QTD_VENDA
             or new.VLR_PRC_TABELA is distinct from old.VLR_PRC_TABELA
             or new.VLR_DESC is distinct from old.VLR_DESC
             or new.VLR_IPI is distinct from old.VLR_IPI
             or new.VLR_BASE_ICMS is distinct from old.VLR_BASE_ICMS
             or new.VLR_ICMS is distinct from old.VLR_ICMS
             or new.VLR_CUE_TOT is distinct from old.VLR_CUE_TOT
             or new.VLR_BASE_RET is distinct from old.VLR_BASE_RET
             or new.VLR_ICMS_RET is distinct from old.VLR_ICMS_RET
             or new.VLR_INDENIZACAO is distinct from old.VLR_INDENIZACAO
             or new.VLR_DESC_ESPECIAL is distinct from old.VLR_DESC_ESPECIAL
             or new.VLR_DESC_ABSORVIDO is distinct from old.VLR_DESC_ABSORVIDO
             or new.COD_PRODUTO is distinct from old.COD_PRODUTO
             or new.COD_PROD_EMB is distinct from old.COD_PROD_EMB
             or new.NUM_LOTE is distinct from old.NUM_LOTE) then
        update NOTA_CAB set VLR_TOT_NOTA = VLR_TOT_NOTA
        where COD_EMP = new.COD_EMP and COD_NOTA_FISCAL = new.COD_NOTA_FISCAL and COD_SERIE = new.COD_SERIE;
end^

/* A product invoiced or sold on a coupon has moved: it gets the day in DAT_MOVIMENTO
   (quotes do not move anything). */
create trigger NOTA_ITENS_MOVIMENTA_PRODUTO for NOTA_ITENS
active after insert position 1
as
begin
    if (new.TIPO in ('NF', 'CF')) then
        update PRODUTO set DAT_MOVIMENTO = current_date
        where COD_EMP = new.COD_EMP and COD_PRODUTO = coalesce(new.COD_PRODUTO, new.COD_PROD_EMB / 10);
end^

/* An entry item without lot stands with lot ''. */
create trigger NOTA_ITENS_ENT_LOTE_PADRAO for NOTA_ITENS_ENT
active before insert or update position 0
as
begin
    new.NUM_LOTE = coalesce(new.NUM_LOTE, '');
end^

/* A stored purchase item puts its units (quantity x conversion factor, the factor counting
   as 1 when empty or 0) into the product's stock, and into its lot when it has one (a new
   lot starts with the entry date as production date); a removed item takes them out again,
   and a changed one does both. Storing it also makes its unit cost (the entry's cost per
   unit of stock) the product's cost, the former cost moving to VLR_CUE_PENULTIMO. */
create trigger NOTA_ITENS_ENT_ESTOQUE for NOTA_ITENS_ENT
active after insert or update or delete position 0
as
declare variable UNIDADES numeric(18,6);
declare variable PRODUTO integer;
begin
    if (updating or deleting) then
    begin
        UNIDADES = coalesce(old.QTD_COMPRA, 0) * coalesce(nullif(old.QTD_A_RETIRAR, 0), 1);
        PRODUTO = coalesce(old.COD_PRODUTO, old.COD_PROD_EMB);
        update PRODUTO set QTD_EST = coalesce(QTD_EST, 0) - :UNIDADES
        where COD_EMP = old.COD_EMP and COD_PRODUTO = :PRODUTO;
        if (old.NUM_LOTE <> '') then
            update ESTOQUE_LOTE_VENDA set QTD_EST = coalesce(QTD_EST, 0) - :UNIDADES
            where COD_PRODUTO = :PRODUTO and COD_LOTE = old.NUM_LOTE;
    end
    if (inserting or updating) then
    begin
        UNIDADES = coalesce(new.QTD_COMPRA, 0) * coalesce(nullif(new.QTD_A_RETIRAR, 0), 1);
        PRODUTO = coalesce(new.COD_PRODUTO, new.COD_PROD_EMB);
        update PRODUTO set QTD_EST = coalesce(QTD_EST, 0) + :UNIDADES
        where COD_EMP = new.COD_EMP and COD_PRODUTO = :PRODUTO;
        if (new.NUM_LOTE <> '') then
        begin
            update ESTOQUE_LOTE_VENDA set QTD_EST = coalesce(QTD_EST, 0) + :UNIDADES
            where COD_PRODUTO = :PRODUTO and COD_LOTE = new.NUM_LOTE;
            if (row_count = 0) then
                insert into ESTOQUE_LOTE_VENDA (COD_PRODUTO, COD_LOTE, DATA_PRODUCAO, QTD_EST, QTD_RESERVADA, QTD_UTILIZADA)
                values (:PRODUTO, new.NUM_LOTE, current_date, :UNIDADES, 0, 0);
        end
    end
    if (inserting and new.VLR_CUE > 0) then
        update PRODUTO set VLR_CUE_PENULTIMO = VLR_CUE,
            VLR_CUE = new.VLR_CUE / coalesce(nullif(new.QTD_A_RETIRAR, 0), 1)
        where COD_EMP = new.COD_EMP and COD_PRODUTO = :PRODUTO;
end^

/* A lot's stock changed by statement (the manual movement of a lot) does not reach
   PRODUTO.QTD_EST: lots carry no company, so the product row to change is not known. Only a
   purchase item with a lot moves both, since it names its company. */

/* A new title is valid. */
create trigger CONTA_RECEBER_PADROES for CONTA_RECEBER
active before insert position 0
as
begin
    new.STA_CANCELADO = coalesce(new.STA_CANCELADO, 'N');
end^

set term ; ^

commit;

/* ---- 310_gatilhos_prazo_tabela.sql ---- */

/* Payment conditions name the term of their sale table by its name (COND_PGTO.DES_PRZ_TABELA):
   a renamed term takes the conditions of its table with it, in the same transaction, so no
   condition is left naming a term that no longer exists (it would price orders without the
   term's interest). Conditions carry no company: those of the table number are moved. */

set term ^ ;

create trigger PRZ_TABELA_RENOMEIA_CONDICOES for PRZ_TABELA
active after update position 0
as
begin
    if (new.DES_PRZ is distinct from old.DES_PRZ) then
        update COND_PGTO set DES_PRZ_TABELA = new.DES_PRZ
        where COD_TABELA_VENDA = old.COD_TABELA_VENDA and DES_PRZ_TABELA = old.DES_PRZ;
end^

set term ; ^

commit;

