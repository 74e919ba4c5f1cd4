/*
 * Lists today's series "01" invoices of type NF that are not cancelled, with each one's client and
 * NF-e status, in number order. Clicking a row fills the number and keeps its status. Typing the
 * number by hand forgets that status. "Gerar" checks the number and series, refuses a note whose
 * kept status is authorized, and asks GeraArquivoRequisicao for the request file.
 */
#include "FNfe.h"

#include "ArquivoNfe.h"
#include "EnvioEletronico.h"
#include "comum/U_DMPrincipal.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Hint.h"
#include "platform/ui/Image.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

const QString Dica = QString::fromUtf8("Click na nota ou digite o número que deseja gerar o arquivo.");

} // namespace

TF_GeraNFE1::TF_GeraNFE1(QWidget* parent) : ui::Form(parent)
{
    setWindowTitle(QString::fromUtf8("Z.V.K - [Gera Nota Fiscal Eletrônica]"));
    resize(560, 420);

    PageControl1 = new QTabWidget(this);
    auto* TabSheet1 = new QWidget(PageControl1);
    PageControl1->addTab(TabSheet1, QString::fromUtf8("Gerar Nota Fiscal Eletrônica"));
    PageControl1->setTabToolTip(0, ui::hintText(Dica));

    EdtNumNfe = new ui::Edit(TabSheet1);
    ui::setHint(EdtNumNfe, Dica);
    // Digits only; any character typed, and anything erased or pasted, forgets the status of the row
    // clicked before (keys that leave the number as it is keep it).
    EdtNumNfe->setKeyFilter([this](QChar tecla, const QString&) {
        SituacaoNfe = 0;
        return tecla >= u'0' && tecla <= u'9' ? tecla : QChar();
    });
    // textEdited fires only for user edits, so the setText on a grid click keeps the status that
    // was just read.
    connect(EdtNumNfe, &QLineEdit::textEdited, this, [this] { SituacaoNfe = 0; });
    EdtSerieNfe = new ui::Edit(TabSheet1);
    EdtSerieNfe->setMaxLength(2);
    EdtSerieNfe->setText(QStringLiteral("01"));

    DBGrid1 = new ui::DBGrid(TabSheet1);
    ui::setHint(DBGrid1, Dica);
    DBGrid1->setOptions((DBGrid1->options() | ui::DBGrid::RowSelect) & ~ui::DBGrid::Editing);
    DBGrid1->setDataSource(&dsNotasEmitidas);
    DBGrid1->addColumn("COD_NOTA_FISCAL", QString::fromUtf8("Núm. Nota"), 70);
    DBGrid1->addColumn("COD_CLIENTE", QString::fromUtf8("Cód. Cliente"), 80);
    DBGrid1->addColumn("NOM_RAZAO_SOCIAL", QString::fromUtf8("Razão Social do Cliente"), 260);
    DBGrid1->addColumn("SITUACAO_NFE", QStringLiteral("Sit. NFE"), 60);
    connect(DBGrid1, &ui::DBGrid::cellClicked, this, [this] { DBGrid1CellClick(); });

    ImgNfe = new ui::Image(TabSheet1);
    ImgNfe->setPicture(QImage(QStringLiteral(":/imagens/nfe.png")));
    ImgNfe->setCenter(true);
    ImgNfe->setFixedSize(96, 96);

    btnGerar = new ui::BitBtn(QStringLiteral("&Gerar"), this);
    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    BitBtn4 = new ui::BitBtn(QStringLiteral("&Sair"), this);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QString::fromUtf8("Número da Nota"), TabSheet1), 0, 0);
    campos->addWidget(new QLabel(QString::fromUtf8("Série da Nota"), TabSheet1), 0, 1);
    campos->addWidget(EdtNumNfe, 1, 0);
    campos->addWidget(EdtSerieNfe, 1, 1);
    campos->setColumnStretch(2, 1);
    campos->addWidget(ImgNfe, 0, 3, 3, 1);
    auto* aba = new QVBoxLayout(TabSheet1);
    aba->addLayout(campos);
    aba->addWidget(new QLabel(QStringLiteral("Notas Emitidas no dia."), TabSheet1));
    aba->addWidget(DBGrid1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnGerar);
    botoes->addWidget(BitBtn4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(botoes);

    FormCreate();
}

// The query, provider, client dataset and grid source are linked in that order. The list is read
// once, when the form is created, so invoices issued while it is open do not appear. The series is
// fixed at "01" whatever the series box holds.
void TF_GeraNFE1::FormCreate()
{
    sqlNotasEmitidas.setConnection(&DMPrincipal->SQLCnctnPrincipal);
    sqlNotasEmitidas.setCommandText(
        "select NOTA_CAB.COD_NOTA_FISCAL, NOTA_CAB.COD_CLIENTE, NOTA_CAB.SITUACAO_NFE, "
        "CLIENTE.NOM_RAZAO_SOCIAL\n"
        "from NOTA_CAB join CLIENTE on CLIENTE.COD_CLIENTE = NOTA_CAB.COD_CLIENTE\n"
        "where NOTA_CAB.DAT_EMISSAO = current_date and NOTA_CAB.COD_SERIE = '01'\n"
        "  and NOTA_CAB.STA_DEV_CANCEL = 'N' and NOTA_CAB.TIPO = 'NF'\n"
        "order by NOTA_CAB.COD_NOTA_FISCAL");
    dspNotasEmitidas.setDataSet(&sqlNotasEmitidas);
    sdsNotasEmitidas.setProvider(&dspNotasEmitidas);
    sdsNotasEmitidas.open();
    dsNotasEmitidas.setDataSet(&sdsNotasEmitidas);
    SituacaoNfe = 0;
}

void TF_GeraNFE1::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Shows the window system causes, such as restoring from minimized, are skipped, so the form
    // is centered only when the program shows it.
    if (event->spontaneous())
        return;
    centerOnScreen();
}

void TF_GeraNFE1::DBGrid1CellClick()
{
    // A click on an empty list changes nothing.
    if (sdsNotasEmitidas.isEmpty())
        return;
    EdtNumNfe->setText(sdsNotasEmitidas.field("COD_NOTA_FISCAL").asString());
    SituacaoNfe = int(sdsNotasEmitidas.field("SITUACAO_NFE").asInteger());
}

void TF_GeraNFE1::btnGerarClick()
{
    if (EdtNumNfe->text().isEmpty() || EdtSerieNfe->text().isEmpty()) {
        ui::showMessage(
            QString::fromUtf8("É necessario que todos os campos da pesquisa estejam preenchidos ..."));
        return;
    }
    // Typed with digits only, but a pasted text or a number beyond the column reaches here too.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,10}$"));
    const QString texto = EdtNumNfe->text();
    const qint64 valor = digitos.match(texto).hasMatch() ? texto.toLongLong() : 0;
    if (valor < 1 || valor > std::numeric_limits<qint32>::max()) {
        ui::showMessage(QString::fromUtf8("Número da Nota inválido."));
        return;
    }
    // Only a status read from a clicked row can block generation; a number typed by hand has
    // status 0 and always goes through.
    if (SituacaoNfe == SituacaoNfeAutorizada) {
        ui::showMessage(NotaJaAutorizada);
        return;
    }
    // The file is named after the number, not the text typed: "0012" is N12.ini.
    GeraArquivoRequisicao(TipoRequisicao::NFe, int(valor), EdtSerieNfe->text());
}

void TF_GeraNFE1::BitBtn4Click()
{
    close();
}
