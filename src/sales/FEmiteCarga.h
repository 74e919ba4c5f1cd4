#pragma once

// The layout the load prints share: a company (code and name) and a load number in an in-memory
// record, "&Imprimir" and a progress bar shown only while documents print. "&Imprimir" checks the
// record, finds the load's rows with the subclass's query and runs its print; the done message
// follows only a print that ran to its end.
//
//   class TF_EmiteMapaExpedicaoCarga : public TF_EmiteCarga
//   {
//       data::ClientDataSet& ConsultaCarga(int CodEmp, int CodCarga) override;   // the load's rows, open
//       void Imprime(data::ClientDataSet& Linhas, int CodEmp, int CodCarga) override;
//   };

#include "comum/forms/FCadastroPadrao.h"

#include "platform/data/ClientDataSet.h"

class QProgressBar;

class TF_EmiteCarga : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    struct Textos
    {
        QString Titulo;    // the window's caption
        QString Aba;       // the data tab
        QString Nenhum;    // the load has no rows to print
        QString Concluido; // after the print
    };
    TF_EmiteCarga(const Textos& Textos, QWidget* parent = nullptr);
    ~TF_EmiteCarga() override;

    // COD_CARGA and COD_EMP of the form.
    data::ClientDataSet CdsLocal{nullptr, "CdsLocal"};
    ui::DBEdit* edtCodEmp;
    ui::DBLookupComboBox* cbbEmpresa;
    ui::DBEdit* edtCodCarga;
    ui::BitBtn* btnImprimir;
    QProgressBar* ProgressBar1;

    void btnImprimirClick();

protected:
    // Creates the data module the subclass's query runs on, when it does not exist.
    virtual void Prepara() = 0;
    // The rows of the load, opened at the first.
    virtual data::ClientDataSet& ConsultaCarga(int CodEmp, int CodCarga) = 0;
    virtual void Imprime(data::ClientDataSet& Linhas, int CodEmp, int CodCarga) = 0;
    // Sql with the statement Comando on :COD_EMP and :COD_CARGA, opened at its first row.
    static data::ClientDataSet& AbreConsulta(data::ClientDataSet& Sql, const QString& Comando, int CodEmp,
                                             int CodCarga);
    // The report action did not run: its message, and the print ends.
    [[noreturn]] static void Falha(const QString& Mensagem);

    void FormShow() override;
    bool FormCloseQuery() override;

private:
    Textos m_textos;
    data::DataSource* m_local = nullptr;
};
