#pragma once

// Invoicing a load: after the daily stock snapshot and the checks of company, load and exit date,
// every order of the load becomes its documents while a progress bar moves, the load's receivable
// titles follow, the load clean-up runs and the title form opens for the titles' bank data. A refused
// order stops the run there, naming it; a second run invoices the rest.

#include "FLinhaLocal.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;

class TF_NotaFiscalCarga : public TF_LinhaLocal
{
    Q_OBJECT

public:
    explicit TF_NotaFiscalCarga(QWidget* parent = nullptr);

    ui::DBEdit* edtEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCodCarga;
    QLineEdit* edtCarga; // "Ultima carga gerada"
    ui::DBEdit* DBEdit2; // "Data saída "
    ui::DBEdit* edtEntregador;
    ui::DBLookupComboBox* cbxEntregador;
    ui::BitBtn* btnGerar;
    QProgressBar* pbar;
    QCheckBox* chkImprime; // hidden, unchecked: the print flag of the documents

    void btnGerarClick();
    void DBEdit2Click();
    // Whether a run is going on (the window keeps painting between orders).
    bool faturando() const { return m_faturando; }

protected:
    bool FormCloseQuery() override;
    void BitBtn4Click() override;

private:
    void Gera();
    void Progresso(int Posicao, int Total);

    bool m_faturando = false;
};
