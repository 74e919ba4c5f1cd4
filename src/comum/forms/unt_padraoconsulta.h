#pragma once

// A lookup dialog over one table, on the second connection: the user types a text, chooses how it
// is compared, lists the matching rows and picks one. The caller reads the row picked from
// Query_Pesquisa by the aliases of its select list, then frees the dialog:
//
//   frm_padraoconsulta = new Tfrm_padraoconsulta;
//   const bool escolheu = frm_padraoconsulta->PADRAOCONSULTA(
//       "NOM_ENTREGADOR", "NOM_ENTREGADOR \"Nome\", COD_CPF \"CPF\"", "COD_EMP = 1", "Nome",
//       "NOM_ENTREGADOR", "ENTREGADOR", "N", "Entregador", false);
//   if (escolheu) nome = frm_padraoconsulta->Query_Pesquisa.field("Nome").asString();
//   delete frm_padraoconsulta;  frm_padraoconsulta = nullptr;
//
// Table, columns, extra condition and order are the caller's own constant SQL; the typed text is
// always a bound parameter.

#include "platform/data/DataSource.h"
#include "platform/data/SqlDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
namespace ui {
class BitBtn;
class DBGrid;
class Edit;
class RadioGroup;
} // namespace ui

class Tfrm_padraoconsulta : public ui::Form
{
    Q_OBJECT

public:
    explicit Tfrm_padraoconsulta(QWidget* parent = nullptr);

    data::SqlDataSet Query_Pesquisa{nullptr, {}, "Query_Pesquisa"};
    data::SqlDataSet Query_InfoTabela{nullptr, {}, "Query_InfoTabela"};
    data::DataSource DataSource_Pesquisa{&Query_Pesquisa};

    QLabel* Label_Campo;
    ui::RadioGroup* RadioGroup_Opcoes; // "  Começando com", "  Igual a", "  Possuindo"
    ui::Edit* Edit_Pesquisa;
    ui::BitBtn* BitBtn_Pontos; // entering it searches
    ui::DBGrid* DBGrid;
    ui::BitBtn* BitBtn_OK;
    ui::BitBtn* BitBtn_Cancelar;

    QString CampoPesquisa, CamposSelect, CondicaoExtra, RotuloCampo, OrdemPor, Tabela, RetornaTexto, Titulo;
    bool PesquisaAutomatica = false;
    QString TextoRetorno;

    // True when the user picked a row (and TextoRetorno holds the typed text when RetornaTexto is "S").
    bool PADRAOCONSULTA(const QString& CampoPesquisa, const QString& CamposSelect,
                        const QString& CondicaoExtra, const QString& RotuloCampo, const QString& OrdemPor,
                        const QString& Tabela, const QString& RetornaTexto, const QString& Titulo,
                        bool PesquisaAutomatica);

    void Pesquisa();
    void BitBtn_OKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AjustaColunas();

    bool m_saiuDaPesquisa = false; // the search box lost the focus since it last had it
};

extern Tfrm_padraoconsulta* frm_padraoconsulta;
