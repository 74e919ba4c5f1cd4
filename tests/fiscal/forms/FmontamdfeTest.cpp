// The MDF-e form as the user drives it: the invoices of a period to one state, marked with Space,
// the driver and the vehicle, and the manifest written for the sender.
#include "fiscal/Fmontamdfe.h"
#include "CadastrosTeste.h"
#include "comum/U_DMPrincipal.h"
#include "comum/forms/unt_padraoconsulta.h"
#include "comum/md_modulo.h"
#include "sales/U_DMVenda.h"

#include "platform/db/Statement.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/MaskEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>

namespace {

// Demo clients 20 and 21 in Brasília (DF) and a client of ours in a DF city without IBGE code.
class MdfeFormTest : public CadastrosTest
{
protected:
    // Besides the demo data from CadastrosTest, adds city 90 in DF with no IBGE code and client 90
    // in it, so that one listed invoice lands in a city that sorts after BRASÍLIA and has no
    // municipal code. It then adds the invoices and the three manifest rows that the tests rely
    // on.
    void SetUp() override
    {
        CadastrosTest::SetUp();
        db::Connection& cn = db.connection();
        cn.execute(
            "insert into CIDADE (COD_CIDADE, DES_NOME, COD_UF, COD_IBGE) values (90, 'CEILANDIA', 'DF', "
            "null)");
        cn.execute(
            "insert into CLIENTE (COD_EMP, COD_CLIENTE, NOM_RAZAO_SOCIAL, COD_SETOR, COD_CIDADE, DES_UF, "
            "COD_TIPO_CLIENTE, COD_TIP_DOC) values (1, 90, 'ATACADO CEILANDIA LTDA', 1, 90, 'DF', 1, 1)");
        // Listed: 502, 501, 511 (no key), 512 (in a manifest still at status 0), 513 (a later city on
        // 512's date) and the demo's NF 2 of today.
        nota(502, 20, 4, "1234.56", "10.25");
        nota(501, 21, 3, "100.10", "0.75");
        nota(511, 21, 2, "10.00", "1.00", "");
        nota(512, 20, 1, "20.00", "2.00");
        nota(513, 90, 1, "0.01", "0.01");
        // Never listed.
        nota(503, 2, 1, "1.00", "1.00");                         // a client in GO
        nota(504, 20, 1, "1.00", "1.00", "CHAVE", "NF", "S");    // cancelled
        nota(505, 20, 6, "1.00", "1.00");                        // before the period
        nota(506, 20, 1, "1.00", "1.00", "CHAVE", "NF", "N", 7); // with a manifest number
        nota(507, 20, 1, "1.00", "1.00");
        nota(508, 20, 1, "1.00", "1.00");
        nota(509, 20, 1, "1.00", "1.00", "CHAVE", "OC"); // a quote
        nota(510, 20, 1, "1.00", "1.00", "CHAVE", "CF"); // a coupon
        manifestada(9001, 507, "P");
        manifestada(9002, 508, "E");
        manifestada(9003, 512, "0");
        // Each test builds its form after SetUp, so the module must already be connected to the
        // test database by then.
        dm_modulo = std::make_unique<Tdm_modulo>();
        dm_modulo->Conecta(db.params());
    }
    void TearDown() override
    {
        // DMVenda is created by the form on show, as the first test checks. Resetting it first
        // frees it while the module and the base fixture it used are still in place.
        DMVenda.reset();
        dm_modulo.reset();
        CadastrosTest::TearDown();
    }

