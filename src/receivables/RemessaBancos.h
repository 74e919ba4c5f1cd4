#pragma once

// The banks' CNAB 400 layouts: one table of fields per record, read by the frame RemessaCNAB400.

#include "RemessaCNAB400.h"

const LayoutBanco& Layout341(); // Itaú: "C:\Itau\C" + ddmmyy + "C.txt"
const LayoutBanco& Layout237(); // Bradesco: "C:\Bradesco\CB" + ddmmyy + ".REM"
const LayoutBanco& Layout104(); // Caixa: "C:\Caixa\CB" + ddmmyy + ".REM"
const LayoutBanco& Layout033(); // Santander: "C:\Santander\S" + ddmmyy + "S.txt"
const LayoutBanco& Layout001(); // Banco do Brasil: "C:\BBrasil\BB" + ddmmyy + ".REM"
const LayoutBanco& Layout756(); // Sicoob: "C:\Sicoob\CB" + ddmmyy + ".REM"

// Where the installation keeps the company's transmission code at bank 033 (20 characters): this
// section and key of its settings file.
inline constexpr const char* SecaoCodigoTransmissao033 = "Remessa";
inline constexpr const char* ChaveCodigoTransmissao033 = "CodigoTransmissao033";
