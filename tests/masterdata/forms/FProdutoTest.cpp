// The product registration: a new product, what a save requires, typed codes, a moved product.
#include "ProdutoTeste.h"
#include "platform/ui/Image.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTabWidget>

using data::State;

TEST_F(ProdutoTest, ANewProductTakesItsCountedCodeAndDefaultsAndIsSavedWithOneAuditRow)
{
    TF_Produto form;
    mostra(form);
    // Read before F5 because the new product takes the next value of this counter.
    const int codigo = contador("COD_PRODUTO") + 1;
    press(form, Qt::Key_F5);
    EXPECT_EQ(form.edtCodigo->text(), QString::number(codigo));
    // Without typed codes the code box is read-only and focus goes straight to the description.
    EXPECT_TRUE(form.edtCodigo->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), form.edtDescricao);
    EXPECT_EQ(form.edtEmpresa->text(), "1");
    EXPECT_EQ(form.edtQtdUndCx->text(), "1,000");
    EXPECT_EQ(form.edtCubagem->text(), "0,010");
    // These fields have different types, so each is read as text and converted to a number, which
    // must be zero.
    for (ui::DBEdit* zero : {form.edtRua, form.edtBloco, form.edtNivel, form.edtIpi, form.edtEstoqueIdeal})
        EXPECT_EQ(produtos().field(zero->dataField()).asString().toDouble(), 0)
            << zero->dataField().toStdString();
    EXPECT_EQ(form.rdgLote->itemIndex(), 1);         // "Não"
    EXPECT_EQ(form.rdgOrigem->itemIndex(), 0);       // "Nacional"
    EXPECT_EQ(form.rdgEnviarMobile->itemIndex(), 0); // "Sim"
    EXPECT_EQ(form.rdgTipoProduto->itemIndex(), 0);  // "Produto Acabado (Venda/Revenda) (PA)"
    // No choice is preselected for PIS/COFINS exemption, so the test marks one before saving.
    EXPECT_EQ(form.rdgIsento->itemIndex(), -1);
    EXPECT_FALSE(form.btnCarregarImagem->isEnabled()); // a new product gets its picture once saved

    type(form.edtDescricao, "arroz integral 1kg");
    form.cbxFornecedor->choose(form.cbxFornecedor->findText("CEREALISTA VALE DO ARAGUAIA LTDA"));
    form.cbxLinha->choose(form.cbxLinha->findText("GRAOS"));
    form.cbxSituacao->choose(form.cbxSituacao->findText("NORMAL"));
    // The fiscal tab is made current before its edits are typed into.
    form.pgcProduto->setCurrentWidget(TF_CadastroPadrao::pageOf(form.tbsMedidasFiscal));
    type(form.edtNcm, "10063021");
    type(form.edtCodBarra, "7891234567895");
    marca(form.rdgIsento, 1);
    marca(form.rdgCestaBasica, 0);
    type(form.edtPesoUnitario, "1,2");
    form.pgcProduto->setCurrentWidget(TF_CadastroPadrao::pageOf(form.tbsGeral));
    form.ScrollBox1->ensureVisible(0, 0);
    // The folder is created first because saving the picture does not create it.
    QDir().mkpath(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts");
    EXPECT_TRUE(form.grab().save(QStringLiteral(ZVK_BINARY_DIR) + "/artifacts/produto.png"));
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(produtos().state(), State::Browse);
    // The description is stored in capitals. Supplier, line and situation come from the chosen
    // names. Exemption index 1 stores 'N' and basic basket index 0 stores 'S'. "1,2" is stored as
    // 1.200, and the defaults end in "NCPASN".
    EXPECT_EQ(
        db.scalar("select DES_PRODUTO || '/' || COD_FORNECEDOR || '/' || COD_GRUPO_PRODUTO || '/' || "
                  "COD_SIT_PRODUTO || '/' || NCM || '/' || ISENTO_PISCOFINS || CESTA_BASICA || '/' || "
                  "QTD_UND_CX || '/' || VLR_CUBAGEM_CX || '/' || VLR_PESO_UNITARIO || '/' || ORIGEM || "
                  "TIPO_PROD || ENVIARFORCAVENDAS || ESTOQUEPORLOTE from PRODUTO where COD_PRODUTO = :C",
                  {codigo}),
        "ARROZ INTEGRAL 1KG/1/1/3/10063021/NS/1.000/0.010/1.200/NCPASN");
    EXPECT_EQ(auditados("Inserido", "DspProduto"), 1);
    // The save writes only one audit row in total, not just one of this kind.
    EXPECT_EQ(auditados(), 1);
}

