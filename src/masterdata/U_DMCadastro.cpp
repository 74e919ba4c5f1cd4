/*
 * Builds the master-data module: every stored procedure gets the shared connection, the chains are
 * created by area, the two lists the order form needs early are opened, and the most-read selects
 * are kept prepared. Each chain passes through the module's own chain, which adds the shared date
 * and decimal formats after the base has declared the fields. ChavesEmpresa rereads the company
 * switches from a separate EMPRESA chain. CodProdEmb and SeparaCodProdEmb pack and unpack the
 * product-package key within the 32-bit integer range.
 */
#include "U_DMCadastro.h"

#include "platform/data/Error.h"

#include <limits>

// Empty until start-up assigns it; forms and modules dereference it to reach the datasets, so it
// must exist before any of them opens one.
std::unique_ptr<TDMCadastro> DMCadastro;

TDMCadastro::TDMCadastro(db::Connection& connection) : TDataModule(connection)
{
    // The procedures are declared with no connection, so each of the ten needs this before its
    // first execProc.
    for (data::StoredProc* sp :
         {&spClieCad, &spCopiaProduto, &spCopiaProduto_2, &spReplicaParamProduto, &spGeraNumPedMob,
          &spGravaEstoque, &spCalculaPrcVnd, &spNossoNum, &spCadMb, &spAlertaRemessa})
        sp->setConnection(&connection);
    // These calls run in this order, which fixes the creation order in which TDataModule lists the
    // providers and client datasets.
    CriaCadastros();
    CriaProdutos();
    CriaForcaVendas();
    CriaConsultaCliente();
    CriaNfe();
    CriaPrecos();
    // The order form reads both lists before any form has shown them.
    CdsCondPgto.open();
    // Must follow the Cria* calls, since CdsCondPgto and CdsEmbalagem only get their chains there.
    CdsEmbalagem.open();
    // The lists the order form reads again at every order and the company's keys it reads as it is
    // built, selects of tables alone: kept prepared.
    for (data::SqlDataSet* sds : {&SdsEmpresa, &SdsTipVenda, &SdsTipoDocumento, &SdsVendedor, &SdsCondPgto,
                                  &SdsSitCredito, &SdsTransportadora, &sdsEmpresa1})
        sds->setKeepPrepared(true);
}

void TDMCadastro::chain(data::SqlDataSet& sds, data::Provider& dsp, data::ClientDataSet& cds,
                        const QString& sql, const QList<Coluna>& colunas)
{
    // The base declares the persistent fields from colunas; FormatosPadrao walks those fields, so
    // it has to come second.
    TDataModule::chain(sds, dsp, cds, sql, colunas);
    FormatosPadrao(cds);
}

// Applied to every chain through chain(); being static, it can also format a dataset declared
// outside the module.
void TDMCadastro::FormatosPadrao(data::ClientDataSet& Cds)
{
    // Only Date fields and Decimal fields of scale 2 or 3 are touched; a Decimal of any other
    // scale, integers and strings keep what they had.
    for (data::Field* f : Cds.fields()) {
        if (f->type() == data::FieldType::Date)
            f->setDisplayFormat("dd/MM/yyyy").setEditMask("!99/99/9999;1;_");
        else if (f->type() == data::FieldType::Decimal && f->scale() == 2)
            f->setDisplayFormat(",0.00").setEditFormat("0.00");
        else if (f->type() == data::FieldType::Decimal && f->scale() == 3)
            f->setDisplayFormat(",0.000").setEditFormat("0.000");
    }
}

