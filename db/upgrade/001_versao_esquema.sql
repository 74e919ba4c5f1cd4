/* The table of the schema's version (db/schema/090_versao_esquema.sql), where each step is written
   as it goes in: made when missing. */

set term ^ ;

execute block as
begin
    if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'VERSAO_ESQUEMA')) then
        execute statement 'create table VERSAO_ESQUEMA (
    NUM_VERSAO integer not null,
    DES_PASSO varchar(60) not null,
    DAT_APLICACAO timestamp default current_timestamp not null,
    constraint PK_VERSAO_ESQUEMA primary key (NUM_VERSAO)
)';
end^

set term ; ^
