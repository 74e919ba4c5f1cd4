/*
 * Tests the action data module: its full list of actions, an action that only tells where its
 * function went, and the save path it installs in other data modules through ConfiguraDataModule.
 * The fixture creates the main module, opens its connection on the test database, then creates the
 * action module, and tears them down in reverse order. The Bairro module chains an SQL dataset, a
 * provider and a client dataset; each test posts through it, then checks BAIRRO and LOG_DADOS
 * directly and reads the dialog record for what the user was shown when the database refused a
 * key.
 */
#include "comum/U_DMAcao.h"
#include "FormTest.h"
#include "comum/DataModule.h"
#include "comum/U_DMPrincipal.h"
#include "platform/ui/Abort.h"

#include <QSet>

namespace {

class ModuloBairro : public TDataModule
{
public:
    explicit ModuloBairro(db::Connection& cn) : TDataModule(cn)
    {
        // chain links the SQL dataset, the provider and the client dataset, which were declared
        // with null links, under the given select. The provider's name "DspBairro" is what
        // LOG_DADOS records as TABELA.
        chain(SdsBairro, DspBairro, CdsBairro, "Select * from BAIRRO");
    }
    data::SqlDataSet SdsBairro;
    data::Provider DspBairro{nullptr, "DspBairro"};
    data::ClientDataSet CdsBairro{nullptr, "CdsBairro"};
};

class DMAcaoTest : public FormTest
{
protected:
    void SetUp() override
    {
        // The main module's connection is opened before the action module is created.
        DMPrincipal = std::make_unique<TDMPrincipal>();
        DMPrincipal->SQLCnctnPrincipal.open(db.params());
        DMAcao = std::make_unique<TDMAcao>();
    }
    void TearDown() override
    {
        // The action module is released before the main module, and the base TearDown runs last.
        DMAcao.reset();
        DMPrincipal.reset();
        FormTest::TearDown();
    }
};

} // namespace

