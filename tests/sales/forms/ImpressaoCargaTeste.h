#pragma once

// The load prints on load 7 of the demo company, with what the program's start-up sets up: the
// principal module connected, the action module with the master-data and sales actions, the
// master-data and financial modules, a logged user of company 1, the pt-BR formats, and the
// installation's report project printing into a PDF file.

#include "FormTest.h"

#include <QTemporaryDir>

class ImpressaoCargaTest : public FormTest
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
