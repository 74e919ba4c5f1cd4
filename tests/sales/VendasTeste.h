#pragma once

// The sales module on a test database: the principal module connected, the pt-BR formats, the
// sales module created as a form creates it, and the dialogs scripted (its messages are recorded).

#include "FormTest.h"

#include "platform/db/Decimal.h"

class VendasTest : public FormTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An order of company 1 with its items (product, package, QTD_VENDA, lot), written by statement.
    struct Item
    {
        int Produto;
        int Embalagem;
        int Quantidade;
        QString Lote = {};
    };
    void gravaPedido(int Pedido, int TipoVenda, const QList<Item>& Itens);
    // A product's QTD_A_FATURAR as text ("" when NULL).
    QString reservado(int Produto);
};

inline db::Decimal unidades(qint64 n)
{
    return db::Decimal::fromInt(n);
}
