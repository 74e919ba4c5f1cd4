// The client search as the user drives it: what it lists, what it refuses to read as SQL, and what
// it hands back when it closes.
#include "masterdata/FConCadCliente_C.h"
#include "CadastrosTeste.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Edit.h"

#include <QApplication>

namespace {

// Fixture for the client search; it adds three clients with awkward data on top of the base set.
class ConsultaClienteTest : public CadastrosTest
{
protected:
    void SetUp() override
    {
        CadastrosTest::SetUp();
        Filtro = TFiltro();
        db::Connection& cn = db.connection();
        // A client without a document, one whose district row is missing, one typed in lower case.
        const char* insere = "insert into CLIENTE (COD_EMP, COD_CLIENTE, COD_CNPJ_CIC, NOM_RAZAO_SOCIAL, "
                             "NOM_FANTASIA, COD_SETOR, COD_CIDADE, COD_TIPO_CLIENTE, COD_TIP_DOC, DES_FONE) "
                             "values (1, :C, :D, :R, :F, :S, 1, 1, 1, :T)";
        // 901 has a null document, 902 points at district 999, which has no row, and 903 is in
        // lower case; all three phones start with (62)3000-09, so the phone case finds exactly
        // these.
        cn.execute(insere, {901, db::Value(), "ARMAZEM SEM DOCUMENTO", "SEM DOC", 1, "(62)3000-0901"});
        cn.execute(insere, {902, "732.017.750-00", "BAR SEM BAIRRO", "SEM BAIRRO", 999, "(62)3000-0902"});
        cn.execute(insere,
                   {903, "19.131.243/0001-97", "mercadinho da esquina", "esquina", 1, "(62)3000-0903"});
    }
    void TearDown() override
    {
        Filtro = TFiltro();
        CadastrosTest::TearDown();
    }

    // The codes listed, in the grid's order.
    static QStringList codigos(const data::DataSet& ds)
    {
        QStringList out;
        const data::Field& f = const_cast<data::DataSet&>(ds).field("COD_CLIENTE");
        // Rows are read by view index, so the list follows the grid's order and not the stored
        // order.
        for (int i = 0; i < ds.viewCount(); ++i)
            out.append(ds.viewValue(i, f).toString());
        return out;
    }
};

} // namespace

// Each case types into one edit and searches, then checks the row count, the codes in name order
// where given, no message, and the focus moved to DBGrid1.
TEST_F(ConsultaClienteTest, FindsByCodeDocumentNamesAndPhonesAsTyped)
{
    struct Caso
    {
        const char* titulo;
        std::function<ui::Edit*(TF_ConCadCliente_C&)> edit;
        const char* texto;
        QStringList encontrados; // empty: in name order, the number of rows only is checked
        int linhas;
    };
    // Code 1 yields 11 rows, so the code search matches more than the exact code; the digits
    // 11223344 find clients 28 and 2 through their masked documents; linhas -1 expects every
    // client.
    const Caso casos[] = {
        {"código", [](auto& f) { return f.EdtCod; }, "1", {}, 11},
        {"documento", [](auto& f) { return f.edtCnpjCpf; }, "11223344", {"28", "2"}, 2},
        {"razão", [](auto& f) { return f.edtRazao; }, "padaria", {"30", "4", "22"}, 3},
        {"fantasia", [](auto& f) { return f.edtFant; }, "sem bairro", {"902"}, 1},
        {"contato", [](auto& f) { return f.edtCont; }, "francisco", {"24"}, 1},
        {"telefone", [](auto& f) { return f.edtTelefone; }, "3000-09", {"901", "902", "903"}, 3},
        {"sem documento", [](auto& f) { return f.edtRazao; }, "sem documento", {"901"}, 1},
        {"minúsculas", [](auto& f) { return f.edtRazao; }, "mercadinho", {"903"}, 1},
        {"tudo vazio", [](auto& f) { return f.edtRazao; }, "", {}, -1}, // every client
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        TF_ConCadCliente_C form;
        form.show();
        type(c.edit(form), QString::fromUtf8(c.texto));
        click(form.btnPesquisar);
        const data::ClientDataSet& lista = DMCadastro->cdsConCadCliente;
        ASSERT_TRUE(lista.isActive());
        EXPECT_EQ(lista.recordCount(), c.linhas < 0 ? db.count("CLIENTE") : c.linhas);
        if (!c.encontrados.isEmpty()) {
            EXPECT_EQ(codigos(lista), c.encontrados);
        }
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), form.DBGrid1);
    }
    // Every client by legal name; a missing district or city leaves its name empty.
    {
        TF_ConCadCliente_C form;
        form.show();
        type(form.edtRazao, "supermercado");
        click(form.btnPesquisar);
        EXPECT_TRUE(savePicture(form, "consulta_cliente.png"));
        digitaSobre(form.edtRazao, "");
        click(form.btnPesquisar);
    }
    // The list left by the empty search is in legal-name order; 902's missing district gives a
    // null DES_BAIRRO while its city still resolves.
    DMCadastro->cdsConCadCliente.first();
    EXPECT_EQ(DMCadastro->cdsConCadCliente.field("NOM_RAZAO_SOCIAL").asString(), "ANTONIA FERREIRA GOMES");
    ASSERT_TRUE(DMCadastro->cdsConCadCliente.locate("COD_CLIENTE", {902}));
    EXPECT_TRUE(DMCadastro->cdsConCadCliente.field("DES_BAIRRO").isNull());
    EXPECT_EQ(DMCadastro->cdsConCadCliente.field("DES_NOME").asString(), QString::fromUtf8("GOIÂNIA"));
}

