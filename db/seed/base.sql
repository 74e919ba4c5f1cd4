/* What a new installation needs to start: company 1 with its switches and parameters, the
   first user, the states and the country. Company 1 needs a city and a district, so
   Goiânia and its Centro come with it. */

/* The 27 states; the IBGE code of each is in the comment. */
insert into UF (COD_UF, DES_NOM) values ('RO', 'RONDÔNIA');            /* 11 */
insert into UF (COD_UF, DES_NOM) values ('AC', 'ACRE');                /* 12 */
insert into UF (COD_UF, DES_NOM) values ('AM', 'AMAZONAS');            /* 13 */
insert into UF (COD_UF, DES_NOM) values ('RR', 'RORAIMA');             /* 14 */
insert into UF (COD_UF, DES_NOM) values ('PA', 'PARÁ');                /* 15 */
insert into UF (COD_UF, DES_NOM) values ('AP', 'AMAPÁ');               /* 16 */
insert into UF (COD_UF, DES_NOM) values ('TO', 'TOCANTINS');           /* 17 */
insert into UF (COD_UF, DES_NOM) values ('MA', 'MARANHÃO');            /* 21 */
insert into UF (COD_UF, DES_NOM) values ('PI', 'PIAUÍ');               /* 22 */
insert into UF (COD_UF, DES_NOM) values ('CE', 'CEARÁ');               /* 23 */
insert into UF (COD_UF, DES_NOM) values ('RN', 'RIO GRANDE DO NORTE'); /* 24 */
insert into UF (COD_UF, DES_NOM) values ('PB', 'PARAÍBA');             /* 25 */
insert into UF (COD_UF, DES_NOM) values ('PE', 'PERNAMBUCO');          /* 26 */
insert into UF (COD_UF, DES_NOM) values ('AL', 'ALAGOAS');             /* 27 */
insert into UF (COD_UF, DES_NOM) values ('SE', 'SERGIPE');             /* 28 */
insert into UF (COD_UF, DES_NOM) values ('BA', 'BAHIA');               /* 29 */
insert into UF (COD_UF, DES_NOM) values ('MG', 'MINAS GERAIS');        /* 31 */
insert into UF (COD_UF, DES_NOM) values ('ES', 'ESPÍRITO SANTO');      /* 32 */
insert into UF (COD_UF, DES_NOM) values ('RJ', 'RIO DE JANEIRO');      /* 33 */
insert into UF (COD_UF, DES_NOM) values ('SP', 'SÃO PAULO');           /* 35 */
insert into UF (COD_UF, DES_NOM) values ('PR', 'PARANÁ');              /* 41 */
insert into UF (COD_UF, DES_NOM) values ('SC', 'SANTA CATARINA');      /* 42 */
insert into UF (COD_UF, DES_NOM) values ('RS', 'RIO GRANDE DO SUL');   /* 43 */
insert into UF (COD_UF, DES_NOM) values ('MS', 'MATO GROSSO DO SUL');  /* 50 */
insert into UF (COD_UF, DES_NOM) values ('MT', 'MATO GROSSO');         /* 51 */
insert into UF (COD_UF, DES_NOM) values ('GO', 'GOIÁS');               /* 52 */
insert into UF (COD_UF, DES_NOM) values ('DF', 'DISTRITO FEDERAL');    /* 53 */

insert into PAIS (COD_PAIS, NOME) values (1058, 'BRASIL');

insert into CIDADE (COD_CIDADE, DES_NOME, COD_UF, VLR_DISTANCIA_CAPITAL, VLR_POPULACAO, COD_IBGE)
values (1, 'GOIÂNIA', 'GO', 0, 1437237, 5208707);

insert into BAIRRO (COD_BAIRRO, DES_BAIRRO) values (1, 'CENTRO');

insert into EMPRESA (
    COD_EMP, NOM_RAZAO_SOCIAL, NOM_FANTASIA, COD_SETOR, COD_CIDADE, DES_UF,
    DIGITA_PRECO_VENDA, ESTOQUE_NEGATIVO, CONTROLA_DATA_ENTREGA, SIMPLES_NACIONAL,
    DIGITA_COD_PRODUTO, IMPRIME_CODPRODFORN_DANFE, SOMAIPIBASECALCICMS,
    QTD_CASAS_PEDIDO, QTD_CASAS_ENTRADA, QTD_CASAS_ENT_QTD_PROD,
    EXIGE_LOTE_PED_SAIDA, IMPRIME_DESC_COMPL_NFE, GERA_NFCE, USA_COMISSAO_PEDIDO,
    IMP_PEDIDO_PERSONALIZADO)
values (
    1, 'EMPRESA', 'EMPRESA', 1, 1, 'GO',
    'N', 'N', 'N', 'S',
    'N', 'N', 'N',
    2, 4, 3,
    'N', 'N', 'N', 'N',
    'N');

insert into PARAM_EMP (COD_EMP, QTD_ITEM_NOTA, PER_JURO_ATRAZO, COD_SERIE, PER_PIS, PER_COFINS, COD_TABELA_BASE)
values (1, 20, 2.000, '01', 0.650, 3.000, 1);

insert into FUNCAO_USUARIO (COD_EMP, COD_FUNCAO, DES_FUNCAO, STA_ATIVO, LIBERDADE)
values (1, 1, 'ADMINISTRADOR', 'S', 'S');

/* The first user: ADMIN, whose initial password "#MUNGOS" is kept only as its hash. */
insert into USUARIO (COD_EMP, COD_USUARIO, NOM_USUARIO, DES_SENHA, COD_FUNCAO)
values (1, 1, 'ADMIN',
        '$argon2id$v=19$m=65536,t=2,p=1$9cq1obNmOUWaBVWwC7rSdw$8lRJeDL5aGC/cjWqIuHRsbWLU+FFMANiXzijjGLGmfI', 1);

/* Counters of the rows above, so the next code drawn is new. */
insert into CONTROLE_NUM (COD_EMP, DES_CODIGO, VLR_CODIGO) values (1, 'COD_EMP', 1);
insert into CONTROLE_NUM (COD_EMP, DES_CODIGO, VLR_CODIGO) values (1, 'COD_CIDADE', 1);
insert into CONTROLE_NUM (COD_EMP, DES_CODIGO, VLR_CODIGO) values (1, 'COD_BAIRRO', 1);
insert into CONTROLE_NUM (COD_EMP, DES_CODIGO, VLR_CODIGO) values (1, 'COD_FUNCAO', 1);
insert into CONTROLE_NUM (COD_EMP, DES_CODIGO, VLR_CODIGO) values (1, 'COD_USUARIO', 1);

commit;
