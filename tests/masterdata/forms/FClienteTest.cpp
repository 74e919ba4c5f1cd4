// The client registration as the user drives it: a new client saved, the checks before a save in
// their order, the document checks, the person types' masks and the way out.
#include "masterdata/FCliente.h"
#include "CadastrosTeste.h"
#include "comum/U_Filtro.h"
#include "masterdata/FConCadCliente_C.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Edit.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

using data::State;

namespace {

// Fixture for the client registration tests; cli() reaches the dataset the form edits, so cases
// can set or clear columns without going through the controls.
class ClienteTest : public CadastrosTest
{
protected:
    // Filtro is reset after the base set-up and again before the base tear-down, so whatever a
    // search leaves in the shared Filtro cannot carry from one test into the next.
    void SetUp() override
    {
        CadastrosTest::SetUp();
        Filtro = TFiltro();
    }
    void TearDown() override
    {
        Filtro = TFiltro();
        CadastrosTest::TearDown();
    }

    // The form's record lives in the data module's CdsClienteNew, so fields are read and cleared
    // there, and that state outlives any single form.
    static data::ClientDataSet& cli() { return DMCadastro->CdsClienteNew; }

    // Everything a save needs, set as the user would have chosen it (document left empty).
    void preenche()
    {
        // Values go straight into the dataset fields rather than the controls, so a case can then
        // empty only the fields it names; COD_CNPJ_CIC is never set, and the final save in the
        // order test relies on that.
        for (const auto& [campo, valor] : std::initializer_list<std::pair<const char*, db::Value>>{
                 {"NOM_RAZAO_SOCIAL", "EMPORIO NOVO LTDA"},
                 {"NOM_FANTASIA", "EMPORIO NOVO"},
                 {"COD_INSC_ESTADUAL", "10.215.838-0"},
                 {"DES_E_MAIL", "compras@emporionovo.com.br"},
                 {"DES_ENDERECO", "RUA 5, 100"},
                 {"DES_CEP", "74.000-100"},
                 {"DES_FONE", "(62)3250-1000"},
                 {"COD_TIP_DOC", 1},
                 {"COD_SIT_CREDITO", 1},
                 {"COD_CIDADE", 1},
                 {"COD_SETOR", 1},
                 {"DES_UF", "GO"},
                 {"COD_TIPO_CLIENTE", 2},
                 {"COD_ROTA_ENTREGA", 1}})
            cli().field(campo).setValue(valor);
    }
    // The column of the control that has the focus.
    static QString focado()
    {
        // Only a control that is a ui::FieldBinding names a column; any other focused widget, or
        // no focus at all, gives an empty string.
        auto* controle = dynamic_cast<ui::FieldBinding*>(QApplication::focusWidget());
        return controle ? controle->dataField() : QString();
    }
};

} // namespace

