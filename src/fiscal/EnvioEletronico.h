#pragma once

// What this system and the electronic-document sender (a program of its own) agree on. The sender
// reads one request file per NF-e or NFC-e from its request folders, and writes the outcome back into
// NOTA_CAB (SITUACAO_NFE, CHAVE_NFE). It works on the same database, so it sees the documents only
// when the workstations share a Firebird server (the embedded engine keeps the file to one program).
//
//   EntregaRequisicao(PastaRequisicaoNFe + "N123", bytes);   // c:\Nfe\Req\N123.ini, whole or not at all

#include <QByteArray>
#include <QString>
#include <QStringList>

// NOTA_CAB.SITUACAO_NFE of a document the tax authority authorised.
constexpr int SituacaoNfeAutorizada = 100;

// The columns of NOTA_CAB that the sender writes back (status and access key) and that the manifest
// marks (COD_MDFE). A new document leaves them empty (NULL: not sent yet), and the datasets that write
// documents never name them, so nothing this system stores overwrites what the sender wrote.
inline const QStringList ColunasDoEnvio = {QStringLiteral("SITUACAO_NFE"), QStringLiteral("CHAVE_NFE"),
                                           QStringLiteral("COD_MDFE")};

// The request folders, as Windows paths (sys::Paths maps them). They exist beforehand: the system
// never creates them.
inline const QString PastaRequisicaoNFe = QStringLiteral("c:\\Nfe\\Req\\");
inline const QString PastaRequisicaoNFCe = QStringLiteral("C:\\NFC\\REQ\\");

// Hands a request over under Base + ".ini" (Base a Windows path without extension). The sender takes
// only ".ini" files, so the bytes go first to Base itself, the name without extension, flushed to the
// disk and then renamed: the request appears complete or not at all. An earlier Base + ".ini" is
// replaced by that rename, in one step, so it stays whole until the new request is (a full disk leaves
// it as it was); a Base an interrupted write left is written over; no other file of the folder is
// touched (the sender may keep its own there). Base is locked while it is written, so a second write
// of the same request at that moment fails instead of mixing its bytes in. On failure nothing of this
// write is left and text::IniFileError says "Erro de entrada/saída ao gravar o arquivo " + Base +
// ".ini" + ": " and the cause ("Espaço em disco insuficiente").
void EntregaRequisicao(const QString& Base, const QByteArray& Conteudo);
