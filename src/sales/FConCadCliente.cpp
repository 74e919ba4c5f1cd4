/*
 * Client search run over the sales module's list, which CriaDMVenda supplies.
 */
#include "FConCadCliente.h"

#include "U_DMVenda.h"

TF_ConCadCliente::TF_ConCadCliente(QWidget* parent)
    : TF_ConCadCliente_C(CriaDMVenda().cdsConCadCliente, true, parent)
{}