TEST_F(ProdutoTest, ASaveAsksForTheRequiredValuesInTheOrderOfTheTabs)
{
    const QString digite = "Por favor!!!\rDigite dados do campo - ";
    const QString selecione = "Por favor!!!\rSelecione um registro -   ";
    const QString marque = "Por favor!!!\rMarque ";
    TF_Produto form;
    mostra(form);
    press(form, Qt::Key_F5);
    // Each entry gives a field, a value that satisfies it and the message expected while it is
    // missing. The list order is the order in which the messages must appear, which follows the
    // tabs.
    exigeEmOrdem(form, produtos(),
                 {{"DES_PRODUTO", "ARROZ", digite + "Descrição produto"},
                  {"COD_FORNECEDOR", 1, selecione + "Código fornecedor"},
                  {"COD_GRUPO_PRODUTO", 1, selecione + "Código grupo produto"},
                  {"COD_SIT_PRODUTO", 3, selecione + "Código situação produto"},
                  {"NCM", "10063021", digite + "NCM"},
                  {"COD_BARRA", "7891234567895", digite + "COD_BARRA"},
                  {"ESTOQUEPORLOTE", "N", marque + "ESTOQUEPORLOTE"},
                  {"ORIGEM", "NC", marque + "ORIGEM"},
                  {"ISENTO_PISCOFINS", "N", marque + "ISENTO_PISCOFINS"},
                  {"CESTA_BASICA", "S", marque + "CESTA_BASICA"},
                  {"QTD_UND_CX", 12, digite + "Quant. unidade caixa"},
                  {"VLR_PESO_UNITARIO", 1, digite + "Valor peso unitario"},
                  {"VLR_CUBAGEM_CX", db::Decimal(5, 2), digite + "Valor cubagem caixa"},
                  {"RUA", 1, digite + "RUA"},
                  {"BLOCO", 2, digite + "BLOCO"},
                  {"NIVEL", 3, digite + "NIVEL"},
                  {"TIPO_PROD", "PA", marque + "TIPO_PROD"},
                  {"ENVIARFORCAVENDAS", "S", marque + "ENVIARFORCAVENDAS"},
                  {"EST_IDEAL", 100, digite + "EST_IDEAL"}});
    // After the last value is supplied the save goes through, under the counter's current value.
    EXPECT_EQ(db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = :C", {contador("COD_PRODUTO")}),
              "ARROZ");
}

TEST_F(ProdutoTest, UnitsPerBoxCountByTheirWholePartAndTheNcmNeedsEightCharacters)
{
    struct Caso
    {
        const char* unidades;
        const char* ncm;
        const char* mensagem; // "" saves
    };
    // A negative whole part is reported before anything else, even with a 7-character NCM. Values
    // from -0,5 to 0,5 get the other quantity message, but only after the NCM length check, as "0"
    // with "1006302" shows. 1 and 1,5 save.
    const Caso casos[] = {
        {"-2", "10063021", "A quantidade de unidade por caixa deve ser maior que 0(zero)."},
        {"-0,5", "10063021", "Quantidade deve ser maior que zero"},
        {"0", "10063021", "Quantidade deve ser maior que zero"},
        {"0,5", "10063021", "Quantidade deve ser maior que zero"},
        {"1", "10063021", ""},
        {"1,5", "10063021", ""},
        {"-2", "1006302", "A quantidade de unidade por caixa deve ser maior que 0(zero)."},
        {"0", "1006302", "O NCM precisa conter 8 digitos"},
        {"6", "1006302", "O NCM precisa conter 8 digitos"},
        {"6", "100630211", ""}, // nine characters: only the edit warns
    };
    TF_Produto form;
    mostra(form);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.unidades) + " / " + c.ncm);
        dialogs.clear();
        press(form, Qt::Key_F5);
        completa();
        // Set as text, so "1,5" is read with the comma as the decimal separator.
        produtos().field("QTD_UND_CX").setText(c.unidades);
        produtos().field("NCM").setValue(c.ncm);
        press(form, Qt::Key_F7);
        if (*c.mensagem) {
            EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
            EXPECT_EQ(produtos().state(), State::Insert);
            // A refused save stays in insert, and F8 discards it before the next case starts a
            // fresh one.
            press(form, Qt::Key_F8);
        } else {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
            EXPECT_EQ(produtos().state(), State::Browse);
            EXPECT_EQ(produtos().field("NCM").asString(), QString::fromUtf8(c.ncm));
        }
    }
}