// Declares each chain before the lines that label it, list its required fields or remove a field
// from it, since those lines need the fields to exist.
void TDMCadastro::CriaCadastros()
{
    using enum data::FieldType;

    chain(SdsBairro, DspBairro, CdsBairro, "Select * from BAIRRO",
          {{"COD_BAIRRO", Integer}, {"DES_BAIRRO", String, 40}});
    Rotulos(CdsBairro, {{"DES_BAIRRO", "Descrição bairro"}});

    chain(SdsCidade, DspCidade, CdsCidade, "Select * from CIDADE",
          {{"COD_CIDADE", Integer},
           {"DES_NOME", String, 40},
           {"COD_UF", String, 2},
           {"VLR_DISTANCIA_CAPITAL", Integer},
           {"VLR_POPULACAO", Integer},
           {"COD_IBGE", Integer}});
    Obrigatorios(CdsCidade, "COD_IBGE");

    // Built once and reused: nomeEndereco is spliced into the supplier columns below, and cliente
    // serves both client chains.
    const QList<Coluna> nomeEndereco = ColunasNomeEndereco();
    const QList<Coluna> cliente = ColunasCliente();
    chain(SdsCliente, DspCliente, CdsCliente, "Select * from CLIENTE", cliente);
    // Only CdsCliente loses COD_PAIS; CdsClienteNew, declared next from the same list, keeps it.
    CdsCliente.removeField("COD_PAIS");
    chain(SdsClienteNew, DspClienteNew, CdsClienteNew,
          "Select * from CLIENTE where cliente.COD_CLIENTE = :COD_CLIE", cliente);
    // Both client datasets get the same six labels.
    for (data::ClientDataSet* cds : {&CdsCliente, &CdsClienteNew})
        Rotulos(*cds, {{"NOM_RAZAO_SOCIAL", "Nome razão social"},
                       {"NOM_FANTASIA", "Nome fantasia"},
                       {"DES_E_MAIL", "Descrição e mail"},
                       {"DES_ENDERECO", "Descrição endereço"},
                       {"DES_CEP", "Descrição c.e.p."},
                       {"DES_FONE", "Descrição fone"}});

    chain(SdsComprador, DspComprador, CdsComprador, "Select * from COMPRADOR",
          {{"COD_EMP", Integer},
           {"COD_COMPRADOR", Integer},
           {"DES_NOM", String, 40},
           {"TIP_STA", String, 1},
           {"DES_FONE", String, 13},
           {"DES_CELULAR", String, 14}});
    Rotulos(CdsComprador, {{"DES_NOM", "Descrição nome"},
                           {"DES_FONE", "Descrição fone"},
                           {"DES_CELULAR", "Descrição celular"}});

    // Ordered, so that the row a reader stands on after opening is always the same company.
    const QList<Coluna> empresa = {{"COD_EMP", Integer},
                                   {"NOM_RAZAO_SOCIAL", String, 40},
                                   {"NOM_FANTASIA", String, 40},
                                   {"DES_ENDERECO", String, 40},
                                   {"DES_COMPLEMENTO_ENDERECO", String, 40},
                                   {"COD_SETOR", Integer},
                                   {"COD_CIDADE", Integer},
                                   {"DES_CEP", String, 10},
                                   {"DES_UF", String, 2},
                                   {"COD_CNPJ", FixedChar, 18},
                                   {"COD_INSC_ESTADUAL", String, 14},
                                   {"COD_INSC_MUNICIPAL", String, 14},
                                   {"DES_FONE", FixedChar, 13},
                                   {"DES_FAX", FixedChar, 13},
                                   {"DIGITA_PRECO_VENDA", String, 1},
                                   {"ESTOQUE_NEGATIVO", String, 1},
                                   {"CONTROLA_DATA_ENTREGA", String, 1},
                                   {"SIMPLES_NACIONAL", String, 1},
                                   {"DIGITA_COD_PRODUTO", String, 1},
                                   {"IMPRIME_CODPRODFORN_DANFE", String, 1},
                                   {"SOMAIPIBASECALCICMS", String, 1},
                                   {"QTD_CASAS_PEDIDO", Integer},
                                   {"QTD_CASAS_ENTRADA", Integer},
                                   {"QTD_CASAS_ENT_QTD_PROD", Integer},
                                   {"EXIGE_LOTE_PED_SAIDA", String, 1},
                                   {"IMPRIME_DESC_COMPL_NFE", String, 1},
                                   {"GERA_NFCE", String, 1},
                                   {"USA_COMISSAO_PEDIDO", String, 1},
                                   {"IMP_PEDIDO_PERSONALIZADO", String, 1},
                                   {"COD_CONSFINAL", Integer}};
    // CdsEmpresa feeds the seller form's company lookup, where COD_EMP is shown by
    // NOM_RAZAO_SOCIAL.
    chain(SdsEmpresa, DspEmpresa, CdsEmpresa, "Select * from EMPRESA order by COD_EMP", empresa);
    Rotulos(CdsEmpresa, {{"DES_UF", "Descrição u.f."},
                         {"COD_CIDADE", "Código cidade"},
                         {"COD_SETOR", "Código setor"},
                         {"NOM_RAZAO_SOCIAL", "Nome razão social"},
                         {"COD_CNPJ", "Código c.n.p.j."},
                         {"COD_INSC_ESTADUAL", "Código inscrição estadual"}});
    // A second chain over the same statement and columns; ChavesEmpresa closes and reopens only
    // this one, so CdsEmpresa's open rows and position are left alone.
    chain(sdsEmpresa1, dspEmpresa1, cdsEmpresa1, "Select * from EMPRESA order by COD_EMP", empresa);

    // QList + keeps the order: supplier keys first, then the shared name and address columns, then
    // the supplier's own columns.
    const QList<Coluna> fornecedor =
        QList<Coluna>{{"COD_EMP", Integer},
                      {"COD_FORNECEDOR", Integer},
                      {"COD_CNPJ_CIC", String, 18},
                      {"COD_INSC_ESTADUAL", String, 14},
                      {"COD_INSC_MUNICIPAL", String, 14}} +
        nomeEndereco + QList<Coluna>{{"NOM_CONTATO", String, 20},   {"COD_TIPO_FORNECEDOR", Integer},
                                     {"COD_COMPRADOR", Integer},    {"TIP_STA", String, 1},
                                     {"PRZ_ENTREGA", Integer},      {"TIP_PESSOA", String, 1},
                                     {"TRANSPORTADORA", String, 1}, {"DES_SITE", String, 100},
                                     {"DES_EML", String, 100},      {"DES_COND_PAGTO", String, 80}};
    chain(SdsFornecedor, DspFornecedor, CdsFornecedor, "Select * from FORNECEDOR", fornecedor);
    Rotulos(CdsFornecedor, {{"NOM_RAZAO_SOCIAL", "Nome razão social"},
                            {"COD_COMPRADOR", "Código comprador"},
                            {"COD_CNPJ_CIC", "Código c.n.p.j. cic"},
                            {"COD_INSC_ESTADUAL", "Código inscrição estadual"},
                            {"TIP_STA", "Tipo status"},
                            {"DES_UF", "Descrição u.f."},
                            {"COD_CIDADE", "Código cidade"},
                            {"COD_SETOR", "Código setor"}});
    // Carriers are the suppliers flagged TRANSPORTADORA = 'S'; only their code and name are
    // declared.
    chain(SdsTransportadora, DspTransportadora, CdsTransportadora,
          "select * from fornecedor where fornecedor.TRANSPORTADORA = 'S'",
          {{"COD_FORNECEDOR", Integer}, {"NOM_RAZAO_SOCIAL", String, 40}});

    chain(SdsFuncaoUsuario, DspFuncaoUsuario, CdsFuncaoUsuario, "Select * from FUNCAO_USUARIO",
          {{"COD_EMP", Integer},
           {"COD_FUNCAO", Integer},
           {"DES_FUNCAO", String, 20},
           {"STA_ATIVO", String, 1},
           {"LIBERDADE", String, 1}});
    Rotulos(CdsFuncaoUsuario, {{"COD_EMP", "Código empresa"},
                               {"COD_FUNCAO", "Código função"},
                               {"DES_FUNCAO", "Descrição função"},
                               {"STA_ATIVO", "Status"},
                               {"LIBERDADE", "Liberdade"}});
    // DES_SENHA holds the password's hash, which needs the column's full width.
    chain(SdsUsuario, DspUsuario, CdsUsuario, "Select * from USUARIO",
          {{"COD_EMP", Integer},
           {"COD_USUARIO", Integer},
           {"NOM_USUARIO", String, 20},
           {"DES_SENHA", String, 128},
           {"COD_FUNCAO", Integer}});
    Rotulos(CdsUsuario, {{"COD_EMP", "Código empresa"},
                         {"COD_USUARIO", "Código usuario"},
                         {"NOM_USUARIO", "Nome usuario"},
                         {"DES_SENHA", "Descrição senha"},
                         {"COD_FUNCAO", "Código função"}});

    chain(SdsGrupoContaGerencial, DspGrupoContaGerencial, CdsGrupoContaGerencial, "SELECT * FROM GRUPO_CONTA",
          {{"COD_GRUPO", Integer}, {"DES_GRUPO", String, 40}});
    // Obrigatorios takes several field names in one string, separated by semicolons, as here and
    // below.
    Obrigatorios(CdsGrupoContaGerencial, "COD_GRUPO;DES_GRUPO");
    chain(SdsContaGerencial, DspContaGerencial, CdsContagerencial, "SELECT * FROM CONTA",
          {{"COD_CONTA", Integer},
           {"DES_CONTA", String, 40},
           {"COD_GRUPO", Integer},
           {"TIPO", String, 1},
           {"INVESTIMENTO", String, 1}});
    Obrigatorios(CdsContagerencial, "COD_CONTA;DES_CONTA;COD_GRUPO;TIPO;INVESTIMENTO");

    chain(sdsPais, dspPais, cdsPais, "Select * from PAIS", {{"COD_PAIS", Integer}, {"NOME", String, 40}});

    chain(SdsSitCredito, DspSitCredito, CdsSitCredito, "Select * from SIT_CREDITO",
          {{"COD_SIT_CREDITO", Integer},
           {"DES_NOME", String, 40},
           {"SIT_PRB_VENDA", String, 1},
           {"SIT_PRB_CHEQUE", String, 1},
           {"SIT_PRB_DINHEIRO", String, 1}});
    chain(SdsTipoCliente, DspTipoCliente, CdsTipoCliente, "Select * from TIP_CLIENTE",
          {{"COD_EMP", Integer},
           {"COD_TIP_CLIENTE", Integer},
           {"DES_NOM", String, 40},
           {"TIP_STA", String, 1}});
    Rotulos(CdsTipoCliente, {{"DES_NOM", "Descrição nome"}, {"TIP_STA", "Tipo status"}});
    chain(SdsTipoDocumento, DspTipoDocumento, CdsTipoDocumento, "Select * from TIP_DOCUMENTO",
          {{"COD_EMP", Integer},
           {"COD_TIP_DOC", Integer},
           {"DES_TIP_DOC", String, 20},
           {"STA_EMITE_BOLETO", String, 1}});
    Rotulos(CdsTipoDocumento,
            {{"DES_TIP_DOC", "Descrição tipo documento"}, {"STA_EMITE_BOLETO", "Emite boleto"}});
    Obrigatorios(CdsTipoDocumento, "STA_EMITE_BOLETO");

    // Shared by two chains over UF; CdsUf is the one the state form edits and the one the vehicle
    // form's COD_UF lookup reads.
    const QList<Coluna> uf = {{"COD_UF", String, 2}, {"DES_NOM", String, 40}};
    chain(SdsUf, DspUf, CdsUf, "Select * from UF", uf);
    chain(SdsAux, DspAux, CdsAux, "Select * from UF", uf);
    // Only CdsAux is limited to one row per packet; CdsUf, over the same statement, keeps its
    // default.
    CdsAux.setPacketRecords(1);

    // Same columns for the whole-table counter chain and for the filtered one below.
    const QList<Coluna> controleNum = {
        {"COD_EMP", Integer}, {"DES_CODIGO", String, 50}, {"VLR_CODIGO", Integer}};
    chain(SdsControleNum, DspControleNum, CdsControleNum, "Select * from CONTROLE_NUM", controleNum);
    Rotulos(
        CdsControleNum,
        {{"COD_EMP", "Código empresa"}, {"DES_CODIGO", "Descrição codigo"}, {"VLR_CODIGO", "Valor codigo"}});
    // Selects the counter row of one company and one code name, given :COD_EMP and :DESC_OPE;
    // CopiaProduto reads the new product code back through it.
    chain(sqldsContNum, dspContNum, cdsContNum,
          "select * FROM controle_num WHERE controle_num.cod_emp = :COD_EMP AND controle_num.des_codigo = "
          ":DESC_OPE",
          controleNum);

    chain(SdsTabelaVenda, DspTabelaVenda, CdsTabelaVenda, "Select * from TABELA_VENDA",
          {{"COD_EMP", Integer},
           {"COD_TABELA_VENDA", Integer},
           {"DES_NOM", String, 40},
           {"TIP_STA", String, 1}});
    Rotulos(CdsTabelaVenda, {{"DES_NOM", "Descrição nome"}});
    // PER_JURO is Decimal 15,2, so FormatosPadrao gives it the two-place display and edit formats.
    chain(SdsPrzTabela, DspPrzTabela, CdsPrzTabela, "Select * from PRZ_TABELA",
          {{"COD_TABELA_VENDA", Integer},
           {"COD_EMP", Integer},
           {"DES_PRZ", String, 10},
           {"PER_JURO", Decimal, 15, 2}});
    Rotulos(CdsPrzTabela, {{"COD_TABELA_VENDA", "Código da tabela de venda"},
                           {"COD_EMP", "Código da empresa"},
                           {"DES_PRZ", "Descrição prazo da tabela"},
                           {"PER_JURO", "Percentual de juros"}});
    Obrigatorios(CdsPrzTabela, "COD_TABELA_VENDA;COD_EMP;DES_PRZ");
    // Ordered by code, so the rows opened at construction for the order form come in code order.
    chain(SdsCondPgto, DspCondPgto, CdsCondPgto, "SELECT * FROM COND_PGTO\nORDER BY COND_PGTO.COD_COND_PGTO",
          {{"COD_COND_PGTO", Integer},
           {"DES_COND_PGTO", String, 40},
           {"VLR_MINIMO", Decimal, 15, 2},
           {"DES_PRZ_TABELA", String, 10},
           {"COD_TABELA_VENDA", Integer},
           {"PRZ_MEDIO", Integer},
           {"BONIFICACAO", String, 1},
           {"INCLUI_REL_VENDAS", String, 1},
           {"ENVIA_MOBILE", String, 1}});
    Rotulos(CdsCondPgto, {{"COD_COND_PGTO", "Código"},
                          {"DES_COND_PGTO", "Descrição condição pagamento"},
                          {"VLR_MINIMO", "Valor mínimo"},
                          {"DES_PRZ_TABELA", "Descrição prazo tabela"},
                          {"COD_TABELA_VENDA", "Tabela de venda"},
                          {"PRZ_MEDIO", "Prazo Médio"}});
    Obrigatorios(CdsCondPgto, "COD_COND_PGTO;DES_PRZ_TABELA;COD_TABELA_VENDA");
    chain(SdsCondPgtoPrz, DspCondPgtoPrz, CdsCondPgtoPrz, "Select * from COND_PGTO_PRZ",
          {{"COD_COND_PGTO", Integer}, {"QTD_DIAS_PRZ", Integer}});
    Rotulos(CdsCondPgtoPrz,
            {{"COD_COND_PGTO", "Condição pagamento "}, {"QTD_DIAS_PRZ", "Quant. dias prazo"}});
    Obrigatorios(CdsCondPgtoPrz, "COD_COND_PGTO");
}

