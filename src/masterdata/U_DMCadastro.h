#pragma once

#include "comum/DataModule.h"
#include "platform/data/StoredProc.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

// The company switches of EMPRESA, as every reader takes them: from the first company row (lowest
// COD_EMP), whichever company is logged. Texts are 'S' / 'N' (empty when the column is empty or there
// is no company row); counts are 0 when empty.
struct TChavesEmpresa
{
    QString DIGITA_PRECO_VENDA;
    QString ESTOQUE_NEGATIVO;
    QString SIMPLES_NACIONAL;
    QString DIGITA_COD_PRODUTO;
    QString IMPRIME_CODPRODFORN_DANFE;
    QString EXIGE_LOTE_PED_SAIDA;
    QString IMPRIME_DESC_COMPL_NFE;
    QString GERA_NFCE;
    QString USA_COMISSAO_PEDIDO;
    int QTD_CASAS_PEDIDO = 0;
    int QTD_CASAS_ENTRADA = 0;
    int QTD_CASAS_ENT_QTD_PROD = 0;
    int COD_CONSFINAL = 0;
};

// The master-data module: one chain (SQL dataset -> provider -> client dataset with persistent fields)
// per master table, and the stored procedures the other modules and forms run. It binds no events: the
// forms attach theirs to the shared client datasets, and the start-up hooks the module through the
// providers and client datasets that TDataModule lists in creation order.
//
//   DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
//   DMCadastro->CdsBairro.open();
//   DMCadastro->spClieCad.params().param("CNPJ_CPF").setValue(documento);
//   DMCadastro->spClieCad.execProc();
//
// CdsCondPgto and CdsEmbalagem are open once the module exists; the others open on first use.
class TDMCadastro : public TDataModule
{
public:
    explicit TDMCadastro(db::Connection& connection);

    // Closes and reopens cdsEmpresa1 and reads the switches of the row it then stands on.
    TChavesEmpresa ChavesEmpresa();

    // --- copy of a product ("&Copiar produto"), on the module's connection: the product row with
    // its packages and tax rows under a new code. CopiaProduto draws the code from the counter
    // (spCopiaProduto) and reads it back (cdsContNum) in one transaction, so the code read is this
    // copy's even while other workstations copy; CopiaProduto_2 takes the code given
    // (spCopiaProduto_2), which the database refuses when it is taken.
    int CopiaProduto(int CodEmp, int CodProduto);
    void CopiaProduto_2(int CodEmp, int CodProduto, int NovoCodigo);