TEST_F(ProdutoTest, LeavingTheNcmWithOtherThanEightCharactersWarnsAndKeepsTheFocus)
{
    TF_Produto form;
    mostra(form);
    press(form, Qt::Key_F5);
    form.pgcProduto->setCurrentWidget(TF_CadastroPadrao::pageOf(form.tbsMedidasFiscal));
    type(form.edtNcm, "1006302");
    // Leaving the edit with 7 characters warns and keeps the focus, but keeps the value.
    press(form.edtNcm, Qt::Key_Tab);
    EXPECT_EQ(dialogs.lastMessage(), "NCM, obrigatoriamente possui 8 digitos");
    EXPECT_EQ(QApplication::focusWidget(), form.edtNcm);
    EXPECT_EQ(produtos().field("NCM").asString(), "1006302") << "a warning only";
    dialogs.clear();
    // One more character makes eight, so Tab passes silently to the bar code.
    type(form.edtNcm, "1");
    press(form.edtNcm, Qt::Key_Tab);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodBarra);
    // Given up with F8, nothing is checked.
    form.edtNcm->setFocus();
    // Nine characters, then F8. Cancelling does not run the check when focus later leaves the
    // edit.
    type(form.edtNcm, "9");
    press(form, Qt::Key_F8);
    EXPECT_EQ(produtos().state(), State::Browse);
    form.edtCodBarra->setFocus();
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ProdutoTest, WithTypedCodesTheFirstKeepsItsCountedCodeAndLaterOnesAreTypedOrCountedAtTheSave)
{
    digitaCodigo("S");
    TF_Produto form;
    mostra(form);
    const int contado = contador("COD_PRODUTO") + 1;
    press(form, Qt::Key_F5);
    // The first product in this mode still gets the counted code, but the box can be edited.
    EXPECT_EQ(form.edtCodigo->text(), QString::number(contado));
    EXPECT_FALSE(form.edtCodigo->isReadOnly());
    completa("PRIMEIRO");
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = :C", {contado}), "PRIMEIRO");

    press(form, Qt::Key_F5);
    // Later inserts leave the code empty and focus it. Left empty, it is counted at the save:
    // contado + 1.
    EXPECT_EQ(form.edtCodigo->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), form.edtCodigo);
    completa("SEGUNDO");
    press(form, Qt::Key_F7); // left empty: counted now
    EXPECT_EQ(db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = :C", {contado + 1}), "SEGUNDO");

    press(form, Qt::Key_F5);
    type(form.edtCodigo, "5000");
    completa("TERCEIRO");
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = 5000"), "TERCEIRO");
    // A typed code does not advance the counter.
    EXPECT_EQ(contador("COD_PRODUTO"), contado + 1);

    // Out of range (no room for the package digit of COD_PROD_EMB), or taken.
    const int linhas = db.count("PRODUTO");
    for (const char* codigo : {"0", "214748364"}) {
        SCOPED_TRACE(codigo);
        dialogs.clear();
        press(form, Qt::Key_F5);
        type(form.edtCodigo, codigo);
        completa("FORA DA FAIXA");
        press(form, Qt::Key_F7);
        EXPECT_EQ(
            dialogs.lastMessage(),
            QString::fromUtf8("Código de produto %1 inválido: o código vai de 1 a 214748363.").arg(codigo));
        EXPECT_EQ(QApplication::focusWidget(), form.edtCodigo);
        EXPECT_EQ(produtos().state(), State::Insert);
        press(form, Qt::Key_F8);
    }
    dialogs.clear();
    ASSERT_TRUE(produtos().locate("COD_PRODUTO", {2}));
    press(form, Qt::Key_F5);
    type(form.edtCodigo, "1");
    completa("REPETIDO");
    press(form, Qt::Key_F7);
    // A duplicate from the form names the key as "Empresa 1, Código 1" and shows an error icon.
    // The row stays in insert, product 1 is unchanged and no row is added.
    EXPECT_EQ(dialogs.lastMessage(),
              QString::fromUtf8("Já existe um registro com esta chave: Empresa 1, Código 1."));
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::Error);
    EXPECT_EQ(produtos().state(), State::Insert) << "still typed, to be mended";
    EXPECT_EQ(produtos().field("DES_PRODUTO").asString(), "REPETIDO");
    EXPECT_EQ(db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = 1"),
              "ARROZ TIPO 1 AGULHINHA 5KG");
    EXPECT_EQ(db.count("PRODUTO"), linhas);
}

TEST_F(ProdutoTest, EditingAProductThatMovedOnAnInvoiceIsOnlyNoticed)
{
    // A movement date marks product 2 as used on an invoice.
    db.connection().execute("update PRODUTO set DAT_MOVIMENTO = current_date where COD_PRODUTO = 2");
    TF_Produto form;
    mostra(form);
    ASSERT_TRUE(produtos().locate("COD_PRODUTO", {2}));
    press(form, Qt::Key_F6);
    // Editing such a product shows a notice without an icon and still goes into edit.
    EXPECT_EQ(dialogs.lastMessage(), "Atenção!!! Produto já se encontra em movimentação de notas fiscal");
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
    EXPECT_EQ(produtos().state(), State::Edit);
    EXPECT_TRUE(form.btnCarregarImagem->isEnabled());
    // Replaces the existing description rather than appending to it.
    digitaSobre(form.edtDescricao, "arroz agulhinha 1kg");
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select DES_PRODUTO from PRODUTO where COD_PRODUTO = 2"), "ARROZ AGULHINHA 1KG");
    EXPECT_EQ(auditados("Alterado", "DspProduto"), 1);
}
