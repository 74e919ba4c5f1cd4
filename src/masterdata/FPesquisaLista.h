#pragma once

// The incremental search above a registration form's list: a search edit and the kind of search
// (" &Tipo de consulta "), each kind a caption and the column it searches. Every change of the text
// moves the open list to the nearest row at or after it, in the order of the chosen kind's column
// (the list's order changes only when the kind's column is not already its order).
//
//   Pesquisa = new TPesquisaLista(Consulta, DMCadastro->CdsBairro, {}, {"&Código bairro", "&Nome bairro"},
//                                 "COD_BAIRRO", "DES_BAIRRO");
//   Pesquisa = new TPesquisaLista(Consulta, DMCadastro->CdsProduto, "Digite os dados iniciais para a
//   consulta",
//                                 {{"Código produto", "COD_PRODUTO"}, {"Descrição", "DES_PRODUTO"}, ...});

#include "platform/data/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"

#include <QList>
#include <utility>

class TPesquisaLista : public QWidget
{
    Q_OBJECT

public:
    // A kind of search: its caption and the column it searches.
    using Tipo = std::pair<QString, QString>;

    // Placed at the top of the tab, above its list; the kind Inicial is chosen at start.
    TPesquisaLista(QWidget* Aba, data::DataSet& Lista, const QString& Rotulo, const QList<Tipo>& Tipos,
                   int Inicial = 1);
    // Two kinds, by code or by name (name chosen).
    TPesquisaLista(QWidget* Aba, data::DataSet& Lista, const QString& Rotulo, const QStringList& Tipos,
                   const QString& ColunaCodigo, const QString& ColunaNome);

    ui::Edit* EdtConsulta;
    ui::RadioGroup* RdgConsulta;

private:
    void EdtConsultaChange();

    data::DataSet& m_lista;
    QStringList m_colunas;
};
