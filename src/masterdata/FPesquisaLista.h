#pragma once

// The incremental search above a registration form's list: a search edit and the kind of search,
// code or name (name chosen). Every change of the text moves the open list to the nearest row at
// or after it, in the order of the chosen kind's column.
//
//   Pesquisa = new TPesquisaLista(Consulta, DMCadastro->CdsBairro, {}, {"&Código bairro", "&Nome bairro"},
//                                 "COD_BAIRRO", "DES_BAIRRO");

#include "platform/data/DataSet.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"

class TPesquisaLista : public QWidget
{
    Q_OBJECT

public:
    // Placed at the top of the tab, above its list.
    TPesquisaLista(QWidget* Aba, data::DataSet& Lista, const QString& Rotulo, const QStringList& Tipos,
                   const QString& ColunaCodigo, const QString& ColunaNome);

    ui::Edit* EdtConsulta;
    ui::RadioGroup* RdgConsulta;

private:
    void EdtConsultaChange();

    data::DataSet& m_lista;
    QString m_colunaCodigo;
    QString m_colunaNome;
};
