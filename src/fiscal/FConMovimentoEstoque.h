#pragma once

// Stock put in or taken out by hand, one product row at a time, each movement logged: the products
// of the logged company whose stock is held per product (one row a sale package), and the print of
// the movements of the last minutes. The lot twin (FConMovimentoEstoqueLote) is this form over the
// lots of the lot-controlled finished products, without the print.
//
//   DMAcao->actConMovimentoEstoque->execute();   // modal
//
// After each movement, also a refused one, the list is read again and stands on the same row.

#include "comum/forms/FConBasico.h"
#include "platform/db/Decimal.h"

class QAction;
class QLabel;
class QMenu;
namespace ui {
class Button;
class Edit;
} // namespace ui

class TF_ConMovimentoEstoque : public TF_ConBasico
{
    Q_OBJECT

public:
    explicit TF_ConMovimentoEstoque(QWidget* parent = nullptr) : TF_ConMovimentoEstoque(false, parent) {}

    ui::BitBtn* btnEntrada; // "&Entrada de produto"
    ui::BitBtn* btnSaida;   // "&Saída de produto"
    // The print, on the form without lots only (null on the lot form).
    ui::Button* Button1 = nullptr; // "Imprimir Movimentação"
    ui::Edit* edtMin = nullptr;    // minutes, digits only
    QMenu* PopupMenu1;
    QAction* Exportardadosparaexcel1;

    // The quantity prompt: true on OK with a number other than zero, left in Quantidade (4 decimals).
    static bool InputQuantidade(const QString& Caption, const QString& Prompt, db::Decimal& Quantidade);
    // One movement of the product's stock, logged for the company and user.
    void GravaMovimentoEstoque(int CodEmp, int CodUsuario, int CodProduto, int CodEmbalagem,
                               const db::Decimal& Quantidade, bool Entrada);

    void btnEntradaClick();
    void btnSaidaClick();
    void Button1Click();
    void Exportardadosparaexcel1Click();

protected:
    TF_ConMovimentoEstoque(bool Lote, QWidget* parent);
    void showEvent(QShowEvent* event) override;

    // The movement of the current row, then the list read again on that row.
    void Movimenta(bool Entrada);
    void Grava(int CodEmp, int CodUsuario, int CodProduto, int CodEmbalagem, const QString& Lote,
               const db::Decimal& Quantidade, bool Entrada);

private:
    bool TemLinha() const;
    void ReleLista(const QString& Campos, const QList<db::Value>& Chave);

    bool m_lote;
};

// The quantity prompt's dialog, built as the platform's input query is.
class TInputQuantidade : public ui::Form
{
    Q_OBJECT

public:
    TInputQuantidade(const QString& Caption, const QString& Prompt, const QString& Valor);

    QLabel* Prompt;
    ui::Edit* Edit;
    ui::Button* btnOk;
    ui::Button* btnCancelar;
};
