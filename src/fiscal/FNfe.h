#pragma once

// The NF-e form: today's invoices of series 01, and the request file of the one the user clicks or
// types, handed to the electronic-document sender.

#include "ArquivoNfe.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"
#include "platform/ui/Form.h"

class QTabWidget;
namespace ui {
class BitBtn;
class DBGrid;
class Edit;
class Image;
} // namespace ui

class TF_GeraNFE1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_GeraNFE1(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    ui::Edit* EdtNumNfe;
    ui::Edit* EdtSerieNfe;
    ui::DBGrid* DBGrid1;
    ui::Image* ImgNfe;
    ui::BitBtn* btnGerar;
    ui::BitBtn* BitBtn4;

    // Today's invoices, read once when the form is created.
    data::SqlDataSet sqlNotasEmitidas{nullptr, {}, "sqlNotasEmitidas"};
    data::Provider dspNotasEmitidas{nullptr, "dspNotasEmitidas"};
    data::ClientDataSet sdsNotasEmitidas{nullptr, "sdsNotasEmitidas"};
    data::DataSource dsNotasEmitidas;

    // Each request's reading prepared once while the form is open.
    TLeituraNfePreparada LeituraNfe;

    // SITUACAO_NFE of the row last clicked (an empty one is 0); a key typed in the number sets it to 0.
    int SituacaoNfe = 0;

    void FormCreate();
    void DBGrid1CellClick();
    void btnGerarClick();
    void BitBtn4Click();

protected:
    void showEvent(QShowEvent* event) override;
};
