#pragma once

// The parameter object: forms, lookups and report actions hand codes to each other through it.
// Integer codes start at -1, "not set".

#include "platform/db/Decimal.h"

#include <QString>

class TFiltro
{
public:
    // The logged company (ControleAcesso.CodEmp); it stores nothing itself. A write takes effect
    // only while no company is logged (0), with the same company, or when TrocaEmpresa is set, so
    // after the login the company stays fixed and a reset to -1 changes nothing.
    //   Filtro.CodEmp = -1;   int emp = Filtro.CodEmp;
    class TCodEmp
    {
    public:
        operator int() const;
        TCodEmp& operator=(int Valor);
    };
    TCodEmp CodEmp;

    int CodNotaFiscal = -1;
    int CodCarga = -1;
    int CodTabelaVenda = -1;
    int CodFornecedor = -1;
    int CodPedido = -1;
    int CodCondPgto = -1;
    int CodCliente = -1;
    int CodProduto = -1;
    int CodConta = 0;
    int QtdItemNota = 0;
    int CodGrupoProduto = -1;
    int CodTipDoc = -1;
    int CodSitCredito = -1;
    db::Decimal PerJuroAtrazo{0, 4};
    double QtdUndCx = 0;
    db::Decimal VlrLimiteCredito{0, 2};
    QString Serie;
    QString DesProduto;
    QString DesConta;
    QString Programa;
    QString ControlePorLote;
    QString NumLote;
    QString NomRazaoSocial;
    QString CodCnpjCic;
};

// Exists from the program's start to its end.
extern TFiltro Filtro;
