/*
 * Runs a modal lookup on one table. The caller passes the select list, table, search column, extra
 * condition and ordering to PADRAOCONSULTA, which stores them, opens a catalogue query for the
 * search column's length and shows the form. Each search rebuilds the SELECT from these pieces
 * with the typed text bound as TEXTO, fetches every row, widens the description and name columns
 * from that length and enables OK. OK accepts only when the search has rows.
 */
#include "unt_padraoconsulta.h"

#include "comum/md_modulo.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Events.h"
#include "platform/ui/RadioGroup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

Tfrm_padraoconsulta* frm_padraoconsulta = nullptr;

namespace {

// The length of the search column in characters (the catalogue counts bytes, four per character in
// this database's character set).
const char* const InfoTabela =
    "SELECT coalesce(DADOSCAMPO.RDB$CHARACTER_LENGTH, DADOSCAMPO.RDB$FIELD_LENGTH) DATA_LENGTH\n"
    "FROM RDB$RELATIONS TABELAS, RDB$RELATION_FIELDS CAMPOS, RDB$FIELDS DADOSCAMPO, RDB$TYPES TIPOS\n"
    "WHERE TABELAS.RDB$RELATION_NAME = :TABELA AND TIPOS.RDB$FIELD_NAME = 'RDB$FIELD_TYPE'\n"
    "AND TABELAS.RDB$RELATION_NAME = CAMPOS.RDB$RELATION_NAME\n"
    "AND CAMPOS.RDB$FIELD_SOURCE = DADOSCAMPO.RDB$FIELD_NAME AND CAMPOS.RDB$FIELD_NAME = :CAMPO\n"
    "AND DADOSCAMPO.RDB$FIELD_TYPE = TIPOS.RDB$TYPE";

} // namespace

Tfrm_padraoconsulta::Tfrm_padraoconsulta(QWidget* parent) : ui::Form(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 440);

    Label_Campo = new QLabel(this);
    Edit_Pesquisa = new ui::Edit(this);
    Edit_Pesquisa->setUpperCase(true);
    BitBtn_Pontos = new ui::BitBtn("...", this);
    BitBtn_Pontos->setFixedWidth(32);
    RadioGroup_Opcoes = new ui::RadioGroup(QString::fromUtf8("Opções"), this);
    // Pesquisa reads the item index: 0 appends a %, 1 compares with =, 2 wraps the text in %.
    RadioGroup_Opcoes->setItems({QString::fromUtf8("  Começando com"), "  Igual a", "  Possuindo"});
    RadioGroup_Opcoes->setColumns(3);
    RadioGroup_Opcoes->setItemIndex(0);
    DBGrid = new ui::DBGrid(this);
    DBGrid->setDataSource(&DataSource_Pesquisa);
    DBGrid->setOptions(DBGrid->options() & ~ui::DBGrid::Editing);
    BitBtn_OK = new ui::BitBtn("&OK", this);
    BitBtn_Cancelar = new ui::BitBtn("&Cancelar", this);
    BitBtn_Cancelar->setModalResult(ui::ModalResult::Cancel);
    BitBtn_Cancelar->setCancel(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label_Campo, 0, 0, 1, 2);
    layout->addWidget(Edit_Pesquisa, 1, 0);
    layout->addWidget(BitBtn_Pontos, 1, 1);
    layout->addWidget(RadioGroup_Opcoes, 2, 0, 1, 2);
    layout->addWidget(DBGrid, 3, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BitBtn_OK);
    botoes->addWidget(BitBtn_Cancelar);
    layout->addLayout(botoes, 4, 0, 1, 2);
    setTabOrder(Edit_Pesquisa, BitBtn_Pontos);
    setTabOrder(BitBtn_Pontos, RadioGroup_Opcoes);
    setTabOrder(RadioGroup_Opcoes, DBGrid);
    setTabOrder(DBGrid, BitBtn_OK);
    setTabOrder(BitBtn_OK, BitBtn_Cancelar);

    using ui::Application;
    // Tells Pesquisa whether the focus has left the search box since it was last entered, which
    // decides where the focus goes after a search.
    ui::onEnter(Edit_Pesquisa, [this] { m_saiuDaPesquisa = false; });
    ui::onExit(Edit_Pesquisa, [this] { m_saiuDaPesquisa = true; });
    ui::onEnter(BitBtn_Pontos, [this] { Application::guard([this] { Pesquisa(); }); });
    // With PesquisaAutomatica, each edit by the user runs a new search. The clear in showEvent
    // does not, because textEdited is emitted only for user edits.
    connect(Edit_Pesquisa, &QLineEdit::textEdited, this, [this] {
        if (PesquisaAutomatica)
            Application::guard([this] { Pesquisa(); });
    });
    // OK has no modal result of its own; BitBtn_OKClick chooses Ok or Cancel depending on whether
    // rows were found.
    connect(BitBtn_OK, &QAbstractButton::clicked, this, [this] { BitBtn_OKClick(); });
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (Query_Pesquisa.isActive() && !Query_Pesquisa.isEmpty())
            BitBtn_OKClick();
    });
}

