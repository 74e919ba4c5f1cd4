#pragma once

// What the two dialogs of the price table share: one row per sale package of the product on which
// DMCadastro.cdsProdutoTab stands, filled from the product's price rows in the sale table, and the
// write-back of the confirmed rows in one transaction (every row or none) as OK closes the dialog:
// a write-back the database refuses keeps it open with what was typed.
//
//   TF_TabelaPrecoItem dlg(CodEmp, CodTabelaVenda);
//   if (dlg.showModal() == ui::ModalResult::Ok)
//       ...; // the rows are written

#include "comum/forms/FGridEdicaoPadrao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Provider.h"

class TF_TabelaPrecoProduto : public TF_GridEdicaoPadrao
{
    Q_OBJECT

public:
    TF_TabelaPrecoProduto(int CodEmp, int CodTabelaVenda, QWidget* parent = nullptr);
    ~TF_TabelaPrecoProduto() override;

    // One row per package (CODPRODUTO, CODEMBALAGEM, DESPRODUTO, DESEMBALAGEM and the dialog's own).
    data::ClientDataSet CdsLocal{nullptr, "CdsLocal"};
    // The product's price rows in the sale table.
    data::Provider DspTabelaPreco{nullptr, "DspTabelaPreco"};
    data::ClientDataSet CdsTabelaPreco{nullptr, "CdsTabelaPreco"};

    // Writes every local row into the price rows at once; false, with the database's message
    // shown and nothing written, when the database refuses one of them.
    bool Grava();
    // OK writes the rows first; the dialog closes only when they are written.
    void done(int Resultado) override;

protected:
    // Fields of CdsLocal: the product and package names, then the dialog's own (added between).
    void CamposIniciais();
    void CamposFinais();
    data::Field& CampoPreco(const QString& Nome, int Escala, const char* Rotulo);
    // A grid column; the read-only ones cannot be typed into.
    void Coluna(const QString& Campo, const QString& Titulo = {}, bool SoLeitura = true);

    // Loading: the dialog's values of a new package row, and those copied from its price row.
    virtual void PreencheEmbalagem(data::DataSet& Embalagem) { (void)Embalagem; }
    virtual void CopiaPreco() = 0;
    // The write-back of the current local row into CdsTabelaPreco, which stands on the package's
    // price row when Existe.
    virtual void GravaLinha(bool Existe) = 0;
    // A new price row of the current local row's package, in insert state.
    void NovaLinha();

    void showEvent(QShowEvent* event) override;

    const int m_CodEmp;
    const int m_CodTabelaVenda;
    db::Value m_VlrCue; // unit cost of the product

private:
    void Carrega();
    data::DataSource dsLocal{&CdsLocal};
    bool m_carregando = false;
    data::Guard m_semNovasLinhas;
};

// The price rows of a sale table (of one product too, when CodProduto is given), read through
// DMCadastro.SdsTabelaPreco into Cds with bound values.
void LePrecos(data::ClientDataSet& Cds, int CodEmp, int CodTabelaVenda, int CodProduto = -1);
// Applies every change of Cds in one transaction; when the database refuses one, nothing is written,
// the changes are undone and the database's message is shown. False then.
bool AplicaTudoOuNada(data::ClientDataSet& Cds);
