/*
 * Builds the client-service form over DMCadastro's service dataset, with each part of the row in
 * its own titled group box. Each box holds a field panel on the same data source. Showing the form
 * installs an afterInsert hook, which fills in company 1 and the current month and year, and a
 * beforePost hook, which runs the base checks. Entering the seller group while a row is being
 * edited filters the seller dataset to the row's company. An Auxiliares menu opens the client and
 * seller forms or closes this one.
 */
#include "FAtendimento.h"

#include "U_DMCadastro.h"
#include "platform/ui/Events.h"

#include <QGroupBox>
#include <QVBoxLayout>

TF_Atendimento::TF_Atendimento(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de atendimento de cliente]");
    resize(720, 720);
    auto* campos = bind(DMCadastro->CdsAtendimento);
    // grupo adds a group box as a row of the outer panel and returns a new panel inside it, bound
    // to the same data source. Passing box also hands back the group box itself, which the seller
    // group needs for its enter event.
    auto grupo = [campos](const QString& titulo, QGroupBox** box = nullptr) {
        auto* g = new QGroupBox(titulo);
        campos->addRow({}, g);
        auto* painel = new ui::FieldPanel(campos->dataSource(), g);
        (new QVBoxLayout(g))->addWidget(painel);
        if (box)
            *box = g;
        return painel;
    };
    auto empresa = grupo("&Empresa ")
                       ->addCodeLookup("COD_EMP", source(DMCadastro->CdsEmpresa), "COD_EMP",
                                       "NOM_RAZAO_SOCIAL", "Código", "Razão social");
    // The company is shown but never typed: both controls are read-only, and the afterInsert hook
    // supplies the value.
    edtEmpresa = empresa.code.readOnly();
    cbxEmpresa = empresa.lookup.readOnly();
    auto vendedor = grupo("&Vendedor", &grpVendedor)
                        ->addCodeLookup("COD_VENDEDOR", source(DMCadastro->CdsVendedor), "COD_VENDEDOR",
                                        "NOM_VENDEDOR;COD_TABELA_VENDA", "Código", "Nome do vendedor");
    edtVendedor = vendedor.code;
    cbxVendedor = vendedor.lookup.tag(1);
    auto cliente = grupo("&Cliente ")
                       ->addCodeLookup("COD_CLIENTE", source(DMCadastro->CdsCliente), "COD_CLIENTE",
                                       "NOM_RAZAO_SOCIAL", "Cód. &cliente", "Nome &cliente");
    edtCliente = cliente.code;
    cbxCliente = cliente.lookup.tag(1);
    ui::FieldPanel* semana = grupo("&Semana ");
    const std::pair<const char*, const char*> dias[] = {
        {"STA_SEGUNDA", "&Segunda feira"}, {"STA_TERCA", "&Terça feira"}, {"STA_QUARTA", "&Quarta feira"},
        {"STA_QUINTA", "&Quinta feira"},   {"STA_SEXTA", "&Sexta feira"}, {"STA_SABADO", "&Sábado"},
        {"STA_DOMINGO", "&Domingo"}};
    // One check box per weekday, stored as 'S' or 'N'. They are appended in the order of dias, so
    // chkDias[0] is Monday and chkDias[6] is Sunday.
    for (const auto& [campo, titulo] : dias)
        chkDias.append(semana->addCheckBox(campo, "S", "N", QString::fromUtf8(titulo)));
    ui::FieldPanel* referencia = grupo("Referência ");
    edtAno = referencia->addEdit("COD_ANO", "Ano").readOnly();
    edtMes = referencia->addEdit("COD_MES", "Mês").readOnly();
    listColumns({"COD_ANO", "COD_MES", "COD_VENDEDOR", "COD_CLIENTE", "STA_SEGUNDA", "STA_TERCA",
                 "STA_QUARTA", "STA_QUINTA", "STA_SEXTA", "STA_SABADO", "STA_DOMINGO"});
    // Focus entering the seller group, not a change of value, triggers the seller filter.
    ui::onEnter(grpVendedor, [this] { grpVendedorEnter(); });

    QMenu* auxiliares = addMenu("&Auxiliares");
    connect(auxiliares->addAction("Cadastro de &cliente"), &QAction::triggered, this,
            [this] { AbreCliente(); });
    connect(auxiliares->addAction("Cadastro de &vendedor"), &QAction::triggered, this,
            [this] { AbreVendedor(); });
    connect(auxiliares->addAction("&Sair"), &QAction::triggered, this, [this] { close(); });
}

void TF_Atendimento::FormShow()
{
    data::ClientDataSet& atendimentos = DMCadastro->CdsAtendimento;
    install(atendimentos.afterInsert, [&atendimentos] {
        const QDate hoje = QDate::currentDate();
        // A new row always gets company 1, and the read-only company controls give the user no way
        // to change it.
        atendimentos.field("COD_EMP").setValue(1);
        atendimentos.field("COD_MES").setValue(hoje.month());
        atendimentos.field("COD_ANO").setValue(hoje.year());
    });
    install(atendimentos.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}

void TF_Atendimento::grpVendedorEnter()
{
    data::ClientDataSet& atendimentos = DMCadastro->CdsAtendimento;
    // When the row is only being browsed, the seller filter is left as it stands.
    if (!atendimentos.isEditing())
        return;
    // The row's company's sellers that have a sale table.
    data::ClientDataSet& vendedores = DMCadastro->CdsVendedor;
    // The filter is rebuilt on each entry from the row's company; for example, company 1 gives
    // "COD_EMP = 1 and COD_TABELA_VENDA <> NULL". Nothing in this form turns the filter off again.
    vendedores.setFilter("COD_EMP = " + QString::number(atendimentos.field("COD_EMP").asInteger()) +
                         " and COD_TABELA_VENDA <> NULL");
    vendedores.setFiltered(true);
}
