#pragma once

// The invoices of a period whose clients lie in one destination state, marked by the user (Space)
// and written with the driver and the vehicle as one MDF-e manifest for the electronic-document
// sender (ManifestoMdfe).
//
//   TF_motamdfe form;
//   form.showModal();

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"
#include "platform/db/Decimal.h"
#include "platform/ui/Form.h"

#include <QDate>

class QComboBox;
class QDateEdit;
namespace ui {
class BitBtn;
class Button;
class DBGrid;
class Edit;
class MaskEdit;
} // namespace ui

class TF_motamdfe : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_motamdfe(QWidget* parent = nullptr);

    QDateEdit* Edt_dtini;
    QDateEdit* Edt_dtfim;
    QComboBox* cb_uf; // "Selecionar" then the 27 states
    ui::Button* Btn_filtrar;
    ui::Edit* edt_nomemotorista;
    ui::BitBtn* btn1_buscaprodpa; // driver lookup
    ui::MaskEdit* edt_cpf;        // its value is the 11 digits
    ui::Edit* edt_placa;
    ui::Edit* edt_tara;
    ui::BitBtn* BitBtn3; // vehicle lookup
    QComboBox* cb_ufveiculo;
    QComboBox* cb_ufpercurso;
    ui::DBGrid* DBGrid1;
    ui::Edit* edt_totalnotas;
    ui::Edit* edt_totalpeso;
    ui::BitBtn* BitBtn1; // "Gerar MDFe"
    ui::BitBtn* BitBtn2; // "&Sair"

    // The invoice list; s_marcado ('S' marked) lives only in the list.
    data::SqlDataSet sqldsConsulta{nullptr, {}, "sqldsConsulta"};
    data::Provider dspConsulta{nullptr, "dspConsulta"};
    data::ClientDataSet cdsConsulta{nullptr, "cdsConsulta"};
    data::DataSource dsConsulta{&cdsConsulta};

    void FormShow();
    void Btn_filtrarClick();
    void DBGrid1KeyDown(int Key);
    void btn1_buscaprodpaClick();
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Lista(const QDate& Inicio, const QDate& Fim, const QString& Uf);
    void MostraTotais();
    bool Confere(); // the checks before a manifest, in order; false after telling the user

    // The running totals of the marked rows, exact.
    db::Decimal m_totalNotas, m_totalPeso;
    // The last listing, listed again after a manifest.
    QDate m_inicio, m_fim;
    QString m_uf;
};
