#pragma once

// The banks' CNAB 400 layouts: one table of fields per record, read by the frame RemessaCNAB400.

#include "RemessaCNAB400.h"

const LayoutBanco& Layout341(); // Itaú: "C:\Itau\C" + ddmmyy + "C.txt"
const LayoutBanco& Layout237(); // Bradesco: "C:\Bradesco\CB" + ddmmyy + ".REM"