// F5 opens an insert whose defaults are checked before any typing; the whole client is then typed
// across three pages and saved with F7.
TEST_F(ClienteTest, ANewClientTakesItsDefaultsIsSavedAsTypedAndStaysOnTheForm)
{
    TF_Cliente form;
    form.resize(760, 640);
    form.show();
    // Read before F5, so the expected code is one past the value contador reports for COD_CLIENTE,
    // the next one the form hands out.
    const int codigo = contador("COD_CLIENTE") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    EXPECT_EQ(cli().field("COD_PAIS").asInteger(), 1058);
    EXPECT_EQ(cli().field("COD_EMP").asInteger(), 1);
    EXPECT_EQ(cli().field("TIP_PESSOA").asString(), "J");
    EXPECT_EQ(cli().field("DAT_CADASTRO").asDate(), QDate::currentDate());
    EXPECT_EQ(cli().field("CONTRIBUINTE").asString(), "S");
    EXPECT_EQ(cli().field("CONSUMIDOR_FINAL").asString(), "N");
    EXPECT_EQ(form.rdgContribuinte->itemIndex(), 0);
    EXPECT_EQ(form.rdgConsumidorFinal->itemIndex(), 1);

    // Typed in lower case, while the row read back below holds upper case, as do the address and
    // the note.
    type(form.edtRazao, "emporio novo ltda");
    type(form.edtFantasia, "emporio novo");
    type(form.edtInscEstadual, "10.215.838-0");
    // Digits only are typed; the column stores the masked form 45.218.736/0001-79.
    type(form.dbedtCnpjCpf, "45218736000179");
    type(form.edtEmail, "compras@emporionovo.com.br");
    escolhe(form.cbxTipoDocumento, "BOLETO");
    escolhe(form.cbxSitCredito, "NORMAL");
    type(form.edtLimite, "1500.5");
    EXPECT_EQ(form.edtLimite->text(), "1500,5"); // the point typed is the decimal comma
    EXPECT_TRUE(savePicture(form, "cliente.png"));

    // Address fields sit on the second page of PageControl2 and type and route on the third; each
    // page is made current before its controls are used.
    form.PageControl2->setCurrentIndex(1);
    type(form.edtEndereco, "rua 5, 100");
    // Choosing the city fills both the state edit and the state combo; the saved row then shows
    // COD_CIDADE 2 and DES_UF GO.
    escolhe(form.cbxCidade, QString::fromUtf8("ANÁPOLIS"));
    EXPECT_EQ(form.edtUF->text(), "GO"); // the city's state
    EXPECT_EQ(form.cbxUF->currentText(), "GO");
    escolhe(form.cbxBairro, "CENTRO");
    // CEP and phone are typed as bare digits and stored masked, as 74.000-100 and (62)3250-1000.
    type(form.edtCep, "74000100");
    type(form.edtFone, "6232501000");
    form.PageControl2->setCurrentIndex(2);
    escolhe(form.cbxTipoCliente, "MERCEARIA");
    escolhe(form.cbxRota, "GOIANIA NORTE");
    type(form.mmoObservacao, "entrega pela manha");
    press(form, Qt::Key_F7);

    // An empty dialog log means no check refused the save; if one did, its text is printed.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(cli().state(), State::Browse);
    // One concatenated scalar checks every saved column at once; the limit typed as 1500,5 comes
    // back as 1500.50, and TIP_PESSOA, CONTRIBUINTE and CONSUMIDOR_FINAL run together as JSN.
    EXPECT_EQ(
        db.scalar("select NOM_RAZAO_SOCIAL || '|' || COD_CNPJ_CIC || '|' || VLR_LIMITE_CREDITO || '|' || "
                  "COD_CIDADE || '|' || DES_UF || '|' || DES_CEP || '|' || DES_FONE || '|' || TIP_PESSOA || "
                  "CONTRIBUINTE || CONSUMIDOR_FINAL || '|' || COD_PAIS || '|' || OBSERVACAO "
                  "from CLIENTE where COD_CLIENTE = :C",
                  {codigo}),
        "EMPORIO NOVO LTDA|45.218.736/0001-79|1500.50|2|GO|74.000-100|(62)3250-1000|JSN|1058|"
        "ENTREGA PELA MANHA");
    // Exactly one audit row, an insert from DspClienteNew, and no other audit row at all.
    EXPECT_EQ(auditados("Inserido", "DspClienteNew"), 1);
    EXPECT_EQ(auditados(), 1);
    // The form shows the client just saved, not the one of the last search.
    EXPECT_EQ(cli().recordCount(), 1);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
}

