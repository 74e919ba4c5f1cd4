/*
 * Builds the client form over DMCadastro's CdsClienteNew, which holds one client at a time.
 * CarregaCliente closes the dataset, sets the COD_CLIE parameter and reopens it; the search button
 * and the navigator's Post decide which code it loads. The data tab is split into the pages
 * Principal, Localização and Complemento, and the person-type radio group switches the document
 * mask between CNPJ and CPF. The document is checked for validity and for another client holding
 * it, both when its edit is left and in beforePost. m_gravado keeps the code being saved so that
 * the client can be reloaded after a post.
 */
#include "FCliente.h"

#include "FConCadCliente_C.h"
#include "U_DMCadastro.h"
#include "ValidaAoSair.h"
#include "comum/U_Auxiliar.h"
#include "comum/U_Filtro.h"
#include "platform/text/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// RadioGroupChange applies these masks. CdsClienteNewAfterInsert sets its own CNPJ mask string,
// beginning with '!', instead of MascaraCNPJ.
const QString MascaraCNPJ = QStringLiteral("99\\.999\\.999\\/9999\\-99;1;");
const QString MascaraCPF = QStringLiteral("999\\.999\\.999\\-99;1;");

// A group box of the panel holding a panel of its own over the same data source.
ui::FieldPanel* grupo(ui::FieldPanel* pai, const QString& titulo)
{
    // The box becomes one row of pai, and the returned panel shares pai's data source, so its
    // fields edit the same record.
    auto* box = new QGroupBox(titulo);
    pai->addRow({}, box);
    auto* campos = new ui::FieldPanel(pai->dataSource(), box);
    (new QVBoxLayout(box))->addWidget(campos);
    return campos;
}

// A ',' or '.' typed into a money edit is the workstation's decimal separator.
QChar TeclaDecimal(QChar c, const QString&)
{
    // Both ',' and '.' turn into the separator from text::formatSettings, so either key gives the
    // workstation's decimal separator. Every other character passes through unchanged, and the
    // second argument is not used.
    return c == u',' || c == u'.' ? text::formatSettings().decimalSeparator : c;
}

} // namespace