TEST_F(DMAcaoTest, HoldsEveryActionOnceInOrderWithItsCategoryAndCaption)
{
    // The action list as the system defines it: name, category, caption ("" for none; an action
    // without a caption of its own shows its name).
    struct Linha
    {
        const char* name;
        const char* category;
        const char* caption;
    };
    const Linha tabela[] = {
        {"actEmpresa", "Cadastro", "&Empresa"},
        {"actUF", "Cadastro", "&Estado"},
        {"actCidade", "Cadastro", "&Cidade"},
        {"actBairro", "Cadastro", "&Bairro"},
        {"actFuncaoUsuario", "Utilitários", "&Função usuário"},
        {"actUsuario", "Utilitários", "&Usuário"},
        {"actTipoCliente", "Cadastro", "&Tipo cliente"},
        {"actTipoVenda", "Cadastro", "Tipo &venda"},
        {"actTipoDocumento", "Cadastro", "&Tipo de documento"},
        {"actCliente", "Cadastro", "&Cliente"},
        {"actComprador", "Cadastro", "&Comprador"},
        {"actFornecedor", "Cadastro", "&Fornecedor"},
        {"actProduto", "Cadastro", "&Produto"},
        {"actLinhaProduto", "Cadastro", "&Linha de produto"},
        {"actSituacaoProduto", "Cadastro", "&Situação do produto"},
        {"actGrupoComissao", "Administração comercial", "&Grupo comissão"},
        {"actGerente", "Cadastro", "&Gerente "},
        {"actSupervisor", "Cadastro", "&Supervisor"},
        {"actVendedor", "Cadastro", "&Vendedor"},
        {"actSituacaoCredito", "Cadastro", "&Situação crédito"},
        {"actRotaEntrega", "Cadastro", "&Rota entrega"},
        {"actCfop", "Cadastro", "C.&F.OP. -(Código Fiscal de Operação)"},
        {"actEmbalagem", "Cadastro", "&Embalagem de venda"},
        {"actTabelaVenda", "Administração comercial", "&Tabelas de venda"},
        {"actCodigoFiscal", "Cadastro", "&Código de fiscal tributário"},
        {"actPrazoTabela", "Cadastro", "&Prazo tabela de venda"},
        {"actTabelaPreco", "Administração comercial", "&Tabela de preço"},
        {"actCondicaoPagamento", "Cadastro", "&Condição de pagamento"},
        {"actPedidoVenda", "Vendas", "&Pedido venda"},
        {"actRelTabelaPreco", "Relatório", "&Tabela de preço"},
        {"actRelCriticaSintegraCliente", "Relatório", "&Crítica sintegra do cliente"},
        {"actRelCriticaSintegraFornecedor", "Relatório", "&Crítica sintegra do fornecedor"},
        {"actAtendimento", "Administração comercial", "&Atendimento"},
        {"actRelPedidoVenda", "Relatório", "&Impressão do pedido de venda"},
        {"actHistoricoFinanceiro", "Financeiro", "&Histórico financeiro"},
        {"actCaixa", "Financeiro", "&Caixa"},
        {"actBanco", "Financeiro", "&Banco"},
        {"actAgencia", "Financeiro", "&Agência"},
        {"actContaCorrente", "Financeiro", "&Conta corrente"},
        {"actVeiculo", "Cadastro", "&Veiculo"},
        {"actEntregador", "Cadastro", "&Entregador"},
        {"actMontaCarga", "Faturamento", "&Monta carga"},
        {"actGeraNotaFiscalporCarga", "Faturamento", "&Carga"},
        {"actSobre", "Utilitários", "&Sobre sistema"},
        {"actInicio", "Utilitários", "&Inicio"},
        {"actProdutoFiscal", "Cadastro", "&Fiscal por produto"},
        {"actComissaoProduto", "Administração comercial", "&Comissão por produto"},
        {"actConProduto", "Vendas", "&Consulta produto"},
        {"actPrazoCondicaoPagamento", "Cadastro", "actPrazoCondicaoPagamento"},
        {"actGeraTabelaVenda", "Administração comercial", "Gera tabela venda"},
        {"actConProdutoTabelaVenda", "Vendas", "&Consulta produtos da tabela venda"},
        {"actConMovimentoEstoque", "Faturamento", "&Movimento estoque"},
        {"actEmiteNotaFiscalporCarga", "Faturamento", "&Carga"},
        {"actEmiteTituloReceberporCarga", "Faturamento", "&Boleto bancário"},
        {"actRelPedidoVendaOrcamento", "Relatório", "&Imprime orçamento venda"},
        {"actEmiteBoletoBancarioporCarga", "Faturamento", "&Carga"},
        {"actEmiteMapaExpedicaoporCarga", "Faturamento", "&Carga"},
        {"actEmiteRomaneioporCarga", "Faturamento", "&Romaneio de carga"},
        {"actRelNotaFiscal", "Faturamento", "Imprime nota fiscal"},
        {"actRelBoletoBancario", "Faturamento", "actRelBoletoBancario"},
        {"actRelMapaExpedicao", "Faturamento", "actRelMapaExpedicao"},
        {"actRelRomaneioCarga", "Faturamento", "actRelRomaneioCarga"},
        {"actEntradaNotaFiscal", "Compras", "&Entrada N.F."},
        {"actConhecimentoFrete", "Compras", "actConhecimentoFrete"},
        {"actTipoEntrada", "Compras", "&Tipo entrada"},
        {"actCargaAFaturar", "Faturamento", "actCargaAFaturar"},
        {"actGeraNfeporNota", "Faturamento", "Por nota"},
        {"actRelEspelhoEntrada", "Relatório", "&Impressão de Espelho de Entrada"},
        {"actRedeVendas", "Cadastro", "&Rede de vendas"},
        {"actEquipamento", "Cadastro", "Equipamento Comodato"},
        {"actComodato", "Cadastro", "Cadastro de Comodato"},
        {"actAnalisaPedido", "Faturamento", "actAnalisaPedido"},
        {"actGrupoContaGerencial", "Financeiro", "&Grupo Conta Gerencial"},
        {"actContaGerencial", "Financeiro", "&Conta Gerencial"},
        {"actConsContaGerencial", "Compras", ""},
        {"actEntradaNotaFiscalLote", "Compras", "&Entrada N.F. Lote"},
        {"actConMovimentoEstoqueLote", "Faturamento", "actConMovimentoEstoqueLote"},
        {"actRelPedidoVendaRep", "Relatório", "&Impressao do pedido de venda esp"},
        {"actRelPedidoVendaRepLat", "Relatório", "&Impressao do pedido de venda esp lat"},
        {"actAltVariosPrecos", "Administração comercial", "actAltVariosPrecos"},
        {"actMontaListaSep", "Faturamento", "actMontaListaSep"},
        {"actRelMovEst", "Relatório", "actRelMovEst"},
        {"actRelListaSep", "Relatório", "actRelListaSep"},
        {"actConCadastroCliente", "Vendas", "&Consulta Cadastro de Cliente"},
    };
    QStringList expected, actual;
    // Each row becomes one "name | category | caption" line, so a mismatch in the list comparison
    // shows the exact row that differs.
    for (const Linha& l : tabela)
        expected << QString::fromUtf8(l.name) + " | " + QString::fromUtf8(l.category) + " | " +
                        QString::fromUtf8(l.caption);
    for (const ui::Action* a : DMAcao->ActLstAcao.actions())
        actual << a->name() + " | " + a->category() + " | " + a->caption();
    // Checking the size first keeps a list of the wrong length from producing a long
    // element-by-element diff.
    ASSERT_EQ(actual.size(), 84);
    EXPECT_EQ(actual, expected);
    // The set of whole lines still holds 84 entries, so no line appears twice.
    EXPECT_EQ(QSet<QString>(actual.begin(), actual.end()).size(), 84);
    // Filtering by category gives the seven Financeiro rows in the table above.
    EXPECT_EQ(DMAcao->ActLstAcao.actions("Financeiro").size(), 7);
}

