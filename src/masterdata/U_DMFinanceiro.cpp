/*
 * Builds the financial data module on the given connection. Chains over the bank, agency, cash
 * register, financial history and bank account tables are declared first, each with its columns
 * and its required keys, labels or formats. Then come the remittance data sets, the opening of the
 * agency list and, last, the loads awaiting invoicing.
 */
#include "U_DMFinanceiro.h"

// Empty until the start-up creates the module; resetting it destroys every data set the module
// owns.
std::unique_ptr<TDMFinanceiro> DMFinanceiro;

TDMFinanceiro::TDMFinanceiro(db::Connection& Conexao) : TDataModule(Conexao)
{
    using enum data::FieldType;

    chain(SdsBanco, DspBanco, CdsBanco, "Select * from BANCO",
          {{"COD_BANCO", Integer}, {"NOM_BANCO", String, 20}, {"STA_ATIVO", String, 1}});
    Rotulos(CdsBanco,
            {{"COD_BANCO", "Código banco"}, {"NOM_BANCO", "Nome banco"}, {"STA_ATIVO", "Status ativo"}});
    // Only the bank code is required; name and status may stay empty on a post.
    Obrigatorios(CdsBanco, "COD_BANCO");

    chain(SdsAgencia, DspAgencia, CdsAgencia, "Select * from AGENCIA",
          {{"COD_BANCO", Integer},
           {"COD_AGENCIA", String, 11},
           {"NOM_GERENTE", String, 40},
           {"DES_FONE", String, 13},
           {"DES_FAX", String, 13},
           {"DES_FONE_GERENTE", String, 13},
           {"STA_ATIVO", String, 1},
           {"DIGITO_AGENCIA", String, 1}});
    // An agency is keyed by its bank and its code, so the same agency code may appear under two
    // banks.
    Obrigatorios(CdsAgencia, "COD_BANCO;COD_AGENCIA");

    chain(
        SdsCaixa, DspCaixa, CdsCaixa, "Select * from CAIXA",
        {{"COD_EMP", Integer}, {"COD_CAIXA", Integer}, {"NOM_CAIXA", String, 20}, {"STA_ATIVO", String, 1}});
    Rotulos(CdsCaixa, {{"COD_EMP", "Código empresa"},
                       {"COD_CAIXA", "Código caixa"},
                       {"NOM_CAIXA", "Nome caixa"},
                       {"STA_ATIVO", "Status ativo"}});
    // Cash registers belong to a company, so the key pairs COD_EMP with COD_CAIXA.
    Obrigatorios(CdsCaixa, "COD_EMP;COD_CAIXA");

    chain(SdsHistoricoFin, DspHistoricoFin, CdsHistoricoFin, "Select * from HISTORICO_FIN",
          {{"COD_HISTORICO", Integer},
           {"DES_HISTORICO", String, 20},
           {"TIP_DEBITO", String, 1},
           {"TIP_BANCO", String, 1},
           {"COD_CENTRO_CUSTO", Integer}});
    Rotulos(CdsHistoricoFin, {{"COD_HISTORICO", "Código historico"},
                              {"DES_HISTORICO", "Descrição historico"},
                              {"TIP_DEBITO", "Tipo debito"},
                              {"TIP_BANCO", "Tipo banco"},
                              {"COD_CENTRO_CUSTO", "Código centro custo"}});

    chain(SdsContaCorrente, DspContaCorrente, CdsContaCorrente, "Select * from CONTA_CORRENTE",
          {{"COD_EMP", Integer},
           {"COD_BANCO", Integer},
           {"COD_AGENCIA", String, 11},
           {"COD_CONTA_CORRENTE", String, 20},
           {"COD_NOSSO_NUM", String, 20},
           {"STA_ATIVO", String, 1},
           {"COD_TIP_DOC", Integer},
           {"VLR_LIMITE", Decimal, 15, 2},
           {"VLR_CAUCAO", Decimal, 15, 2},
           {"VLR_CAUCIONADO", Decimal, 15, 2},
           {"DIGITO_AGENCIA", String, 1},
           {"COD_CEDENTE", String, 10},
           {"DIGITO_CEDENTE", String, 1},
           {"CARTEIRA", String, 4}});
    // These five columns must be filled before a post: the four that locate the account plus the
    // document type.
    Obrigatorios(CdsContaCorrente, "COD_EMP;COD_BANCO;COD_AGENCIA;COD_CONTA_CORRENTE;COD_TIP_DOC");
    // Display uses digit grouping and the edit format drops it, so 12345.5 shows as 12,345.50 and
    // is edited as 12345.50.
    for (data::Field* f : CdsContaCorrente.fieldList("VLR_LIMITE;VLR_CAUCAO;VLR_CAUCIONADO"))
        f->setDisplayFormat(",0.00").setEditFormat("0.00");

    // Declares the remittance titles and the account's company row, both read only.
    CriaRemessa();

    // The account form's agency list is there before any form opens it.
    CdsAgencia.open();

    // Declared last, after the agency list is already open.
    CriaCargaAFaturar();
}
