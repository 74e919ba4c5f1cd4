#pragma once

// Receivable titles on the demo database: the invoicing fixture with the financial module, the
// receivable actions wired, the company's late-payment interest (2 %) as the login reads it, and loads
// of real orders invoiced by the sales module.
//
//   condicao(20, {30, 60, 90});
//   faturaCarga(70, {{.Pedido = 500, .CondPgto = 20, .Itens = {{.Preco = "90.00"}}}});
//   venda().GeraTitulosCarga(1, 70);
//   EXPECT_EQ(titulos(70, "VLR_TITULO"), QStringList({"30.00", "30.00", "30.00"}));

#include "FaturamentoTeste.h"

class CargaTest : public FaturamentoTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A payment condition with these installment days (none: a condition without terms).
    void condicao(int Codigo, const QList<int>& Dias);
    // The orders written, put in load Carga and invoiced one by one.
    void faturaCarga(int Carga, const QList<PedidoTeste>& Pedidos);
    // Columns of the load's titles (NULL as ""), joined by "|", by document and installment.
    QStringList titulos(int Carga, const QString& Colunas);
    // An account's COD_NOSSO_NUM|COD_REMESSA|DIGITO_AGENCIA.
    QString conta(int Banco, const QString& Agencia, const QString& Conta);
};