TEST_F(ConsultaClienteTest, QuotesWildcardsAndSqlAreSearchedForAsText)
{
    const QString sql = DMCadastro->sqldsConCadCliente.commandText();
    // Each text must return no rows, show the no-data message without an icon and leave the
    // command text unchanged, so the typed text reaches the query as a value and never as SQL.
    for (const char* texto : {"'", "%", "_", "\\", ") OR (1=1", "' OR ''='"}) {
        SCOPED_TRACE(texto);
        dialogs.clear();
        TF_ConCadCliente_C form;
        form.show();
        type(form.edtRazao, texto);
        click(form.btnPesquisar);
        EXPECT_EQ(DMCadastro->cdsConCadCliente.recordCount(), 0);
        EXPECT_EQ(dialogs.lastMessage(),
                  "Não foi encontrado nenhum dado para a pesquisa, com os parametros infomados !");
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
        EXPECT_EQ(DMCadastro->sqldsConCadCliente.commandText(), sql);
    }
    // A '%' that is really in a name is found.
    db.connection().execute("update CLIENTE set NOM_FANTASIA = 'DESCONTO 10% JA' where COD_CLIENTE = 5");
    TF_ConCadCliente_C form;
    form.show();
    // Only client 5 holds 10%, so the percent sign is matched as a literal character.
    type(form.edtFant, "10%");
    click(form.btnPesquisar);
    EXPECT_EQ(codigos(DMCadastro->cdsConCadCliente), QStringList({"5"}));
}

TEST_F(ConsultaClienteTest, TheDocumentTakesDigitsOnlyAndKeepsItsTextBetweenSearches)
{
    TF_ConCadCliente_C form;
    form.show();
    // Non-digits are dropped as they are typed.
    type(form.edtCnpjCpf, "11.223a344");
    EXPECT_EQ(form.edtCnpjCpf->text(), "11223344");
    type(form.edtCelular, "99");
    type(form.edtRazao, "bom");
    type(form.EdtCod, "2");
    // After close and show, the document and cell-phone edits keep their text, while name and code
    // are emptied and the list dataset is closed.
    form.close();
    form.show();
    EXPECT_EQ(form.edtCnpjCpf->text(), "11223344");
    EXPECT_EQ(form.edtCelular->text(), "99");
    EXPECT_EQ(form.edtRazao->text(), "");
    EXPECT_EQ(form.EdtCod->text(), "");
    EXPECT_FALSE(DMCadastro->cdsConCadCliente.isActive());
}

TEST_F(ConsultaClienteTest, ClosingWithAClientListedHandsItOverAndWithoutRowsChangesNothing)
{
    // A value the search never writes, set to show that closing leaves the other Filtro fields
    // alone.
    Filtro.CodSitCredito = 7;
    {
        TF_ConCadCliente_C form;
        form.show();
        type(form.edtRazao, "bom preco filial");
        click(form.btnPesquisar);
        form.setFocus(Qt::OtherFocusReason);
        // Closing hands over client 28: its code, name, document, document type and credit limit
        // are copied into Filtro.
        press(form, Qt::Key_Return); // Enter reaching the form itself closes it, as in the list
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(Filtro.CodCliente, 28);
    EXPECT_EQ(Filtro.NomRazaoSocial, "SUPERMERCADO BOM PRECO FILIAL 2");
    EXPECT_EQ(Filtro.CodCnpjCic, "11.223.344/0002-67");
    EXPECT_EQ(Filtro.CodTipDoc, db.scalar("select COD_TIP_DOC from CLIENTE where COD_CLIENTE = 28").toInt());
    EXPECT_EQ(Filtro.VlrLimiteCredito.toString(),
              db.scalar("select VLR_LIMITE_CREDITO from CLIENTE where COD_CLIENTE = 28"));
    EXPECT_EQ(Filtro.CodSitCredito, 7); // the registration's search leaves it

    // A search with no rows and a close before any search both leave the client handed over
    // earlier in place.
    for (const char* texto : {"nada disso", ""}) {
        TF_ConCadCliente_C form;
        form.show();
        if (*texto) {
            type(form.edtRazao, texto);
            click(form.btnPesquisar);
        }
        form.close(); // without rows, or without a search
    }
    EXPECT_EQ(Filtro.CodCliente, 28);
}

TEST_F(ConsultaClienteTest, AFailingSearchShowsTheDatabasesReasonAndGoesBackToTheName)
{
    TF_ConCadCliente_C form;
    form.show();
    // A column the database cannot compute for one of the rows.
    db.connection().execute("alter table CLIENTE add TESTE_ERRO computed by (1 / (COD_CLIENTE - 2))");
    type(form.edtRazao, "bom");
    click(form.btnPesquisar);
    // The dialog carries the database's own text with an Error icon, and the focus returns to the
    // name edit.
    EXPECT_TRUE(dialogs.lastMessage().contains("divide by zero")) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
    EXPECT_EQ(QApplication::focusWidget(), form.edtRazao);
}
