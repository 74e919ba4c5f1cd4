// The taxes of an invoice item, as stored: rate and base by the client, values in exact decimals.
#include "FaturamentoTeste.h"

#include "sales/U_DMVenda.h"

#include <utility>

namespace {

using Colunas = QList<std::pair<QString, QString>>;

} // namespace

TEST_F(FaturamentoTest, ItemTaxesByClientTaxCodeAndPriceAsStored)
{
    struct Caso
    {
        const char* Nome;
        QString Pessoa, Consumidor, Uf;
        CodigoFiscal Codigo;
        ItemTeste Item;
        Colunas Itens;       // NOTA_ITENS
        Colunas Cabecalho{}; // NOTA_CAB
        int TipoVenda = 4;
        QString Pis = "0.65", Cofins = "3.00";
        QString UfEmpresa = "GO";
    };
    const CodigoFiscal cheio{.AlqFisica = "19", .AlqJuridica = "19", .AlqConsFinal = "19"};
    const CodigoFiscal porPessoa{.AlqFisica = "17",
                                 .AlqJuridica = "12",
                                 .AlqConsFinal = "18",
                                 .RedConsFinal = "60",
                                 .CstConsFinal = 20};
    const ItemTeste cem{.Caixas = 2, .Preco = "50.00"};
    const Colunas pessoaJuridica = {
        {"ALQ_ICMS", "12.000"}, {"COD_CTF", "0"}, {"VLR_BASE_ICMS", "100.00"}, {"VLR_ICMS", "12.00"}};
    const Colunas pessoaFisica = {{"ALQ_ICMS", "17.000"}, {"VLR_BASE_ICMS", "100.00"}, {"VLR_ICMS", "17.00"}};
    // clang-format off
    const QList<Caso> casos = {
        {"intrastate, full rate", "J", "N", "GO", cheio, {.Caixas = 3, .Preco = "10.00"},
         {{"COD_CFOP", "5102"}, {"VLR_BASE_ICMS", "30.00"}, {"ALQ_ICMS", "19.000"}, {"VLR_ICMS", "5.70"},
          {"VLR_PIS", "0.20"}, /* 0.1950, not cut to 0.19 */ {"VLR_CONFINS", "0.90"}, {"VLR_DESC", "0.00"},
          {"VLR_DESC_ABSORVIDO", ""}, {"COD_CTF", "0"}, {"QTD_VENDA", "3.000"}, {"STA_DEV_CANCEL", "N"},
          {"COD_ICMS_REDUZIDO", "0"}},
         {{"COD_CFOP", "5102"}, {"TIPO", "NF"}, {"COD_SERIE", "01"}}},
        {"interstate, discount", "J", "N", "SP", {.AlqFisica = "12", .AlqJuridica = "12", .AlqConsFinal = "12"},
         {.Caixas = 2, .Preco = "50.00", .Desconto = "10", .DescontoTabela = "15"},
         {{"COD_CFOP", "6102"}, {"VLR_DESC", "5.00"}, {"VLR_BASE_ICMS", "90.00"}, {"VLR_ICMS", "10.80"},
          {"VLR_DESC_ABSORVIDO", "5.00"}, {"VLR_PIS", "0.58"}, /* 0.5850, half-even */ {"VLR_CONFINS", "2.70"}},
         {{"COD_CFOP", "6102"}}},
        {"reduced base", "F", "N", "GO",
         {.AlqFisica = "19", .RedFisica = "36.8421", .AlqJuridica = "19", .RedJuridica = "36.8421",
          .AlqConsFinal = "19", .RedConsFinal = "36.8421", .CstNota = 20, .CstConsFinal = 20},
         {.Caixas = 4, .Preco = "12.50"},
         {{"VLR_BASE_ICMS", "18.42"}, /* 18.4210 */ {"VLR_ICMS", "3.50"}, {"REDUCAO_BASE_ICMS", "36.84210000"},
          {"VLR_PIS", "0.32"}, /* 0.3250 */ {"COD_CTF", "20"}}},
        {"exempt", "F", "N", "GO", {.CstNota = 40, .CstConsFinal = 40}, {.Caixas = 5, .Preco = "8.00"},
         {{"COD_CTF", "40"}, {"VLR_BASE_ICMS", "40.00"}, {"VLR_ICMS", "0.00"}, {"VLR_PIS", "0.26"},
          {"VLR_CONFINS", "1.20"}}},
        {"substitution, sale type 5", "J", "N", "GO",
         {.CstNota = 60, .CstConsFinal = 60, .CfopEstadual = "5405", .CfopInterestadual = "6404"},
         {.Caixas = 10, .Preco = "6.00"},
         {{"COD_CFOP", "5405"}, {"VLR_BASE_ICMS", "60.00"}, {"VLR_ICMS", "0.00"}, {"COD_CTF", "60"},
          {"VLR_PRC_RET", "0.00"}, {"VLR_BASE_RET", "0.00"}, {"VLR_ICMS_RET", "0.00"}, {"VLR_INDENIZACAO", "0.00"},
          {"VLR_DESC_ESPECIAL", "0.00"}},
         {{"COD_CFOP", "5405"}}, 5},
        {"company, final consumer", "J", "S", "GO", porPessoa, cem,
         {{"ALQ_ICMS", "18.000"}, {"COD_CTF", "20"}, {"VLR_BASE_ICMS", "60.00"}, {"VLR_ICMS", "10.80"}}},
        {"company", "J", "N", "GO", porPessoa, cem, pessoaJuridica},
        {"company, final consumer NULL", "J", QString(), "GO", porPessoa, cem, pessoaJuridica},
        {"company in lower case", "j", "n", "GO", porPessoa, cem, pessoaJuridica},
        {"person", "F", "S", "GO", porPessoa, cem, pessoaFisica},
        {"person type NULL", QString(), "N", "GO", porPessoa, cem, pessoaFisica},
        {"other person type", "X", "N", "GO", porPessoa, cem,
         {{"ALQ_ICMS", "0.000"}, {"VLR_BASE_ICMS", "100.00"}, {"VLR_ICMS", "0.00"}, {"COD_CTF", "0"}}},
        {"with IPI", "F", "N", "GO", cheio, {.Caixas = 3, .Preco = "10.00", .Desconto = "10", .Ipi = "5"},
         {{"VLR_DESC", "1.00"}, {"VLR_BASE_ICMS", "27.00"}, {"VLR_ICMS", "5.13"}, {"VLR_PIS", "0.45"}, /* 0.4455 */
          {"VLR_CONFINS", "2.05"}, {"PER_IPI", "5.00"}, {"VLR_IPI", "1.35000000"}}, /* as on the order item */
         {{"VLR_IPI", "1.35"}}, 4, "1.65", "7.60"},
        {"tie at cents", "F", "N", "GO", porPessoa, {.Caixas = 1, .Preco = "2.50"},
         {{"VLR_ICMS", "0.42"}}}, /* 0.4250, half-even */
        {"6-decimal price", "J", "N", "GO", cheio, {.Caixas = 1000, .Preco = "1.234567"},
         {{"VLR_PRC_TABELA", "1.234567"}, {"VLR_BASE_ICMS", "1234.57"}, {"VLR_ICMS", "234.57"}}},
        {"company's state stored in lower case", "J", "N", "GO", cheio, {.Caixas = 1},
         {{"COD_CFOP", "5102"}}, {{"COD_CFOP", "5102"}}, 4, "0.65", "3.00", "go"},
    };
    // clang-format on

    int pedido = 800;
    for (Caso c : casos) {
        SCOPED_TRACE(c.Nome);
        ++pedido;
        c.Codigo.Codigo = pedido; // a code of its own per case
        gravaCodigoFiscal(c.Codigo);
        tributa(17, c.Uf, c.TipoVenda, c.Codigo.Codigo);
        cliente(2, c.Pessoa, c.Consumidor, c.Uf);
        cn().execute("update PARAM_EMP set PER_PIS = :P, PER_COFINS = :C where COD_EMP = 1",
                     {c.Pis, c.Cofins});
        cn().execute("update EMPRESA set DES_UF = :U where COD_EMP = 1", {c.UfEmpresa});
        c.Item.Produto = 17;
        GravaPedido(cn(), {.Pedido = pedido, .Cliente = 2, .TipoVenda = c.TipoVenda, .Itens = {c.Item}});

        EXPECT_EQ(recusaNota(pedido), "");
        for (const auto& [coluna, valor] : c.Itens)
            EXPECT_EQ(itens(pedido, coluna), QStringList{valor}) << coluna.toStdString();
        for (const auto& [coluna, valor] : c.Cabecalho)
            EXPECT_EQ(documentos(pedido, coluna), QStringList{valor}) << coluna.toStdString();
    }
}
