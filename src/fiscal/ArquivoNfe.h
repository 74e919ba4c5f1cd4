#pragma once

// The writer of the NF-e and NFC-e request files, shared by the sales module's routines and the NF-e
// form: it reads one document through DMCadastro, builds its file and hands it to the sender.
//
//   GeraArquivoRequisicao(TipoRequisicao::NFe, 123, "01");   // c:\Nfe\Req\N123.ini

#include "RequisicaoNfe.h"

#include <QString>

class TDMCadastro;

// The rows of document Numero, series Serie, of company 1 and of the request's kind ("NF" for an
// NF-e, "CF" for an NFC-e), with the company switches.
DadosNfe LeDadosNfe(TDMCadastro& Cadastro, TipoRequisicao Tipo, int Numero, const QString& Serie);

// While one lives, the statements through which DMCadastro reads a document for its request stay
// prepared from one document to the next (the NF-e form holds one while it is open, a request a
// click). They select from tables alone, so a statement kept runs no trigger or procedure as it was
// when prepared; when the last one ends they are let go of, and each reading prepares them again.
class TLeituraNfePreparada
{
public:
    TLeituraNfePreparada();
    ~TLeituraNfePreparada();
    TLeituraNfePreparada(const TLeituraNfePreparada&) = delete;
    TLeituraNfePreparada& operator=(const TLeituraNfePreparada&) = delete;
};

// Writes the request file of the document and shows the success message. A document the sender must
// not get (missing, authorised, incomplete, totals that are not its items' sums) shows why, and a file
// that cannot be written shows "Erro de entrada/saída ao gravar o arquivo ..." with its cause; either
// way nothing is written, deleted or renamed, and an earlier request of the number stays as it was. True when
// the request was handed over.
bool GeraArquivoRequisicao(TipoRequisicao Tipo, int Numero, const QString& Serie);
