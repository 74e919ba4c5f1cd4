#pragma once

// Free routines shared by every module: message boxes, document check digits, text and number
// conversions, locale set-up, grid and dataset helpers and pictures in blob columns. None keeps state
// between calls.

#include "platform/ui/Abort.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/ui/DBGrid.h"

namespace data {
class ClientDataSet;
}
namespace ui {
class DBLookupComboBox;
class Form;
class Image;
} // namespace ui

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
// text::ConvertError.
QString DigitoModulo11(const QString& Numero, int Base, int& Resto);
// Fixed weights over the first 21 digits; fewer digits or a non-digit raise text::ConvertError.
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

// Dates and locale. ConfiguraRegional installs the pt-BR date and number settings process-wide.
void ConfiguraRegional();
// Prefixo, ", " and the date in words: "Joinville, 5 de Março de 2024".
QString DataPorExtenso(const QString& Prefixo, const QDate& Data);

// Grids. OrdenaGrade sorts Cds by the clicked column (again: the other way round) and marks the
// titles; DicaCelulaGrade makes the grid's hint the title and value of the cell under the mouse.
void OrdenaGrade(ui::DBGrid& Grid, int Coluna, data::ClientDataSet& Cds);
void DicaCelulaGrade(ui::DBGrid& Grid, const ui::DBGrid::Cell& Celula);

// Datasets. FiltraDataSet opens Cds when closed and filters it by Filtro, or drops the filter and
// refreshes when Filtro is blank; any failure ends in a silent abort.
void FiltraDataSet(data::ClientDataSet& Cds, const QString& Filtro);
// On Enter, while the combo's dataset is edited or inserted: copies the key of the list's current
// record into the combo's field.
void CopiaChaveLookup(ui::DBLookupComboBox& Combo, QChar Tecla);

// Pictures and files. CarregaImagemBlob shows the JPEG of the blob column Campo in Imagem, or clears
// it when the dataset is empty or the column null. GravaImagemBlob stores a ".bmp" (as JPEG of quality 90) or
// ".jpg"/".jpeg" file (as it is) in the blob column Campo while Cds is edited or inserted; other files raise
// an error.
void CarregaImagemBlob(data::ClientDataSet& Cds, const QString& Campo, ui::Image& Imagem);
void GravaImagemBlob(data::ClientDataSet& Cds, const QString& Campo, const QString& Arquivo);
// Size in bytes of a file, -1 when there is none.
qint64 TamanhoArquivo(const QString& Arquivo);
