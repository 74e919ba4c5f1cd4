#pragma once

// A registration form over one row of its own, never stored: CdsLocal, shown once the form has
// created it, a new row for company 1 at every start, and cancelled whenever the form closes, so
// nothing asks about saving. Without navigator buttons or list tab; the data tab takes the title given.
//
//   TF_EmiteTituloReceber::TF_EmiteTituloReceber(QWidget* parent)
//       : TF_LinhaLocal("Emitir titulo a Receber", parent)
//   {
//       CdsLocal.addField("COD_EMP", data::FieldType::Integer);
//       auto* campos = Campos();                          // the row's panel
//       ...
//   }

#include "comum/forms/FCadastroPadrao.h"
#include "platform/data/ClientDataSet.h"

class TF_LinhaLocal : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    TF_LinhaLocal(const QString& Aba, QWidget* parent = nullptr);

    data::ClientDataSet CdsLocal{nullptr, "CdsLocal"};

protected:
    // The panel of the row's controls (made on first use, after the fields are added).
    ui::FieldPanel* Campos();
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    ui::FieldPanel* m_campos = nullptr;
};
