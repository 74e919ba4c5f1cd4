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
