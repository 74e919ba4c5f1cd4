/*
 * Builds the search strip and moves the list as the user types. The constructor fills the radio
 * group's captions and the column list in the same order, so the chosen index picks the column. It
 * then places itself first in the tab's box layout, and every text change goes to
 * EdtConsultaChange.
 */
#include "FPesquisaLista.h"

#include "platform/ui/Application.h"

#include <QBoxLayout>
#include <QLabel>

TPesquisaLista::TPesquisaLista(QWidget* Aba, data::DataSet& Lista, const QString& Rotulo,
                               const QList<Tipo>& Tipos, int Inicial)
    : QWidget(Aba), m_lista(Lista)
{
    auto* linha = new QHBoxLayout(this);
    auto* edicao = new QVBoxLayout;
    EdtConsulta = new ui::Edit;
    // The registers keep their names in capitals.
    EdtConsulta->setUpperCase(true);
    if (!Rotulo.isEmpty())
        edicao->addWidget(new QLabel(Rotulo));
    edicao->addWidget(EdtConsulta);
    linha->addLayout(edicao, 1);
    RdgConsulta = new ui::RadioGroup(" &Tipo de consulta ");
    QStringList titulos;
    for (const auto& [titulo, coluna] : Tipos) {
        titulos << titulo;
        m_colunas << coluna;
    }
    RdgConsulta->setItems(titulos);
    RdgConsulta->setColumns(int(titulos.size()));
    RdgConsulta->setItemIndex(Inicial);
    linha->addWidget(RdgConsulta);
    // The tab's layout must be a box layout; index 0 puts the strip above whatever the tab already
    // holds.
    qobject_cast<QBoxLayout*>(Aba->layout())->insertWidget(0, this);
    connect(EdtConsulta, &QLineEdit::textChanged, this,
            [this] { ui::Application::guard([this] { EdtConsultaChange(); }); });
}

// Given fewer than two captions, value() supplies an empty one; the default Inicial of 1 starts
// the search on the name.
TPesquisaLista::TPesquisaLista(QWidget* Aba, data::DataSet& Lista, const QString& Rotulo,
                               const QStringList& Tipos, const QString& ColunaCodigo,
                               const QString& ColunaNome)
    : TPesquisaLista(Aba, Lista, Rotulo, {{Tipos.value(0), ColunaCodigo}, {Tipos.value(1), ColunaNome}})
{}

void TPesquisaLista::EdtConsultaChange()
{
    const int tipo = RdgConsulta->itemIndex();
    // Nothing moves when the list is closed, no kind is chosen (-1), or the index has no column.
    if (!m_lista.isActive() || tipo < 0 || tipo >= m_colunas.size())
        return;
    // The list is re-sorted only when the kind changes, not on every keystroke. findNearest then
    // seeks the text in that order, so "SAN" by name lands on the first name at or after "SAN".
    if (m_lista.indexFieldNames() != m_colunas[tipo])
        m_lista.setIndexFieldNames(m_colunas[tipo]);
    m_lista.findNearest({db::Value(EdtConsulta->text())});
}