// Each case opens a new insert, fills everything with preenche, sets the person type, empties its
// fields and presses F7; the message expected is the first check that fails.
TEST_F(ClienteTest, TheChecksBeforeASaveRunInTheirOrder)
{
    struct Caso
    {
        const char* pessoa;
        QStringList vazios;
        const char* mensagem;
        const char* foco;
    };
    // Cases that empty two fields pin the order: with city and district both empty the city is
    // named, and with route and fantasy name empty the route, so the fixed checks run before the
    // marked controls.
    const Caso casos[] = {
        {"J", {"NOM_RAZAO_SOCIAL"}, "Por favor!!!\rDigite a razão social", "NOM_RAZAO_SOCIAL"},
        {"F", {"NOM_RAZAO_SOCIAL"}, "Por favor!!!\rDigite o nome do cliente", "NOM_RAZAO_SOCIAL"},
        {"J", {"COD_INSC_ESTADUAL"}, "Por favor!!!\rDigite a Inscrição Estadual", "COD_INSC_ESTADUAL"},
        // A person needs no state registration: the next check speaks.
        {"F",
         {"COD_INSC_ESTADUAL", "COD_TIP_DOC"},
         "Por favor!!!\rSelecione o documento para cobraça",
         "COD_TIP_DOC"},
        {"J",
         {"COD_SIT_CREDITO"},
         "Por favor!!!\rSelecione a situação do credito do cliente",
         "COD_SIT_CREDITO"},
        {"J", {"COD_CIDADE", "COD_SETOR"}, "Por favor!!!\rSelecione a cidade do cliente", "COD_CIDADE"},
        {"J", {"COD_SETOR"}, "Por favor!!!\rSelecione o bairro do cliente", "COD_SETOR"},
        {"J", {"DES_UF"}, "Por favor!!!\rSelecione o estado do cliente", "DES_UF"},
        {"J", {"COD_TIPO_CLIENTE"}, "Por favor!!!\rSelecione o tipo do cliente", "COD_TIPO_CLIENTE"},
        {"J",
         {"COD_ROTA_ENTREGA", "NOM_FANTASIA"},
         "Por favor!!!\rSelecione a rota de entrega para o cliente",
         "COD_ROTA_ENTREGA"},
        // Then the marked controls, in the order they stand.
        {"J",
         {"NOM_FANTASIA", "DES_FONE"},
         "Por favor!!!\rDigite dados do campo - Nome fantasia",
         "NOM_FANTASIA"},
        {"J", {"CONSUMIDOR_FINAL", "DES_E_MAIL"}, "Por favor!!!\rMarque CONSUMIDOR_FINAL", ""},
        {"J", {"DES_E_MAIL"}, "Por favor!!!\rDigite dados do campo - Descrição e mail", "DES_E_MAIL"},
        {"J", {"DES_CEP"}, "Por favor!!!\rDigite dados do campo - Descrição c.e.p.", "DES_CEP"},
        {"J", {"DES_FONE"}, "Por favor!!!\rDigite dados do campo - Descrição fone", "DES_FONE"},
    };
    TF_Cliente form;
    form.show();
    const int linhas = db.count("CLIENTE");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        dialogs.clear();
        press(form, Qt::Key_F5);
        preenche();
        // Index 0 of the person-type group is J and index 1 is F, the same mapping the mask test
        // sees in TIP_PESSOA.
        form.rdgTipoPessoa->setItemIndex(*c.pessoa == 'J' ? 0 : 1);
        for (const QString& campo : c.vazios)
            cli().field(campo).clear();
        press(form, Qt::Key_F7);
        // Each refusal is an Information dialog that leaves the record in Insert.
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
        EXPECT_EQ(cli().state(), State::Insert);
        // The CONSUMIDOR_FINAL case has no column to focus, so its focus is not checked.
        if (*c.foco) {
            EXPECT_EQ(focado(), c.foco);
        }
        // F8 drops the refused insert before the next case; the count after the loop shows that
        // none of them reached the table.
        press(form, Qt::Key_F8);
    }
    EXPECT_EQ(db.count("CLIENTE"), linhas);

    // All filled: saved, with no document at all.
    dialogs.clear();
    press(form, Qt::Key_F5);
    preenche();
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(db.count("CLIENTE"), linhas + 1);
}

