#pragma once

// Sale tables of the company: a name and a status; the menu opens, for the table on the screen,
// its price table, its terms, the generation of its prices and the bulk price change.

#include "comum/forms/FCadastroPadrao.h"

class TF_TabelaVenda : public TF_CadastroPadrao
{
    Q_OBJECT

public:
    explicit TF_TabelaVenda(QWidget* parent = nullptr);

    ui::DBEdit* edtCodEmpresa;
    ui::DBLookupComboBox* cbxEmpresa;
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtDescricao;
    ui::DBRadioGroup* rdgStatus;
    QAction* TabeladePreco;
    QAction* PrazodaTabela;
    QAction* GerarTabela;
    QAction* AlterarVariosPrecos;
    QAction* Sair;

protected:
    void FormShow() override;

private:
    // A menu item on the current table: refused while the table is being edited when Mensagem is
    // given, nothing at all on an inactive table; otherwise the table goes to TFiltro and Abre runs.
    void ExecutaItem(const QString& Mensagem, const std::function<void()>& Abre);
};