TF_Cliente::TF_Cliente(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de Clientes]");
    resize(780, 720);
    // The caption sits on PnlNavegacao in bold, four points larger than the label's default font.
    auto* titulo = new QLabel("Cadastro de Clientes", PnlNavegacao);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 4);
    titulo->setFont(negrito);
    (new QVBoxLayout(PnlNavegacao))->addWidget(titulo);

    DMCadastro->CdsClienteNew.field("COD_CLIENTE").setDisplayLabel(QString::fromUtf8("Código"));
    ui::FieldPanel* cadastro = bind(DMCadastro->CdsClienteNew);
    data::DataSource* fonte = cadastro->dataSource();
    // The three tabs at the bottom of the data tab, in sight: a page taller than the screen scrolls.
    PageControl2 = addPages(QTabWidget::South);
    // Each page made by aba is a field panel on fonte, the client's data source. lista wraps a
    // dataset as the source of a lookup.
    auto aba = [&](const QString& titulo) { return addPage(PageControl2, titulo, fonte); };
    auto lista = [this](data::ClientDataSet& ds) { return source(ds); };

    // --- Principal
    ui::FieldPanel* principal = aba("Principal");
    edtCodigo = principal->addEdit("COD_CLIENTE", QString::fromUtf8("Código")).readOnly();
    edtRazao = principal->addEdit("NOM_RAZAO_SOCIAL", QString::fromUtf8("Razão Social/Nome")).tag(1);
    edtFantasia = principal->addEdit("NOM_FANTASIA", "Nome Fantasia").tag(1);
    ui::FieldPanel* documentos = grupo(principal, "Documentos");
    edtInscEstadual = documentos->addEdit("COD_INSC_ESTADUAL", "Inscr. Estadual");
    edtInscMunicipal = documentos->addEdit("COD_INSC_MUNICIPAL", "Inscr. Municipal");
    dbedtCnpjCpf = documentos->addEdit("COD_CNPJ_CIC", "Cnpj/Cpf");
    edtRG = documentos->addEdit("DES_RG", "R.G");
    // The three radio groups side by side.
    auto* opcoes = new QWidget;
    auto* lado = new QHBoxLayout(opcoes);
    lado->setContentsMargins(0, 0, 0, 0);
    principal->addRow({}, opcoes);
    // Each radio group is bound to fonte directly and placed in the shared horizontal row, not
    // added through the panel.
    auto radio = [&](const QString& titulo, const QString& campo, const QStringList& itens,
                     const QStringList& valores) {
        auto* rdg = new ui::DBRadioGroup(titulo, fonte, campo, opcoes);
        rdg->setItems(itens);
        rdg->setValues(valores);
        lado->addWidget(rdg);
        return rdg;
    };
    rdgContribuinte = radio(" Contribuinte ", "CONTRIBUINTE", {"Sim", QString::fromUtf8("Não")}, {"S", "N"});
    ui::setTag(rdgContribuinte, 1);
    rdgTipoPessoa = radio("Tipo de cliente ", "TIP_PESSOA", {"C.N.P.J.", "C.P.F."}, {"J", "F"});
    rdgConsumidorFinal =
        radio(" Consumidor Final ", "CONSUMIDOR_FINAL", {"Sim", QString::fromUtf8("Não")}, {"S", "N"});
    ui::setTag(rdgConsumidorFinal, 1);
    // All three groups get two columns, and every change of selection goes to RadioGroupChange
    // inside Application::guard.
    for (ui::DBRadioGroup* rdg : {rdgContribuinte, rdgTipoPessoa, rdgConsumidorFinal}) {
        rdg->setColumns(2);
        connect(rdg, &ui::RadioGroup::itemIndexChanged, this,
                [this, rdg] { ui::Application::guard([&] { RadioGroupChange(*rdg); }); });
    }
    ui::FieldPanel* contato = grupo(principal, "&Contato / e-mail  ");
    edtContato = contato->addEdit("NOM_CONTATO", "Contato");
    edtEmail = contato->addEdit("DES_E_MAIL", "e-mail principal").tag(1);
    edtEmail2 = contato->addEdit("DES_E_MAIL2", "e-mail 2");
    edtEmail3 = contato->addEdit("DES_E_MAIL3", "e-mail 3");
    ui::FieldPanel* financeiro = grupo(principal, " &Financeiro ");
    cbxTipoDocumento = financeiro
                           ->addCodeLookup("COD_TIP_DOC", lista(DMCadastro->CdsTipoDocumento), "COD_TIP_DOC",
                                           "DES_TIP_DOC", QString::fromUtf8("Documento Cobrança"))
                           .lookup;
    cbxSitCredito =
        financeiro
            ->addCodeLookup("COD_SIT_CREDITO", lista(DMCadastro->CdsSitCredito), "COD_SIT_CREDITO",
                            "DES_NOME", QString::fromUtf8("Situação de Crédito"))
            .lookup;
    edtPotencial = financeiro->addEdit("VLR_POTEN_COMPRA", QString::fromUtf8("Potêncial de Compra"));
    edtLimite = financeiro->addEdit("VLR_LIMITE_CREDITO", QString::fromUtf8("Limite de crédito"));
    edtCadastro = financeiro->addEdit("DAT_CADASTRO", "Data de cadastro").readOnly();
    edtUltCompra = financeiro->addEdit("DAT_ULT_COMPRA", QString::fromUtf8("Última compra")).readOnly();
    // TeclaDecimal is applied to all four financial edits, the two date edits included.
    for (ui::DBEdit* edt : {edtPotencial, edtLimite, edtCadastro, edtUltCompra})
        edt->setKeyFilter(TeclaDecimal);

    // --- Localização
    ui::FieldPanel* localizacao = aba(QString::fromUtf8("Localização"));
    edtEndereco = localizacao->addEdit("DES_ENDERECO", QString::fromUtf8("Endereço")).tag(1);
    edtComplemento = localizacao->addEdit("DES_COMPLEMENTO_ENDERECO", "Complemento");
    cbxCidade = localizacao
                    ->addCodeLookup("COD_CIDADE", lista(DMCadastro->CdsCidade), "COD_CIDADE",
                                    "DES_NOME;COD_UF", "Cidade")
                    .lookup;
    // Choosing a city copies COD_UF from the current row of CdsCidade, the dataset behind this
    // lookup, into DES_UF.
    connect(cbxCidade, &ui::DBLookupComboBox::keyValueChanged, this, [this] {
        ui::Application::guard([] {
            DMCadastro->CdsClienteNew.field("DES_UF").setValue(DMCadastro->CdsCidade.field("COD_UF").value());
        });
    });
    cbxBairro =
        localizacao
            ->addCodeLookup("COD_SETOR", lista(DMCadastro->CdsBairro), "COD_BAIRRO", "DES_BAIRRO", "Bairro")
            .lookup;
    // The state comes from CdsAux, with COD_UF as both key and shown field. Its combo is disabled,
    // so the state is set from the city or through the code edit.
    auto uf = localizacao->addCodeLookup("DES_UF", lista(DMCadastro->CdsAux), "COD_UF", "COD_UF", "Estado");
    edtUF = uf.code;
    cbxUF = uf.lookup;
    cbxUF->setEnabled(false);
    edtCep = localizacao->addEdit("DES_CEP", "CEP").tag(1);
    edtFone = localizacao->addEdit("DES_FONE", "Telefone").tag(1);
    edtFax = localizacao->addEdit("DES_FAX", "Fax");
    edtCelular = localizacao->addEdit("DES_CELULAR", "Celular");
    cbxPais = localizacao
                  ->addCodeLookup("COD_PAIS", lista(DMCadastro->cdsPais), "COD_PAIS", "NOME",
                                  QString::fromUtf8("País"))
                  .lookup;
    edtObs = localizacao->addEdit("DES_OBS", QString::fromUtf8("Observação"));

    // --- Complemento
    ui::FieldPanel* complemento = aba("Complemento");
    cbxTipoCliente = complemento
                         ->addCodeLookup("COD_TIPO_CLIENTE", lista(DMCadastro->CdsTipoCliente),
                                         "COD_TIP_CLIENTE", "DES_NOM", "Tipo de cliente")
                         .lookup;
    auto empresa = complemento->addCodeLookup("COD_EMP", lista(DMCadastro->CdsEmpresa), "COD_EMP",
                                              "NOM_RAZAO_SOCIAL", "Empresa");
    // Both company controls are read-only; the company is set only by CdsClienteNewAfterInsert, to
    // 1.
    empresa.code.readOnly();
    cbxEmpresa = empresa.lookup.readOnly();
    cbxRota = complemento
                  ->addCodeLookup("COD_ROTA_ENTREGA", lista(DMCadastro->CdsRotaEntrega), "COD_ROTA_ENTREGA",
                                  "DES_ROTA", "Rota de entrega")
                  .lookup;
    cbxVendedor = complemento
                      ->addCodeLookup("COD_VENDEDOR", lista(DMCadastro->CdsVendedor), "COD_VENDEDOR",
                                      "NOM_VENDEDOR", "Vendedor")
                      .lookup;
    cbxRede =
        complemento
            ->addCodeLookup("COD_REDE", lista(DMCadastro->CdsRede), "COD_REDE", "DES_NOME", "Rede de vendas")
            .lookup;
    mmoObservacao = complemento->addMemo("OBSERVACAO", QString::fromUtf8("Observações complementares"));
    mmoObservacao->setUpperCase(true);

    // --- list tab: the loaded client, odd rows white on grey, the text 2 pixels from the cell's edge
    listColumns({"COD_CLIENTE", "NOM_RAZAO_SOCIAL", "NOM_FANTASIA", "COD_CNPJ_CIC", "DES_FONE"});
    DBGrdConsulta->setCellStyle([](ui::CellStyle& s) {
        // For s.row 0, (0 + 1) % 2 is 1, so the first row is white on grey; s.row 1 gives 0 and
        // black on white.
        const bool impar = (s.row + 1) % 2 == 1;
        s.text = impar ? QColor(Qt::white) : QColor(Qt::black);
        s.background = impar ? QColor(128, 128, 128) : QColor(Qt::white);
        s.textIndent = 2;
    });
    btnPesquisar = new ui::BitBtn("Pesquisar Cliente", Consulta);
    Consulta->layout()->addWidget(btnPesquisar);
    connect(btnPesquisar, &QAbstractButton::clicked, this,
            [this] { ui::Application::guard([this] { btnPesquisarClick(); }); });

    QMenu* auxiliares = addMenu("&Auxiliares");
    connect(auxiliares->addAction("Tipo de Cliente"), &QAction::triggered, this,
            [this] { AbreTipoCliente(); });
    connect(auxiliares->addAction("Bairro"), &QAction::triggered, this, [this] { AbreBairro(); });
    connect(auxiliares->addAction("Estado"), &QAction::triggered, this, [this] { AbreUF(); });
    connect(auxiliares->addAction("Cidade"), &QAction::triggered, this, [this] { AbreCidade(); });
    // Two listings that do nothing.
    Listagem = addMenu("Listagem");
    Listagem->addAction("Compra por Cliente");
    Listagem->addAction("Contas a Receber por Cliente");

    // Only a client being edited or inserted has a document to correct.
    ui::setOnExit(dbedtCnpjCpf, [this] {
        // When ValidaSaida allows it, the typed text goes through dbedtCnpjCpfExit, which checks
        // validity first and uniqueness second.
        if (ValidaSaida(*this, dbedtCnpjCpf))
            dbedtCnpjCpfExit();
    });
    connect(DBNavigator1, &ui::DBNavigator::clicked, this, [this](ui::DBNavigator::Button b) {
        // The reload happens only if the dataset has left edit state after Post. If the post
        // failed and the row is still being edited, nothing is reloaded and the typed values
        // remain.
        if (b == ui::DBNavigator::Post && !DMCadastro->CdsClienteNew.isEditing())
            ui::Application::guard([this] {
                // The client just saved; the one of the last search when the database refused it.
                CarregaCliente(m_gravado);
                // At most two opens: m_gravado first, then Filtro.CodCliente only when the first
                // open returns no row.
                if (DMCadastro->CdsClienteNew.isEmpty())
                    CarregaCliente(Filtro.CodCliente);
            });
    });
}

