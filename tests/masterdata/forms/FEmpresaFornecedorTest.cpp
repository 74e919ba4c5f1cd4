// The company, suppliers (carriers among them) and buyers.
#include "CadastrosTeste.h"
#include "masterdata/FComprador.h"
#include "masterdata/FEmpresa.h"
#include "masterdata/FFornecedor.h"
#include "masterdata/U_DMCadastro.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>

using data::State;

namespace {

// Start of the "missing value" message. The field's caption follows it.
const QString Digite = "Por favor!!!\rDigite dados do campo - ";
// The trailing spaces are part of the message and must match exactly.
const QString Selecione = "Por favor!!!\rSelecione um registro -   ";
const QString Marque = "Por favor!!!\rMarque ";

} // namespace

TEST_F(CadastrosTest, ANewCompanyIsCountedAndAsksForItsAddressThenItsIdentity)
{
    TF_Empresa form;
    form.resize(600, 700);
    activate(form);
    // Unlike a group, a company gets its code as soon as F5 is pressed. Focus then goes to the
    // company name.
    const int codigo = contador("COD_EMP") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(QApplication::focusWidget(), form.edtRazaoSocial);
    // Each entry gives a field, the value to fill in, and the message expected while it is
    // missing. The list order is the order the save is expected to ask: location first, then name
    // and documents.
    exigeEmOrdem(form, DMCadastro->CdsEmpresa,
                 {{"DES_UF", "GO", Selecione + "Descrição u.f."},
                  {"COD_CIDADE", 1, Selecione + "Código cidade"},
                  {"COD_SETOR", 1, Selecione + "Código setor"},
                  {"NOM_RAZAO_SOCIAL", "FILIAL ANAPOLIS", Digite + "Nome razão social"},
                  {"COD_CNPJ", "11.222.333/0001-81", Digite + "Código c.n.p.j."},
                  {"COD_INSC_ESTADUAL", "10.123.456-7", Digite + "Código inscrição estadual"}});
    EXPECT_EQ(
        db.scalar("select NOM_RAZAO_SOCIAL || '/' || COD_CNPJ from EMPRESA where COD_EMP = :C", {codigo}),
        "FILIAL ANAPOLIS/11.222.333/0001-81");
    // One audit row of kind "Inserido" is recorded for the new company.
    EXPECT_EQ(auditados("Inserido", "DspEmpresa"), 1);
}

TEST_F(CadastrosTest, TheCompanysCnpjIsCheckedWhenTheUserLeavesIt)
{
    struct Caso
    {
        const char* digitado;
        bool aceito;
    };
    const Caso casos[] = {
        {"11222333000181", true}, {"11222333000180", false}, {"112223", false}, {"", false}};
    TF_Empresa form;
    form.resize(600, 700);
    activate(form);
    // F6 edits the existing company, so leaving the box triggers the check.
    press(form, Qt::Key_F6);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogs.clear();
        digitaSobre(form.edtCnpj, c.digitado);
        // The check runs when Tab takes focus out of the box.
        press(form.edtCnpj, Qt::Key_Tab);
        if (c.aceito) {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
            // An accepted CNPJ is stored with its punctuation, and focus moves on to the state
            // registration.
            EXPECT_EQ(DMCadastro->CdsEmpresa.field("COD_CNPJ").asString(), "11.222.333/0001-81");
            EXPECT_EQ(QApplication::focusWidget(), form.edtInscEstadual);
        } else {
            EXPECT_EQ(dialogs.messages(), QStringList{"CNPJ Invalido Digite Novamente ..."});
            EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
            // A refused CNPJ clears the field and keeps focus in the box, so the user must type it
            // again or give the row up.
            EXPECT_TRUE(DMCadastro->CdsEmpresa.field("COD_CNPJ").asString().trimmed().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), form.edtCnpj);
        }
    }
    // A bad document never traps the user: F8 gives the row up.
    const QString guardado = db.scalar("select COD_CNPJ from EMPRESA where COD_EMP = 1");
    press(form, Qt::Key_F8);
    EXPECT_EQ(DMCadastro->CdsEmpresa.state(), State::Browse);
    // After F8 the box again shows the stored CNPJ.
    EXPECT_EQ(form.edtCnpj->text(), guardado);
    dialogs.clear();
    // Moving focus while browsing runs no check and shows no dialog.
    form.edtInscEstadual->setFocus();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "browsing, nothing is checked";
}

