/*
 * Holds the behaviour shared by the price-table dialogs. On each program-driven show, Carrega
 * filters the package list to the current product, builds one local row per package and overlays
 * the values of the product's price rows through CopiaPreco. OK goes through done to Grava. Grava
 * walks the local rows, places CdsTabelaPreco on each package's price row and lets the subclass's
 * GravaLinha edit that row or append a new one. It then applies all the changes together through
 * AplicaTudoOuNada. The destructor lifts the package filter that Carrega set.
 */
#include "FTabelaPrecoProduto.h"

#include "masterdata/U_DMCadastro.h"
#include "platform/ui/Abort.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

TF_TabelaPrecoProduto::TF_TabelaPrecoProduto(int CodEmp, int CodTabelaVenda, QWidget* parent)
    : TF_GridEdicaoPadrao(parent), m_CodEmp(CodEmp), m_CodTabelaVenda(CodTabelaVenda)
{
    resize(800, 360);
    // CdsTabelaPreco reads through the shared DMCadastro SdsTabelaPreco, whose statement LePrecos
    // rewrites before each open.
    DspTabelaPreco.setDataSet(&DMCadastro->SdsTabelaPreco);
    CdsTabelaPreco.setProvider(&DspTabelaPreco);
    DeclaraCamposComo(CdsTabelaPreco, DMCadastro->CdsTabelaPreco);
    dbgrdEdicao->setDataSource(&dsLocal);
    // The rows are the product's packages: the grid adds none.
    m_semNovasLinhas = CdsLocal.beforeInsert.install([this] {
        if (!m_carregando)
            throw ui::Abort();
    });
}

TF_TabelaPrecoProduto::~TF_TabelaPrecoProduto()
{
    // Whether confirmed or not, the packages are shown whole again.
    data::ClientDataSet& embalagens = DMCadastro->CdsEmbalagem;
    // Filtering is switched off before the filter text is cleared.
    embalagens.setFiltered(false);
    embalagens.setFilter({});
}

void TF_TabelaPrecoProduto::CamposIniciais()
{
    using enum data::FieldType;
    CdsLocal.addField("DESPRODUTO", String, 200);
    CdsLocal.addField("DESEMBALAGEM", String, 10);
}

void TF_TabelaPrecoProduto::CamposFinais()
{
    CdsLocal.addField("CODPRODUTO", data::FieldType::Integer).setVisible(false);
    CdsLocal.addField("CODEMBALAGEM", data::FieldType::Integer).setVisible(false);
}

data::Field& TF_TabelaPrecoProduto::CampoPreco(const QString& Nome, int Escala, const char* Rotulo)
{
    data::Field& f = CdsLocal.addField(Nome, data::FieldType::Decimal, 0, data::FieldKind::Data, Escala);
    // For example, Escala 3 gives the display format ",0.000" and the edit format "0.000".
    const QString casas(Escala, u'0');
    return f.setDisplayLabel(QString::fromUtf8(Rotulo))
        .setDisplayFormat(",0." + casas)
        .setEditFormat("0." + casas);
}

void TF_TabelaPrecoProduto::Coluna(const QString& Campo, const QString& Titulo, bool SoLeitura)
{
    // The product's name is long, and shown the same on every row.
    const int i = dbgrdEdicao->addColumn(Campo, Titulo, Campo == "DESPRODUTO" ? 240 : -1);
    ui::GridColumn c = dbgrdEdicao->column(i);
    c.readOnly = SoLeitura;
    dbgrdEdicao->setColumn(i, c);
}

void TF_TabelaPrecoProduto::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, for example when a minimized window is
    // restored; those keep what was typed. Only shows the program requests reload the rows.
    if (!event->spontaneous())
        Carrega();
    TF_GridEdicaoPadrao::showEvent(event);
}

