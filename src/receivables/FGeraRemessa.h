#pragma once

// The bank remittance: the open, numbered boleto titles of one bank account issued in a period,
// shown in a grid and written to the bank's CNAB 400 file. The file is tied to the last load: the
// writer and the account are those the titles were loaded with, and any change of the lists or
// dates afterwards asks for a new load.
//
//   TF_geraremessa form;
//   form.ArquivoConfiguracao = "C:\\ZVK\\Executavel\\Zvk.ini";
//   form.showModal();

#include "platform/data/DataSource.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <QString>
#include <optional>

class QDateEdit;
struct LayoutBanco;
namespace ui {
class BitBtn;
class Button;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
} // namespace ui

class TF_geraremessa : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_geraremessa(QWidget* parent = nullptr);

    data::DataSource dsBanco, dsAgencia, dsContaCorrente, dsTitulosRemessa;

    ui::DBEdit* edtCodBanco;          // the bank code box (disabled)
    ui::DBLookupComboBox* cbxBanco;   // "&Nome do banco"
    ui::DBEdit* edtCodAgencia;        // the agency code box (disabled)
    ui::DBLookupComboBox* cbxAgencia; // "Nome &gerente da agência"
    ui::DBLookupComboBox* cbxContaCorrente;
    QDateEdit* dtpDataInicial;
    QDateEdit* dtpDataFinal;
    ui::BitBtn* BitBtn1; // load, hint "Carrega Dados"
    ui::DBGrid* grdTitulos;
    ui::Button* btnGerar; // "&Gerar Remessa"
    ui::BitBtn* BitBtn4;  // "&Sair"

    // The installation's settings file ("C:\ZVK\Executavel\Zvk.ini"): bank 033's transmission code.
    QString ArquivoConfiguracao;

    void FormShow();
    void BitBtn1Click();
    void btnGerarClick();
    void BitBtn4Click();
    void FormClose();

    // The writers, one a bank.
    void banco341Click();
    void banco237Click();
    void banco104Click();
    void banco033Click();
    void banco001Click();
    void banco756Click();

protected:
    void showEvent(QShowEvent* event) override;
    void aboutToClose() override { FormClose(); }

private:
    // The parameters the titles on the grid were loaded with.
    struct Carga
    {
        int CodBanco = 0;
        QString CodAgencia;
        QString CodConta;
        QDate Inicio, Fim;
    };

    void GeraRemessa(const LayoutBanco& Banco);
    void AvisaTitulosForaDaRemessa(const Carga& carga);

    std::optional<Carga> m_carga; // the last load that found titles
    bool m_mostrado = false;
};