    // --- places, parties, users and small code tables
    data::SqlDataSet SdsBairro{nullptr, {}, "SdsBairro"};
    data::Provider DspBairro{nullptr, "DspBairro"};
    data::ClientDataSet CdsBairro{nullptr, "CdsBairro"};
    data::SqlDataSet SdsCidade{nullptr, {}, "SdsCidade"};
    data::Provider DspCidade{nullptr, "DspCidade"};
    data::ClientDataSet CdsCidade{nullptr, "CdsCidade"};
    data::SqlDataSet SdsCliente{nullptr, {}, "SdsCliente"};
    data::Provider DspCliente{nullptr, "DspCliente"};
    data::ClientDataSet CdsCliente{nullptr, "CdsCliente"};
    data::SqlDataSet SdsClienteNew{nullptr, {}, "SdsClienteNew"};
    data::Provider DspClienteNew{nullptr, "DspClienteNew"};
    data::ClientDataSet CdsClienteNew{nullptr, "CdsClienteNew"};
    data::SqlDataSet SdsComprador{nullptr, {}, "SdsComprador"};
    data::Provider DspComprador{nullptr, "DspComprador"};
    data::ClientDataSet CdsComprador{nullptr, "CdsComprador"};
    data::SqlDataSet SdsEmpresa{nullptr, {}, "SdsEmpresa"};
    data::Provider DspEmpresa{nullptr, "DspEmpresa"};
    data::ClientDataSet CdsEmpresa{nullptr, "CdsEmpresa"};
    data::SqlDataSet sdsEmpresa1{nullptr, {}, "sdsEmpresa1"};
    data::Provider dspEmpresa1{nullptr, "dspEmpresa1"};
    data::ClientDataSet cdsEmpresa1{nullptr, "cdsEmpresa1"};
    data::SqlDataSet SdsFornecedor{nullptr, {}, "SdsFornecedor"};
    data::Provider DspFornecedor{nullptr, "DspFornecedor"};
    data::ClientDataSet CdsFornecedor{nullptr, "CdsFornecedor"};
    data::SqlDataSet SdsTransportadora{nullptr, {}, "SdsTransportadora"};
    data::Provider DspTransportadora{nullptr, "DspTransportadora"};
    data::ClientDataSet CdsTransportadora{nullptr, "CdsTransportadora"};
    data::SqlDataSet SdsFuncaoUsuario{nullptr, {}, "SdsFuncaoUsuario"};
    data::Provider DspFuncaoUsuario{nullptr, "DspFuncaoUsuario"};
    data::ClientDataSet CdsFuncaoUsuario{nullptr, "CdsFuncaoUsuario"};
    data::SqlDataSet SdsUsuario{nullptr, {}, "SdsUsuario"};
    data::Provider DspUsuario{nullptr, "DspUsuario"};
    data::ClientDataSet CdsUsuario{nullptr, "CdsUsuario"};
    data::SqlDataSet SdsGrupoContaGerencial{nullptr, {}, "SdsGrupoContaGerencial"};
    data::Provider DspGrupoContaGerencial{nullptr, "DspGrupoContaGerencial"};
    data::ClientDataSet CdsGrupoContaGerencial{nullptr, "CdsGrupoContaGerencial"};
    data::SqlDataSet SdsContaGerencial{nullptr, {}, "SdsContaGerencial"};
    data::Provider DspContaGerencial{nullptr, "DspContaGerencial"};
    data::ClientDataSet CdsContagerencial{nullptr, "CdsContagerencial"};
    data::SqlDataSet sdsPais{nullptr, {}, "sdsPais"};
    data::Provider dspPais{nullptr, "dspPais"};
    data::ClientDataSet cdsPais{nullptr, "cdsPais"};
    data::SqlDataSet SdsSitCredito{nullptr, {}, "SdsSitCredito"};
    data::Provider DspSitCredito{nullptr, "DspSitCredito"};
    data::ClientDataSet CdsSitCredito{nullptr, "CdsSitCredito"};
    data::SqlDataSet SdsTipoCliente{nullptr, {}, "SdsTipoCliente"};
    data::Provider DspTipoCliente{nullptr, "DspTipoCliente"};
    data::ClientDataSet CdsTipoCliente{nullptr, "CdsTipoCliente"};
    data::SqlDataSet SdsTipoDocumento{nullptr, {}, "SdsTipoDocumento"};
    data::Provider DspTipoDocumento{nullptr, "DspTipoDocumento"};
    data::ClientDataSet CdsTipoDocumento{nullptr, "CdsTipoDocumento"};
    data::SqlDataSet SdsUf{nullptr, {}, "SdsUf"};
    data::Provider DspUf{nullptr, "DspUf"};
    data::ClientDataSet CdsUf{nullptr, "CdsUf"};
    data::SqlDataSet SdsAux{nullptr, {}, "SdsAux"};
    data::Provider DspAux{nullptr, "DspAux"};
    data::ClientDataSet CdsAux{nullptr, "CdsAux"};
    data::SqlDataSet SdsControleNum{nullptr, {}, "SdsControleNum"};
    data::Provider DspControleNum{nullptr, "DspControleNum"};
    data::ClientDataSet CdsControleNum{nullptr, "CdsControleNum"};
    data::SqlDataSet sqldsContNum{nullptr, {}, "sqldsContNum"};
    data::Provider dspContNum{nullptr, "dspContNum"};
    data::ClientDataSet cdsContNum{nullptr, "cdsContNum"};

