#pragma once

// What this system and the electronic-document sender (a program of its own) agree on. The sender
// reads one request file per NF-e or NFC-e from its request folders, and writes the outcome back into
// NOTA_CAB (SITUACAO_NFE, CHAVE_NFE).
//
//   EntregaRequisicao(PastaRequisicaoNFe + "N123", bytes);   // c:\Nfe\Req\N123.ini, whole or not at all

#include <QByteArray>
#include <QString>

// NOTA_CAB.SITUACAO_NFE of a document the tax authority authorised.
constexpr int SituacaoNfeAutorizada = 100;

// The request folders, as Windows paths (sys::Paths maps them). They exist beforehand: the system
// never creates them.
inline const QString PastaRequisicaoNFe = QStringLiteral("c:\\Nfe\\Req\\");
inline const QString PastaRequisicaoNFCe = QStringLiteral("C:\\NFC\\REQ\\");

// Hands a request over under Base + ".ini" (Base a Windows path without extension). The sender takes
// only ".ini" files, so the bytes go first to a new file of the same folder that it never reads,
// created exclusively, flushed to the disk and then renamed: the request appears complete or not at
// all, and two workstations writing one number never mix their bytes. An earlier Base + ".ini" is
// deleted first, and the temporary files an interrupted write of that number left behind are removed.
// On failure nothing of this write is left and text::IniFileError says "Unable to write to " + Base +
// ".ini".
void EntregaRequisicao(const QString& Base, const QByteArray& Conteudo);