TEST_F(DMAcaoTest, TheTransferredManifestActionTellsWhereItWent)
{
    // The notice is shown first and then execute throws ui::Abort; "\r" separates the lines of the
    // message.
    EXPECT_THROW(DMAcao->actEmiteRomaneioporCarga->execute(), ui::Abort);
    EXPECT_EQ(dialogs.lastMessage(),
              " Esta funcionalidade foi transferida.\rPara o menu Administração Comercial "
              "(Orvane)\rControle Entregas/Frete\rRomaneio de Carga Novo");
    EXPECT_FALSE(DMAcao->actCliente->execute()); // its form is not wired to it yet
}

TEST_F(DMAcaoTest, HookedModuleWritesEachPostWithItsAuditRow)
{
    ModuloBairro modulo(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(modulo);
    data::ClientDataSet& cds = modulo.CdsBairro;
    cds.open();
    // The count is taken before the insert, so the edit further down can be shown not to add a
    // row.
    const int before = db.count("BAIRRO");

    cds.append();
    cds.field("COD_BAIRRO").setValue(9001);
    // The apostrophe checks that the value reaches the database intact through the statement the
    // provider builds.
    cds.field("DES_BAIRRO").setValue("SETOR O'HARA");
    cds.post();
    // A change count of 0 right after post means the row was applied to the database at once, not
    // held as a pending change.
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 9001"), "SETOR O'HARA");
    // scalar reads a single value, so this also expects exactly one audit row: the action, then
    // the provider's name.
    EXPECT_EQ(db.scalar("select ACAO || '/' || TABELA from LOG_DADOS"), "Inserido/DspBairro");

    ASSERT_TRUE(cds.locate("COD_BAIRRO", {9001}));
    cds.edit();
    cds.field("DES_BAIRRO").setValue("SETOR CENTRAL");
    cds.post();
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 9001"), "SETOR CENTRAL");
    EXPECT_EQ(db.count("LOG_DADOS", "ACAO = 'Alterado'"), 1);
    // The edit changed the existing row rather than adding one, so BAIRRO has grown by the insert
    // alone.
    EXPECT_EQ(db.count("BAIRRO"), before + 1);
}

// Nothing typed is lost: the user is told why, and the record is being inserted again as typed.
TEST_F(DMAcaoTest, ARefusedNewRecordKeepsItsAuditRowAndIsInsertedAgainAsTyped)
{
    ModuloBairro modulo(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(modulo);
    data::ClientDataSet& cds = modulo.CdsBairro;
    // The key is taken in the database before open, so the client dataset already shows the JARDIM
    // row.
    db.connection().execute("insert into BAIRRO (COD_BAIRRO, DES_BAIRRO) values (9002, 'JARDIM')");
    cds.open();
    const int rows = cds.recordCount();

    cds.append();
    cds.field("COD_BAIRRO").setValue(9002);
    cds.field("DES_BAIRRO").setValue("DUPLICADO");
    EXPECT_THROW(cds.post(), ui::Abort); // what was to follow the save does not run
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().icon, ui::Icon::Error);
    // The message names the key field and the value that clashed.
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Já existe um registro com esta chave: COD_BAIRRO 9002."));
    // The record stays in insert state with the typed values, nothing is pending, and no row was
    // added locally or in the database.
    EXPECT_EQ(cds.state(), data::State::Insert);
    EXPECT_EQ(cds.field("COD_BAIRRO").asInteger(), 9002);
    EXPECT_EQ(cds.field("DES_BAIRRO").asString(), "DUPLICADO");
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(cds.recordCount(), rows);
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 9002"), "JARDIM");
    // The audit row written for the attempt remains even though the insert was refused.
    EXPECT_EQ(db.count("LOG_DADOS", "ACAO = 'Inserido'"), 1);

    // Mended, it is stored.
    cds.field("COD_BAIRRO").setValue(9004);
    // Only the key changes; the post starts from the same insert state and this time succeeds.
    cds.post();
    EXPECT_EQ(cds.state(), data::State::Browse);
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 9004"), "DUPLICADO");
    EXPECT_EQ(cds.recordCount(), rows + 1);
}

TEST_F(DMAcaoTest, ARefusedChangeIsEditedAgainAsTypedOverTheRecordAsStored)
{
    ModuloBairro modulo(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(modulo);
    data::ClientDataSet& cds = modulo.CdsBairro;
    db::Connection& cn = db.connection();
    cn.execute("insert into BAIRRO (COD_BAIRRO, DES_BAIRRO) values (9005, 'CENTRO')");
    cn.execute("insert into BAIRRO (COD_BAIRRO, DES_BAIRRO) values (9006, 'VILA NOVA')");
    cds.open();
    ASSERT_TRUE(cds.locate("COD_BAIRRO", {9006}));
    cds.edit();
    // Moves the record onto a key that another row already holds.
    cds.field("COD_BAIRRO").setValue(9005);
    cds.field("DES_BAIRRO").setValue("VILA NOVA II");
    EXPECT_THROW(cds.post(), ui::Abort);
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Já existe um registro com esta chave: COD_BAIRRO 9005."));
    EXPECT_EQ(cds.state(), data::State::Edit);
    EXPECT_EQ(cds.field("DES_BAIRRO").asString(), "VILA NOVA II");
    EXPECT_EQ(cds.changeCount(), 0);
    // Cancel goes back to the row as read from the database, not to anything typed before the
    // refusal.
    cds.cancel(); // the record as stored
    EXPECT_EQ(cds.field("COD_BAIRRO").asInteger(), 9006);
    EXPECT_EQ(cds.field("DES_BAIRRO").asString(), "VILA NOVA");
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 9006"), "VILA NOVA");
}

TEST_F(DMAcaoTest, AfterARefusedChangeTheDatasetIsReadAgain)
{
    ModuloBairro modulo(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(modulo);
    data::ClientDataSet& cds = modulo.CdsBairro;
    cds.open();
    const int rows = cds.recordCount();
    // Another workstation takes the code first.
    db.connection().execute("insert into BAIRRO (COD_BAIRRO, DES_BAIRRO) values (9003, 'JARDIM')");

    cds.append();
    cds.field("COD_BAIRRO").setValue(9003);
    cds.field("DES_BAIRRO").setValue("DUPLICADO");
    EXPECT_THROW(cds.post(), ui::Abort); // what was to follow the save does not run
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(cds.changeCount(), 0);
    // The row that refused the change is now on the screen, beside the record still being typed.
    EXPECT_EQ(cds.recordCount(), rows + 1);
    EXPECT_EQ(cds.state(), data::State::Insert);
    EXPECT_EQ(cds.field("DES_BAIRRO").asString(), "DUPLICADO");
    cds.cancel();
    // Once the typed record is cancelled, the row read again from the database can be found with
    // its stored description.
    ASSERT_TRUE(cds.locate("COD_BAIRRO", {9003}));
    EXPECT_EQ(cds.field("DES_BAIRRO").asString(), "JARDIM");
}
