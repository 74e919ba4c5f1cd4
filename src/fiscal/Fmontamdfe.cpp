/*
 * Lists the invoices of a period for one destination state, lets the user mark rows with Space and
 * fill in driver and vehicle, and hands the marked rows to GravaManifesto as one manifest. Rows
 * flow from sqldsConsulta through dspConsulta into cdsConsulta and on to DBGrid1. Btn_filtrarClick
 * calls Lista, which reopens the list with the period and state and remembers all three so the
 * list can be fetched again after a manifest. DBGrid1KeyDown keeps m_totalNotas and m_totalPeso in
 * step with the marks, and Lista zeroes them. BitBtn1Click runs Confere, gathers the marked rows
 * and the header, and lists the same period again on success.
 */
#include "Fmontamdfe.h"

#include "ManifestoMdfe.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_DMPrincipal.h"
#include "comum/forms/unt_padraoconsulta.h"
#include "sales/U_DMVenda.h"

#include "platform/text/Format.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Hint.h"
#include "platform/ui/MaskEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Valid outgoing invoices of the period to clients of the state (never the home state) that carry no
// manifest number and are in no manifest the sender took ('P', 'E').
const char* const NotasDoPeriodoMdfe =
    "SELECT A.COD_NOTA_FISCAL, A.COD_EMP, A.COD_SERIE, A.DAT_EMISSAO, B.COD_CLIENTE, B.NOM_RAZAO_SOCIAL, "
    "C.DES_NOME \"CIDADE\", B.DES_UF \"UF_FIM\", C.COD_IBGE, A.CHAVE_NFE, A.VLR_TOT_NOTA, A.VLR_TOT_PESO "
    "FROM NOTA_CAB A, CLIENTE B, CIDADE C "
    "WHERE A.DAT_EMISSAO >= :DATA_INICIO AND A.DAT_EMISSAO <= :DATA_FIM AND (A.COD_MDFE IS NULL OR "
    "A.COD_MDFE = 0) AND A.STA_DEV_CANCEL = 'N' AND A.TIPO = 'NF' AND B.COD_CLIENTE = A.COD_CLIENTE AND "
    "B.DES_UF <> 'GO' AND B.DES_UF = :UF AND C.COD_CIDADE = B.COD_CIDADE AND NOT EXISTS (SELECT 1 FROM "
    "MDFE_NOTAS D WHERE D.COD_NOTA_FISCAL = A.COD_NOTA_FISCAL AND D.COD_SERIE = A.COD_SERIE AND "
    "D.DAT_EMISSAO = A.DAT_EMISSAO AND D.CHAVE_NFE = A.CHAVE_NFE AND D.SITUACAO IN ('P','E')) "
    "ORDER BY A.DAT_EMISSAO,C.DES_NOME";

// First item of every state box: index 0 means no state was chosen. Btn_filtrarClick and Confere
// refuse that, and BitBtn1Click turns it into an empty UfPercurso.
const QString SelecionarUf = QStringLiteral("Selecionar");
// Indexes 1 to 27 of each state box, after the "Selecionar" item.
const QStringList EstadosMdfe = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                 "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                 "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

QComboBox* ListaEstadosMdfe(QWidget* pai)
{
    auto* lista = new QComboBox(pai);
    lista->addItem(SelecionarUf);
    lista->addItems(EstadosMdfe);
    return lista;
}

// Digits, the comma and backspace.
QChar TeclaDecimalMdfe(QChar tecla, const QString&)
{
    // The key itself means accepted and a null QChar means refused. The text typed so far is not
    // looked at, so a second comma can still be typed; Confere refuses a tara that tryParse cannot
    // read.
    return tecla.isDigit() || tecla == u',' || tecla == QChar(8) ? tecla : QChar();
}

