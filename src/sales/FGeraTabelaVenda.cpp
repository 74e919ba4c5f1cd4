/*
 * Generates or updates a company's sale table by running a stored procedure on a percentage. The
 * company and table come from Filtro and are shown by name in an in-memory record. The user sets
 * the percentage, whether item discounts update and whether to start from cost. btnGerarClick
 * checks the record, picks the procedure by the cost choice and runs it in one transaction, then
 * closes the form.
 */
#include "FGeraTabelaVenda.h"

#include "comum/U_DMPrincipal.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/WaitCursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>

TF_GeraTabelaVenda::TF_GeraTabelaVenda(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Gera da tabela de venda]");
    DBNavigator1->setVisibleButtons({});
    // The window takes the size of its contents and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    using enum data::FieldType;
    // Shown as 1,234.50 and edited as 1234.50.
    cdsLocal.addField("PERC", Currency).setDisplayFormat(",0.00").setEditFormat("0.00");
    cdsLocal.addField("ATUALIZA_ITEM", String, 1);
    cdsLocal.addField("DES_TABELA_VENDA", String, 80);
    cdsLocal.addField("DES_EMPRESA", String, 80);
    cdsLocal.addField("COD_EMP", Integer);
    cdsLocal.addField("COD_TABELA_VENDA", Integer);

    // The record is the form's own: no navigator or list works on it (nor asks to save it).
    auto* campos = panel(cdsLocal);
    edtEmpresa = campos->addEdit("DES_EMPRESA", "Nome da empresa").readOnly();
    auto* tabela = new QGroupBox("Descrição da tabela de venda que será gerada ou atualizada");
    auto* linha = new QHBoxLayout(tabela);
    edtCodTabela = new ui::DBEdit(campos->dataSource(), "COD_TABELA_VENDA");
    edtTabela = new ui::DBEdit(campos->dataSource(), "DES_TABELA_VENDA");
    for (ui::DBEdit* e : {edtCodTabela, edtTabela})
        e->setReadOnly(true);
    linha->addWidget(edtCodTabela, 1);
    linha->addWidget(edtTabela, 4);
    campos->addRow({}, tabela);
    auto* atencao = new QLabel("*** Atenção: está tabela não pode ser a geral ou a padrão");
    QFont negrito = atencao->font();
    negrito.setBold(true);
    atencao->setFont(negrito);
    atencao->setStyleSheet("color: red");
    campos->addRow({}, atencao);
    edtPerc = campos->addEdit("PERC", "% Acréscimo ou decréscimo:");
    rdgAtualizaItem = campos->addRadioGroup("ATUALIZA_ITEM", {"Sim", "Não"}, {"S", "N"},
                                            "  Atualiza % de desconto dos itens  ");
    rdgAtualizaItem->setColumns(2);
    // Not bound to the record: btnGerarClick reads its item index, 0 for Sim, to pick the
    // procedure.
    rdgCusto = new ui::RadioGroup(" Gerar tabela apartir do preço de custo ");
    rdgCusto->setItems({"Sim", "Não"});
    rdgCusto->setColumns(2);
    campos->addRow({}, rdgCusto);
    pgbGerando = new QProgressBar;
    pgbGerando->setRange(0, 0); // busy: the procedure tells no progress
    pgbGerando->hide();
    campos->addRow({}, pgbGerando);
    btnGerar = new ui::BitBtn("&Gerar");
    campos->addRow({}, btnGerar);
    ui::onClick(btnGerar, [this] { btnGerarClick(); });
    // One record, shown whole: no list, no scrolling.
    PageControl1->setTabVisible(PageControl1->indexOf(Consulta), false);
    ScrollBox1->hide();
    Cadastro->layout()->addWidget(campos);
}

