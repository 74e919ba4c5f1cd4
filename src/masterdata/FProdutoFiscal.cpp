/*
 * Builds the per-product tax register form over the shared fiscal dataset. The constructor binds
 * code and lookup pairs for company, product, state, sale type and the two tax codes. It also adds
 * a replication radio button, whose default depends on the company's simplified-regime switch.
 * FormShow installs the dataset hooks before calling the base FormShow: new rows get company 1,
 * each post may run the replication procedure, and a change of company or row refilters the shared
 * product list through FiltraProdutos. FormClose lifts that filter after the base close.
 */
#include "FProdutoFiscal.h"

#include "U_DMCadastro.h"
#include "platform/ui/Dialogs.h"

#include <tuple>
#include <utility>

namespace {

// A radio button standing alone: a click selects it, only a double click clears it.
class TRadioSozinho : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    // A double click clears the button and raises the flag. The release that ends the double click
    // still counts as a click, so Qt calls nextCheckState, which consumes the flag instead of
    // checking again.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        setChecked(false);
        m_duploClique = true; // the click its release ends in leaves it clear
        QRadioButton::mouseDoubleClickEvent(e);
    }
    // Qt calls this on each click. std::exchange reads the flag and resets it in one step, so only
    // the click right after a double click leaves the button clear. Any other click checks it and
    // never toggles it off.
    void nextCheckState() override
    {
        if (!std::exchange(m_duploClique, false))
            setChecked(true);
    }

private:
    // Set only by a double click and cleared by the next click.
    bool m_duploClique = false;
};

} // namespace

TF_ProdutoFiscal::TF_ProdutoFiscal(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K - [Cadastro fiscal por produto]");
    TDMCadastro& dm = *DMCadastro;
    auto* campos = bind(dm.CdsProdutoFiscal);
    // Each call adds a code edit with a lookup combo over lista, matched on chave and showing
    // mostra. It writes both widgets into the member pointers passed by reference.
    auto par = [&](ui::DBEdit*& edt, ui::DBLookupComboBox*& cbx, const QString& campo, data::DataSet& lista,
                   const QString& chave, const QString& mostra, const QString& titulo) {
        campos->addCodeLookup(campo, source(lista), chave, mostra, titulo).into(edt, cbx);
        ui::setTag(cbx, 1);
    };
    par(edtEmpresa, cbxEmpresa, "COD_EMP", dm.CdsEmpresa, "COD_EMP", "NOM_RAZAO_SOCIAL", "Empresa");
    par(edtProduto, cbxProduto, "COD_PRODUTO", dm.CdsProduto, "COD_PRODUTO", "DES_PRODUTO", "Produto");
    par(edtUf, cbxUf, "COD_UF", dm.CdsUf, "COD_UF", "COD_UF;DES_NOM", "Estado");
    par(edtOperacao, cbxOperacao, "COD_TIP_OPERACAO", dm.CdsTipVenda, "COD_TIP_VENDA", "DES_TIP", "Operação");
    par(edtCtfSaida, cbxCtfSaida, "COD_CTF_SAIDA", dm.CdsCodigoFiscal, "COD_CTF", "DES_SIT_TRIBUTARIA",
        "C.S.T. de saída");
    // Both tax codes look up the same fiscal-code list and differ only in the column they fill.
    par(edtCtfEntrada, cbxCtfEntrada, "COD_CTF_ENTRADA", dm.CdsCodigoFiscal, "COD_CTF", "DES_SIT_TRIBUTARIA",
        "C.S.T. de entrada");
    rbReplica = new TRadioSozinho("Replica parametro para outros estados ?");
    campos->addRow({}, rbReplica);
    listColumns({"COD_EMP", "COD_PRODUTO", "COD_UF", "COD_TIP_OPERACAO", "COD_CTF_SAIDA", "COD_CTF_ENTRADA"});

    // Offered at each opening, unless the company is outside the simplified tax regime.
    rbReplica->setChecked(true);
    // Only the exact value "N" disables the button; any other value, empty included, leaves it
    // checked and offered.
    if (dm.ChavesEmpresa().SIMPLES_NACIONAL == u"N") {
        rbReplica->setChecked(false);
        rbReplica->setEnabled(false);
    }
}

void TF_ProdutoFiscal::FormShow()
{
    data::ClientDataSet& fiscais = DMCadastro->CdsProdutoFiscal;
    install(fiscais.afterInsert, [this, &fiscais] {
        fiscais.field("COD_EMP").setValue(1);
        CadastroAposInserir();
    });
    // The base check runs first, then, only while the button is checked, the procedure gets the
    // row's keys. This happens before the row itself is stored.
    install(fiscais.beforePost, [this, &fiscais] {
        CadastroAntesGravar();
        if (!rbReplica->isChecked())
            return;
        data::StoredProc& sp = DMCadastro->spReplicaParamProduto;
        for (const char* campo :
             {"COD_EMP", "COD_PRODUTO", "COD_CTF_ENTRADA", "COD_CTF_SAIDA", "COD_TIP_OPERACAO"})
            sp.params().param(campo).setValue(fiscais.field(campo).value());
        // The state comes from the edit's text, not from the field.
        sp.params().param("COD_UF").setValue(edtUf->text());
        sp.execProc();
        ui::showMessage("Produtos replicados para todos os estados !");
    });
    // The product list follows the company typed, and that of the row shown.
    install(fiscais.field("COD_EMP").onValidate, [this](data::Field& empresa) {
        // A null or empty company leaves the current product filter as it is.
        if (!empresa.isNull() && !empresa.asString().isEmpty())
            FiltraProdutos(empresa.value());
    });
    install(fiscais.afterScroll, [this, &fiscais] { FiltraProdutos(fiscais.field("COD_EMP").value()); });
    TF_CadastroPadrao::FormShow();
    // With the dataset closed, a null value is passed, which filters on company 0.
    FiltraProdutos(fiscais.isActive() ? fiscais.field("COD_EMP").value() : db::Value());
}

void TF_ProdutoFiscal::FormClose()
{
    TF_CadastroPadrao::FormClose();
    // Runs after the base close so the shared product list is left unfiltered.
    DMCadastro->CdsProduto.setFiltered(false);
}

// Builds "COD_EMP = n", for example company 3 gives "COD_EMP = 3" and a null value gives "COD_EMP
// = 0".
void TF_ProdutoFiscal::FiltraProdutos(const db::Value& Empresa)
{
    data::ClientDataSet& produtos = DMCadastro->CdsProduto;
    const QString filtro = "COD_EMP = " + QString::number(Empresa.isNull() ? 0 : Empresa.toInt64());
    if (produtos.isFiltered() && produtos.filter() == filtro)
        return; // moving between rows of one company reads no list again
    produtos.setFilter(filtro);
    produtos.setFiltered(true);
}