    // --- products and packages, tax tables
    data::SqlDataSet SdsProduto{nullptr, {}, "SdsProduto"};
    data::Provider DspProduto{nullptr, "DspProduto"};
    data::ClientDataSet CdsProduto{nullptr, "CdsProduto"};
    data::SqlDataSet SdsEmbalagem{nullptr, {}, "SdsEmbalagem"};
    data::Provider DspEmbalagem{nullptr, "DspEmbalagem"};
    data::ClientDataSet CdsEmbalagem{nullptr, "CdsEmbalagem"};
    data::SqlDataSet SdsGrupoProduto{nullptr, {}, "SdsGrupoProduto"};
    data::Provider DspGrupoProduto{nullptr, "DspGrupoProduto"};
    data::ClientDataSet CdsGrupoProduto{nullptr, "CdsGrupoProduto"};
    data::SqlDataSet SdsSitProduto{nullptr, {}, "SdsSitProduto"};
    data::Provider DspSitProduto{nullptr, "DspSitProduto"};
    data::ClientDataSet CdsSitProduto{nullptr, "CdsSitProduto"};
    data::SqlDataSet SdsCodigoFiscal{nullptr, {}, "SdsCodigoFiscal"};
    data::Provider DspCodigoFiscal{nullptr, "DspCodigoFiscal"};
    data::ClientDataSet CdsCodigoFiscal{nullptr, "CdsCodigoFiscal"};
    data::SqlDataSet SdsCfop{nullptr, {}, "SdsCfop"};
    data::Provider DspCfop{nullptr, "DspCfop"};
    data::ClientDataSet CdsCfop{nullptr, "CdsCfop"};
    data::SqlDataSet SdsProdutoFiscal{nullptr, {}, "SdsProdutoFiscal"};
    data::Provider DspProdutoFiscal{nullptr, "DspProdutoFiscal"};
    data::ClientDataSet CdsProdutoFiscal{nullptr, "CdsProdutoFiscal"};
    data::SqlDataSet SdsFiscalProduto{nullptr, {}, "SdsFiscalProduto"};
    data::Provider DspFiscalProduto{nullptr, "DspFiscalProduto"};
    data::ClientDataSet CdsFiscalProduto{nullptr, "CdsFiscalProduto"};

    // --- sales force
    data::SqlDataSet SdsTipVenda{nullptr, {}, "SdsTipVenda"};
    data::Provider DspTipVenda{nullptr, "DspTipVenda"};
    data::ClientDataSet CdsTipVenda{nullptr, "CdsTipVenda"};
    data::SqlDataSet SdsVendedor{nullptr, {}, "SdsVendedor"};
    data::Provider DspVendedor{nullptr, "DspVendedor"};
    data::ClientDataSet CdsVendedor{nullptr, "CdsVendedor"};
    data::SqlDataSet SdsSupervisor{nullptr, {}, "SdsSupervisor"};
    data::Provider DspSupervisor{nullptr, "DspSupervisor"};
    data::ClientDataSet CdsSupervisor{nullptr, "CdsSupervisor"};
    data::SqlDataSet SdsGerente{nullptr, {}, "SdsGerente"};
    data::Provider DspGerente{nullptr, "DspGerente"};
    data::ClientDataSet CdsGerente{nullptr, "CdsGerente"};
    data::SqlDataSet SdsGrupoComissao{nullptr, {}, "SdsGrupoComissao"};
    data::Provider DspGrupoComissao{nullptr, "DspGrupoComissao"};
    data::ClientDataSet CdsGrupoComissao{nullptr, "CdsGrupoComissao"};
    data::SqlDataSet SdsComissaoGrupo{nullptr, {}, "SdsComissaoGrupo"};
    data::Provider DspComissaoGrupo{nullptr, "DspComissaoGrupo"};
    data::ClientDataSet CdsComissaoGrupo{nullptr, "CdsComissaoGrupo"};
    data::SqlDataSet SdsComissaoVendedor{nullptr, {}, "SdsComissaoVendedor"};
    data::Provider DspComissaoVendedor{nullptr, "DspComissaoVendedor"};
    data::ClientDataSet CdsComissaoVendedor{nullptr, "CdsComissaoVendedor"};
    data::SqlDataSet SdsRede{nullptr, {}, "SdsRede"};
    data::Provider DspRede{nullptr, "DspRede"};
    data::ClientDataSet CdsRede{nullptr, "CdsRede"};
    data::SqlDataSet SdsAtendimento{nullptr, {}, "SdsAtendimento"};
    data::Provider DspAtendimento{nullptr, "DspAtendimento"};
    data::ClientDataSet CdsAtendimento{nullptr, "CdsAtendimento"};