    // An invoice of series 01 issued Dias days ago, worth Valor and weighing Peso (an item of
    // product 2 by the unit, 1 kg each, at no price, and the rest as freight).
    void nota(int Numero, int Cliente, int Dias, const char* Valor, const char* Peso,
              const QString& Chave = "K", const char* Tipo = "NF", const char* Cancelada = "N",
              int CodMdfe = 0)
    {
        db::Connection& cn = db.connection();
        // The default "K" means a 44-character key derived from the number. Any other text is
        // stored as given, and an empty text is written as null, which is how 511 gets no key.
        const QString chave = Chave == "K" ? chaveDe(Numero) : Chave;
        cn.execute(
            "insert into NOTA_CAB (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, DAT_EMISSAO, COD_CLIENTE, "
            "STA_DEV_CANCEL, CHAVE_NFE, COD_MDFE, VLR_FRETE) values (1, :N, '01', :T, :D, "
            ":C, :X, :K, :M, :V)",
            {Numero, Tipo, QDate::currentDate().addDays(-Dias), Cliente, Cancelada,
             chave.isEmpty() ? db::Value() : db::Value(chave), CodMdfe ? db::Value(CodMdfe) : db::Value(),
             db::Decimal::parse(QString::fromLatin1(Valor))});
        // One item of product 2, package 21, with Peso as its quantity and a price of 0. The
        // invoice's value comes from the freight alone, and its weight from the quantity: 502's
        // "10.25" adds 10,25 to the weight total.
        cn.execute(
            "insert into NOTA_ITENS (COD_EMP, COD_NOTA_FISCAL, COD_SERIE, TIPO, COD_PRODUTO, COD_PROD_EMB, "
            "QTD_VENDA, VLR_PRC_TABELA) values (1, :N, '01', :T, 2, 21, :P, 0)",
            {Numero, Tipo, db::Decimal::parse(QString::fromLatin1(Peso))});
    }
    // A 44-digit access key of the invoice.
    static QString chaveDe(int Numero)
    {
        // A fixed 29-character prefix is followed by the number zero-padded to 15 digits, so 29 +
        // 15 = 44 characters. For 502 the key ends in "000000000000502", which keeps every
        // invoice's key distinct.
        return QString("52260312345678000190550010000%1").arg(Numero, 15, 10, QChar('0'));
    }
    // The invoice's row in a manifest of the sender, at its status.
    void manifestada(int CodMdfe, int Numero, const char* Situacao)
    {
        // Copies the number, series, date and key from the invoice's own NOTA_CAB row, so the
        // manifest row matches the invoice exactly. Each manifest gets a single row, at SEQ 1.
        db.connection().execute("insert into MDFE_NOTAS (COD_MDFE, SEQ, COD_NOTA_FISCAL, COD_SERIE, "
                                "DAT_EMISSAO, CHAVE_NFE, SITUACAO) "
                                "select :M, 1, COD_NOTA_FISCAL, COD_SERIE, DAT_EMISSAO, CHAVE_NFE, :S from "
                                "NOTA_CAB where COD_EMP = 1 "
                                "and COD_NOTA_FISCAL = :N and COD_SERIE = '01'",
                                {CodMdfe, Situacao, Numero});
    }

    // Returns the invoice numbers in grid row order, which is the order in which the form sorts
    // them.
    static QList<int> listadas(TF_motamdfe& form)
    {
        QList<int> numeros;
        // Walks the grid's model rows, so the result is what the user sees.
        for (int linha = 0; linha < form.DBGrid1->model()->rowCount(); ++linha)
            numeros << form.DBGrid1->rowValue(linha, "COD_NOTA_FISCAL").toInt();
        return numeros;
    }
    static void pesquisa(TF_motamdfe& form, const QString& uf)
    {
        // findText returns -1 for a text the box lacks, and setCurrentIndex(-1) then leaves no
        // entry selected.
        form.cb_uf->setCurrentIndex(form.cb_uf->findText(uf));
        click(form.Btn_filtrar);
    }
    // The user clicks the invoice's row and presses Space.
    static void marca(TF_motamdfe& form, int numero)
    {
        // Scans the rows by invoice number. Clicking a cell of column 1 makes that row the current
        // record, and Space then toggles its mark.
        for (int linha = 0; linha < form.DBGrid1->model()->rowCount(); ++linha)
            if (form.DBGrid1->rowValue(linha, "COD_NOTA_FISCAL").toInt() == numero) {
                click(form.DBGrid1->viewport(),
                      form.DBGrid1->visualRect(form.DBGrid1->model()->index(linha, 1)).center());
                press(form.DBGrid1, Qt::Key_Space);
                return;
            }
        // A non-fatal failure: the test goes on, and its later totals checks still report against
        // the rows that were found.
        ADD_FAILURE() << "no row of " << numero;
    }
    // The driver and the vehicle as typed; an empty text leaves the box empty.
    static void preenche(TF_motamdfe& form, const QString& motorista = "JOAO BATISTA NOGUEIRA",
                         const QString& cpf = "31845602790", const QString& placa = "ABC-1234",
                         const QString& tara = "1520,75", const QString& uf = "GO")
    {
        // Each box is cleared before typing, so text from an earlier call never carries over; the
        // check cases rely on this to reuse one form case after case.
        for (const auto& [edit, texto] : {std::pair<ui::Edit*, QString>{form.edt_nomemotorista, motorista},
                                          {form.edt_cpf, cpf},
                                          {form.edt_placa, placa},
                                          {form.edt_tara, tara}}) {
            edit->clear();
            type(edit, texto);
        }
        form.cb_ufveiculo->setCurrentIndex(form.cb_ufveiculo->findText(uf));
    }
    // Counts every MDFE_CAB row. The fixture writes none, so any nonzero count is a header the
    // form wrote.
    int manifestos() { return db.count("MDFE_CAB"); }
};

} // namespace

