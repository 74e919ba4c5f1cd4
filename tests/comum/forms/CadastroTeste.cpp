/*
 * Builds the test data module and three registration forms, plus the fixture they run in. The
 * module chains a query, a provider and a client dataset for each of four tables, and makes every
 * post apply at once. Each form binds its controls to one client dataset in its constructor. In
 * FormShow it installs its insert and save handlers before handing on to the standard FormShow.
 * The fixture points the global principal module at the test database before the test module is
 * built.
 */
#include "CadastroTeste.h"

#include "comum/U_DMPrincipal.h"
#include "platform/ui/Events.h"

TDMTeste::TDMTeste(db::Connection& cn) : TDataModule(cn)
{
    // The display labels set after each chain are what the save messages and list hints show, as
    // in "Digite dados do campo - Nome".
    chain(SdsBairro, DspBairro, CdsBairro, "select * from BAIRRO");
    CdsBairro.field("COD_BAIRRO").setDisplayLabel("Código");
    CdsBairro.field("DES_BAIRRO").setDisplayLabel("Descrição bairro");
    chain(SdsCidade, DspCidade, CdsCidade, "select * from CIDADE");
    CdsCidade.field("DES_NOME").setDisplayLabel("Nome");
    CdsCidade.field("COD_UF").setDisplayLabel("UF");
    chain(SdsUF, DspUF, CdsUF, "select * from UF");
    chain(SdsComprador, DspComprador, CdsComprador, "select * from COMPRADOR");
    CdsComprador.field("TIP_STA").setDisplayLabel("Situação");
    // The write-through of the system's shared modules: each post is applied at once.
    for (data::ClientDataSet* cds : ClientDataSets())
        cds->afterPost.set([cds] { cds->applyUpdates(-1); });
}

TF_TesteBairro::TF_TesteBairro(TDMTeste& dm) : m_dm(dm)
{
    setWindowTitle("Z.V.K - [Cadastro da Bairro] ");
    auto* campos = bind(dm.CdsBairro);
    // Tag 3 marks the numbered code, read-only here so it is filled when the record starts; tag 1
    // marks a field the save check asks for.
    edtCodigo = campos->addEdit("COD_BAIRRO").readOnly().tag(3);
    edtBairro = campos->addEdit("DES_BAIRRO").tag(1);
    listColumns({"COD_BAIRRO", "DES_BAIRRO"});
}

void TF_TesteBairro::FormShow()
{
    // Installed when shown rather than in the constructor; once the form closes, the module's own
    // handlers are back.
    install(m_dm.CdsBairro.afterInsert, [this] { CadastroAposInserir(); });
    install(m_dm.CdsBairro.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}

TF_TesteCidade::TF_TesteCidade(TDMTeste& dm) : m_dm(dm)
{
    setWindowTitle("Z.V.K - [Cadastro de Cidade]");
    auto* campos = bind(dm.CdsCidade);
    edtCodigo = campos->addEdit("COD_CIDADE").tag(3);
    edtNome = campos->addEdit("DES_NOME").tag(1);
    cbxUF = campos->addLookup("COD_UF", source(dm.CdsUF), "COD_UF", "DES_NOM").tag(1);
    edtUF = campos->addEdit("COD_UF");
    edtPopulacao = campos->addEdit("VLR_POPULACAO");
    ui::setOnExit(edtUF, [this] { ++saidasUF; });
    ui::setOnExit(edtPopulacao, [this] { ++saidasPopulacao; });
    ui::setOnKeyPress(cbxUF, [this](QKeyEvent*) { ++teclasUF; });
    listColumns({"COD_CIDADE", "DES_NOME", "COD_UF"});
    mnuEstado = addMenu("&Auxiliares")->addAction("&Estado", this, &TF_CadastroPadrao::AbreUF);
}

void TF_TesteCidade::FormShow()
{
    install(m_dm.CdsCidade.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}

TF_TesteComprador::TF_TesteComprador(TDMTeste& dm) : m_dm(dm)
{
    setWindowTitle("Z.V.K - [Cadastro de Comprador]");
    auto* campos = bind(dm.CdsComprador);
    edtCodigo = campos->addEdit("COD_COMPRADOR").readOnly().tag(3);
    edtNome = campos->addEdit("DES_NOM").tag(1);
    rdgSituacao = campos->addRadioGroup("TIP_STA", {"Ativo", "Inativo"}, {"S", "N"}).tag(1);
    edtFone = campos->addEdit("DES_FONE");
    edtCelular = campos->addEdit("DES_CELULAR");
}

void TF_TesteComprador::FormShow()
{
    install(m_dm.CdsComprador.afterInsert, [this] {
        // The company is set before the standard insert handler runs.
        m_dm.CdsComprador.field("COD_EMP").setValue(1);
        CadastroAposInserir();
    });
    install(m_dm.CdsComprador.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}

CadastroTest::CadastroTest()
{
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    dm = std::make_unique<TDMTeste>(db.connection());
}

CadastroTest::~CadastroTest()
{
    dm.reset();
    DMPrincipal.reset();
}

int CadastroTest::contador(const QString& nome)
{
    // A missing row gives a null result, which toInt turns into 0.
    return db.scalar("select VLR_CODIGO from CONTROLE_NUM where COD_EMP = 1 and DES_CODIGO = :NOME", {nome})
        .toInt();
}
