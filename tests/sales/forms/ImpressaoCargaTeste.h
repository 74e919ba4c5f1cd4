#pragma once

// The load prints on load 7 of the demo company (see CargaSete), set up as the program starts (see
// CadastrosTest) with the sales actions wired and the installation's report project printing into a
// PDF file.

#include "CadastrosTeste.h"
#include "sales/FEmiteCarga.h"

#include <QTemporaryDir>

class ImpressaoCargaTest : public CadastrosTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An order of company Empresa in load Carga, of client 2, with one item.
    void pedidoNaCarga(int Empresa, int Pedido, int Carga);
    // A document of company Empresa in load Carga.
    void documentoNaCarga(int Empresa, int Numero, const QString& Serie, int Pedido, int Carga);

    QString pdf() const { return pasta.filePath("relatorio.pdf"); }
    QTemporaryDir pasta;
};

// The form shown, the load typed over the form's and "&Imprimir" clicked.
void imprime(TF_EmiteCarga& Form, const QString& Carga);
