/*
 * Edits the installment days of the payment condition held in Filtro.CodCondPgto, one panel per
 * day in a control grid, under a bold header that names the condition. The constructor builds the
 * panels and keeps the header's source off. FormShow installs the insert, post, error and delete
 * handlers, sets a unique descending key and filters the set to the condition. It then runs the
 * base set-up and only after that turns the header on.
 */
#include "FPrazoCondicaoPagamento.h"

#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Abort.h"
#include "platform/ui/DBText.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>

TF_PrazoCondicaoPagamento::TF_PrazoCondicaoPagamento(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de prazo da condição de pagamento]");
    resize(760, 480);
    dsCondicao = source(DMCadastro->CdsCondPgto);
    dsCondicao->setEnabled(false); // the header shows the condition once the form is set up
    dbtCondicao = new ui::DBText(dsCondicao, "DES_COND_PGTO", PnlNavegacao);
    QFont negrito = dbtCondicao->font();
    negrito.setBold(true);
    dbtCondicao->setFont(negrito);
    (new QHBoxLayout(PnlNavegacao))->addWidget(dbtCondicao);

    auto* campos = bind(DMCadastro->CdsCondPgtoPrz);
    DBCtrlGrid1 = new ui::DBCtrlGrid;
    // Each panel holds a single bold days edit, the only DBEdit in it, which edtDias relies on.
    DBCtrlGrid1->setPanelMaker([negrito](QWidget* painel, data::DataSource* fonte) {
        auto* linha = new QHBoxLayout(painel);
        linha->addWidget(new QLabel("Quantidade dias:"));
        auto* dias = new ui::DBEdit(fonte, "QTD_DIAS_PRZ");
        dias->setFont(negrito);
        ui::setTag(dias, 1);
        linha->addWidget(dias);
        linha->addWidget(new QLabel("Dias"));
    });
    DBCtrlGrid1->setLayout(4, 5);
    DBCtrlGrid1->setDataSource(campos->dataSource());
    campos->addRow({}, DBCtrlGrid1);
    listColumns({"COD_COND_PGTO", "QTD_DIAS_PRZ"});
}

ui::DBEdit* TF_PrazoCondicaoPagamento::edtDias() const
{
    QFrame* painel = DBCtrlGrid1->panel(DBCtrlGrid1->activePanel());
    // Null when the grid has no active panel.
    return painel ? painel->findChild<ui::DBEdit*>() : nullptr;
}

void TF_PrazoCondicaoPagamento::FormShow()
{
    data::ClientDataSet& dias = DMCadastro->CdsCondPgtoPrz;
    install(dias.afterInsert, [this, &dias] {
        dias.field("COD_COND_PGTO").setValue(Filtro.CodCondPgto);
        // The user types the new day at once, in its panel (placed once the insert is done).
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (ui::DBEdit* qtd = edtDias())
                    qtd->setFocus();
            },
            Qt::QueuedConnection);
    });
    install(dias.beforePost, [this, &dias] {
        data::Field& qtd = dias.field("QTD_DIAS_PRZ");
        // A null day passes here. Only a negative count is refused, and the Abort stops the post
        // before CadastroAntesGravar runs.
        if (!qtd.isNull() && qtd.asInteger() < 0) {
            ui::showMessage("Necessário a quantidade de dias seja positiva.");
            throw ui::Abort();
        }
        CadastroAntesGravar();
    });
    install(dias.onPostError, [&dias](data::DataSet&, const std::exception& e, data::DataAction& acao) {
        // Adding a day already stored, say 30 twice, breaks the unique key set below and lands
        // here. Any other error is left to the default handling.
        if (data::errorMessage(e).trimmed() != "Key violation.")
            return;
        dias.cancel();
        ui::showMessage("Prazo já cadastrado.");
        acao = data::DataAction::Abort;
    });
    // A day removed is gone from the database at once, with its audit row.
    install(dias.afterDelete, [](data::DataSet& ds) { DMAcao->AplicaAposGravar(ds); });

    dias.clearIndexes();
    // Being unique on condition and day makes a repeated day a key violation, and the descending
    // order lists the largest day first.
    dias.addIndex("Chave", "COD_COND_PGTO;QTD_DIAS_PRZ",
                  {.descending = true, .unique = true, .primary = true});
    dias.setIndexName("Chave");
    // The set is closed so the new index and the condition filter apply when it is next opened.
    dias.close();
    dias.setFilter(" COD_COND_PGTO = " + QString::number(Filtro.CodCondPgto));
    dias.setFiltered(true);
    TF_CadastroPadrao::FormShow();
    dsCondicao->setEnabled(true);
}