QLabel* RotuloMdfe(const QString& texto, QWidget* campo, QWidget* pai)
{
    auto* rotulo = new QLabel(texto, pai);
    // The buddy lets a mnemonic in the label move the focus to the field.
    rotulo->setBuddy(campo);
    return rotulo;
}

// An information box; the focus goes to the control named, when one is.
bool RecusaMdfe(const QString& mensagem, QWidget* foco = nullptr)
{
    ui::messageBox(mensagem, ui::Icon::Information);
    if (foco)
        foco->setFocus();
    // Always false, so each check in Confere can end with return RecusaMdfe(...).
    return false;
}

// The generic lookup over a table, freed however it ends; Escolhida reads the row picked.
template <class F>
void ConsultaMdfe(const QString& Campo, const QString& Select, const QString& Rotulo, const QString& Tabela,
                  const QString& Titulo, F&& Escolhida)
{
    // frm_padraoconsulta is not local to this call. The Libera guard deletes it and sets it back
    // to null when the function returns or when PADRAOCONSULTA or Escolhida throws, so no lookup
    // form outlives the lookup.
    frm_padraoconsulta = new Tfrm_padraoconsulta;
    struct Libera
    {
        ~Libera()
        {
            delete frm_padraoconsulta;
            frm_padraoconsulta = nullptr;
        }
    } libera;
    // Escolhida runs only when PADRAOCONSULTA returns true. It receives Query_Pesquisa while the
    // form still exists, because the guard's destructor runs only after this line.
    if (frm_padraoconsulta->PADRAOCONSULTA(Campo, Select, {}, Rotulo, Campo, Tabela, QStringLiteral("S"),
                                           Titulo, true))
        Escolhida(frm_padraoconsulta->Query_Pesquisa);
}

} // namespace