// Covers the form's opening state, the search refused without a state, and the listing rules. The
// eight invoices marked "never listed" stay out, and the rest come sorted by date, then by city.
TEST_F(MdfeFormTest, ListsTheValidInvoicesOfThePeriodToTheStateByDateThenCity)
{
    TF_motamdfe form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Notas para MDFe");
    EXPECT_TRUE(DMVenda); // created on show
    // The default period runs from five days ago through today, so 505, six days old, stays out
    // until the start date moves back a day below.
    EXPECT_EQ(form.Edt_dtini->date(), QDate::currentDate().addDays(-5));
    EXPECT_EQ(form.Edt_dtfim->date(), QDate::currentDate());
    EXPECT_EQ(form.cb_uf->currentText(), "Selecionar");
    EXPECT_EQ(form.cb_uf->count(), 28);
    EXPECT_EQ(form.cb_ufpercurso->itemText(27), "TO");
    QStringList titulos;
    for (int c = 0; c < form.DBGrid1->gridColumnCount(); ++c)
        titulos << form.DBGrid1->columnTitle(c);
    EXPECT_EQ(titulos,
              QStringList({"Cod. Nota", "Serie", "Dt. Nota", "Cliente", QString::fromUtf8("Razão Social"),
                           "Cidade", "UF", "Total", "Peso", "Cod. Municipio", "Chave NFE"}));

    // With the state still on "Selecionar", the search must refuse and leave cdsConsulta closed.
    click(form.Btn_filtrar);
    EXPECT_EQ(dialogs.lastMessage(), "UF deve ser selecionada");
    EXPECT_FALSE(form.cdsConsulta.isActive());

    pesquisa(form, "DF");
    // 512 comes before 513 although both are one day old: they share a date, and BRASÍLIA sorts
    // before CEILANDIA. Invoice 2 is the demo's own, issued today.
    EXPECT_EQ(listadas(form), QList<int>({502, 501, 511, 512, 513, 2}));
    // A fresh search starts with nothing marked.
    EXPECT_EQ(form.edt_totalnotas->text(), "0,00");
    pesquisa(form, "GO");
    EXPECT_EQ(listadas(form), QList<int>());
    form.Edt_dtini->setDate(QDate::currentDate().addDays(-6));
    pesquisa(form, "DF");
    EXPECT_TRUE(listadas(form).contains(505));
}

