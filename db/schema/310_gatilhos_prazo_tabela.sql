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
