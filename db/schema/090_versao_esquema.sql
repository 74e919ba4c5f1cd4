/* The schema's version: one row for each upgrade step of db/upgrade the database has, with the
   step's number and name and when it went in; the version is the highest number. scripts/initdb
   writes every step's row into a new database, which db/schema makes at the latest version, and
   scripts/initdb --upgrade runs the steps an older database lacks. */

create table VERSAO_ESQUEMA (
    NUM_VERSAO integer not null,
    DES_PASSO varchar(60) not null,
    DAT_APLICACAO timestamp default current_timestamp not null,
    constraint PK_VERSAO_ESQUEMA primary key (NUM_VERSAO)
);

commit;
