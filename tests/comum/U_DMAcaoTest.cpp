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
        DMPrincipal = std::make_unique<TDMPrincipal>();
        DMPrincipal->SQLCnctnPrincipal.open(db.params());
        DMAcao = std::make_unique<TDMAcao>();
    }
    void TearDown() override
    {
        DMAcao.reset();
        DMPrincipal.reset();
        FormTest::TearDown();
    }
};

} // namespace

TEST_F(DMAcaoTest, HoldsEveryActionOnceWithItsCategoryAndCaption)
{
    const auto& actions = DMAcao->ActLstAcao.actions();
    ASSERT_EQ(actions.size(), 84);
    QSet<QString> names;
    for (const ui::Action* a : actions)
        names.insert(a->name());
    EXPECT_EQ(names.size(), 84);
    EXPECT_EQ(actions.first()->name(), "actEmpresa");
    EXPECT_EQ(actions.last()->name(), "actConCadastroCliente");

    struct Case
    {
        const char* name;
        const char* category;
        const char* caption;
    } cases[] = {
        {"actGerente", "Cadastro", "&Gerente "},
        {"actCfop", "Cadastro", "C.&F.OP. -(Código Fiscal de Operação)"},
        {"actPrazoCondicaoPagamento", "Cadastro", "actPrazoCondicaoPagamento"},
        {"actConsContaGerencial", "Compras", ""},
        {"actGeraNfeporNota", "Faturamento", "Por nota"},
        {"actSobre", "Utilitários", "&Sobre sistema"},
        {"actRelPedidoVendaRepLat", "Relatório", "&Impressao do pedido de venda esp lat"},
    };
    for (const Case& c : cases) {
        const ui::Action* a = DMAcao->ActLstAcao.action(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->category(), QString::fromUtf8(c.category)) << c.name;
        EXPECT_EQ(a->caption(), QString::fromUtf8(c.caption)) << c.name;
    }
    EXPECT_EQ(DMAcao->ActLstAcao.actions("Financeiro").size(), 7);
}

TEST_F(DMAcaoTest, TheTransferredManifestActionTellsWhereItWent)
{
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
    const int before = db.count("BAIRRO");

    cds.append();
    cds.field("COD_BAIRRO").setValue(9001);
    cds.field("DES_BAIRRO").setValue("SETOR O'HARA");
    cds.post();
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 9001"), "SETOR O'HARA");
    EXPECT_EQ(db.scalar("select ACAO || '/' || TABELA from LOG_DADOS"), "Inserido/DspBairro");

    ASSERT_TRUE(cds.locate("COD_BAIRRO", {9001}));
    cds.edit();
    cds.field("DES_BAIRRO").setValue("SETOR CENTRAL");
    cds.post();
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 9001"), "SETOR CENTRAL");
    EXPECT_EQ(db.count("LOG_DADOS", "ACAO = 'Alterado'"), 1);
    EXPECT_EQ(db.count("BAIRRO"), before + 1);
}

TEST_F(DMAcaoTest, ARefusedChangeKeepsItsAuditRowIsUndoneAndTheUserIsTold)
{
    ModuloBairro modulo(DMPrincipal->SQLCnctnPrincipal);
    DMAcao->ConfiguraDataModule(modulo);
    data::ClientDataSet& cds = modulo.CdsBairro;
    db.connection().execute("insert into BAIRRO (COD_BAIRRO, DES_BAIRRO) values (9002, 'JARDIM')");
    cds.open();
    const int rows = cds.recordCount();

    cds.append();
    cds.field("COD_BAIRRO").setValue(9002);
    cds.field("DES_BAIRRO").setValue("DUPLICADO");
    EXPECT_THROW(cds.post(), ui::Abort); // what was to follow the save does not run
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(cds.recordCount(), rows);
    EXPECT_EQ(db.scalar("select DES_BAIRRO from BAIRRO where COD_BAIRRO = 9002"), "JARDIM");
    EXPECT_EQ(db.count("LOG_DADOS", "ACAO = 'Inserido'"), 1);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().icon, ui::Icon::Error);
    EXPECT_TRUE(dialogs.lastMessage().contains("PK_BAIRRO") || dialogs.lastMessage().contains("violation"))
        << dialogs.lastMessage().toStdString();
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
    // The row that refused the change is now on the screen.
    EXPECT_EQ(cds.recordCount(), rows + 1);
    ASSERT_TRUE(cds.locate("COD_BAIRRO", {9003}));
    EXPECT_EQ(cds.field("DES_BAIRRO").asString(), "JARDIM");
}