// Checks the totals arithmetic. 502 (1234,56 / 10,25) plus 513 (0,01 / 0,01) gives 1.234,57 and
// 10,26. Toggling 501 twice and unmarking 513 must land exactly on 502's figures, with no cent
// left over from repeated adding and subtracting.
TEST_F(MdfeFormTest, SpaceMarksAndUnmarksARowAndTheTotalsComeBackExactly)
{
    TF_motamdfe form;
    form.show();
    pesquisa(form, "DF");
    marca(form, 502);
    marca(form, 513);
    EXPECT_EQ(form.edt_totalnotas->text(), "1.234,57");
    EXPECT_EQ(form.edt_totalpeso->text(), "10,26");
    // The current record is 513, the row marked last.
    EXPECT_EQ(form.cdsConsulta.field("s_marcado").asString(), "S");
    // A marked row is drawn white on silver.
    ui::CellStyle estilo;
    estilo.row = 0;
    estilo.column = 0;
    estilo.dataSet = &form.cdsConsulta;
    form.DBGrid1->cellStyle()(estilo);
    EXPECT_EQ(estilo.background, QColor(192, 192, 192));
    EXPECT_EQ(estilo.text, QColor(Qt::white));

    marca(form, 501);
    marca(form, 501);
    marca(form, 513);
    EXPECT_EQ(form.edt_totalnotas->text(), "1.234,56");
    EXPECT_EQ(form.edt_totalpeso->text(), "10,25");
    // The current record is again 513, now unmarked.
    EXPECT_EQ(form.cdsConsulta.field("s_marcado").asString(), "N");
    EXPECT_EQ(db.count("MDFE_CAB"), 0); // marks stay in the list
}

TEST_F(MdfeFormTest, EachCheckHasItsMessageAndFocusAndWritesNothing)
{
    // Describes one save attempt: the five typed values plus the expected message and focus widget
    // name. Each case breaks exactly one field of an otherwise valid driver and vehicle. The last
    // two keep the accepted CPF but change its final digit or cut it to nine digits.
    struct Caso
    {
        const char* motorista;
        const char* cpf;
        const char* placa;
        const char* tara;
        const char* uf;
        const char* mensagem;
        const char* foco; // "" when the focus stays where it was
    } casos[] = {
        {"  ", "31845602790", "ABC-1234", "1520,75", "GO", "Motorista deve ser informado.",
         "edt_nomemotorista"},
        {"JOAO", "", "ABC-1234", "1520,75", "GO", "CPF deve ser informado.", "edt_cpf"},
        {"JOAO", "31845602790", " ", "1520,75", "GO", "Plava veiculo deve ser informada.", "edt_placa"},
        {"JOAO", "31845602790", "AB-1234", "1520,75", "GO", "Placa do veiculo invalida.", "edt_placa"},
        {"JOAO", "31845602790", "ABC123", "1520,75", "GO", "Placa do veiculo invalida.", "edt_placa"},
        {"JOAO", "31845602790", "ABC-1234", "", "GO", "Tara veiculo deve ser informada.", "edt_tara"},
        {"JOAO", "31845602790", "ABC-1234", "1,2,3", "GO", "Tara do veiculo invalida.", "edt_tara"},
        {"JOAO", "31845602790", "ABC-1234", "1520,75", "Selecionar", "UF do veiculo deve ser informada.", ""},
        {"JOAO", "31845602791", "ABC-1234", "1520,75", "GO", "CPF Invalido Digite Novamente.", "edt_cpf"},
        {"JOAO", "318456027", "ABC-1234", "1520,75", "GO", "CPF Invalido Digite Novamente.", "edt_cpf"},
    };
    // The counter is read as text before the form opens and compared as text at the end, so any
    // number drawn shows up even when no header is written.
    const QString contador =
        db.scalar("select coalesce(max(VLR_CODIGO), 0) from CONTROLE_NUM where DES_CODIGO = "
                  "'COD_MDFE'");
    TF_motamdfe form;
    form.show();
    pesquisa(form, "DF");
    // A marked row is present so that only the field checks can stop the save.
    marca(form, 502);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        preenche(form, c.motorista, c.cpf, c.placa, c.tara, c.uf);
        // Cleared for each case so that messages() holds only the dialogs of this click.
        dialogs.clear();
        click(form.BitBtn1);
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(dialogs.last()->icon, ui::Icon::Information);
        // When no target is named, the focus must stay on BitBtn1, which the click gave it.
        QWidget* foco =
            *c.foco ? form.findChild<QWidget*>(c.foco) : form.BitBtn1; // stays on the button clicked
        EXPECT_EQ(QApplication::focusWidget(), foco);
    }
    EXPECT_EQ(manifestos(), 0);
    EXPECT_EQ(
        db.scalar("select coalesce(max(VLR_CODIGO), 0) from CONTROLE_NUM where DES_CODIGO = 'COD_MDFE'"),
        contador);
}

