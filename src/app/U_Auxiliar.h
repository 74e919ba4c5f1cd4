#pragma once

// Free routines shared by every module: message boxes, document check digits, text and number
// conversions, locale set-up, grid and dataset helpers and pictures in blob columns. None keeps state
// between calls.

#include "platform/ui/Abort.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <memory>

namespace ui {
class Form;
}

// The state-tax-id check library, found through the program's library search path.
inline constexpr const char* BibliotecaInscricaoEstadual = "libDllInscE32.so";

// Messages and form opening. MensagemAborta shows the message, then ends the running operation with a
// silent ui::Abort: the standard way of every form to refuse input.
[[noreturn]] void MensagemAborta(const QString& Mensagem);
bool Confirma(const QString& Mensagem);

// Opens a new form of class TClasse modally and frees it when it ends, unless Form already refers to
// one. Form itself is left as it is. Any failure while creating or showing the form ends in a silent
// abort.
//   AbreFormModal<TF_Cliente>(F_Cliente);
template <class TClasse> void AbreFormModal(ui::Form* Form)
{
    if (Form != nullptr)
        return;
    try {
        const auto form = std::make_unique<TClasse>();
        form->showModal();
    } catch (...) {
        throw ui::Abort();
    }
}

// Check digits and document numbers. The predicates never raise: malformed input gives false.
bool ValidaCPF(const QString& CPF);
bool ValidaCNPJ(const QString& CNPJ);
// Weights 2..Base cycling from the rightmost digit; "10" when Resto is 1. A non-digit raises
// std::invalid_argument.
QString DigitoModulo11(const QString& Numero, int Base, int& Resto);
// Fixed weights over the first 21 digits; fewer digits or a non-digit raise std::invalid_argument.
QChar DigitoModulo11Pesos(const QString& Numero);
// The library's answer: 0 valid, 1 invalid, other values incorrect data. Raises std::runtime_error
// when the library cannot be loaded or lacks its entry point.
int ValidaInscricaoEstadual(const QString& Inscricao, const QString& UF,
                            const char* Biblioteca = BibliotecaInscricaoEstadual);

// Text and number conversions.
QString SoNumeros(const QString& Texto);
QString RemoveCaractere(const QString& Texto, QChar C);
QString NumeroParaSQL(const QString& Texto);
QString TrocaCaractere(const QString& Texto, QChar A, QChar B);
QString RemoveEspacosDuplos(const QString& Texto);
QString ZerosEsquerda(qint64 Numero, int Tamanho);
QString DataDDMMAA(const QString& Data);
QString MascaraDecimais(int Decimais);
// The key a decimal edit box accepts, or the null character when it swallows the key.
QChar FiltraTeclaDecimal(QChar Tecla, const QString& Texto);
QString TextoAntes(const QString& Texto, const QString& Trecho);
QString TextoDepois(const QString& Texto, const QString& Trecho);
QString RemoveTrecho(const QString& Trecho, const QString& Texto, bool ManterTrecho);
void JuntaLinhas(const QStringList& Lista, const QString& Separador, QString& Resultado);

// Files.
qint64 TamanhoArquivo(const QString& Arquivo);