void TF_Cliente::FormShow()
{
    data::ClientDataSet& cli = DMCadastro->CdsClienteNew;
    install(cli.afterInsert, [this] { CdsClienteNewAfterInsert(); });
    install(cli.beforePost, [this] { CdsClienteNewBeforePost(); });
    TF_CadastroPadrao::FormShow();
    // The Principal page is selected every time the form is shown, after the base FormShow.
    PageControl2->setCurrentIndex(0);
}

void TF_Cliente::FormClose()
{
    TF_CadastroPadrao::FormClose();
    DMCadastro->cdsConCadCliente.close();
    DMCadastro->sqldsConCadCliente.close();
    DMCadastro->CdsClienteNew.close();
    DMCadastro->SdsClienteNew.close();
}

void TF_Cliente::CarregaCliente(int CodCliente)
{
    data::ClientDataSet& cli = DMCadastro->CdsClienteNew;
    cli.close();
    // The code is passed as text. Closing before setting the parameter and reopening makes the
    // dataset run again for the new code.
    cli.params().param("COD_CLIE").setValue(QString::number(CodCliente));
    cli.open();
}

void TF_Cliente::btnPesquisarClick()
{
    // Filtro.CodCliente is read once the modal search returns and is loaded whatever its value.
    AbreFormModal<TF_ConCadCliente_C>(nullptr);
    CarregaCliente(Filtro.CodCliente);
}