// The rows are expected in list order, not in the order 513, 502, 501 in which they were marked.
// The sums are 1234,56 + 100,10 + 0,01 = 1334,67 and 10,25 + 0,75 + 0,01 = 11,01.
TEST_F(MdfeFormTest, AManifestOfThreeInvoicesIsWrittenWithItsSumsAndTheListComesAgain)
{
    // The new manifest is expected to take the next value of the COD_MDFE counter, and its rows
    // are then fetched by that number.
    const int numero = contador("COD_MDFE") + 1;
    TF_motamdfe form;
    form.show();
    pesquisa(form, "DF");
    marca(form, 513);
    marca(form, 502);
    marca(form, 501);
    preenche(form, "JOAO BATISTA NOGUEIRA", "31845602790", "ABC-1234", "1520,75", "GO");
    EXPECT_TRUE(savePicture(form, "mdfe.png"));
    click(form.BitBtn1);
    EXPECT_EQ(dialogs.messages(), QStringList{"MDFs foram importadas."});
    EXPECT_EQ(contador("COD_MDFE"), numero);

    // In list order: 502, 501, then 513, whose city has no IBGE code.
    QStringList notas;
    // Each row is flattened to "|"-joined text, so a single comparison covers every column, with
    // dates in ISO form.
    db::Statement st(
        db.connection(),
        "select SEQ, COD_NOTA_FISCAL, COD_SERIE, DAT_EMISSAO, COD_CLIENTE, NOM_RAZAO_SOCIAL, CIDADE, "
        "UF_INI, UF_FIM, COD_IBGE, CHAVE_NFE, SITUACAO from MDFE_NOTAS where COD_MDFE = :M order by SEQ");
    st.bind("M", numero);
    st.execute();
    while (st.next()) {
        QStringList valores;
        for (const db::Value& v : st.row())
            valores << v.toString();
        notas << valores.join('|');
    }
    const QDate hoje = QDate::currentDate();
    // 513's city has a null COD_IBGE and is expected as 0. Every row starts at SITUACAO 0.
    EXPECT_EQ(
        notas,
        QStringList({"1|502|01|" + hoje.addDays(-4).toString(Qt::ISODate) +
                         "|20|SUPERMERCADO PLANALTO DF LTDA|BRASÍLIA|GO|DF|5300108|" + chaveDe(502) + "|0",
                     "2|501|01|" + hoje.addDays(-3).toString(Qt::ISODate) +
                         "|21|MERCEARIA ASA NORTE LTDA|BRASÍLIA|GO|DF|5300108|" + chaveDe(501) + "|0",
                     "3|513|01|" + hoje.addDays(-1).toString(Qt::ISODate) +
                         "|90|ATACADO CEILANDIA LTDA|CEILANDIA|GO|DF|0|" + chaveDe(513) + "|0"}));
    // The header's sums agree to the cent with the rows' invoices.
    EXPECT_EQ(
        db.scalar("select QTDE_NOTAS || '|' || VLR_TOTAL || '|' || PESO || '|' || SITUACAO from MDFE_CAB"),
        "3|1334.67|11.01|0");
    // Compared against NOTA_CAB's own totals rather than the literals inserted, so the header must
    // agree with what the database holds for those invoices.
    EXPECT_EQ(
        db.scalar("select sum(VLR_TOT_NOTA) || '|' || sum(VLR_TOT_PESO) from NOTA_CAB where COD_EMP = 1 and "
                  "COD_NOTA_FISCAL in (select COD_NOTA_FISCAL from MDFE_NOTAS where COD_MDFE = :M)",
                  {numero}),
        "1334.67|11.01");
    // The plate is stored without its dash (ABC-1234 becomes ABC1234). The typed tara 1520,75 is
    // stored with a decimal point and three places, as 1520.750.
    EXPECT_EQ(db.scalar("select MOTORISTA_NOME || '|' || MOTORISTA_CPF || '|' || VEICULO_PLACA || '|' || "
                        "VEICULO_TARA || '|' || UFVEIC || '|' || UF_INI || '|' || UF_FIM from MDFE_CAB"),
              "JOAO BATISTA NOGUEIRA|31845602790|ABC1234|1520.750|GO|GO|DF");
    // The route state is an empty string, not null, and a new manifest has neither an
    // authorization nor a cancellation protocol yet.
    EXPECT_EQ(db.count("MDFE_CAB", "UF_PERCURSO = '' and PROTOCOLO_AUTORIZACAO is null and "
                                   "PROTOCOLO_CANCELAMENTO is null"),
              1);
    // Listed again: invoices of a manifest at status 0 stay offered, unmarked.
    EXPECT_EQ(listadas(form), QList<int>({502, 501, 511, 512, 513, 2}));
    // Reloading the list clears the marks.
    EXPECT_EQ(form.edt_totalnotas->text(), "0,00");
}