// Rereads cdsEmpresa1 and copies its current row into the struct: nine text switches through
// asString and four counts through asInteger narrowed to int.
TChavesEmpresa TDMCadastro::ChavesEmpresa()
{
    // Closing first makes the open fetch EMPRESA again, so a switch changed since the last call is
    // seen.
    cdsEmpresa1.close();
    cdsEmpresa1.open();
    TChavesEmpresa c;
    // With no company row the struct goes back as it was built: empty texts and zero counts.
    if (cdsEmpresa1.isEmpty())
        return c;
    auto texto = [this](const char* campo) {
        return cdsEmpresa1.field(QString::fromLatin1(campo)).asString();
    };
    auto numero = [this](const char* campo) {
        // asInteger's result is narrowed to int; all four count columns are declared Integer in
        // the chain.
        return int(cdsEmpresa1.field(QString::fromLatin1(campo)).asInteger());
    };
    c.DIGITA_PRECO_VENDA = texto("DIGITA_PRECO_VENDA");
    c.ESTOQUE_NEGATIVO = texto("ESTOQUE_NEGATIVO");
    c.SIMPLES_NACIONAL = texto("SIMPLES_NACIONAL");
    c.DIGITA_COD_PRODUTO = texto("DIGITA_COD_PRODUTO");
    c.IMPRIME_CODPRODFORN_DANFE = texto("IMPRIME_CODPRODFORN_DANFE");
    c.EXIGE_LOTE_PED_SAIDA = texto("EXIGE_LOTE_PED_SAIDA");
    c.IMPRIME_DESC_COMPL_NFE = texto("IMPRIME_DESC_COMPL_NFE");
    c.GERA_NFCE = texto("GERA_NFCE");
    c.USA_COMISSAO_PEDIDO = texto("USA_COMISSAO_PEDIDO");
    c.QTD_CASAS_PEDIDO = numero("QTD_CASAS_PEDIDO");
    c.QTD_CASAS_ENTRADA = numero("QTD_CASAS_ENTRADA");
    c.QTD_CASAS_ENT_QTD_PROD = numero("QTD_CASAS_ENT_QTD_PROD");
    c.COD_CONSFINAL = numero("COD_CONSFINAL");
    return c;
}

