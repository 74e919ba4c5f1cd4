/*
 * Edits the terms of the sale table held in Filtro, each a panel with an upper-case name and an
 * interest percentage, capped at MaximoPrazos rows. The constructor builds the panels and hides
 * the key columns of the list. FormShow adds the insert limit and fills the company and table keys
 * of each new row before focusing its name. It filters the set to that table after the base
 * set-up.
 */
#include "FPrazoTabela.h"

#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Dialogs.h"

#include <QFormLayout>

namespace {

constexpr int MaximoPrazos = 7;

// Finds the edit bound to campo in the grid's active panel. It returns null when there is no
// active panel or no such edit.
ui::DBEdit* editDoPainel(const ui::DBCtrlGrid& grade, const QString& campo)
{
    QFrame* painel = grade.panel(grade.activePanel());
    if (!painel)
        return nullptr;
    for (ui::DBEdit* e : painel->findChildren<ui::DBEdit*>())
        if (e->dataField() == campo)
            return e;
    return nullptr;
}

} // namespace

TF_PrazoTabela::TF_PrazoTabela(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K. - [Prazo da tabela de venda]");
    resize(640, 480);
    auto* campos = bind(DMCadastro->CdsPrzTabela);
    DBCtrlGrid1 = new ui::DBCtrlGrid;
    DBCtrlGrid1->setAllowDelete(false);
    DBCtrlGrid1->setPanelMaker([](QWidget* painel, data::DataSource* fonte) {
        auto* linhas = new QFormLayout(painel);
        auto* descricao = new ui::DBEdit(fonte, "DES_PRZ");
        descricao->setUpperCase(true);
        ui::setTag(descricao, 1);
        linhas->addRow("Descrição", descricao);
        auto* juros = new ui::DBEdit(fonte, "PER_JURO");
        ui::setTag(juros, 1);
        linhas->addRow("Perc. juros (%)", juros);
    });
    DBCtrlGrid1->setLayout(2, 4);
    DBCtrlGrid1->setDataSource(campos->dataSource());
    campos->addRow({}, DBCtrlGrid1);

    listColumns({"DES_PRZ", "PER_JURO", "COD_TABELA_VENDA", "COD_EMP"});
    // In the order listed above, columns 2 and 3 are COD_TABELA_VENDA and COD_EMP; they stay
    // filled but hidden.
    for (int coluna : {2, 3}) {
        ui::GridColumn c = DBGrdConsulta->column(coluna);
        c.visible = false;
        DBGrdConsulta->setColumn(coluna, c);
    }
}

ui::DBEdit* TF_PrazoTabela::edtDescricao() const
{
    return editDoPainel(*DBCtrlGrid1, "DES_PRZ");
}

ui::DBEdit* TF_PrazoTabela::edtJuros() const
{
    return editDoPainel(*DBCtrlGrid1, "PER_JURO");
}

void TF_PrazoTabela::FormShow()
{
    data::ClientDataSet& prazos = DMCadastro->CdsPrzTabela;
    install(prazos.beforeInsert, [&prazos] {
        // With seven rows already present, the eighth insert is refused and aborted before any row
        // is added.
        if (prazos.recordCount() >= MaximoPrazos) {
            ui::showMessage("Permitido apenas 7(Sete) registros de prazo para cálculo da tabela de preço!!!");
            throw ui::Abort();
        }
    });
    install(prazos.afterInsert, [this, &prazos] {
        prazos.field("COD_EMP").setValue(int(Filtro.CodEmp));
        prazos.field("COD_TABELA_VENDA").setValue(Filtro.CodTabelaVenda);
        // The user types the new term's name at once, in its panel (placed once the insert is done).
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (ui::DBEdit* descricao = edtDescricao())
                    descricao->setFocus();
            },
            Qt::QueuedConnection);
    });
    install(prazos.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
    // Filtering is switched off while the condition changes and back on after it, so the new
    // company and table take effect.
    prazos.setFiltered(false);
    prazos.setFilter(
        QString("COD_EMP = %1 AND COD_TABELA_VENDA = %2").arg(int(Filtro.CodEmp)).arg(Filtro.CodTabelaVenda));
    prazos.setFiltered(true);
}
