/*
 * Defines the global Filtro and makes its CodEmp read and write ControleAcesso.CodEmp under the
 * company-change rule.
 */
#include "U_Filtro.h"

#include "U_Acesso.h"

TFiltro Filtro;

TFiltro::TCodEmp::operator int() const
{
    return ControleAcesso.CodEmp;
}

TFiltro::TCodEmp& TFiltro::TCodEmp::operator=(int Valor)
{
    if (ControleAcesso.CodEmp == 0 || ControleAcesso.CodEmp == Valor || ControleAcesso.TrocaEmpresa)
        ControleAcesso.CodEmp = Valor;
    return *this;
}
