// Sale types, the sales force with its commissions and visit schedule, delivery, equipment and loans.
#include "U_DMCadastro.h"

// Each dataset of this area is wired up with chain, which takes a select over one whole table and
// the columns it yields. Where needed, the calls after it mark required fields with Obrigatorios,
// set edit masks with Mascara and set display labels with Rotulos on the client dataset just
// chained. Obrigatorios and Mascara take field names separated by ';'.
void TDMCadastro::CriaForcaVendas()
{
    using enum data::FieldType;

    chain(SdsTipVenda, DspTipVenda, CdsTipVenda, "Select * from TIP_VENDA",
          {{"COD_TIP_VENDA", Integer},
           {"DES_TIP", FixedChar, 30},
           {"SIT_GERAR_TITULO", String, 1},
           {"MOVIMENTA_ESTOQUE", String, 1},
           {"COD_CFOP_ESTADUAL", String, 6},
           {"COD_CFOP_INTER", String, 6}});
    // Both CFOP codes are required. The other sale-type columns, including the description, are
    // not.
    Obrigatorios(CdsTipVenda, "COD_CFOP_ESTADUAL;COD_CFOP_INTER");

    chain(SdsVendedor, DspVendedor, CdsVendedor, "Select * from VENDEDOR",
          {{"COD_EMP", Integer},
           {"COD_VENDEDOR", Integer},
           {"NOM_VENDEDOR", String, 40},
           {"DES_FONE", String, 13},
           {"DES_CELULAR", String, 14},
           {"COD_SUPERVISOR", Integer},
           {"COD_GERENTE", Integer},
           {"COD_GRUPO_COMISSAO", Integer},
           {"COD_TABELA_VENDA", Integer},
           {"DAT_CONTRATACAO", Date},
           {"DAT_DESLIGAMENTO", Date},
           {"DAT_ANIVERSARIO", Date},
           {"COD_CORCEG", Integer},
           {"TIP_STA", String, 1},
           {"MB_LOGIN", String, 15},
           {"MB_SENHA", String, 8},
           {"NUM_PED_MOB", Integer}});
    // Labels are set only for the fields listed. COD_VENDEDOR, the phones and the dates other than
    // DAT_ANIVERSARIO get none here.
    Rotulos(CdsVendedor, {{"COD_SUPERVISOR", "Código supervisor"},
                          {"COD_GRUPO_COMISSAO", "Código grupo comissão"},
                          {"COD_TABELA_VENDA", "Código tabela venda"},
                          {"NOM_VENDEDOR", "Nome vendedor"},
                          {"DAT_ANIVERSARIO", "Data aniversário"},
                          {"TIP_STA", "Tipo status"},
                          {"COD_GERENTE", "Código gerente"}});

    // SUPERVISOR and GERENTE repeat the seller's name, phone and status columns. VENDEDOR points
    // to both through COD_SUPERVISOR and COD_GERENTE, and SUPERVISOR points to GERENTE.
    chain(SdsSupervisor, DspSupervisor, CdsSupervisor, "Select * from SUPERVISOR",
          {{"COD_EMP", Integer},
           {"COD_SUPERVISOR", Integer},
           {"COD_GERENTE", Integer},
           {"NOM_SUPERVISOR", String, 40},
           {"DES_FONE", String, 13},
           {"DES_CELULAR", String, 14},
           {"TIP_STA", String, 1}});
    Rotulos(CdsSupervisor, {{"NOM_SUPERVISOR", "Nome supervisor"},
                            {"DES_FONE", "Descrição fone"},
                            {"COD_GERENTE", "Código gerente"},
                            {"TIP_STA", "Tipo status"}});
    chain(SdsGerente, DspGerente, CdsGerente, "Select * from GERENTE",
          {{"COD_EMP", Integer},
           {"COD_GERENTE", Integer},
           {"NOM_GERENTE", String, 40},
           {"DES_FONE", String, 13},
           {"DES_CELULAR", String, 14},
           {"TIP_STA", String, 1}});
    Rotulos(CdsGerente,
            {{"NOM_GERENTE", "Nome gerente"}, {"DES_FONE", "Descrição fone"}, {"TIP_STA", "Tipo status"}});

    chain(SdsGrupoComissao, DspGrupoComissao, CdsGrupoComissao, "Select * from GRUPO_COMISSAO",
          {{"COD_EMP", Integer},
           {"COD_GRUPO_COMISSAO", Integer},
           {"DES_GRUPO_COMISSAO", String, 20},
           {"DAT_CRIACAO", Date},
           {"TIP_STA", String, 1}});
    Rotulos(CdsGrupoComissao,
            {{"DES_GRUPO_COMISSAO", "Descrição grupo comissão"}, {"TIP_STA", "Tipo status"}});
    // Each row has a rate kept to two decimals and three possible targets: COD_PRODUTO,
    // COD_FORNECEDOR and COD_GRUPO_PRODUTO. None of the three is marked required here, so which
    // ones a row fills is not checked by this dataset.
    chain(SdsComissaoGrupo, DspComissaoGrupo, CdsComissaoGrupo, "Select * from COMISSAO_GRUPO",
          {{"COD_EMP", Integer},
           {"COD_GRUPO_COMISSAO", Integer},
           {"COD_PRODUTO", Integer},
           {"COD_FORNECEDOR", Integer},
           {"COD_GRUPO_PRODUTO", Integer},
           {"PER_COMISSAO", Decimal, 15, 2},
           {"COD_USUARIO", Integer},
           {"DAT_CADASTRO", Date},
           {"DAT_ALTERACAO", Date}});
    Rotulos(CdsComissaoGrupo, {{"COD_EMP", "Código empresa"},
                               {"COD_PRODUTO", "Código produto"},
                               {"COD_GRUPO_COMISSAO", "Código grupo comissão"},
                               {"PER_COMISSAO", "Percentual comissão"}});
    // A seller's commission by year and month. Here PER_COMISSAO keeps three decimals, against two
    // in COMISSAO_GRUPO, and no labels or required fields are set.
    chain(SdsComissaoVendedor, DspComissaoVendedor, CdsComissaoVendedor, "Select * from COMISSAO_VENDEDOR",
          {{"COD_EMP", Integer},
           {"COD_ANO", Integer},
           {"COD_MES", Integer},
           {"COD_VENDEDOR", Integer},
           {"COD_AGRUPADOR", Integer},
           {"DAT_CADASTRO", Date},
           {"DAT_ALTERACAO", Date},
           {"COD_USUARIO", Integer},
           {"PER_COMISSAO", Decimal, 15, 3}});

    chain(SdsRede, DspRede, CdsRede, "SELECT * FROM REDE_VENDAS",
          {{"COD_REDE", Integer}, {"DES_NOME", String, 40}, {"COD_EMP", Integer}});
    // Both the network code and the company are required.
    Obrigatorios(CdsRede, "COD_REDE;COD_EMP");

    // There is one row per year, month, seller and client. Seven one-character flags, STA_DOMINGO
    // through STA_SABADO, cover the days of the week, and STA_ATENDIDO is a further one-character
    // flag.
    chain(SdsAtendimento, DspAtendimento, CdsAtendimento, "Select * from ATENDIMENTO",
          {{"COD_EMP", Integer},
           {"COD_ANO", Integer},
           {"COD_MES", Integer},
           {"COD_VENDEDOR", Integer},
           {"COD_CLIENTE", Integer},
           {"STA_DOMINGO", String, 1},
           {"STA_SEGUNDA", String, 1},
           {"STA_TERCA", String, 1},
           {"STA_QUARTA", String, 1},
           {"STA_QUINTA", String, 1},
           {"STA_SEXTA", String, 1},
           {"STA_SABADO", String, 1},
           {"STA_ATENDIDO", String, 1}});
    Rotulos(CdsAtendimento, {{"COD_VENDEDOR", "Código vendedor"}, {"COD_CLIENTE", "Código cliente"}});

    chain(SdsRotaEntrega, DspRotaEntrega, CdsRotaEntrega, "Select * from ROTA_ENTREGA",
          {{"COD_EMP", Integer}, {"COD_ROTA_ENTREGA", Integer}, {"DES_ROTA", String, 40}});

    // Three letters upper-cased, a dash and four digits; the dash is stored.
    const QString placa = ">LLL-9999;1;_";
    chain(SdsEntregador, DspEntregador, CdsEntregador, "Select * from ENTREGADOR",
          {{"COD_EMP", Integer},
           {"COD_ENTREGADOR", Integer},
           {"NOM_ENTREGADOR", String, 40},
           {"COD_CNH", Integer},
           {"DAT_VENCIMENTO_CNH", Date},
           {"DES_FONE", String, 13},
           {"DES_CELULAR", String, 14},
           {"TIP_TERCEIRO", String, 1},
           {"COD_PLACA", String, 8},
           {"PER_COMISSAO_FRETE", Decimal, 15, 3}});
    // The plate is required alongside the two keys, while the name and licence fields may stay
    // empty.
    Obrigatorios(CdsEntregador, "COD_EMP;COD_ENTREGADOR;COD_PLACA");
    // A plate in this form, such as ABC-1234, is eight characters, which is exactly COD_PLACA's
    // length here and in VEICULO. The mask and both columns therefore change together.
    Mascara(CdsEntregador, "COD_PLACA", placa);
    Rotulos(CdsEntregador, {{"COD_EMP", "Código empresa"},
                            {"NOM_ENTREGADOR", "Nome entregador"},
                            {"COD_CNH", "Código cnh"},
                            {"DAT_VENCIMENTO_CNH", "Data vencimento cnh"},
                            {"DES_FONE", "Descrição fone"},
                            {"TIP_TERCEIRO", "Tipo terceiro"},
                            {"COD_PLACA", "Código placa"},
                            {"PER_COMISSAO_FRETE", "Percentual comissão frete"}});

    // Only the plate is required, and this table has no COD_EMP column, unlike the other tables in
    // this method.
    chain(SdsVeiculo, DspVeiculo, CdsVeiculo, "Select * from VEICULO",
          {{"COD_PLACA", String, 8},
           {"DES_VEICULO", String, 40},
           {"DES_UF", String, 2},
           {"VLR_PESO", Decimal, 15, 3},
           {"VLR_CUBAGEM_CX", Decimal, 15, 3},
           {"LTS_TANQUE", Decimal, 15, 3},
           {"KM_INICIAL", Decimal, 15, 3},
           {"STA_LIBERADO", String, 1},
           {"STA_BAU", String, 1},
           {"STA_PROPRIO", String, 1}});
    Obrigatorios(CdsVeiculo, "COD_PLACA");
    // VEICULO uses the same mask as ENTREGADOR, so both tables store a plate in one form.
    Mascara(CdsVeiculo, "COD_PLACA", placa);
    Rotulos(
        CdsVeiculo,
        {{"STA_LIBERADO", "Status liberado"}, {"STA_BAU", "Status bau"}, {"STA_PROPRIO", "Status proprio"}});

    // Equipment and loan dates take four year digits.
    const QString dataCompleta = "!99/99/0000;1;_";
    chain(sdsEquipamento, dspEquipamento, cdsEquipamento, "SELECT * FROM EQUIPAMENTO",
          {{"COD_EMP", Integer},
           {"COD_EQUIPAMENTO", Integer},
           {"DESCRICAO", String, 50},
           {"COD_BARRA", String, 20},
           {"NUM_SERIE", String, 20},
           {"REF_ACESSORIO", String, 20},
           {"DATA_COMPRA", Date},
           {"NF_COMPRA", Integer},
           {"VL_COMPRA", Decimal, 15, 2},
           {"DATA_CADASTRO", Date}});
    Obrigatorios(cdsEquipamento, "COD_EMP;COD_EQUIPAMENTO");
    // One call masks both date fields. A stored value is two digits, a slash, two digits, a slash
    // and four digits: ten characters, with the slashes kept.
    Mascara(cdsEquipamento, "DATA_COMPRA;DATA_CADASTRO", dataCompleta);
    chain(sdsComodato, dspComodato, cdsComodato, "SELECT * FROM COMODATO",
          {{"COD_EMP", Integer},
           {"COD_CLIENTE", Integer},
           {"COD_EQUIPAMENTO", Integer},
           {"DATA_COMODATO", Date},
           {"DATA_TERMINO", Date},
           {"DATA_CADASTRO", Date},
           {"ATIVO", String, 1}});
    // A loan needs a company, client and equipment, so every row ties one equipment to one client.
    // ATIVO and the three dates may stay empty.
    Obrigatorios(cdsComodato, "COD_EMP;COD_CLIENTE;COD_EQUIPAMENTO");
    Mascara(cdsComodato, "DATA_COMODATO;DATA_TERMINO;DATA_CADASTRO", dataCompleta);
}