TF_motamdfe::TF_motamdfe(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_motamdfe"));
    setWindowTitle(QStringLiteral("Notas para MDFe"));
    resize(940, 560);

    sqldsConsulta.setConnection(&DMPrincipal->SQLCnctnPrincipal);
    sqldsConsulta.setCommandText(NotasDoPeriodoMdfe);
    dspConsulta.setDataSet(&sqldsConsulta);
    dspConsulta.setOptions({.allowCommandText = true});
    // The chain is built before any field is declared; nothing is fetched until Lista calls
    // open().
    cdsConsulta.setProvider(&dspConsulta);
    using data::FieldType;
    cdsConsulta.declareField("COD_NOTA_FISCAL", FieldType::Integer);
    cdsConsulta.declareField("COD_EMP", FieldType::Integer);
    cdsConsulta.declareField("COD_SERIE", FieldType::String, 2);
    cdsConsulta.declareField("DAT_EMISSAO", FieldType::Date);
    cdsConsulta.declareField("COD_CLIENTE", FieldType::Integer);
    cdsConsulta.declareField("NOM_RAZAO_SOCIAL", FieldType::String, 40);
    cdsConsulta.declareField("CIDADE", FieldType::String, 40);
    cdsConsulta.declareField("UF_FIM", FieldType::String, 2);
    cdsConsulta.declareField("COD_IBGE", FieldType::Integer);
    cdsConsulta.declareField("CHAVE_NFE", FieldType::String, 44);
    // Both money and weight fields carry two decimals, shown with a thousands separator.
    cdsConsulta.declareField("VLR_TOT_NOTA", FieldType::Decimal, 0, 2).setDisplayFormat(",0.00");
    cdsConsulta.declareField("VLR_TOT_PESO", FieldType::Decimal, 0, 2).setDisplayFormat(",0.00");
    // s_marcado is not in the SELECT. As an internal calc field it can be written in the client
    // list without reaching the provider, which is why DBGrid1KeyDown can edit and post it.
    cdsConsulta.addField("s_marcado", FieldType::String, 1, data::FieldKind::InternalCalc);

    Edt_dtini = new QDateEdit(this);
    Edt_dtfim = new QDateEdit(this);
    for (QDateEdit* data : {Edt_dtini, Edt_dtfim}) {
        data->setCalendarPopup(true);
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    cb_uf = ListaEstadosMdfe(this);
    Btn_filtrar = new ui::Button(QStringLiteral("Pesquisar"), this);
    connect(Btn_filtrar, &QPushButton::clicked, this, [this] { Btn_filtrarClick(); });

    edt_nomemotorista = new ui::Edit(this);
    edt_nomemotorista->setMaxLength(60);
    btn1_buscaprodpa = new ui::BitBtn(QStringLiteral("..."), this);
    ui::setHint(btn1_buscaprodpa, QStringLiteral("Pesquisar Motorista"));
    connect(btn1_buscaprodpa, &QPushButton::clicked, this, [this] { btn1_buscaprodpaClick(); });
    edt_cpf = new ui::MaskEdit(this);
    // The mask takes eleven digits in the pattern 000.000.000-00. The box's value() is what
    // Confere validates and what BitBtn1Click stores as MotoristaCpf.
    edt_cpf->setEditMask(QStringLiteral("!999.999.999-99;0;"));
    edt_placa = new ui::Edit(this);
    edt_placa->setMaxLength(8);
    edt_tara = new ui::Edit(this);
    // Tara accepts only digits, commas and backspace, the same filter used for the weight total.
    edt_tara->setKeyFilter(TeclaDecimalMdfe);
    BitBtn3 = new ui::BitBtn(QStringLiteral("..."), this);
    ui::setHint(BitBtn3, QString::fromUtf8("Pesquisar Veículo"));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    cb_ufveiculo = ListaEstadosMdfe(this);
    cb_ufpercurso = ListaEstadosMdfe(this);
    // Both lookup buttons are made narrow so they sit beside their fields.
    for (QPushButton* botao :
         {static_cast<QPushButton*>(btn1_buscaprodpa), static_cast<QPushButton*>(BitBtn3)})
        botao->setFixedWidth(28);

    DBGrid1 = new ui::DBGrid(this);
    // Rows are selected whole and cannot be edited in the grid; Space is the only change the user
    // can make.
    DBGrid1->setOptions((DBGrid1->options() | ui::DBGrid::RowSelect) & ~ui::DBGrid::Editing);
    DBGrid1->setDataSource(&dsConsulta);
    DBGrid1->addColumn("COD_NOTA_FISCAL", QStringLiteral("Cod. Nota"), 70);
    DBGrid1->addColumn("COD_SERIE", QStringLiteral("Serie"), 40);
    DBGrid1->addColumn("DAT_EMISSAO", QStringLiteral("Dt. Nota"), 80);
    DBGrid1->addColumn("COD_CLIENTE", QStringLiteral("Cliente"), 60);
    DBGrid1->addColumn("NOM_RAZAO_SOCIAL", QString::fromUtf8("Razão Social"), 230);
    DBGrid1->addColumn("CIDADE", QStringLiteral("Cidade"), 130);
    DBGrid1->addColumn("UF_FIM", QStringLiteral("UF"), 30);
    DBGrid1->addColumn("VLR_TOT_NOTA", QStringLiteral("Total"), 80);
    DBGrid1->addColumn("VLR_TOT_PESO", QStringLiteral("Peso"), 70);
    DBGrid1->addColumn("COD_IBGE", QStringLiteral("Cod. Municipio"), 90);
    DBGrid1->addColumn("CHAVE_NFE", QStringLiteral("Chave NFE"), 320);
    DBGrid1->setCellStyle([](ui::CellStyle& s) {
        // Marked rows are drawn as white text on grey; every other row keeps the grid's default
        // colours.
        if (s.value("s_marcado").toString() == u"S") {
            s.text = Qt::white;
            s.background = QColor(192, 192, 192);
        }
    });
    DBGrid1->onKeyPress = [this](QKeyEvent* e) {
        // Only Space is accepted and passed on to DBGrid1KeyDown; every other key is left to the
        // grid.
        if (e->key() == Qt::Key_Space) {
            e->accept();
            DBGrid1KeyDown(e->key());
        }
    };

    edt_totalnotas = new ui::Edit(this);
    // Display only: the note total changes only through MostraTotais.
    edt_totalnotas->setEnabled(false);
    edt_totalpeso = new ui::Edit(this);
    edt_totalpeso->setKeyFilter(TeclaDecimalMdfe);
    for (ui::Edit* total : {edt_totalnotas, edt_totalpeso})
        total->setAlignment(Qt::AlignRight);
    BitBtn1 = new ui::BitBtn(QStringLiteral("Gerar MDFe"), this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    BitBtn2 = new ui::BitBtn(QStringLiteral("&Sair"), this);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    // The controls carry their names (tests and the skin find them by it).
    const std::pair<QWidget*, const char*> nomes[] = {{Edt_dtini, "Edt_dtini"},
                                                      {Edt_dtfim, "Edt_dtfim"},
                                                      {cb_uf, "cb_uf"},
                                                      {Btn_filtrar, "Btn_filtrar"},
                                                      {edt_nomemotorista, "edt_nomemotorista"},
                                                      {btn1_buscaprodpa, "btn1_buscaprodpa"},
                                                      {edt_cpf, "edt_cpf"},
                                                      {edt_placa, "edt_placa"},
                                                      {edt_tara, "edt_tara"},
                                                      {BitBtn3, "BitBtn3"},
                                                      {cb_ufveiculo, "cb_ufveiculo"},
                                                      {cb_ufpercurso, "cb_ufpercurso"},
                                                      {DBGrid1, "DBGrid1"},
                                                      {edt_totalnotas, "edt_totalnotas"},
                                                      {edt_totalpeso, "edt_totalpeso"},
                                                      {BitBtn1, "BitBtn1"},
                                                      {BitBtn2, "BitBtn2"}};
    // Each control is given the name listed beside it, once and after every control exists.
    for (const auto& [controle, nome] : nomes)
        controle->setObjectName(QString::fromLatin1(nome));

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(RotuloMdfe(QStringLiteral("Periodo de"), Edt_dtini, this));
    periodo->addWidget(Edt_dtini);
    periodo->addWidget(RotuloMdfe(QString::fromUtf8("à"), Edt_dtfim, this));
    periodo->addWidget(Edt_dtfim);
    periodo->addSpacing(16);
    periodo->addWidget(RotuloMdfe(QStringLiteral("UF Destino:"), cb_uf, this));
    periodo->addWidget(cb_uf);
    periodo->addWidget(Btn_filtrar);
    periodo->addStretch(1);

    auto* transporte = new QGridLayout;
    transporte->addWidget(RotuloMdfe(QStringLiteral("Motorista:"), edt_nomemotorista, this), 0, 0);
    transporte->addWidget(edt_nomemotorista, 0, 1, 1, 3);
    transporte->addWidget(btn1_buscaprodpa, 0, 4);
    transporte->addWidget(RotuloMdfe(QStringLiteral("CPF:"), edt_cpf, this), 0, 5);
    transporte->addWidget(edt_cpf, 0, 6);
    transporte->addWidget(RotuloMdfe(QStringLiteral("Veiculo:"), edt_placa, this), 1, 0);
    transporte->addWidget(edt_placa, 1, 1);
    transporte->addWidget(RotuloMdfe(QStringLiteral("Tara:"), edt_tara, this), 1, 2);
    transporte->addWidget(edt_tara, 1, 3);
    transporte->addWidget(BitBtn3, 1, 4);
    transporte->addWidget(RotuloMdfe(QStringLiteral("UF Veiculo:"), cb_ufveiculo, this), 1, 5);
    transporte->addWidget(cb_ufveiculo, 1, 6);
    transporte->addWidget(RotuloMdfe(QStringLiteral("UF Percurso:"), cb_ufpercurso, this), 1, 7);
    transporte->addWidget(cb_ufpercurso, 1, 8);
    // Columns 1 and 9 take the spare width. The driver field spans columns 1 to 3, and the empty
    // column 9 keeps the other fields packed to the left.
    transporte->setColumnStretch(1, 1);
    transporte->setColumnStretch(9, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(RotuloMdfe(QStringLiteral("Total notas:"), edt_totalnotas, this));
    rodape->addWidget(edt_totalnotas);
    rodape->addWidget(RotuloMdfe(QStringLiteral("Total peso:"), edt_totalpeso, this));
    rodape->addWidget(edt_totalpeso);
    rodape->addStretch(1);
    rodape->addWidget(BitBtn1);
    rodape->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(periodo);
    layout->addLayout(transporte);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(rodape);
    // Shows both totals as zero before the first listing.
    MostraTotais();
}

void TF_motamdfe::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show requested by the program centres the form and resets the dates through
    // FormShow.
    if (event->spontaneous())
        return;
    centerOnScreen();
    FormShow();
}

void TF_motamdfe::FormShow()
{
    CriaDMVenda();
    // The default period runs from five days before today through today, both days included.
    Edt_dtini->setDate(QDate::currentDate().addDays(-5));
    Edt_dtfim->setDate(QDate::currentDate());
}

void TF_motamdfe::Btn_filtrarClick()
{
    // Index 0 is "Selecionar", so no listing runs until a real state is picked.
    if (cb_uf->currentIndex() < 1) {
        RecusaMdfe(QStringLiteral("UF deve ser selecionada"));
        return;
    }
    Lista(Edt_dtini->date(), Edt_dtfim->date(), cb_uf->currentText());
}

void TF_motamdfe::Lista(const QDate& Inicio, const QDate& Fim, const QString& Uf)
{
    // Totals are zeroed first because the reopened list starts with no marks. The parameters are
    // set while cdsConsulta is closed, so open() fetches with the new ones. They are remembered
    // only after open() returns, so a failed open leaves the previous listing's values in
    // m_inicio, m_fim and m_uf.
    m_totalNotas = m_totalPeso = db::Decimal();
    MostraTotais();
    cdsConsulta.close();
    sqldsConsulta.params().param("DATA_INICIO").setValue(Inicio);
    sqldsConsulta.params().param("DATA_FIM").setValue(Fim);
    sqldsConsulta.params().param("UF").setValue(Uf);
    cdsConsulta.open();
    m_inicio = Inicio;
    m_fim = Fim;
    m_uf = Uf;
}

void TF_motamdfe::MostraTotais()
{
    // Both totals use the same two-decimal format as the grid's value and weight columns.
    edt_totalnotas->setText(text::formatFloat(QStringLiteral("#,##0.00"), m_totalNotas));
    edt_totalpeso->setText(text::formatFloat(QStringLiteral("#,##0.00"), m_totalPeso));
}

void TF_motamdfe::DBGrid1KeyDown(int Key)
{
    // Does nothing without an open list or a current row, so edit() below always has a record to
    // work on.
    if (Key != Qt::Key_Space || !cdsConsulta.isActive() || cdsConsulta.isEmpty())
        return;
    const db::Decimal valor = cdsConsulta.field("VLR_TOT_NOTA").asDecimal();
    const db::Decimal peso = cdsConsulta.field("VLR_TOT_PESO").asDecimal();
    cdsConsulta.edit();
    data::Field& marca = cdsConsulta.field("s_marcado");
    // Any value but 'S', an empty one included, counts as unmarked, so the first Space marks the
    // row. For example, a row of 150.00 and 30.00 kg on totals of zero makes them 150.00 and
    // 30.00, and a second Space subtracts them back to zero.
    if (marca.asString() != u"S") {
        marca.setValue(QStringLiteral("S"));
        m_totalNotas += valor;
        m_totalPeso += peso;
    } else {
        marca.setValue(QStringLiteral("N"));
        m_totalNotas -= valor;
        m_totalPeso -= peso;
    }
    cdsConsulta.post(); // only in the list
    MostraTotais();
}

void TF_motamdfe::btn1_buscaprodpaClick()
{
    // The select aliases its columns as Nome and CPF, and the callback reads them back under those
    // names.
    ConsultaMdfe(QStringLiteral("NOM_ENTREGADOR"), QStringLiteral("NOM_ENTREGADOR \"Nome\", COD_CPF \"CPF\""),
                 QStringLiteral("Nome"), QStringLiteral("ENTREGADOR"), QStringLiteral("Consulta Motoristas"),
                 [this](data::SqlDataSet& escolha) {
                     // Stored with its dots and dash; the box keeps the digits.
                     edt_cpf->setText(SoNumeros(escolha.field("CPF").asString()));
                     edt_nomemotorista->setText(escolha.field("Nome").asString());
                 });
}

void TF_motamdfe::BitBtn3Click()
{
    // Placa, Tara and UF are aliases, read back by the callback under those names.
    ConsultaMdfe(QStringLiteral("COD_PLACA"),
                 QStringLiteral("COD_PLACA \"Placa\", VLR_PESO \"Tara\", DES_UF \"UF\""),
                 QStringLiteral("Placa"), QStringLiteral("VEICULO"), QStringLiteral("Consulta Veiculos"),
                 [this](data::SqlDataSet& escolha) {
                     edt_placa->setText(escolha.field("Placa").asString());
                     edt_tara->setText(escolha.field("Tara").asString());
                     // findText gives -1 when the vehicle's UF is not in the list. That leaves no
                     // state selected, and Confere then refuses it.
                     cb_ufveiculo->setCurrentIndex(cb_ufveiculo->findText(escolha.field("UF").asString()));
                 });
}

bool TF_motamdfe::Confere()
{
    if (edt_nomemotorista->text().trimmed().isEmpty())
        return RecusaMdfe(QStringLiteral("Motorista deve ser informado."), edt_nomemotorista);
    // The masked box's value, trimmed; the same expression is stored as MotoristaCpf in
    // BitBtn1Click.
    const QString cpf = edt_cpf->value().trimmed();
    if (cpf.isEmpty())
        return RecusaMdfe(QStringLiteral("CPF deve ser informado."), edt_cpf);
    if (edt_placa->text().trimmed().isEmpty())
        return RecusaMdfe(QStringLiteral("Plava veiculo deve ser informada."), edt_placa);
    // Counted without its dashes: "AB-1234" is six characters of a plate.
    if (RemoveCaractere(edt_placa->text(), u'-').length() < 7)
        return RecusaMdfe(QStringLiteral("Placa do veiculo invalida."), edt_placa);
    if (edt_tara->text().trimmed().isEmpty())
        return RecusaMdfe(QStringLiteral("Tara veiculo deve ser informada."), edt_tara);
    const std::optional<db::Decimal> tara = db::Decimal::tryParse(edt_tara->text());
    // The tara must parse, must not be negative, and must fit in 15 significant digits once
    // rounded to three places. For example, 1234.5678 rounds to 1234.568, which has seven digits
    // and passes.
    if (!tara || tara->isNegative() || tara->rounded(3).significantDigits() > 15)
        return RecusaMdfe(QStringLiteral("Tara do veiculo invalida."), edt_tara);
    // No control is named here, so the focus stays where it was.
    if (cb_ufveiculo->currentIndex() < 1)
        return RecusaMdfe(QStringLiteral("UF do veiculo deve ser informada."));
    if (!ValidaCPF(cpf))
        return RecusaMdfe(QStringLiteral("CPF Invalido Digite Novamente."), edt_cpf);
    // When every field passes but the list is closed or empty, false comes back with no message
    // and BitBtn1Click just stops.
    return cdsConsulta.isActive() && !cdsConsulta.isEmpty(); // an empty list: nothing to say
}

void TF_motamdfe::BitBtn1Click()
{
    if (!Confere())
        return;
    QList<NotaManifesto> notas;
    int codEmp = 0;
    QString ufFim;
    {
        // While this block runs, the grid does not follow the walk over the rows. The bookmark
        // puts the cursor back on the user's row once the walk ends.
        data::ControlsDisabled congelado(cdsConsulta);
        const data::Bookmark onde = cdsConsulta.bookmark();
        for (cdsConsulta.first(); !cdsConsulta.eof(); cdsConsulta.next()) {
            auto campo = [this](const char* nome) -> data::Field& { return cdsConsulta.field(nome); };
            if (cdsConsulta.recNo() == 1)
                codEmp = int(campo("COD_EMP").asInteger()); // the number's company: the first row's
            // Overwritten on every row, marked or not, so it ends as the last row's UF_FIM. The
            // query keeps only clients of the chosen UF, so every row carries the same value.
            ufFim = campo("UF_FIM").asString();
            // Unmarked rows still feed codEmp and ufFim above, but they never become part of the
            // manifest.
            if (campo("s_marcado").asString() != u"S")
                continue;
            NotaManifesto nota;
            nota.CodEmp = int(campo("COD_EMP").asInteger());
            nota.CodNotaFiscal = int(campo("COD_NOTA_FISCAL").asInteger());
            nota.CodSerie = campo("COD_SERIE").asString();
            nota.DatEmissao = campo("DAT_EMISSAO").asDate();
            nota.CodCliente = int(campo("COD_CLIENTE").asInteger());
            nota.NomRazaoSocial = campo("NOM_RAZAO_SOCIAL").asString();
            nota.Cidade = campo("CIDADE").asString();
            nota.UfFim = campo("UF_FIM").asString();
            nota.CodIbge = int(campo("COD_IBGE").asInteger());
            nota.ChaveNfe = campo("CHAVE_NFE").asString();
            nota.VlrTotNota = campo("VLR_TOT_NOTA").asDecimal();
            nota.VlrTotPeso = campo("VLR_TOT_PESO").asDecimal();
            notas.append(nota);
        }
        cdsConsulta.gotoBookmark(onde);
    }
    if (notas.isEmpty()) {
        ui::showMessage(QStringLiteral("Nenhum registro marcado."));
        // With nothing marked, the cursor goes back to the first row.
        cdsConsulta.first();
        return;
    }
    CabecalhoManifesto cabecalho;
    cabecalho.MotoristaNome = edt_nomemotorista->text();
    cabecalho.MotoristaCpf = edt_cpf->value().trimmed();
    // The plate is stored without dashes, which is the same form whose length Confere checked.
    cabecalho.VeiculoPlaca = RemoveCaractere(edt_placa->text(), u'-');
    // parse is used rather than tryParse because Confere has already refused a tara that does not
    // parse.
    cabecalho.VeiculoTara = db::Decimal::parse(edt_tara->text());
    cabecalho.UfVeic = cb_ufveiculo->currentText();
    cabecalho.UfFim = ufFim;
    cabecalho.UfPercurso =
        cb_ufpercurso->currentIndex() < 1 ? QStringLiteral("") : cb_ufpercurso->currentText();
    try {
        GravaManifesto(*DMPrincipal, codEmp, cabecalho, notas);
    } catch (const ManifestoRecusado& e) {
        RecusaMdfe(e.mensagem());
        return;
    }
    // Lists the remembered period and state again, which clears the marks and zeroes both totals.
    Lista(m_inicio, m_fim, m_uf);
    ui::showMessage(QStringLiteral("MDFs foram importadas."));
}

void TF_motamdfe::BitBtn2Click()
{
    close();
}