void TF_TabelaPrecoProduto::Carrega()
{
    data::ClientDataSet& produto = DMCadastro->cdsProdutoTab;
    const db::Value codEmp = produto.field("COD_EMP").value();
    const db::Value codProduto = produto.field("COD_PRODUTO").value();
    const QString desProduto = produto.field("DES_PRODUTO").asString();
    // Kept for the subclasses; this class never reads it.
    m_VlrCue = produto.field("VLR_CUE").value();

    data::ClientDataSet& embalagens = DMCadastro->CdsEmbalagem;
    // The dataset is closed before its filter changes and reopened afterwards, so the package list
    // holds only this product's packages.
    embalagens.close();
    embalagens.setFiltered(false);
    embalagens.setFilter(
        QString("COD_EMP = %1 AND COD_PRODUTO = %2").arg(codEmp.toInt()).arg(codProduto.toInt()));
    embalagens.setFiltered(true);
    embalagens.open();

    m_carregando = true;
    CdsLocal.close();
    // Rebuilds CdsLocal empty, with the fields the constructor of the subclass declared.
    CdsLocal.createDataSet();
    for (embalagens.first(); !embalagens.eof(); embalagens.next()) {
        CdsLocal.append();
        CdsLocal.field("CODPRODUTO").setValue(codProduto);
        CdsLocal.field("CODEMBALAGEM").setValue(embalagens.field("COD_EMBALAGEM").value());
        CdsLocal.field("DESPRODUTO").setValue(desProduto);
        CdsLocal.field("DESEMBALAGEM").setValue(embalagens.field("DES_EMBALAGEM").value());
        PreencheEmbalagem(embalagens);
        CdsLocal.post();
    }
    m_carregando = false;

    LePrecos(CdsTabelaPreco, m_CodEmp, m_CodTabelaVenda, codProduto.toInt());
    for (CdsTabelaPreco.first(); !CdsTabelaPreco.eof(); CdsTabelaPreco.next()) {
        // A price row whose package is not among the filtered packages is skipped.
        if (!CdsLocal.locate("CODPRODUTO;CODEMBALAGEM", {CdsTabelaPreco.field("COD_PRODUTO").value(),
                                                         CdsTabelaPreco.field("COD_EMBALAGEM").value()}))
            continue;
        CdsLocal.edit();
        CopiaPreco();
        CdsLocal.post();
    }
    // The grid starts on the first package.
    CdsLocal.first();
}

void TF_TabelaPrecoProduto::NovaLinha()
{
    // The keys come from the current local row, on which Grava stands when GravaLinha calls this
    // method.
    const db::Value produto = CdsLocal.field("CODPRODUTO").value();
    const db::Value embalagem = CdsLocal.field("CODEMBALAGEM").value();
    CdsTabelaPreco.append();
    CdsTabelaPreco.field("COD_EMP").setValue(m_CodEmp);
    CdsTabelaPreco.field("COD_TABELA_VENDA").setValue(m_CodTabelaVenda);
    CdsTabelaPreco.field("COD_PRODUTO").setValue(produto);
    CdsTabelaPreco.field("COD_EMBALAGEM").setValue(embalagem);
}

void TF_TabelaPrecoProduto::done(int Resultado)
{
    // Nothing typed is lost: a write-back the database refuses leaves the rows in the dialog.
    if (Resultado == int(ui::ModalResult::Ok) && isVisible() && !Grava())
        return;
    TF_GridEdicaoPadrao::done(Resultado);
}

bool TF_TabelaPrecoProduto::Grava()
{
    // Posts a row still being edited in the grid, so the last value typed is written too.
    CdsLocal.checkBrowseMode();
    for (CdsLocal.first(); !CdsLocal.eof(); CdsLocal.next()) {
        const db::Value produto = CdsLocal.field("CODPRODUTO").value();
        const db::Value embalagem = CdsLocal.field("CODEMBALAGEM").value();
        // locate both positions CdsTabelaPreco on the price row and tells GravaLinha whether that
        // row exists.
        GravaLinha(CdsTabelaPreco.locate("COD_PRODUTO;COD_EMBALAGEM", {produto, embalagem}));
    }
    return AplicaTudoOuNada(CdsTabelaPreco);
}

void LePrecos(data::ClientDataSet& Cds, int CodEmp, int CodTabelaVenda, int CodProduto)
{
    data::SqlDataSet& sds = DMCadastro->SdsTabelaPreco;
    QString sql =
        " Select * from TABELA_PRECO Where COD_EMP = :COD_EMP and COD_TABELA_VENDA = :COD_TABELA_VENDA";
    // -1 reads the whole sale table.
    if (CodProduto != -1)
        sql += " and COD_PRODUTO = :COD_PRODUTO";
    // The client dataset is closed first, so that reopening it runs the new statement with the new
    // parameters.
    Cds.close();
    sds.setCommandText(sql);
    sds.params().param("COD_EMP").setValue(CodEmp);
    sds.params().param("COD_TABELA_VENDA").setValue(CodTabelaVenda);
    if (CodProduto != -1)
        sds.params().param("COD_PRODUTO").setValue(CodProduto);
    Cds.open();
}

bool AplicaTudoOuNada(data::ClientDataSet& Cds)
{
    QString mensagem;
    const data::Guard recusa =
        Cds.onReconcileError.install([&mensagem](data::ClientDataSet&, const data::ReconcileError& e,
                                                 data::UpdateKind, data::ReconcileAction&) {
            // Only the first refusal's message is kept and shown.
            if (mensagem.isEmpty())
                mensagem = e.message();
        });
    int recusadas = 0;
    try {
        // A limit of 0 refused rows means that the first refusal ends the apply, and the count
        // returned is then not zero.
        recusadas = Cds.applyUpdates(0);
    } catch (...) {
        Cds.cancelUpdates(); // nothing was written (the connection lost): the rows typed stay
        throw;
    }
    if (recusadas == 0)
        return true;
    // Discards the change log, so the price rows go back to what was read; the local rows are
    // untouched.
    Cds.cancelUpdates();
    ui::messageBox(mensagem, ui::Icon::Error);
    return false;
}
