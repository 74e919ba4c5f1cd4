#pragma once

// The registration form every register of the system is built on: a navigator over the main
// dataset, a data tab and a list tab, F5 new, F6 edit, F7 save, F8 cancel, F2 between the tabs,
// Tag marks on data controls (1 required, 3 a code numbered from the counter), upper-case entry,
// phone and postal-code masks, the close question and the list's spreadsheet export.
//
//   TF_Bairro::TF_Bairro(QWidget* parent) : TF_CadastroPadrao(parent)
//   {
//       setWindowTitle("Z.V.K - [Cadastro da Bairro] ");
//       auto* campos = bind(DMCadastro->CdsBairro);        // navigator, list grid, panel in ScrollBox1
//       edtCodigo = campos->addEdit("COD_BAIRRO").readOnly().tag(3);
//       edtBairro = campos->addEdit("DES_BAIRRO").tag(1);
//       listColumns({"COD_BAIRRO", "DES_BAIRRO"});
//   }
//   void TF_Bairro::FormShow()
//   {
//       install(DMCadastro->CdsBairro.afterInsert, [this] { CadastroAposInserir(); });
//       install(DMCadastro->CdsBairro.beforePost, [this] { CadastroAntesGravar(); });
//       TF_CadastroPadrao::FormShow();                      // the base set-up runs last
//   }
//
// The set-up, the new record and the check before a save walk the form's data controls in the order
// they were made (as a panel's add... calls make them), wherever they are shown: on a tab page, in a
// group, in a row inserted above others. Handlers given with install are removed when the form
// closes (the datasets are shared and outlive it). A widget's own exit and key handlers are set with
// ui::setOnExit and ui::setOnKeyPress, which the set-up may replace.

#include "platform/data/DataSource.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupListBox.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/FieldPanel.h"
#include "platform/ui/Form.h"

#include <QList>
#include <QMenu>
#include <QTabWidget>
#include <vector>

class QMenuBar;
class QScrollArea;
class QTabWidget;

class TF_CadastroPadrao : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_CadastroPadrao(QWidget* parent = nullptr);
    ~TF_CadastroPadrao() override;
    // The tab page (a scroll area) that holds a page made by addPage.
    static QWidget* pageOf(const ui::FieldPanel* Pagina);

    QWidget* PnlNavegacao;
    QWidget* PnlBotoesControle;
    ui::DBNavigator* DBNavigator1;
    ui::BitBtn* BitBtn4;
    QTabWidget* PageControl1;
    QWidget* Cadastro;
    QWidget* Consulta = nullptr;
    QScrollArea* ScrollBox1;
    ui::DBGrid* DBGrdConsulta = nullptr;
    QMenu* Menu = nullptr;
    QAction* E1 = nullptr;

    // The next number of counter key Nome for company Empresa.
    int NovoCodigo(int Empresa, const QString& Nome);
    // Refuses the post in progress when column Campo of DataSet is blank: shows Mensagem and puts the
    // focus on the control of the column.
    void ValidaCampoObrigatorio(data::DataSet& DataSet, const QString& Campo, const QString& Mensagem);
    void AplicaMascaras(data::DataSet& DataSet);
    // From the subclass's after-insert handler: numbers the read-only Tag-3 codes, focuses the first
    // editable data edit.
    void CadastroAposInserir();
    // From the subclass's before-post handler: numbers an empty Tag-3 code, checks the Tag-1 marks.
    void CadastroAntesGravar();
    void LookupComboKeyPress(ui::DBLookupComboBox& Combo, QKeyEvent* Key);
    void EditLookupExit() {}

    // The related registers and lookups, each through its action of the action module.
    void AbreBairro();
    void AbreCidade();
    void AbreUF();
    void AbreTipoCliente();
    void AbreEmbalagem();
    void AbreLinhaProduto();
    void AbreGerente();
    void AbreComprador();
    void AbreTabelaPreco();
    void AbrePrazoTabela();
    void AbreGeraTabelaVenda();
    void AbreCliente();
    void AbreVendedor();
    void AbreBanco();
    void AbreAgencia();
    void AbreConProduto();
    void AbrePrazoCondicaoPagamento();
    void AbreConProdutoTabelaVenda();

protected:
    // For a form that never shows the list page (a tab it would hide for good): no page, grid or
    // export menu is built for it, and Consulta, DBGrdConsulta, Menu and E1 stay null.
    struct SemConsulta
    {
    };
    TF_CadastroPadrao(QWidget* parent, SemConsulta);

    // The form's handlers: a subclass with its own calls these as its inherited step.
    virtual void FormShow();
    virtual void FormKeyDown(QKeyEvent* Key);
    virtual bool FormCloseQuery();
    virtual void FormClose();
    virtual void BitBtn4Click() { close(); }
    void E1Click();
    void DBGrdConsultaMouseMove(ui::DBGrid::Cell Cell);

    // The main data source: the navigator and the list grid show it, and the panel returned, in
    // ScrollBox1, takes its data controls.
    ui::FieldPanel* bind(data::DataSet& DataSet);
    // Another panel in ScrollBox1, of another dataset.
    ui::FieldPanel* panel(data::DataSet& DataSet);
    // Tabs that fill ScrollBox1 below its panels, their bar always in sight: each page scrolls its
    // own controls where the screen cannot show them all, rather than the whole data tab.
    QTabWidget* addPages(QTabWidget::TabPosition Posicao);
    // A page of those tabs, its controls over the data source; the tab's widget is the page's
    // scroll area (pageOf).
    ui::FieldPanel* addPage(QTabWidget* Abas, const QString& Titulo, data::DataSource* Fonte);
    // Another data source of the form (the list of a lookup).
    data::DataSource* source(data::DataSet& DataSet);
    void listColumns(const QStringList& fields);
    // A menu of the form's menu bar ("&Auxiliares").
    QMenu* addMenu(const QString& title);

    // A handler on a shared dataset's event, removed when the form closes.
    template <class E, class F> void install(E& event, F&& handler)
    {
        m_guards.push_back(event.install(std::forward<F>(handler)));
    }

    void showEvent(QShowEvent* event) override;
    bool canClose() override { return FormCloseQuery(); }
    void aboutToClose() override { FormClose(); }
    void formKeyPressEvent(QKeyEvent* event) override { FormKeyDown(event); }

private:
    TF_CadastroPadrao(QWidget* parent, bool ComConsulta);
    void CriaConsulta();
    data::DataSet* mainDataSet() const;
    // The form's widgets, its data controls in the order they were made.
    QList<QWidget*> componentes() const;

    QWidget* m_paineis; // ScrollBox1's contents
    QMenuBar* m_menuBar = nullptr;
    QList<data::DataSource*> m_fontes; // the form's data sources in creation order
    std::vector<data::Guard> m_guards;
};
