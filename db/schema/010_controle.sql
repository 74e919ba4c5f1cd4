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