    // --- delivery, equipment and loans
    data::SqlDataSet SdsRotaEntrega{nullptr, {}, "SdsRotaEntrega"};
    data::Provider DspRotaEntrega{nullptr, "DspRotaEntrega"};
    data::ClientDataSet CdsRotaEntrega{nullptr, "CdsRotaEntrega"};
    data::SqlDataSet SdsEntregador{nullptr, {}, "SdsEntregador"};
    data::Provider DspEntregador{nullptr, "DspEntregador"};
    data::ClientDataSet CdsEntregador{nullptr, "CdsEntregador"};
    data::SqlDataSet SdsVeiculo{nullptr, {}, "SdsVeiculo"};
    data::Provider DspVeiculo{nullptr, "DspVeiculo"};
    data::ClientDataSet CdsVeiculo{nullptr, "CdsVeiculo"};
    data::SqlDataSet sdsEquipamento{nullptr, {}, "sdsEquipamento"};
    data::Provider dspEquipamento{nullptr, "dspEquipamento"};
    data::ClientDataSet cdsEquipamento{nullptr, "cdsEquipamento"};
    data::SqlDataSet sdsComodato{nullptr, {}, "sdsComodato"};
    data::Provider dspComodato{nullptr, "dspComodato"};
    data::ClientDataSet cdsComodato{nullptr, "cdsComodato"};

    // --- sale tables, their terms and the payment conditions
    data::SqlDataSet SdsTabelaVenda{nullptr, {}, "SdsTabelaVenda"};
    data::Provider DspTabelaVenda{nullptr, "DspTabelaVenda"};
    data::ClientDataSet CdsTabelaVenda{nullptr, "CdsTabelaVenda"};
    data::SqlDataSet SdsPrzTabela{nullptr, {}, "SdsPrzTabela"};
    data::Provider DspPrzTabela{nullptr, "DspPrzTabela"};
    data::ClientDataSet CdsPrzTabela{nullptr, "CdsPrzTabela"};
    data::SqlDataSet SdsCondPgto{nullptr, {}, "SdsCondPgto"};
    data::Provider DspCondPgto{nullptr, "DspCondPgto"};
    data::ClientDataSet CdsCondPgto{nullptr, "CdsCondPgto"};
    data::SqlDataSet SdsCondPgtoPrz{nullptr, {}, "SdsCondPgtoPrz"};
    data::Provider DspCondPgtoPrz{nullptr, "DspCondPgtoPrz"};
    data::ClientDataSet CdsCondPgtoPrz{nullptr, "CdsCondPgtoPrz"};

    // --- the client search of the client registration (the order form's twin is in DMVenda): the
    // statement with its seven text parameters, read 50 rows at a time as a grid scrolls
    data::SqlDataSet sqldsConCadCliente{nullptr, {}, "sqldsConCadCliente"};
    data::Provider dspConCadCliente{nullptr, "dspConCadCliente"};
    data::ClientDataSet cdsConCadCliente{nullptr, "cdsConCadCliente"};
    static QString ConsultaClienteSql();
    // The same row of the client whose code is :COD_CLIENTE exactly (of any company), read by its code.
    static QString ClientePorCodigoSql();
    // The columns of a client row, and of a search row (with the city and district names).
    static QList<Coluna> ColunasCliente();
    static QList<Coluna> ColunasConsultaCliente();
    // Dates shown "dd/MM/yyyy" and typed through "!99/99/9999;1;_"; decimals of scale 2 and 3 shown
    // with thousands and typed plain: the formats of every chain of the module.
    static void FormatosPadrao(data::ClientDataSet& Cds);

    // --- NF-e and NFC-e request files: a document's header, items, carrier and titles. Parameters
    // COD_EMP, COD_NF, COD_SERIE and, for the header and the items, TPDOCF (the document kind).
    data::SqlDataSet SqlDsNfe{nullptr, {}, "SqlDsNfe"};
    data::Provider DspNfe{nullptr, "DspNfe"};
    data::ClientDataSet CdsNfe{nullptr, "CdsNfe"};
    data::SqlDataSet SQLDsNfeItens{nullptr, {}, "SQLDsNfeItens"};
    data::Provider DspNfeItens{nullptr, "DspNfeItens"};
    data::ClientDataSet CdsNfeitens{nullptr, "CdsNfeitens"};
    data::SqlDataSet SqlDsNfeTransp{nullptr, {}, "SqlDsNfeTransp"};
    data::Provider DspNfeTransp{nullptr, "DspNfeTransp"};
    data::ClientDataSet CdsNfeTransp{nullptr, "CdsNfeTransp"};
    data::SqlDataSet SqlDsCobrDup{nullptr, {}, "SqlDsCobrDup"};
    data::Provider DspCobrDup{nullptr, "DspCobrDup"};
    data::ClientDataSet cdsCobrDup{nullptr, "cdsCobrDup"};

