/*
 * Edits payment conditions on DMCadastro's CdsCondPgto and opens the installment days form after a
 * successful save. The constructor binds the fields, the sale table and term lookups and the S/N
 * switches. FormShow installs the dataset's insert, edit and pre-save hooks, and FiltraPrazos
 * narrows the term list to the condition's table. beforePost sets m_gravando and the navigator's
 * Post click consumes it, so the days form opens once per post that passed the checks.
 */
#include "FCondicaoPagamento.h"

#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

TF_CondicaoPagamento::TF_CondicaoPagamento(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Condição de pagamento]");
    resize(860, 640);
    data::ClientDataSet& condicoes = DMCadastro->CdsCondPgto;
    auto* campos = bind(condicoes);
    dsCondPgto = campos->dataSource();

    auto* tabela = new QGroupBox("&Tabela venda");
    auto* linhasTabela = new QFormLayout(tabela);
    edtCodTabela = new ui::DBEdit(dsCondPgto, "COD_TABELA_VENDA");
    linhasTabela->addRow("Código", edtCodTabela);
    cbxTabela = new ui::DBLookupComboBox;
    // Lists sale tables by name and writes the chosen code into the condition's COD_TABELA_VENDA,
    // the field edtCodTabela also shows.
    cbxTabela->setListSource(source(DMCadastro->CdsTabelaVenda));
    cbxTabela->setKeyField("COD_TABELA_VENDA");
    cbxTabela->setListField("DES_NOM");
    cbxTabela->setDataField("COD_TABELA_VENDA");
    cbxTabela->setDataSource(dsCondPgto);
    ui::setTag(cbxTabela, 1);
    linhasTabela->addRow("Descrição tabela venda", cbxTabela);
    auto* prazo = new QGroupBox("&Prazo tabela");
    cbxPrazo = new ui::DBLookupComboBox;
    cbxPrazo->setListSource(source(DMCadastro->CdsPrzTabela));
    // Key and list are both DES_PRZ, so the condition stores the term's text, not a code.
    cbxPrazo->setKeyField("DES_PRZ");
    cbxPrazo->setListField("DES_PRZ");
    cbxPrazo->setDataField("DES_PRZ_TABELA");
    cbxPrazo->setDataSource(dsCondPgto);
    cbxPrazo->setMaxVisibleItems(15);
    ui::setTag(cbxPrazo, 1);
    (new QHBoxLayout(prazo))->addWidget(cbxPrazo);
    linhasTabela->addRow(prazo);
    campos->addRow({}, tabela);

    edtCodigo = campos->addEdit("COD_COND_PGTO", "Código").readOnly().tag(3);
    edtDescricao = campos->addEdit("DES_COND_PGTO", "Descrição condição pagamento").tag(1);
    edtValorMinimo = campos->addEdit("VLR_MINIMO", "Valor mínimo");
    edtPrazoMedio = campos->addEdit("PRZ_MEDIO", "Prazo Médio");

    auto* comercial = new QGroupBox(" Dados comercial ");
    auto* grupos = new QHBoxLayout(comercial);
    // Each switch shows Sim/Nao in two columns and stores S or N in its field of the condition.
    auto simNao = [this, grupos](const QString& titulo, const QString& campo, const QString& dica) {
        auto* rdg = new ui::DBRadioGroup(titulo, dsCondPgto, campo);
        rdg->setItems({"Sim", "Nao"});
        rdg->setValues({"S", "N"});
        rdg->setColumns(2);
        rdg->setToolTip(dica);
        grupos->addWidget(rdg);
        return rdg;
    };
    rdgBonificacao = simNao(" Bonificação ", "BONIFICACAO",
                            "Se esta opção for marcada como [Sim] todas as operações com esta condição de "
                            "pagamento só sairão no relatório de bonificação.");
    rdgIncluiRelVendas = simNao(" Inclui no relatório de vendas ", "INCLUI_REL_VENDAS",
                                "Se marcar a opção [Nao] todas operações com esta condição de pagamento não "
                                "serão mostradas nos relatórios de vendas");
    rdgEnviaMobile = simNao(" Envia para Mobile ", "ENVIA_MOBILE",
                            "Só irão para o sistema Mobile, as condições marcadas com [SIM].");
    campos->addRow({}, comercial);

    listColumns({"COD_COND_PGTO", "DES_COND_PGTO", "VLR_MINIMO", "DES_PRZ_TABELA", "COD_TABELA_VENDA"});
    // Column 4 is COD_TABELA_VENDA: fetched for the list but hidden.
    ui::GridColumn oculta = DBGrdConsulta->column(4);
    oculta.visible = false;
    DBGrdConsulta->setColumn(4, oculta);

    QMenu* auxiliares = addMenu("&Auxiliares");
    Prazo = auxiliares->addAction("&Prazo");
    auxiliares->addSeparator();
    Sair = auxiliares->addAction("&Sair");
    connect(Prazo, &QAction::triggered, this, [this] { ui::Application::guard([this] { PrazoClick(); }); });
    connect(Sair, &QAction::triggered, this, [this] { close(); });

    // A new sale table empties the term and narrows the term list to the table's terms.
    connect(dsCondPgto, &data::DataSource::fieldChanged, this, [this](data::Field* f) {
        // Only a change made while editing counts: loading or scrolling records leaves the filter
        // and the stored term alone.
        if (f && f->name() == "COD_TABELA_VENDA" && f->dataSet().isEditing())
            ui::Application::guard([this] {
                FiltraPrazos();
                // The old term may belong to the previous table, so it is cleared and must be
                // chosen again.
                DMCadastro->CdsCondPgto.field("DES_PRZ_TABELA").clear();
            });
    });
    connect(cbxPrazo, &ui::DBLookupComboBox::dropDown, this, [this] {
        // Re-filters on every drop-down, since afterInsert and afterEdit clear the filter to show
        // the stored term.
        if (DMCadastro->CdsCondPgto.isEditing())
            FiltraPrazos();
    });
    connect(DBNavigator1, &ui::DBNavigator::clicked, this,
            [this](ui::DBNavigator::Button b) { ui::Application::guard([&] { DBNavigator1Click(b); }); });
}

