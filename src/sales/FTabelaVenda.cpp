/*
 * A register form for sale tables. It binds DMCadastro's CdsTabelaVenda to edits for the company
 * (a read-only code and its name lookup), the table code, the name and the status. It also builds
 * an Auxiliares menu. Each menu item runs through ExecutaItem, which checks the current table's
 * state, stores its company and code in Filtro, and then opens the matching dialog or action.
 * FormShow installs the handlers for new rows and posting before the base form's own show runs.
 */
#include "FTabelaVenda.h"

#include "comum/U_DMAcao.h"
#include "comum/U_Filtro.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>

TF_TabelaVenda::TF_TabelaVenda(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro de tabelas de venda]");
    resize(560, 440);
    auto* titulo = new QLabel("Cadastro de tabelas de venda", PnlNavegacao);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    (new QHBoxLayout(PnlNavegacao))->addWidget(titulo);

    data::ClientDataSet& tabelas = DMCadastro->CdsTabelaVenda;
    auto* campos = bind(tabelas);
    edtCodEmpresa = campos->addEdit("COD_EMP", "Cód. Empresa").readOnly();
    cbxEmpresa =
        campos->addLookup("COD_EMP", source(DMCadastro->CdsEmpresa), "COD_EMP", "NOM_RAZAO_SOCIAL", "")
            .readOnly();
    edtCodigo = campos->addEdit("COD_TABELA_VENDA", "Código").readOnly().tag(3);
    edtDescricao = campos->addEdit("DES_NOM", "Descrição nome").tag(1);
    rdgStatus = campos->addRadioGroup("TIP_STA", {"Ativo", "Inativo"}, {"S", "N"}, "&Status").tag(1);
    rdgStatus->setColumns(2);
    listColumns({"COD_EMP", "COD_TABELA_VENDA", "DES_NOM", "TIP_STA"});

    QMenu* auxiliares = addMenu("&Auxiliares");
    auto item = [this, auxiliares](const QString& titulo, std::function<void()> acao) {
        QAction* a = auxiliares->addAction(titulo);
        connect(a, &QAction::triggered, this, [acao] { ui::Application::guard(acao); });
        return a;
    };
    TabeladePreco = item("Tabela de preço", [this] {
        ExecutaItem("Necessário salvar o registro atual,\rpara se cadastrar a tabela de preço.",
                    [this] { AbreTabelaPreco(); });
    });
    PrazodaTabela = item("Prazo da tabela venda", [this] {
        ExecutaItem("Necessário salvar o registro atual,\rpara se cadastrar os prazos.",
                    [this] { AbrePrazoTabela(); });
    });
    GerarTabela = item("&Gerar tabela de preço", [this] {
        ExecutaItem("Necessário salvar o registro atual,\rpara se gerar a tabela de preços.",
                    [this] { AbreGeraTabelaVenda(); });
    });
    // With no message, the bulk change is allowed even while the table is being edited; it is
    // still skipped on an inactive table.
    AlterarVariosPrecos = item("Alterar vários preços de venda",
                               [this] { ExecutaItem({}, [] { DMAcao->actAltVariosPrecos->execute(); }); });
    auxiliares->addSeparator();
    Sair = item("&Sair", [this] { close(); });
}

void TF_TabelaVenda::FormShow()
{
    data::ClientDataSet& tabelas = DMCadastro->CdsTabelaVenda;
    install(tabelas.afterInsert, [this, &tabelas] {
        // A new table starts in company 1 and active.
        tabelas.field("COD_EMP").setValue(1);
        tabelas.field("TIP_STA").setValue("S");
        CadastroAposInserir();
    });
    install(tabelas.beforePost, [this] { CadastroAntesGravar(); });
    TF_CadastroPadrao::FormShow();
}

void TF_TabelaVenda::ExecutaItem(const QString& Mensagem, const std::function<void()>& Abre)
{
    data::ClientDataSet& tabelas = DMCadastro->CdsTabelaVenda;
    // Only items given a message check for an unsaved table; they show that message and stop.
    if (!Mensagem.isEmpty() && tabelas.isEditing()) {
        ui::showMessage(Mensagem);
        // Throwing ui::Abort ends the action, so nothing opens.
        throw ui::Abort();
    }
    // An inactive table, or one with any status other than "S", returns silently without showing a
    // message.
    if (tabelas.field("TIP_STA").asString() != "S")
        return;
    // The keys are stored before Abre runs.
    Filtro.CodEmp = int(tabelas.field("COD_EMP").asInteger());
    Filtro.CodTabelaVenda = int(tabelas.field("COD_TABELA_VENDA").asInteger());
    Abre();
}