    // --- price rows of the sale tables, the priced-product list and the bulk price change
    data::SqlDataSet SdsTabelaPreco{nullptr, {}, "SdsTabelaPreco"};
    data::Provider DspTabelaPreco{nullptr, "DspTabelaPreco"};
    data::ClientDataSet CdsTabelaPreco{nullptr, "CdsTabelaPreco"};
    data::SqlDataSet sdsProdutoTab{nullptr, {}, "sdsProdutoTab"};
    data::Provider dspProdutoTab{nullptr, "dspProdutoTab"};
    data::ClientDataSet cdsProdutoTab{nullptr, "cdsProdutoTab"};
    data::SqlDataSet SdsAltVariosPrecos{nullptr, {}, "SdsAltVariosPrecos"};
    data::Provider dspAltVariosPrecos{nullptr, "dspAltVariosPrecos"};
    data::ClientDataSet cdsAltVariosPrecos{nullptr, "cdsAltVariosPrecos"};
    data::SqlDataSet sdsLinhaProduto{nullptr, {}, "sdsLinhaProduto"};
    data::Provider dspLinhaProduto{nullptr, "dspLinhaProduto"};
    data::ClientDataSet cdsLinhaProduto{nullptr, "cdsLinhaProduto"};

    // --- stored procedures: set the inputs by name, execProc, read the outputs by name
    data::StoredProc spClieCad{nullptr, "PRC_RET_CLIE_CAD"};
    data::StoredProc spCopiaProduto{nullptr, "PRC_COPIA_PRODUTO"};
    data::StoredProc spCopiaProduto_2{nullptr, "PRC_COPIA_PRODUTO_2"};
    data::StoredProc spReplicaParamProduto{nullptr, "PRC_REPLICA_PRODUTO_FISCAL"};
    data::StoredProc spGeraNumPedMob{nullptr, "PRC_GERA_NUMPEDMOB"};
    data::StoredProc spGravaEstoque{nullptr, "PRC_GRAVA_ESTOQUE_DIARIO"};
    data::StoredProc spCalculaPrcVnd{nullptr, "PRC_CALCULA_PRC_VND"};
    data::StoredProc spNossoNum{nullptr, "PRC_COMPLETA_NOSSO_NUMERO"};
    data::StoredProc spCadMb{nullptr, "PRC_RET_NOVO_CLIE_MB"};
    data::StoredProc spAlertaRemessa{nullptr, "PRC_ALERTA_REMESSA"};

private:
    // The chain with its persistent fields; dates and decimals get the shared display formats and
    // edit masks.
    void chain(data::SqlDataSet& sds, data::Provider& dsp, data::ClientDataSet& cds, const QString& sql,
               const QList<Coluna>& colunas);

    void CriaCadastros();   // places, parties, users, code tables, counters, sale terms
    void CriaProdutos();    // products, packages, tax tables
    void CriaForcaVendas(); // sales force, delivery, equipment
    void CriaConsultaCliente();
    static QList<Coluna> ColunasNomeEndereco(); // a client's or a supplier's name and address
    void CriaNfe();                             // the NF-e and NFC-e request files' datasets

    void CriaPrecos(); // price rows, priced products, bulk price change
};

extern std::unique_ptr<TDMCadastro> DMCadastro;

// COD_PROD_EMB, the product-package key of price rows, order items and invoice items: the digits of
// COD_PRODUTO followed by the one digit of COD_EMBALAGEM (COD_PRODUTO x 10 + COD_EMBALAGEM).
// A package outside 0..9, a negative product, or a key beyond the integer column is refused with a
// data::Error naming the codes.
int CodProdEmb(qint64 CodProduto, qint64 CodEmbalagem);

struct TProdutoEmbalagem
{
    int CodProduto = 0;
    int CodEmbalagem = 0;
};
// The inverse: the product and package of a key (refused when negative).
TProdutoEmbalagem SeparaCodProdEmb(qint64 CodProdEmb);

// The data fields of Modelo declared on Cds (not yet opened), with their labels, formats, masks and
// required flags: a form's own dataset over the same statement as a chain of the module.
void DeclaraCamposComo(data::ClientDataSet& Cds, data::ClientDataSet& Modelo);