void TF_CondicaoPagamento::FormShow()
{
    data::ClientDataSet& condicoes = DMCadastro->CdsCondPgto;
    // Editing starts from the whole term list: the combo shows the condition's term by its name.
    auto todosPrazos = [] {
        data::ClientDataSet& prazos = DMCadastro->CdsPrzTabela;
        if (prazos.isActive() && prazos.isFiltered())
            prazos.setFiltered(false);
    };
    // A new condition also runs the base insert step after the term list is unfiltered.
    install(condicoes.afterInsert, [this, todosPrazos] {
        todosPrazos();
        CadastroAposInserir();
    });
    install(condicoes.afterEdit, todosPrazos);
    // The flag drops first, so if either check leaves by an exception it stays false; it rises
    // only when both checks pass.
    install(condicoes.beforePost, [this, &condicoes] {
        m_gravando = false;
        ValidaCampoObrigatorio(condicoes, "PRZ_MEDIO", "Por favor!!!\rInforme o prazo médio da condição");
        CadastroAntesGravar();
        m_gravando = true;
    });
    TF_CadastroPadrao::FormShow();
}

void TF_CondicaoPagamento::FiltraPrazos()
{
    data::ClientDataSet& prazos = DMCadastro->CdsPrzTabela;
    // For sale table 5 the filter reads COD_TABELA_VENDA = 5.
    prazos.setFilter("COD_TABELA_VENDA = " +
                     QString::number(DMCadastro->CdsCondPgto.field("COD_TABELA_VENDA").asInteger()));
    prazos.setFiltered(true);
}

void TF_CondicaoPagamento::PrazoClick()
{
    data::ClientDataSet& condicoes = DMCadastro->CdsCondPgto;
    // The days form works on a saved condition, so an unsaved edit or insert is refused.
    if (condicoes.isEditing()) {
        ui::showMessage("Necessário salvar o registro atual,\rpara se cadastrar os prazos.");
        return;
    }
    // The days form finds its condition through Filtro.CodCondPgto.
    Filtro.CodCondPgto = int(condicoes.field("COD_COND_PGTO").asInteger());
    AbrePrazoCondicaoPagamento();
}

void TF_CondicaoPagamento::DBNavigator1Click(ui::DBNavigator::Button Botao)
{
    // Only after a post the database took: a refused one ends before the click does.
    if (Botao != ui::DBNavigator::Post || !std::exchange(m_gravando, false))
        return;
    data::ClientDataSet& condicoes = DMCadastro->CdsCondPgto;
    ui::showMessage("Cadastrar os prazos em dias desta condição !");
    Filtro.CodCondPgto = int(condicoes.field("COD_COND_PGTO").asInteger());
    AbrePrazoCondicaoPagamento();
}
