#pragma once

// The product registration on the demo company: a form shown as a user sees it, and a new product
// whose required values the test fills in one go.

#include "CadastrosTeste.h"
#include "masterdata/FProduto.h"
#include "masterdata/U_DMCadastro.h"

class ProdutoTest : public CadastrosTest
{
protected:
    data::ClientDataSet& produtos() { return DMCadastro->CdsProduto; }

    void mostra(QWidget& form) { activate(form); }

    // The values of a complete product, beyond those a new row gets, as a user chooses them.
    void completa(const QString& descricao = "PRODUTO DE TESTE")
    {
        data::ClientDataSet& p = produtos();
        p.field("DES_PRODUTO").setValue(descricao);
        p.field("COD_FORNECEDOR").setValue(1);
        p.field("COD_GRUPO_PRODUTO").setValue(1);
        p.field("COD_SIT_PRODUTO").setValue(3);
        p.field("NCM").setValue("10063021");
        p.field("COD_BARRA").setValue("7891234567895");
        p.field("ISENTO_PISCOFINS").setValue("N");
        p.field("CESTA_BASICA").setValue("N");
        p.field("VLR_PESO_UNITARIO").setValue(db::Decimal(25, 1));
    }

    // Sets a product's company switch that types product codes.
    void digitaCodigo(const QString& valor)
    {
        db.connection().execute("update EMPRESA set DIGITA_COD_PRODUTO = :V where COD_EMP = 1",
                                {valor.isNull() ? db::Value() : db::Value(valor)});
    }
};