// Refuses before computing. The package is checked first, so the subtraction below always works on
// 0..9; then the product is checked against the largest value that still fits. Example: product
// 1234 and package 5 give 12345.
int CodProdEmb(qint64 CodProduto, qint64 CodEmbalagem)
{
    if (CodEmbalagem < 0 || CodEmbalagem > 9)
        throw data::Error(QString::fromUtf8("Código de embalagem %1 inválido: a embalagem vai de 0 a 9.")
                              .arg(CodEmbalagem));
    constexpr qint64 maior = std::numeric_limits<qint32>::max();
    // The bound is (2147483647 - package) / 10, rounded down. Package 7: 214748364 passes (giving
    // exactly 2147483647) and 214748365 is refused. Package 8: the bound is 214748363, since
    // 214748364 would give 2147483648.
    if (CodProduto < 0 || CodProduto > (maior - CodEmbalagem) / 10)
        throw data::Error(QString::fromUtf8("Código de produto %1 inválido: o código produto-embalagem "
                                            "(COD_PROD_EMB) não pode passar de %2.")
                              .arg(CodProduto)
                              .arg(maior));
    // The checks above keep product times ten plus package within qint32, so the int cast loses
    // nothing.
    return int(CodProduto * 10 + CodEmbalagem);
}

TProdutoEmbalagem SeparaCodProdEmb(qint64 CodProdEmb)
{
    // Same upper limit as CodProdEmb's result, so any key it produced comes back unrefused.
    if (CodProdEmb < 0 || CodProdEmb > std::numeric_limits<qint32>::max())
        throw data::Error(QString::fromUtf8("Código produto-embalagem %1 inválido.").arg(CodProdEmb));
    // Division and remainder by 10 undo the packing: 12345 gives product 1234 and package 5; 7
    // gives product 0 and package 7.
    return {int(CodProdEmb / 10), int(CodProdEmb % 10)};
}
