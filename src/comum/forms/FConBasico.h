#pragma once

// The base of the query forms: the rows of one query in a grid, a combo that chooses the column to
// search, a search box that moves to the nearest row as the user types, a button that lists only the
// rows matching the typed text, title clicks that sort, and the row count in the status bar.
//
// A subclass gives its base query (and labels and visibility of its columns) in its show handler and
// calls the base last:
//
//   void TF_ConProduto::showEvent(QShowEvent* e)
//   {
//       SdsConsulta.setCommandText("select COD_PRODUTO, DES_PRODUTO from PRODUTO where COD_EMP = " +
//                                  QString::number(Filtro.CodEmp));
//       ConsultaInicial = SdsConsulta.commandText();
//       cdsConsulta.field("DES_PRODUTO").setDisplayLabel("Descrição");
//       TF_ConBasico::showEvent(e);
//   }
//
// The base query must end where a condition can follow (no ORDER BY or GROUP BY). The list opens with
// the structure only and then fills 50 rows at a time as the grid scrolls (a lookup's stays empty
// until the first search, see VaziaAteBuscar); the status bar counts the base query's rows once, right
// after the first screen, so it tells all the rows, not those read so far. The searched text never
// becomes SQL: it is read by the column's type and bound as the parameter PESQUISA. A base query with
// parameters of its own gets their values from ParametrosConsulta; a subclass lists the rows of a
// condition of its own with BuscaCondicao:
//
//   ConsultaInicial = "select * from vwPedidoVenda where DAT_CADASTRO between :D1 and :D2";
//   ParametrosConsulta = {{"D1", inicio}, {"D2", fim}};
//   BuscaCondicao("COD_EMP = :E and COD_PEDIDO = :P", {{"E", 1}, {"P", 120}});

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"
#include "platform/ui/Form.h"

#include <QHash>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
namespace ui {
class BitBtn;
class DBEdit;
class DBGrid;
class StatusBar;
} // namespace ui

class TF_ConBasico : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_ConBasico(QWidget* parent = nullptr);
    ~TF_ConBasico() override;

    // The rows: SQL dataset on the principal connection, its provider, the list.
    data::SqlDataSet SdsConsulta{nullptr, {}, "SdsConsulta"};
    data::Provider dspConsulta{nullptr, "dspConsulta"};
    data::ClientDataSet cdsConsulta{nullptr, "cdsConsulta"};
    data::DataSource dsConsulta{&cdsConsulta};
    // The same columns without rows: what the search box edits, typed as the chosen column.
    data::ClientDataSet cdstemp{nullptr, "cdstemp"};
    data::DataSource dstemp{&cdstemp};

    QWidget* pnlTitulo;
    // The subclass's own buttons, above the search controls; made by the first BotaoBarra.
    QWidget* ToolBar1 = nullptr;
    QLabel* LblPesquisa;
    QLabel* lblFiltro;
    QComboBox* cbbFiltro;
    ui::BitBtn* btnBusca;
    ui::DBEdit* EdtPesquisa;
    ui::DBGrid* dbgrdConsulta;
    ui::StatusBar* statRegistro;

    // The base query: every statement the form sends is this, alone or followed by a condition.
    QString ConsultaInicial;
    // The field of each visible grid column, in the order of the combo's titles.
    QStringList CamposFiltro;
    // How a condition names a field where its name alone would not do, as a column that both tables
    // of a join have: {"COD_GRUPO", "CONTA.COD_GRUPO"}. Other fields are named as they are.
    QHash<QString, QString> ExpressaoCampo;
    // Values of the base query's own parameters, bound to every statement the form sends.
    QHash<QString, db::Value> ParametrosConsulta;

    void FormShow();
    void MontaFiltro(QComboBox& Combo, ui::DBGrid& Grid);
    void dbgrdConsultaTitleClick(int Coluna);
    void cbbFiltroChange();
    void EdtPesquisaChange();
    void btnBuscaClick();
    // The rows of the base query with Condicao added (its parameters bound from Valores) in place of
    // the list's rows, all at once, as the search button lists those of the typed text; an empty
    // condition lists the base query, 50 rows at a time as the grid needs them.
    void BuscaCondicao(const QString& Condicao, const QHash<QString, db::Value>& Valores = {});
    // The rows of the last search (or of the base query) read again, the cursor back on the row
    // with the same values of the fields Chave when it is still listed.
    void AtualizaConsulta(const QStringList& Chave);

protected:
    // A lookup that hands the row it stands on to its caller when it closes sets this: its list stays
    // empty until the first search, so closing it at once hands over nothing.
    bool VaziaAteBuscar = false;

    // A column of the list, declared before the first open, with its title.
    data::Field& Coluna(const QString& Nome, data::FieldType Tipo, int Tamanho, int Escala,
                        const QString& Titulo)
    {
        return cdsConsulta.declareField(Nome, Tipo, Tamanho, Escala).setDisplayLabel(Titulo);
    }

    // A flat button appended to the toolbar, with its hint.
    ui::BitBtn* BotaoBarra(const QString& Texto, const QString& Dica = {});

    void showEvent(QShowEvent* event) override;

private:
    void cdsConsultaBeforeOpen();
    void cdsConsultaBeforeClose();
    void cdsConsultaAfterScroll();
    // The rows of the base query, counted once as the list opens to fill on demand (right after its
    // first screen is shown): the status bar tells them, not the rows read so far.
    void ContaRegistros();
    void ContaAgora();
    void dspConsultaDataRequest(const db::Value& Condicao);
    // The condition of the chosen column and typed text, with the value bound to PESQUISA.
    QString MontaCondicao(const QString& Campo, const QString& Texto);
    static void Vincula(data::Params& Parametros, const QHash<QString, db::Value>& Valores);

    db::Value m_valorPesquisa;
    // The last condition sent and its values (none before the first search).
    std::optional<QString> m_condicao;
    std::optional<int> m_totalConsulta; // while the list fills on demand
    bool m_contando = false;            // its count is yet to run
    quint64 m_contagem = 0;             // the last count asked for; an older one left to run is dropped
    QHash<QString, db::Value> m_valoresCondicao;
    data::Guard m_beforeOpen, m_beforeClose, m_afterScroll, m_dataRequest;
};