// Marking 512 twice leaves no row marked, so a fully filled form must stop at the message, draw no
// number and write no header.
TEST_F(MdfeFormTest, NoMarkedRowTellsSoAndDrawsNoNumber)
{
    const int antes = contador("COD_MDFE");
    TF_motamdfe form;
    form.show();
    pesquisa(form, "DF");
    marca(form, 512);
    marca(form, 512);
    preenche(form);
    click(form.BitBtn1);
    EXPECT_EQ(dialogs.messages(), QStringList{"Nenhum registro marcado."});
    // After the message, the current record is expected to be the first row.
    EXPECT_EQ(form.cdsConsulta.recNo(), 1);
    EXPECT_EQ(contador("COD_MDFE"), antes);
    EXPECT_EQ(manifestos(), 0);

    pesquisa(form, "SP"); // an empty list: nothing said, nothing written
    dialogs.clear();
    click(form.BitBtn1);
    // No dialog at all appears, not even the no-mark message.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(contador("COD_MDFE"), antes);
}

// Both refusals name the invoice and its series. 512's message also names manifest 9003, whose
// SITUACAO "0" keeps the invoice listed yet stops the save.
TEST_F(MdfeFormTest, AnInvoiceWithoutKeyOrStillWaitingInAManifestIsRefusedByName)
{
    TF_motamdfe form;
    form.show();
    pesquisa(form, "DF");
    preenche(form);
    const int antes = contador("COD_MDFE");
    marca(form, 502);
    marca(form, 511);
    click(form.BitBtn1);
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Nota 511 série 01 sem chave de acesso."));
    // Unmarks 511 so that only 512's refusal can show.
    marca(form, 511);
    marca(form, 512);
    click(form.BitBtn1);
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Nota 512 série 01 já está no manifesto 9003, aguardando envio."));
    // Neither attempt wrote a header. The marks left are 502 and 512, which total 1234,56 + 20,00
    // = 1254,56.
    EXPECT_EQ(manifestos(), 0);
    EXPECT_EQ(contador("COD_MDFE"), antes);
    // The marks stay as they were.
    EXPECT_EQ(form.edt_totalnotas->text(), "1.254,56");
}

TEST_F(MdfeFormTest, AHeaderTheDatabaseRefusesLeavesNoRowsAndNoNumberUsed)
{
    // The trigger below makes every MDFE_CAB insert raise this exception, so the save fails at the
    // header.
    db.connection().execute("create exception E_TESTE_MDFE 'cabecalho recusado'");
    db.connection().execute(
        "create trigger T_TESTE_MDFE for MDFE_CAB before insert as begin exception E_TESTE_MDFE; end");
    const int antes = contador("COD_MDFE");
    TF_motamdfe form;
    form.show();
    pesquisa(form, "DF");
    marca(form, 502);
    marca(form, 501);
    preenche(form);
    click(form.BitBtn1);
    // Exactly one dialog is expected: the database's error text with the Error icon, and no
    // success message after it.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains("cabecalho recusado")) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
    // Only the fixture's manifests 9001 to 9003 may have rows, so no invoice row of the failed
    // save may remain.
    EXPECT_EQ(db.count("MDFE_NOTAS", "COD_MDFE not in (9001, 9002, 9003)"), 0);
    // The counter is unchanged and no transaction is left open, so the number drawn and the rows
    // are expected to be undone along with the refused header. The marks on 502 and 501 still
    // total 1234,56 + 100,10 = 1334,66.
    EXPECT_EQ(contador("COD_MDFE"), antes);
    EXPECT_FALSE(DMPrincipal->SQLCnctnPrincipal.inTransaction());
    EXPECT_EQ(form.edt_totalnotas->text(), "1.334,66"); // list and marks as they were
}

