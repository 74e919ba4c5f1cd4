/*
 * Drives the purchase-entry forms the way a user would, and reads back what the database then
 * holds. SetUp wires the fiscal actions after the base fixture is ready, and TearDown drops the
 * entry data module and the shared filter before the base tear-down. Header boxes, item cells and
 * installment cells are filled by focusing them, typing and leaving with Tab. Items and
 * installments are posted with Down. A lookup opened by F3 or a button is answered by a handler
 * queued with dialogs.answerForm before the key or click that opens it. grava clears the recorded
 * dialogs first, so the message it returns belongs to the save.
 */
#include "EntradasTeste.h"

#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "fiscal/AcoesFiscal.h"
#include "fiscal/FEntradaNotaFiscalLote.h"
#include "fiscal/U_DMEntrada.h"
#include "masterdata/FConProduto.h"
#include "masterdata/FCons_contagerencial.h"
#include "platform/ui/BitBtn.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

void EntradasTest::SetUp()
{
    CadastrosTest::SetUp();
    // The fiscal actions are wired into DMAcao only after the base fixture's own set-up has run.
    LigaAcoesFiscal(*DMAcao);
}

void EntradasTest::TearDown()
{
    // The entry data module and the global filter are reset before the base tear-down, so the next
    // test starts without this test's entry state or filter codes.
    DMEntrada.reset();
    Filtro = TFiltro();
    CadastrosTest::TearDown();
}

std::unique_ptr<TF_EntradaNotaFiscal> EntradasTest::abreEntrada(bool Lote)
{
    // The lot form is held through a pointer to the plain entry form, so callers use one type for
    // both variants.
    std::unique_ptr<TF_EntradaNotaFiscal> form;
    if (Lote)
        form = std::make_unique<TF_EntradaNotaFiscalLote>();
    else
        form = std::make_unique<TF_EntradaNotaFiscal>();
    // Prepara runs before the form is shown, as the form's opener does.
    form->Prepara();
    form->show();
    activate(*form);
    return form;
}

void EntradasTest::digitaCabecalho(TF_EntradaNotaFiscal& Form, const Cabecalho& Dados)
{
    // Boxes are typed in this array's order, and a box whose text is empty is skipped. The
    // defaults fit each other: ICMS 57,60 is 12% of the 480,00 base.
    const std::pair<ui::DBEdit*, QString> caixas[] = {{Form.edtNotaFiscal, Dados.Nota},
                                                      {Form.edtSerie, Dados.Serie},
                                                      {Form.edtFornecedor, Dados.Fornecedor},
                                                      {Form.edtComprador, Dados.Comprador},
                                                      {Form.edtTipoEntrada, Dados.Tipo},
                                                      {Form.edtTotalProdutos, Dados.TotalProdutos},
                                                      {Form.edtBaseIcms, Dados.BaseIcms},
                                                      {Form.edtIcms, Dados.Icms},
                                                      {Form.edtTotalNota, Dados.TotalNota},
                                                      {Form.edtIpi, Dados.Ipi},
                                                      {Form.edtOutrasDespesas, Dados.OutrasDespesas},
                                                      {Form.edtFrete, Dados.Frete},
                                                      {Form.edtFreteFob, Dados.FreteFob}};
    for (const auto& [caixa, texto] : caixas)
        if (!texto.isEmpty())
            digitaSobre(caixa, texto);
    // The emission date is always yesterday, typed as eight digits (day, month, year) with no
    // separators, into the masked box.
    digitaComMascara(Form.edtDataEmissao, QDate::currentDate().addDays(-1).toString("ddMMyyyy"));
    Form.edtChave->setFocus(); // the last box written
}

void EntradasTest::digitaCelula(TF_EntradaNotaFiscal& Form, const QString& Campo, const QString& Texto)
{
    // The field's column becomes current, the text is typed into it, and Tab leaves the cell.
    Form.DBGrid1->setCurrentColumn(Form.DBGrid1->columnOfField(Campo));
    type(Form.DBGrid1, Texto);
    press(Form.DBGrid1, Qt::Key_Tab);
}

