#pragma once

// Invoicing on the demo database: the principal, action, master-data and sales modules as the
// program's start-up and the first form set them up, a logged user of company 1 with the demo's 20
// items per document, and the orders written by statement (PedidosTeste.h).

#include "FormTest.h"
#include "PedidosTeste.h"

#include "platform/data/SqlDataSet.h"

#include <QStringList>
#include <memory>

class TDMVenda;

class FaturamentoTest : public FormTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    TDMVenda& venda();
    db::Connection& cn() { return db.connection(); }

    // A tax code of the test: rates and base shares by person ("F", "J", "J" final consumer), the CST
    // of the invoice and of the final consumer, the two CFOPs (empty texts are NULL).
    struct CodigoFiscal
    {
        int Codigo = 90;
        QString AlqFisica = "0", RedFisica = "0", AlqJuridica = "0", RedJuridica = "0";
        QString AlqConsFinal = "0", RedConsFinal = "0";
        int CstNota = 0, CstConsFinal = 0;
        QString CfopEstadual = "5102", CfopInterestadual = "6102";
    };
    void gravaCodigoFiscal(const CodigoFiscal& Codigo);
    // The product's outgoing tax code for a state and an operation (sale type).
    void tributa(int Produto, const QString& Uf, int Operacao, int Codigo);
    // Person type, final-consumer flag and state of a client; a null text writes NULL.
    void cliente(int Cliente, const QString& Pessoa, const QString& Consumidor, const QString& Uf = "GO");

    // Columns of the order's items (ordered by package) and of its documents (by number).
    QStringList itens(int Pedido, const QString& Coluna);
    QStringList documentos(int Pedido, const QString& Coluna);
    QString contador(const QString& Chave);
    // A product's QTD_EST and QTD_A_FATURAR, "est/res".
    QString estoque(int Produto);

    // The refusal of invoicing the order (empty when it went through).
    QString recusaNota(int Pedido, int Carga = 0);
};

// A workstation of its own: a connection and a sales module on it.
struct Estacao
{
    explicit Estacao(const db::ConnectionParams& Parametros);
    ~Estacao();
    db::Connection conexao;
    data::SqlDataSet scratch{&conexao, {}, "SdsSQL"};
    std::unique_ptr<TDMVenda> venda;
};
