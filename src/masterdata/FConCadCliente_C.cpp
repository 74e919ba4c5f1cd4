/*
 * Searches clients through a parameterised dataset and hands the chosen one back through Filtro.
 * When "Pesquisar" is pressed, each edit's text is escaped by Literal and set as a query
 * parameter, and the query is reopened. The grid, fed through m_fonte, shows the rows found. Each
 * shown form starts with the query closed. Closing with a row current copies that client into
 * Filtro. The Vendas flag decides the centring, whether Enter on the form closes it, and whether
 * the credit situation is handed back.
 */
#include "FConCadCliente_C.h"

#include "U_DMCadastro.h"
#include "comum/U_Filtro.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Events.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A typed text as a LIKE pattern of itself: '%', '_' and the escape character stand for themselves.
QString Literal(const QString& Texto)
{
    // Each special character gets a backslash before it, so "10%_A" becomes "10\%\_A" and a typed
    // '%' matches only a percent sign.
    QString out;
    for (const QChar c : Texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

// The registration's search: DMCadastro's query, not in sales mode.
TF_ConCadCliente_C::TF_ConCadCliente_C(QWidget* parent)
    : TF_ConCadCliente_C(DMCadastro->cdsConCadCliente, false, parent)
{}

TF_ConCadCliente_C::TF_ConCadCliente_C(data::ClientDataSet& Consulta, bool Vendas, QWidget* parent)
    : ui::Form(parent), m_consulta(Consulta), m_fonte(&Consulta), m_vendas(Vendas)
{
    setWindowTitle("Consultar Clientes Cadastrados");
    resize(820, 520);
    auto* edits = new QGridLayout;
    int posicao = 0;
    // Each edit as long as the column it searches (digits only for the document).
    auto edit = [&](const QString& rotulo, int tamanho) {
        auto* edt = new ui::Edit(this);
        edt->setUpperCase(true);
        edt->setMaxLength(tamanho);
        auto* lbl = new QLabel(rotulo, this);
        lbl->setBuddy(edt);
        // Four edits go in a row, each label on the row above its edit. For example, the sixth
        // edit (posicao 5) has its label in row 2 and itself in row 3, column 1.
        edits->addWidget(lbl, (posicao / 4) * 2, posicao % 4);
        edits->addWidget(edt, (posicao / 4) * 2 + 1, posicao % 4);
        ++posicao;
        return edt;
    };
    EdtCod = edit(QString::fromUtf8("Buscar por Código"), 10);
    edtCnpjCpf = edit("Buscar por Cnpj/Cpf", 14);
    // Digits, backspace and Enter pass; any other key is turned into a null character.
    edtCnpjCpf->setKeyFilter(
        [](QChar c, const QString&) { return c.isDigit() || c == QChar(8) || c == QChar(13) ? c : QChar(); });
    edtRazao = edit(QString::fromUtf8("Buscar por razão social"), 40);
    edtFant = edit("Buscar por fantasia", 40);
    edtCont = edit("Buscar por nome do contato", 20);
    edtTelefone = edit("Buscar por Telefone", 13);
    edtCelular = edit("Buscar por Celular", 14);
    btnPesquisar = new ui::BitBtn("Pesquisar", this);
    // Row 3, column 3 is free, because the last three edits fill only columns 0 to 2 of the second
    // pair of rows.
    edits->addWidget(btnPesquisar, 3, 3, Qt::AlignBottom);
    connect(btnPesquisar, &QAbstractButton::clicked, this,
            [this] { ui::Application::guard([this] { btnPesquisarClick(); }); });

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setDataSource(&m_fonte);
    DBGrid1->setOptions(ui::DBGrid::Titles | ui::DBGrid::Indicator | ui::DBGrid::ColumnResize |
                        ui::DBGrid::ColLines | ui::DBGrid::RowLines | ui::DBGrid::Tabs |
                        ui::DBGrid::RowSelect);
    DBGrid1->addColumn("COD_CLIENTE", QString::fromUtf8("Cód. Cliente"));
    DBGrid1->addColumn("NOM_RAZAO_SOCIAL", QString::fromUtf8("Razão Socail"));
    DBGrid1->addColumn("NOM_FANTASIA", "Fantasia");
    DBGrid1->addColumn("COD_CNPJ_CIC", "Cnpj/Cpf");
    DBGrid1->addColumn("NOM_CONTATO", "Contato");
    DBGrid1->addColumn("DES_FONE", "Telefone");
    DBGrid1->addColumn("DES_CELULAR", "Celular");
    // Enter in the grid closes the form in both modes, so the current row is handed over.
    ui::setOnKeyPress(DBGrid1, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            close();
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(edits);
    layout->addWidget(DBGrid1, 1);
}

void TF_ConCadCliente_C::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Shows that the window system makes itself, such as a restore, keep the typed search and its
    // results.
    if (event->spontaneous())
        return;
    if (!m_vendas)
        centerOnScreen();
    // The document and mobile edits keep what was typed last time.
    for (ui::Edit* edt : {EdtCod, edtTelefone, edtRazao, edtFant, edtCont})
        edt->clear();
    // The grid stays empty until a search, and a close before one hands nothing over.
    m_consulta.close();
}

void TF_ConCadCliente_C::btnPesquisarClick()
{
    try {
        // The query is closed first so that the new parameters take effect on the next open.
        m_consulta.close();
        data::Params& p = m_consulta.params();
        p.param("COD_CLIENTE").setValue(Literal(EdtCod->text()));
        QString documento = edtCnpjCpf->text();
        // Pasted punctuation is stripped: "12.345/6-7" searches for "1234567".
        documento.remove(u'.').remove(u'/').remove(u'-');
        p.param("CNPJCPF").setValue(Literal(documento));
        p.param("RAZAO").setValue(Literal(edtRazao->text()));
        p.param("FANTA").setValue(Literal(edtFant->text()));
        p.param("CONT").setValue(Literal(edtCont->text()));
        p.param("FONE").setValue(Literal(edtTelefone->text()));
        p.param("CELULAR").setValue(Literal(edtCelular->text()));
        m_consulta.open();
        if (m_consulta.isEmpty())
            ui::showMessage("Não foi encontrado nenhum dado para a pesquisa, com os parametros infomados !");
        else
            DBGrid1->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        // The database's reason, then the user goes on from the name.
        ui::Application::reportException(std::current_exception());
        edtRazao->setFocus(Qt::OtherFocusReason);
    }
}

void TF_ConCadCliente_C::aboutToClose()
{
    // A closed or empty query leaves Filtro as it was, so the caller sees its previous choice.
    if (!m_consulta.isActive() || m_consulta.isEmpty())
        return;
    Filtro.CodCliente = int(m_consulta.field("COD_CLIENTE").asInteger());
    Filtro.NomRazaoSocial = m_consulta.field("NOM_RAZAO_SOCIAL").asString();
    Filtro.VlrLimiteCredito = m_consulta.field("VLR_LIMITE_CREDITO").asDecimal();
    Filtro.CodTipDoc = int(m_consulta.field("COD_TIP_DOC").asInteger());
    Filtro.CodCnpjCic = m_consulta.field("COD_CNPJ_CIC").asString();
    // Only the sales twin hands back the credit situation; here Filtro.CodSitCredito keeps its
    // value.
    if (m_vendas)
        Filtro.CodSitCredito = int(m_consulta.field("COD_SIT_CREDITO").asInteger());
}

void TF_ConCadCliente_C::formKeyPressEvent(QKeyEvent* event)
{
    // Enter that reaches the registration's search itself closes it.
    if (!m_vendas && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        close();
    }
}
