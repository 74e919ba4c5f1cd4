#include "FPesquisaLista.h"

#include "platform/ui/Application.h"

#include <QBoxLayout>
#include <QLabel>

TPesquisaLista::TPesquisaLista(QWidget* Aba, data::DataSet& Lista, const QString& Rotulo,
                               const QStringList& Tipos, const QString& ColunaCodigo,
                               const QString& ColunaNome)
    : QWidget(Aba), m_lista(Lista), m_colunaCodigo(ColunaCodigo), m_colunaNome(ColunaNome)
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
    RdgConsulta->setItems(Tipos);
    RdgConsulta->setColumns(int(Tipos.size()));
    RdgConsulta->setItemIndex(1);
    linha->addWidget(RdgConsulta);
    qobject_cast<QBoxLayout*>(Aba->layout())->insertWidget(0, this);
    connect(EdtConsulta, &QLineEdit::textChanged, this,
            [this] { ui::Application::guard([this] { EdtConsultaChange(); }); });
}

void TPesquisaLista::EdtConsultaChange()
{
    if (!m_lista.isActive())
        return;
    m_lista.setIndexFieldNames(RdgConsulta->itemIndex() == 1 ? m_colunaNome : m_colunaCodigo);
    m_lista.findNearest({db::Value(EdtConsulta->text())});
}