// The driver lookup fills the name and CPF; the vehicle lookup fills the plate, tara and state.
// The lookup form must be freed after use, and a cancelled or closed lookup must leave every box
// as it was.
TEST_F(MdfeFormTest, TheLookupsFillTheDriverAndTheVehicle)
{
    QString titulo;
    // The next lookup: the user types the text and presses OK.
    auto escolhe = [&](const QString& texto) {
        // Registers an answer for the next modal form: record its title, type the search text and
        // press OK.
        dialogs.answerForm([&titulo, texto](ui::Form& f) {
            // The cast relies on the next form shown being a Tfrm_padraoconsulta.
            auto& consulta = static_cast<Tfrm_padraoconsulta&>(f);
            titulo = consulta.windowTitle();
            type(consulta.Edit_Pesquisa, texto);
            consulta.BitBtn_OKClick();
        });
    };
    TF_motamdfe form;
    form.show();
    escolhe("JOAO");
    click(form.btn1_buscaprodpa);
    EXPECT_EQ(titulo, "Consulta Consulta Motoristas");
    EXPECT_EQ(form.edt_nomemotorista->text(), "JOAO BATISTA NOGUEIRA");
    EXPECT_EQ(form.edt_cpf->value(), "31845602790");
    // The global frm_padraoconsulta is expected to be null once the lookup returns.
    EXPECT_EQ(frm_padraoconsulta, nullptr); // freed

    escolhe("KDJ");
    click(form.BitBtn3);
    EXPECT_EQ(titulo, "Consulta Consulta Veiculos");
    EXPECT_EQ(form.edt_placa->text(), "KDJ-4521");
    EXPECT_EQ(form.edt_tara->text(), "8150");
    EXPECT_EQ(form.cb_ufveiculo->currentText(), "GO");

    // A vehicle of no state selects no entry; a cancelled lookup changes nothing.
    db.connection().execute("update VEICULO set DES_UF = null where COD_PLACA = 'KDJ-4521'");
    escolhe("KDJ");
    click(form.BitBtn3);
    // The vehicle's null state selects no entry, so the index is -1 rather than any listed state.
    EXPECT_EQ(form.cb_ufveiculo->currentIndex(), -1);
    // The next form answers Cancel, so the driver stays as the first lookup filled it.
    dialogs.answerForm([](ui::Form& f) { f.setModalResult(ui::ModalResult::Cancel); });
    click(form.btn1_buscaprodpa);
    EXPECT_EQ(form.edt_nomemotorista->text(), "JOAO BATISTA NOGUEIRA");

    // Either lookup closed at once, before any search: every box keeps what it holds.
    for (ui::BitBtn* botao : {form.btn1_buscaprodpa, form.BitBtn3}) {
        dialogs.answerForm([](ui::Form& f) { f.close(); });
        click(botao);
        // The lookup shows its class name as its caption.
        EXPECT_EQ(dialogs.last()->caption, "Tfrm_padraoconsulta");
        EXPECT_EQ(form.edt_nomemotorista->text(), "JOAO BATISTA NOGUEIRA");
        EXPECT_EQ(form.edt_cpf->value(), "31845602790");
        EXPECT_EQ(form.edt_placa->text(), "KDJ-4521");
        EXPECT_EQ(form.edt_tara->text(), "8150");
    }
}
