#pragma once

// The lookup of the expense accounts, of every group: the account current when it closes, however it
// closes, is handed over in Filtro.CodConta and Filtro.DesConta (both kept as they were when the list
// is empty). Enter in the list closes it.
//
//   TF_ConsContasGerenciais consulta;
//   consulta.showModal();
//   if (Filtro.CodConta > 0) ... Filtro.DesConta ...

#include "comum/forms/FConBasico.h"

class TF_ConsContasGerenciais : public TF_ConBasico
{
    Q_OBJECT

public:
    explicit TF_ConsContasGerenciais(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void aboutToClose() override;
};