TEST_F(ClienteTest, TheDocumentIsCheckedByItsDigitsAndAgainstTheOtherClients)
{
    // Client 2 is stored with 11.223.344/0001-86, so typing those digits for any other client
    // names it as the holder.
    const QString duplicado =
        QString::fromUtf8("Cliente já cadastrado no sistema com os dados abaixo\rCodigo "
                          "Cliente: 2\rRazão Social do Cliente: SUPERMERCADO BOM PRECO LTDA");
    const int linhas = db.count("CLIENTE");
    {
        TF_Cliente form;
        form.show();
        press(form, Qt::Key_F5);
        // Leaving an untouched company document: refused, the focus stays.
        form.dbedtCnpjCpf->setFocus(Qt::OtherFocusReason);
        press(form.dbedtCnpjCpf, Qt::Key_Tab);
        EXPECT_EQ(dialogs.lastMessage(), "CNPJ Invalido Digite Novamente ...");
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
        EXPECT_EQ(QApplication::focusWidget(), form.dbedtCnpjCpf);

        // A wrong CPF: emptied.
        form.rdgTipoPessoa->setItemIndex(1);
        // With type F, 28157463018 differs from the accepted 28157463017 of the mask test only in
        // its last digit; it is refused and the field is cleared.
        type(form.dbedtCnpjCpf, "28157463018");
        press(form.dbedtCnpjCpf, Qt::Key_Tab);
        EXPECT_EQ(dialogs.lastMessage(), "CPF Invalido Digite Novamente");
        EXPECT_TRUE(cli().field("COD_CNPJ_CIC").isNull());
        EXPECT_EQ(QApplication::focusWidget(), form.dbedtCnpjCpf);

        // Another client's CNPJ: named, emptied.
        form.rdgTipoPessoa->setItemIndex(0);
        // Valid digits, but already held by client 2: the Information dialog names that client and
        // the field is cleared.
        type(form.dbedtCnpjCpf, "11223344000186");
        press(form.dbedtCnpjCpf, Qt::Key_Tab);
        EXPECT_EQ(dialogs.lastMessage(), duplicado);
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
        EXPECT_TRUE(cli().field("COD_CNPJ_CIC").isNull());
        EXPECT_EQ(QApplication::focusWidget(), form.dbedtCnpjCpf);

        // Saved with F7 from inside the edit: the same checks refuse it.
        preenche();
        // 45218736000178 differs from the accepted 45218736000179 only in its last check digit; F7
        // runs the same document check, and the record stays in Insert.
        type(form.dbedtCnpjCpf, "45218736000178");
        press(form, Qt::Key_F7);
        EXPECT_EQ(dialogs.lastMessage(), "CNPJ Invalido Digite Novamente ...")
            << dialogs.messages().join("\n|").toStdString();
        EXPECT_EQ(cli().state(), State::Insert);
        type(form.dbedtCnpjCpf, "11223344000186");
        press(form, Qt::Key_F7);
        EXPECT_EQ(dialogs.lastMessage(), duplicado);
        EXPECT_EQ(cli().state(), State::Insert);
        press(form, Qt::Key_F8);
    }
    // The block's form is gone by now, and none of its attempts added a row.
    EXPECT_EQ(db.count("CLIENTE"), linhas);

    // Client 2 passing through its own document, and saved with it.
    dialogs.clear();
    // The parameter is set before the form is built, so the form opens on client 2.
    cli().params().param("COD_CLIE").setValue("2");
    TF_Cliente form;
    form.show();
    // F6 edits the stored client; its own CNPJ passes the exit check and is kept by the save.
    press(form, Qt::Key_F6);
    form.dbedtCnpjCpf->setFocus(Qt::OtherFocusReason);
    press(form.dbedtCnpjCpf, Qt::Key_Tab);
    digitaSobre(form.edtFantasia, "BOM PRECO MATRIZ");
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(db.scalar("select NOM_FANTASIA || '|' || COD_CNPJ_CIC from CLIENTE where COD_CLIENTE = 2"),
              "BOM PRECO MATRIZ|11.223.344/0001-86");
}

TEST_F(ClienteTest, TheDocumentIsCheckedOnlyWhileTheClientIsEditedOrInserted)
{
    // A stored company client without a document, browsed: nothing to correct.
    db.connection().execute("update CLIENTE set COD_CNPJ_CIC = null where COD_CLIENTE = 2");
    cli().params().param("COD_CLIE").setValue("2");
    TF_Cliente form;
    form.show();
    ASSERT_EQ(cli().field("TIP_PESSOA").asString(), "J");
    form.dbedtCnpjCpf->setFocus(Qt::OtherFocusReason);
    press(form.dbedtCnpjCpf, Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages(), QStringList());
    // In Browse the exit check does not run, so a J client with no document lets the focus move
    // on.
    EXPECT_NE(QApplication::focusWidget(), form.dbedtCnpjCpf);

    // A new client with a wrong document given up with F8: the edit is left freely afterwards.
    press(form, Qt::Key_F5);
    form.dbedtCnpjCpf->setFocus(Qt::OtherFocusReason);
    type(form.dbedtCnpjCpf, "45218736000178");
    // Cancelling returns to Browse; the dialogs are cleared afterwards, so only the later Tab is
    // judged.
    press(form, Qt::Key_F8);
    ASSERT_EQ(cli().state(), State::Browse);
    dialogs.clear();
    form.dbedtCnpjCpf->setFocus(Qt::OtherFocusReason);
    press(form.dbedtCnpjCpf, Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_NE(QApplication::focusWidget(), form.dbedtCnpjCpf);
}

TEST_F(ClienteTest, TheListDrawsItsFirstRowWhiteOnGreyTwoPixelsFromTheCellsEdge)
{
    cli().params().param("COD_CLIE").setValue("2");
    TF_Cliente form;
    form.show();
    form.PageControl1->setCurrentWidget(form.Consulta);
    QCoreApplication::processEvents();
    ui::DBGrid* grade = form.DBGrdConsulta;
    // Row 0, column 1 is the second column of the first data row; its rectangle is in viewport
    // coordinates, the same space the grab below covers.
    const QRect celula = grade->visualRect(grade->model()->index(0, 1));
    // The first column of the cell holding a light pixel, from its left edge.
    auto tinta = [](const QImage& imagem, const QRect& area) {
        // Scans columns from left to right over a nine-pixel band around the vertical centre and
        // returns the offset of the first pixel whose grey exceeds 200, or -1; text first lit at
        // left+3 gives 3.
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.center().y() - 4; y <= area.center().y() + 4; ++y)
                if (qGray(imagem.pixel(x, y)) > 200)
                    return x - area.left();
        return -1;
    };
    const QImage imagem = grade->viewport()->grab().toImage();
    // Sampling at (1,1) skips the cell's edge line; the background there must be grey 128,128,128.
    EXPECT_EQ(imagem.pixelColor(celula.topLeft() + QPoint(1, 1)), QColor(128, 128, 128));
    // The same text drawn alone, white on grey, 2 pixels from the edge of a cell of that size.
    QImage referencia(celula.size(), QImage::Format_RGB32);
    referencia.fill(QColor(128, 128, 128));
    {
        QPainter p(&referencia);
        p.setFont(grade->font());
        p.setPen(Qt::white);
        // adjusted(2,0,0,0) moves the text 2 pixels right of the edge; the font's own side bearing
        // may push the first lit column further.
        p.drawText(referencia.rect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   grade->model()->index(0, 1).data().toString());
    }
    // Guards the comparison: a reference with no light pixel (-1), or one lit before the 2-pixel
    // margin, would make the equality below prove nothing.
    ASSERT_GE(tinta(referencia, referencia.rect()), 2);
    // Equal offsets mean the grid drew that text with the same margin; any other margin shifts the
    // first lit column.
    EXPECT_EQ(tinta(imagem, celula), tinta(referencia, referencia.rect()));
}