bool Tfrm_padraoconsulta::PADRAOCONSULTA(const QString& CampoPesquisa, const QString& CamposSelect,
                                         const QString& CondicaoExtra, const QString& RotuloCampo,
                                         const QString& OrdemPor, const QString& Tabela,
                                         const QString& RetornaTexto, const QString& Titulo,
                                         bool PesquisaAutomatica)
{
    this->CampoPesquisa = CampoPesquisa;
    this->CamposSelect = CamposSelect;
    this->CondicaoExtra = CondicaoExtra;
    this->RotuloCampo = RotuloCampo;
    this->OrdemPor = OrdemPor;
    this->Tabela = Tabela;
    this->RetornaTexto = RetornaTexto;
    this->Titulo = Titulo;
    this->PesquisaAutomatica = PesquisaAutomatica;

    db::Connection* conexao = dm_modulo ? &dm_modulo->conexao() : nullptr;
    Query_Pesquisa.setConnection(conexao);
    Query_InfoTabela.setConnection(conexao);
    Query_InfoTabela.close();
    Query_InfoTabela.setCommandText(InfoTabela);
    Query_InfoTabela.params().param("TABELA").setValue(Tabela);
    Query_InfoTabela.params().param("CAMPO").setValue(CampoPesquisa);
    // Opened once per call, before the form shows; AjustaColunas reads its first row after each
    // search.
    Query_InfoTabela.open();

    if (showModal() == ui::ModalResult::Ok) {
        // Only the exact value "S" returns the text; with any other value TextoRetorno keeps its
        // earlier content.
        if (RetornaTexto == "S")
            TextoRetorno = Edit_Pesquisa->text();
        return true;
    }
    TextoRetorno.clear();
    return false;
}

void Tfrm_padraoconsulta::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Each showing starts empty: the previous search is closed, and OK stays disabled until a
    // search runs.
    Query_Pesquisa.close();
    Query_Pesquisa.setCommandText({});
    setWindowTitle("Consulta " + Titulo);
    Label_Campo->setText(RotuloCampo);
    BitBtn_OK->setEnabled(false);
    Edit_Pesquisa->clear();
    Edit_Pesquisa->setFocus();
}

void Tfrm_padraoconsulta::Pesquisa()
{
    Query_Pesquisa.close();
    // Each element becomes one line of the statement. The select list, table, extra condition and
    // ordering go into it as given; only the typed text is bound as a parameter.
    QStringList sql{"SELECT " + CamposSelect, "  FROM " + Tabela, " WHERE ", ""};
    if (!CondicaoExtra.trimmed().isEmpty())
        sql << CondicaoExtra + " AND ";
    sql << CampoPesquisa;
    const QString texto = Edit_Pesquisa->text();
    const int opcao = RadioGroup_Opcoes->itemIndex();
    // For example, "JO" gives "JO%" with option 0, "JO" with option 1 and "%JO%" with option 2.
    const QString valor = opcao == 1 ? texto : opcao == 2 ? "%" + texto + "%" : texto + "%";
    // Cast to its own length: the column's would refuse a longer text instead of finding nothing.
    const QString parametro =
        QString("CAST(:TEXTO AS VARCHAR(%1))").arg(std::max<qsizetype>(valor.size(), 1));
    // "JO%" has three characters, so the cast is VARCHAR(3); an empty text with option 1 still
    // gets VARCHAR(1).
    sql << (opcao == 1 ? " = " + parametro : " LIKE ( " + parametro + " )");
    if (!OrdemPor.isEmpty())
        sql << "ORDER BY " + OrdemPor;
    Query_Pesquisa.setCommandText(sql.join('\n'));
    Query_Pesquisa.params().param("TEXTO").setValue(valor);
    Query_Pesquisa.open();
    {
        // Every row read before the grid counts them.
        data::ControlsDisabled congelado(Query_Pesquisa);
        // Moving to the last row fetches all rows without redrawing the grid at each step. first()
        // then puts the cursor back on the top row before the controls are enabled again.
        Query_Pesquisa.last();
        Query_Pesquisa.first();
    }
    AjustaColunas();
    BitBtn_OK->setEnabled(true);
    // The focus stays in the search box only while searching as the user types and the focus has
    // not left the box, so typing carries on.
    if (!PesquisaAutomatica || m_saiuDaPesquisa)
        DBGrid->setFocus();
    else
        Edit_Pesquisa->setFocus();
}

void Tfrm_padraoconsulta::AjustaColunas()
{
    // When the catalogue has no row, for example for an unknown table or column, the length is 0
    // and the widths stay as they are.
    const qint64 tamanho = Query_InfoTabela.isActive() && !Query_InfoTabela.isEmpty()
                               ? Query_InfoTabela.field("DATA_LENGTH").asInteger()
                               : 0;
    for (int i = 0; i < DBGrid->gridColumnCount(); ++i) {
        ui::GridColumn coluna = DBGrid->column(i);
        coluna.titleAlignment = Qt::AlignCenter;
        const QString nome = coluna.fieldName.toUpper();
        // For example, a length of 60 sets each column whose upper-cased field name contains DESCR
        // or NOME to a width of 600.
        if ((nome.contains("DESCR") || nome.contains("NOME")) && tamanho != 0)
            coluna.width = int(tamanho) * 10;
        DBGrid->setColumn(i, coluna);
    }
}

void Tfrm_padraoconsulta::BitBtn_OKClick()
{
    const bool temLinhas = Query_Pesquisa.isActive() && !Query_Pesquisa.isEmpty();
    // With no search run, or a search with no rows, OK closes the dialog as cancelled.
    setModalResult(temLinhas ? ui::ModalResult::Ok : ui::ModalResult::Cancel);
}