void TF_Cliente::CdsClienteNewAfterInsert()
{
    data::ClientDataSet& cli = DMCadastro->CdsClienteNew;
    // A new client gets the next code from NovoCodigo, country 1058, company 1, person type 'J'
    // with a CNPJ mask, and today's date.
    cli.field("COD_CLIENTE").setValue(NovoCodigo(1, "COD_CLIENTE"));
    cli.field("COD_PAIS").setValue(1058);
    cli.field("COD_EMP").setValue(1);
    cli.field("TIP_PESSOA").setValue("J");
    cli.field("COD_CNPJ_CIC").setEditMask("!99.999.999/9999-99;1;");
    cli.field("DAT_CADASTRO").setValue(QDate::currentDate());
    // The defaults are set through the controls: Contribuinte to item 0 ('Sim'), Consumidor Final
    // to item 1 ('Não').
    rdgContribuinte->setItemIndex(0);
    rdgConsumidorFinal->setItemIndex(1);
}

void TF_Cliente::RadioGroupChange(ui::DBRadioGroup& Grupo)
{
    // With nothing selected, the value is empty and the mask is left alone. Only 'J' and 'F'
    // change it, so the groups that store 'S' or 'N' never alter the mask.
    const QString valor = Grupo.itemIndex() >= 0 ? Grupo.valueOf(Grupo.itemIndex()) : QString();
    data::Field& documento = DMCadastro->CdsClienteNew.field("COD_CNPJ_CIC");
    if (valor == "J")
        documento.setEditMask(MascaraCNPJ);
    else if (valor == "F")
        documento.setEditMask(MascaraCPF);
}

void TF_Cliente::EsvaziaDocumento()
{
    data::ClientDataSet& cli = DMCadastro->CdsClienteNew;
    // The field is cleared only while editing or inserting. The edit control is cleared and
    // focused in every case, so the user types the document again.
    if (cli.isEditing())
        cli.field("COD_CNPJ_CIC").clear();
    dbedtCnpjCpf->clear();
    dbedtCnpjCpf->setFocus(Qt::OtherFocusReason);
}

bool TF_Cliente::DocumentoValido(const QString& Documento)
{
    // Any TIP_PESSOA other than 'J', an empty one included, is checked as a CPF.
    const bool juridica = DMCadastro->CdsClienteNew.field("TIP_PESSOA").asString() == "J";
    if (juridica ? ValidaCNPJ(Documento) : ValidaCPF(Documento))
        return true;
    ui::showMessage(juridica ? "CNPJ Invalido Digite Novamente ..." : "CPF Invalido Digite Novamente");
    EsvaziaDocumento();
    return false;
}

