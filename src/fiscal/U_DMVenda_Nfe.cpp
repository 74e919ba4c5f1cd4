// The sales module's request files: the shared writer with the invoice's or the coupon's series.
#include "sales/U_DMVenda.h"

#include "ArquivoNfe.h"

bool TDMVenda::GeraArquivoNFe(int CodNotaFiscal)
{
    return GeraArquivoRequisicao(TipoRequisicao::NFe, CodNotaFiscal, QStringLiteral("01"));
}

bool TDMVenda::GeraArquivoNFCe(int CodCupom)
{
    return GeraArquivoRequisicao(TipoRequisicao::NFCe, CodCupom, QStringLiteral("11"));
}