void TF_GeraTabelaVenda::FormShow()
{
    if (!cdsLocal.isActive())
        cdsLocal.createDataSet();
    // One new record per show, defaulting to not updating item discounts.
    cdsLocal.append();
    cdsLocal.field("ATUALIZA_ITEM").setValue("N");
    cdsLocal.field("COD_EMP").setValue(int(Filtro.CodEmp));
    cdsLocal.field("COD_TABELA_VENDA").setValue(Filtro.CodTabelaVenda);
    // -1 in Filtro means no company or table was passed; the close is queued so it runs after the
    // show handling returns.
    if (Filtro.CodEmp == -1 || Filtro.CodTabelaVenda == -1) {
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    // The name lookups below need both lists open.
    for (data::ClientDataSet* cds : {&DMCadastro->CdsEmpresa, &DMCadastro->CdsTabelaVenda})
        if (!cds->isActive())
            cds->open();
    // Names are looked up by key: for company 2 and table 7, DES_TABELA_VENDA gets DES_NOM of the
    // row with COD_EMP 2 and COD_TABELA_VENDA 7.
    cdsLocal.field("DES_EMPRESA")
        .setValue(DMCadastro->CdsEmpresa.lookup("COD_EMP", {int(Filtro.CodEmp)}, "NOM_RAZAO_SOCIAL"));
    cdsLocal.field("DES_TABELA_VENDA")
        .setValue(DMCadastro->CdsTabelaVenda.lookup("COD_EMP;COD_TABELA_VENDA",
                                                    {int(Filtro.CodEmp), Filtro.CodTabelaVenda}, "DES_NOM"));
}

void TF_GeraTabelaVenda::btnGerarClick()
{
    // Table 1 is refused, matching the warning label on the form.
    if (cdsLocal.field("COD_TABELA_VENDA").asInteger() == 1) {
        ui::showMessage("Tabela geral ou padrão não pode ser escolhida para esta operação");
        throw ui::Abort();
    }
    // With no cost choice made, the user is told and nothing runs.
    if (rdgCusto->itemIndex() < 0) {
        ui::showMessage("Selecione se gera tabela apartir do custo ou não!");
        return;
    }
    ValidaCampoObrigatorio(cdsLocal, "PERC", "Por favor!!!\rInforme o valor em percentual!!!");
    ValidaCampoObrigatorio(cdsLocal, "ATUALIZA_ITEM",
                           "Por favor!!!\rDeseja Informe o valor em percentual!!!");

    // Sim (index 0) starts from cost with CRIA_TABELA_VENDA_CUSTO; Não uses CRIA_TABELA_VENDA.
    const QString procedimento = rdgCusto->itemIndex() == 0 ? "CRIA_TABELA_VENDA_CUSTO" : "CRIA_TABELA_VENDA";
    data::SqlDataSet& sql = DMPrincipal->SdsSQL;
    sql.setCommandText("execute procedure " + procedimento +
                       " (:COD_EMP, :COD_TABELA_VENDA, :PERC, :ATUALIZA_ITEM)");
    // Each parameter takes the record's field of the same name.
    for (const char* campo : {"COD_EMP", "COD_TABELA_VENDA", "PERC", "ATUALIZA_ITEM"})
        sql.params().param(campo).setValue(cdsLocal.field(campo).value());
    {
        // Cursor and progress bar are restored when this block ends, normally or by an exception.
        ui::WaitCursor espera;
        pgbGerando->show();
        const auto esconde = qScopeGuard([this] { pgbGerando->hide(); });
        db::Connection& cn = DMPrincipal->SQLCnctnPrincipal;
        // The whole table or nothing; a refusal reaches the user with the database's own message.
        cn.startTransaction();
        try {
            sql.execSql();
            cn.commit();
        } catch (...) {
            // Undone before rethrowing, so a failed run leaves the table as it was.
            cn.rollback();
            throw;
        }
    }
    // Reached only after the commit; the form closes with the work done.
    ui::showMessage("Geração ocorrida com sucesso.");
    close();
}