void TF_Cliente::DocumentoUnico(const QString& Documento)
{
    data::ClientDataSet& cli = DMCadastro->CdsClienteNew;
    // The client passing through its own document.
    if (Documento.trimmed() == cli.field("COD_CNPJ_CIC").oldValue().toString().trimmed())
        return;
    data::StoredProc& sp = DMCadastro->spClieCad;
    sp.params().param("CNPJ_CPF").setValue(Documento);
    // spClieCad receives the document and returns in COD_CLIE the code of a client that holds it,
    // and in RAZAO_CLIENTE that client's name. A code of zero or less, or the current client's own
    // code, is accepted.
    sp.execProc();
    const qint64 codigo = sp.params().param("COD_CLIE").value().toInt64();
    if (codigo <= 0 || codigo == cli.field("COD_CLIENTE").asInteger())
        return;
    // The document is cleared before the message, which shows the other client's code and name.
    EsvaziaDocumento();
    MensagemAborta(
        QString::fromUtf8("Cliente já cadastrado no sistema com os dados abaixo\rCodigo Cliente: ") +
        QString::number(codigo) + "\r" + QString::fromUtf8("Razão Social do Cliente: ") +
        sp.params().param("RAZAO_CLIENTE").value().toString());
}

void TF_Cliente::dbedtCnpjCpfExit()
{
    // The edit's current text is checked, not the field. Uniqueness is asked only for a valid
    // document, and an invalid one has already been cleared by DocumentoValido.
    const QString documento = dbedtCnpjCpf->text();
    if (DocumentoValido(documento))
        DocumentoUnico(documento);
}

void TF_Cliente::CdsClienteNewBeforePost()
{
    data::ClientDataSet& cli = DMCadastro->CdsClienteNew;
    // Only a legal person ('J') must have a state registration. Every other type needs only the
    // name, with a different message.
    if (cli.field("TIP_PESSOA").asString() != "J") {
        ValidaCampoObrigatorio(cli, "NOM_RAZAO_SOCIAL", "Por favor!!!\rDigite o nome do cliente");
    } else {
        ValidaCampoObrigatorio(cli, "NOM_RAZAO_SOCIAL",
                               QString::fromUtf8("Por favor!!!\rDigite a razão social"));
        ValidaCampoObrigatorio(cli, "COD_INSC_ESTADUAL",
                               QString::fromUtf8("Por favor!!!\rDigite a Inscrição Estadual"));
    }
    ValidaCampoObrigatorio(cli, "COD_TIP_DOC",
                           QString::fromUtf8("Por favor!!!\rSelecione o documento para cobraça"));
    ValidaCampoObrigatorio(cli, "COD_SIT_CREDITO",
                           QString::fromUtf8("Por favor!!!\rSelecione a situação do credito do cliente"));
    ValidaCampoObrigatorio(cli, "COD_CIDADE", "Por favor!!!\rSelecione a cidade do cliente");
    ValidaCampoObrigatorio(cli, "COD_SETOR", "Por favor!!!\rSelecione o bairro do cliente");
    ValidaCampoObrigatorio(cli, "DES_UF", "Por favor!!!\rSelecione o estado do cliente");
    ValidaCampoObrigatorio(cli, "COD_TIPO_CLIENTE", "Por favor!!!\rSelecione o tipo do cliente");
    ValidaCampoObrigatorio(cli, "COD_ROTA_ENTREGA",
                           "Por favor!!!\rSelecione a rota de entrega para o cliente");
    // The base checks run after the client's own required fields and before the document check.
    CadastroAntesGravar();
    // A document typed and saved without leaving its edit is checked as leaving it would; an empty
    // one is allowed.
    data::Field& documento = cli.field("COD_CNPJ_CIC");
    const QString texto = documento.asString().trimmed();
    // An empty or unchanged document skips both checks, so saving an existing client without
    // touching its document does not call the stored procedure.
    if (!texto.isEmpty() && texto != documento.oldValue().toString().trimmed()) {
        // DocumentoValido has already shown the message and cleared the document. ui::Abort leaves
        // beforePost before m_gravado is set.
        if (!DocumentoValido(texto))
            throw ui::Abort();
        DocumentoUnico(texto);
    }
    // m_gravado is set last, so it changes only when every check above let the post go on. The
    // navigator's Post handler reloads this code.
    m_gravado = int(cli.field("COD_CLIENTE").asInteger());
}