void EntradasTest::digitaItem(TF_EntradaNotaFiscal& Form, const Item& Dados)
{
    // Focus is given only when neither the grid nor any widget inside it, such as an open cell
    // editor, already holds it.
    if (!Form.DBGrid1->hasFocus() && !Form.DBGrid1->isAncestorOf(QApplication::focusWidget()))
        Form.DBGrid1->setFocus(); // entering the grid starts an item
    if (Dados.PelaConsulta) {
        const int produto = Dados.Produto;
        // The product code is captured by value. A failing ASSERT inside the handler returns from
        // the handler only, after it records the failure.
        dialogs.answerForm([produto](ui::Form& f) {
            auto& consulta = static_cast<TF_ConProduto&>(f);
            click(consulta.btnBusca);
            ASSERT_TRUE(consulta.cdsConsulta.locate("COD_PRODUTO", {produto}));
            press(consulta.dbgrdConsulta, Qt::Key_Return);
        });
        // F3 is pressed with the grid on its first column.
        Form.DBGrid1->setCurrentColumn(0);
        press(Form.DBGrid1, Qt::Key_F3);
    } else {
        digitaCelula(Form, "COD_PRODUTO", QString::number(Dados.Produto));
    }
    // Cells are typed in this order, and empty texts are skipped. With the item defaults, 10 at
    // 48,00 gives 480,00, which is the header's default product total and ICMS base.
    const std::pair<const char*, QString> celulas[] = {
        {"COD_CFOP", Dados.Cfop},          {"QTD_COMPRA", Dados.Quantidade}, {"VLR_PRC_TABELA", Dados.Preco},
        {"VLR_PRECO_IND", Dados.PrecoInd}, {"NUM_LOTE", Dados.Lote},         {"VLR_BASE_ICMS", Dados.Base},
        {"ALQ_ICMS", Dados.Aliquota},      {"PER_IPI", Dados.Ipi},           {"VLR_ICMS_RET", Dados.IcmsRet}};
    for (const auto& [campo, texto] : celulas)
        if (!texto.isEmpty())
            digitaCelula(Form, campo, texto);
    // Down leaves the row and posts the item.
    press(Form.DBGrid1, Qt::Key_Down);
}

void EntradasTest::escolheConta(TF_EntradaNotaFiscal& Form, int Conta)
{
    // The handler leaves the account lookup on the located account's row and closes it, rather
    // than confirming with a key.
    dialogs.answerForm([Conta](ui::Form& f) {
        auto& consulta = static_cast<TF_ConsContasGerenciais&>(f);
        click(consulta.btnBusca);
        ASSERT_TRUE(consulta.cdsConsulta.locate("COD_CONTA", {Conta}));
        f.close();
    });
    // The handler is queued before this click because the lookup opens during the click.
    click(Form.SpdBttnBuscaConta);
}

void EntradasTest::digitaParcela(TF_EntradaNotaFiscal& Form, const QString& Numero, const QString& Vencimento,
                                 const QString& Valor, const QString& TipoDocumento)
{
    ui::DBGrid* grade = Form.DBGrid2;
    grade->setFocus();
    // Insert is pressed only when focusing the grid has not already put its data set into editing.
    if (!grade->dataSet()->isEditing())
        press(grade, Qt::Key_Insert);
    const std::pair<const char*, QString> celulas[] = {
        {"COD_PARC", Numero}, {"DAT_VENCIMENTO", Vencimento}, {"VLR_TITULO", Valor}};
    // Number, due date and value are typed in that order, and an empty text leaves its cell alone.
    for (const auto& [campo, texto] : celulas) {
        if (texto.isEmpty())
            continue;
        grade->setCurrentColumn(grade->columnOfField(campo));
        type(grade, texto);
        press(grade, Qt::Key_Tab);
    }
    if (!TipoDocumento.isEmpty()) {
        // Tab from the value opened the list of the types; else a double click on the cell does.
        auto* tipos = qobject_cast<QComboBox*>(QApplication::focusWidget());
        if (!tipos) {
            // The row comes from the data set's current record in view, so the double click lands
            // on the installment being typed.
            const QModelIndex celula =
                grade->model()->index(grade->dataSet()->viewIndex(), grade->columnOfField("Tipo_documento"));
            grade->setCurrentIndex(celula);
            QTest::mousePress(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
            tipos = qobject_cast<QComboBox*>(QApplication::focusWidget());
        }
        // If no combo box holds focus, the helper returns here and the installment is left
        // unposted.
        ASSERT_NE(tipos, nullptr);
        // findText gives -1 for an unknown type, and a current index of -1 leaves no type chosen.
        tipos->setCurrentIndex(tipos->findText(TipoDocumento));
        press(grade, Qt::Key_Tab);
    }
    // Down posts the installment.
    press(grade, Qt::Key_Down);
}

QString EntradasTest::celulas(TF_EntradaNotaFiscal& Form, int Linha, const QString& Campos)
{
    QStringList valores;
    // Fields are split on ';' and their values joined with '|'; for example, "QTD_COMPRA;NUM_LOTE"
    // gives the quantity, a bar, and then the lot.
    for (const QString& campo : Campos.split(u';'))
        valores << Form.DBGrid1->rowValue(Linha, campo).toString();
    return valores.join(u'|');
}

QString EntradasTest::grava(TF_EntradaNotaFiscal& Form)
{
    // Earlier messages are cleared, so lastMessage reports only what the save showed.
    dialogs.clear();
    click(Form.btnSalvar);
    return dialogs.lastMessage();
}

QString EntradasTest::estoque(int Produto)
{
    // Only company 1's row is read, and the quantity comes back as the database formats it (for
    // example "312.000").
    return db.scalar("select QTD_EST from PRODUTO where COD_EMP = 1 and COD_PRODUTO = :P", {Produto});
}

QString EntradasTest::gravados()
{
    // The counts cover every row of the three tables, whatever the entry's number or series.
    return QString("%1/%2/%3")
        .arg(db.count("NOTA_CAB_ENT"))
        .arg(db.count("NOTA_ITENS_ENT"))
        .arg(db.count("CONTA_PAGAR"));
}