TEST_F(ClienteTest, ThePersonTypeGivesTheDocumentsMaskAndItsStoredLength)
{
    TF_Cliente form;
    form.show();
    press(form, Qt::Key_F5);
    // Marking index 1 sets TIP_PESSOA to F, and the edit takes the CPF mask.
    marca(form.rdgTipoPessoa, 1);
    EXPECT_EQ(cli().field("TIP_PESSOA").asString(), "F");
    type(form.dbedtCnpjCpf, "28157463017");
    press(form.dbedtCnpjCpf, Qt::Key_Tab);
    // Only the CPF is trimmed, while the CNPJ below is compared as stored, so the CPF value may
    // carry padding in its column.
    EXPECT_EQ(cli().field("COD_CNPJ_CIC").asString().trimmed(), "281.574.630-17");
    marca(form.rdgTipoPessoa, 0);
    EXPECT_EQ(cli().field("TIP_PESSOA").asString(), "J");
    // digitaSobre replaces the CPF text, now under the CNPJ mask.
    digitaSobre(form.dbedtCnpjCpf, "45218736000179");
    press(form.dbedtCnpjCpf, Qt::Key_Tab);
    EXPECT_EQ(cli().field("COD_CNPJ_CIC").asString(), "45.218.736/0001-79");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

TEST_F(ClienteTest, PesquisarClienteLoadsTheChosenClientAndSairAsksBeforeDroppingAChange)
{
    TF_Cliente form;
    form.show();
    EXPECT_TRUE(cli().isEmpty()); // no client chosen since the program started
    // answerForm scripts the next modal form: the search types a name, searches and closes, which
    // hands the client it stands on back to the registration.
    dialogs.answerForm([this](ui::Form& f) {
        auto& busca = static_cast<TF_ConCadCliente_C&>(f);
        type(busca.edtRazao, "mercearia sao jose");
        busca.btnPesquisarClick();
        busca.close();
    });
    // F2 comes before the click on btnPesquisar; once the search closes, client 3 is loaded and
    // its code is shown.
    press(form, Qt::Key_F2);
    click(form.btnPesquisar);
    EXPECT_EQ(cli().field("COD_CLIENTE").asInteger(), 3);
    EXPECT_EQ(form.edtCodigo->text(), "3");

    press(form, Qt::Key_F6);
    digitaSobre(form.edtFantasia, "OUTRO NOME");
    dialogs.answer(ui::ModalResult::Yes); // save first: the form stays
    click(form.BitBtn4);
    EXPECT_EQ(dialogs.lastMessage(), "Deseja salvar o registro antes de sair.");
    EXPECT_TRUE(form.isVisible());
    // No closes the form without saving: client 3 keeps its stored fantasy name, and both the
    // client dataset and the search dataset are closed.
    dialogs.answer(ui::ModalResult::No);
    click(form.BitBtn4);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(db.scalar("select NOM_FANTASIA from CLIENTE where COD_CLIENTE = 3"), "MERCEARIA SAO JOSE");
    EXPECT_FALSE(cli().isActive());
    EXPECT_FALSE(DMCadastro->cdsConCadCliente.isActive());
}