TEST_F(CadastrosTest, ANewSupplierIsACompanyAndItsDocumentFollowsTheKindOfPerson)
{
    data::ClientDataSet& fornecedores = DMCadastro->CdsFornecedor;
    TF_Fornecedor form;
    form.resize(700, 700);
    activate(form);
    const int codigo = contador("COD_FORNECEDOR") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(form.edtEmpresa->text(), "1");
    // A new supplier belongs to company 1, and index 0 is the default for both the person kind and
    // the status.
    EXPECT_EQ(form.rdgTipoPessoa->itemIndex(), 0);
    EXPECT_EQ(form.rdgStatus->itemIndex(), 0);
    type(form.edtRazaoSocial, "joao da silva fretes");
    form.pgcFornecedor->setCurrentWidget(form.tbsGeral);
    // Choosing index 1 sets TIP_PESSOA to 'F' and switches the document mask to the CPF layout.
    marca(form.rdgTipoPessoa, 1);
    EXPECT_EQ(fornecedores.field("TIP_PESSOA").asString(), "F");
    EXPECT_EQ(fornecedores.field("COD_CNPJ_CIC").editMask(), "999\\.999\\.999\\-99;1;");
    // The eleven digits are typed through the mask, and the field keeps the punctuated form.
    digitaComMascara(form.edtCnpjCpf, "52998224725");
    press(form.edtCnpjCpf, Qt::Key_Tab);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(fornecedores.field("COD_CNPJ_CIC").asString(), "529.982.247-25");
    // A carrier at once, before the row is saved.
    marca(form.rdgTransportadora, 1);
    EXPECT_EQ(fornecedores.field("TRANSPORTADORA").asString(), "S");
    EXPECT_EQ(fornecedores.state(), State::Insert);
    form.cbxComprador->choose(0);
    type(form.edtInscEstadual, "isento");
    // State, city and sector are set directly on the data set instead of through their combos.
    fornecedores.field("DES_UF").setValue("GO");
    fornecedores.field("COD_CIDADE").setValue(1);
    fornecedores.field("COD_SETOR").setValue(1);
    // The folder is created first, so saving the picture cannot fail for lack of it.
    QDir().mkpath(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts");
    EXPECT_TRUE(form.grab().save(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts/fornecedor.png"));
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    // Person kind, CPF, carrier flag and status are checked in one joined string.
    EXPECT_EQ(db.scalar("select TIP_PESSOA || '/' || COD_CNPJ_CIC || '/' || TRANSPORTADORA || '/' || TIP_STA "
                        "from FORNECEDOR where COD_FORNECEDOR = :C",
                        {codigo}),
              "F/529.982.247-25/S/S");
    // The order form's carrier list has it once read again.
    data::ClientDataSet& transportadoras = DMCadastro->CdsTransportadora;
    // The carrier list is closed and opened again so it reads the database. Only then does the new
    // supplier appear there.
    transportadoras.close();
    transportadoras.open();
    EXPECT_TRUE(transportadoras.locate("COD_FORNECEDOR", {codigo}));
}

TEST_F(CadastrosTest, ASuppliersDocumentIsCheckedByItsOwnKindOfPerson)
{
    data::ClientDataSet& fornecedores = DMCadastro->CdsFornecedor;
    // Supplier 3 is made a person with a CPF directly in the database, so the form must load it as
    // such.
    db.connection().execute("update FORNECEDOR set TIP_PESSOA = 'F', COD_CNPJ_CIC = '529.982.247-25' "
                            "where COD_FORNECEDOR = 3");
    TF_Fornecedor form;
    form.resize(700, 700);
    activate(form);
    ASSERT_TRUE(fornecedores.locate("COD_FORNECEDOR", {3}));
    EXPECT_EQ(form.edtCnpjCpf->text(), "529.982.247-25") << "shown with a CPF's mask";
    press(form, Qt::Key_F6);
    form.pgcFornecedor->setCurrentWidget(form.tbsGeral);
    // The last digit is changed, so the CPF check digit fails and the CPF message appears.
    digitaSobre(form.edtCnpjCpf, "52998224724");
    press(form.edtCnpjCpf, Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages(), QStringList{"CPF Invalido Digite Novamente"});
    EXPECT_EQ(QApplication::focusWidget(), form.edtCnpjCpf);
    // The refused document leaves the field null, and focus stays in the box.
    EXPECT_TRUE(fornecedores.field("COD_CNPJ_CIC").isNull());
    // The navigator's Cancel still gives the row up.
    form.DBNavigator1->click(ui::DBNavigator::Cancel);
    EXPECT_EQ(fornecedores.state(), State::Browse);
    // Cancelling leaves the stored CPF as it was.
    EXPECT_EQ(db.scalar("select COD_CNPJ_CIC from FORNECEDOR where COD_FORNECEDOR = 3"), "529.982.247-25");

    ASSERT_TRUE(fornecedores.locate("COD_FORNECEDOR", {1}));
    EXPECT_EQ(form.edtCnpjCpf->text(),
              db.scalar("select COD_CNPJ_CIC from FORNECEDOR where COD_FORNECEDOR = 1"));
    press(form, Qt::Key_F6);
    dialogs.clear();
    // Supplier 1's own person kind selects the CNPJ check, so an empty box gets the CNPJ message.
    digitaSobre(form.edtCnpjCpf, "");
    press(form.edtCnpjCpf, Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages(), QStringList{"CNPJ Invalido Digite Novamente ..."});
    // Closing with the row pending and answering No discards it.
    dialogs.answer(ui::ModalResult::No);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(fornecedores.state(), State::Browse);
}

TEST_F(CadastrosTest, ASupplierAsksForItsValuesInOrder)
{
    TF_Fornecedor form;
    form.resize(700, 700);
    activate(form);
    press(form, Qt::Key_F5);
    // The supplier's checks run in this order, from the name through the buyer and documents to
    // the status and location.
    exigeEmOrdem(form, DMCadastro->CdsFornecedor,
                 {{"NOM_RAZAO_SOCIAL", "CEREAIS DO NORTE LTDA", Digite + "Nome razão social"},
                  {"COD_COMPRADOR", 1, Selecione + "Código comprador"},
                  {"COD_CNPJ_CIC", "11.222.333/0001-81", Digite + "Código c.n.p.j. cic"},
                  {"COD_INSC_ESTADUAL", "10.123.456-7", Digite + "Código inscrição estadual"},
                  {"TIP_STA", "S", Marque + "Tipo status"},
                  {"DES_UF", "GO", Selecione + "Descrição u.f."},
                  {"COD_CIDADE", 1, Selecione + "Código cidade"},
                  {"COD_SETOR", 1, Selecione + "Código setor"}});
    // The supplier saved at the end of those checks is audited once.
    EXPECT_EQ(auditados("Inserido", "DspFornecedor"), 1);
}

TEST_F(CadastrosTest, ABuyerNeedsNameTelephoneAndMobileWhichIsStoredWhole)
{
    TF_Comprador form;
    activate(form);
    const int codigo = contador("COD_COMPRADOR") + 1;
    press(form, Qt::Key_F5);
    // A new buyer is numbered at F5 and belongs to company 1.
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(form.edtEmpresa->text(), "1");
    exigeEmOrdem(form, DMCadastro->CdsComprador,
                 {{"DES_NOM", "CARLA", Digite + "Descrição nome"},
                  {"DES_FONE", "(62)3201-4512", Digite + "Descrição fone"},
                  {"DES_CELULAR", "(62)99601-1210", Digite + "Descrição celular"}});
    press(form, Qt::Key_F6);
    // Only digits are typed over the mobile number. The stored value has the mask's punctuation,
    // shown by the changed last digit.
    digitaSobre(form.edtCelular, "62996011211");
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select DES_CELULAR from COMPRADOR where COD_COMPRADOR = :C", {codigo}),
              "(62)99601-1211");
}
