#pragma once

// The CNAB 400 remittance frame every bank writer shares. A bank is data: its folder, file name and
// one table of fields per record (start, length, kind, source, label); the frame builds every record
// of the file in memory, checks every value against its field, and writes the file whole or not at
// all.
//
//   RemessaCNAB400 remessa(Layout341(), QDate::currentDate(), "C:\\ZVK\\Executavel\\Zvk.ini");
//   const QByteArray registros = remessa.Monta(cdsTitulos, sdsConta);  // throws RemessaRecusada
//   remessa.Grava(registros);                                           // throws sys::IoError
//   ui::showMessage(remessa.MensagemFinal());
//
// Texts are written in Windows-1252, one byte a character; every record is 400 bytes and CR LF.

#include "platform/db/Value.h"
#include "platform/text/IniFile.h"
#include "platform/text/UserError.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace data {
class DataSet;
class Field;
} // namespace data

// How a field writes its value (the notation of the bank layouts).
enum class Formato
{
    Literal,      // the source text itself
    Brancos,      // blanks
    Zeros,        // zeros
    Texto,        // "text w": cut to w or followed by blanks; the only kind that is cut
    TextoInteiro, // followed by blanks up to w, never cut (a longer value is refused)
    ComoGravado,  // "as stored": exactly w characters, written unchanged
    Numero,       // "number w": decimal digits, zeros on the left; an integer or a text read as a number
    Valor,        // money in cents, zeros on the left; NULL refused
    ValorOuZero,  // the same, NULL written as zero
    Data,         // ddmmyy
    Sequencia,    // the record's number in the file
    Calculado     // a value the source computes at its exact width (check digit, registration type)
};

class LinhaRemessa;

// Where a field's value comes from: a literal, a column of the current title, a column of the
// account row, or a routine.
struct Fonte
{
    using Rotina = db::Value (*)(LinhaRemessa&);
    enum class Origem
    {
        Nenhuma,
        Literal,
        Titulo,
        Conta,
        Rotina
    };

    constexpr Fonte() = default;
    constexpr Fonte(const char* literal) : origem(Origem::Literal), texto(literal) {}
    constexpr Fonte(Rotina r) : origem(Origem::Rotina), rotina(r) {}
    static constexpr Fonte Titulo(const char* coluna) { return Fonte(Origem::Titulo, coluna); }
    static constexpr Fonte Conta(const char* coluna) { return Fonte(Origem::Conta, coluna); }

    Origem origem = Origem::Nenhuma;
    const char* texto = nullptr; // the literal (UTF-8) or the column
    Rotina rotina = nullptr;

private:
    constexpr Fonte(Origem o, const char* coluna) : origem(o), texto(coluna) {}
};

// One field of a record: positions Inicio .. Inicio + Tamanho - 1 (1-based).
struct Campo
{
    int Inicio;
    int Tamanho;
    Formato Tipo;
    Fonte Origem;
    const char* Rotulo; // short Portuguese name, used in messages
};

// One record of a layout, written when its condition holds (always without one).
struct LayoutRegistro
{
    QList<Campo> Campos;
    bool (*Condicao)(LinhaRemessa&) = nullptr;
};

// A bank's file: "<Pasta>\<Prefixo>ddmmyy<Sufixo>", a header, the records of each title in order,
// and a trailer.
struct LayoutBanco
{
    int Codigo;
    const char* Pasta;   // "C:\Itau"
    const char* Prefixo; // "C"
    const char* Sufixo;  // "C.txt"
    LayoutRegistro Header;
    QList<LayoutRegistro> Detalhes;
    LayoutRegistro Trailer;
};

// The trailer most banks write: "9", blanks and the sequence number.
const LayoutRegistro& TrailerEmBranco();

// What the fields of one record read: the current title (details only), the account row, today,
// the installation's settings and the run's counters.
class LinhaRemessa
{
public:
    LinhaRemessa(data::DataSet& Titulos, data::DataSet& Conta, QDate Hoje, QString ArquivoConfiguracao = {});

    db::Value Titulo(const char* Coluna);
    db::Value Conta(const char* Coluna);
    // The routine's value for the current title, worked out once a title: routines that several
    // fields read (the payer's digits) run once.
    db::Value PorTitulo(Fonte::Rotina Rotina);
    void ProximoTitulo(); // the titles' cursor moved on
    // The same for a routine that reads only the account row: once a file.
    db::Value PorArquivo(Fonte::Rotina Rotina);

    // A setting of the installation's settings file, read once a file; empty when it is missing.
    QString Configuracao(const char* Secao, const char* Chave);

    const QDate Hoje;
    const QString ArquivoConfiguracao; // as the user knows it: "C:\ZVK\Executavel\Zvk.ini"
    int Sequencia = 0;                 // of the record being built
    int Quantidade = 0;                // titles so far (all of them in the trailer)
    qint64 TotalCentavos = 0;          // their values
    bool NoTitulo = false;             // a detail record is being built

private:
    data::Field* campo(data::DataSet& ds, std::vector<std::pair<const char*, data::Field*>>& cache,
                       const char* coluna);

    data::DataSet& m_titulos;
    data::DataSet& m_conta;
    std::vector<std::pair<const char*, data::Field*>> m_camposTitulo, m_camposConta;
    db::Value lembra(std::vector<std::pair<Fonte::Rotina, db::Value>>& memoria, Fonte::Rotina Rotina);

    std::vector<std::pair<Fonte::Rotina, db::Value>> m_porTitulo, m_porArquivo;
    std::optional<text::IniFile> m_configuracao;
};

// A value a field cannot take: the reason, without the field ("123 não cabe em 2 posições"). An
// empty reason means another field already names the fault.
class RecusaCampo
{
public:
    explicit RecusaCampo(QString motivo = {}) : Motivo(std::move(motivo)) {}
    QString Motivo;
};

// The file was not written: every refused value of every record, as one message for the user.
class RemessaRecusada : public text::UserError
{
public:
    using UserError::UserError;
};

// Values shared by the layouts. Each reads the current title or the account row.
namespace FontesRemessa {
db::Value Hoje(LinhaRemessa& l);
db::Value TipoInscricaoSacado(LinhaRemessa& l); // "01" for 11 digits (CPF), "02" otherwise
db::Value InscricaoSacado(LinhaRemessa& l);     // digits of COD_CNPJ_CIC
db::Value InscricaoEDocumento(LinhaRemessa& l); // payer digits + " - " + COD_DOC
db::Value CepSacado(LinhaRemessa& l);           // digits of DES_CEP
db::Value ReferenciaTitulo(LinhaRemessa& l);    // COD_DOC + "/" + COD_PARC
db::Value EmailSacado(LinhaRemessa& l);         // DES_E_MAIL in small letters
db::Value CnpjEmpresa(LinhaRemessa& l);         // digits of the company's COD_CNPJ
bool TemEmail(LinhaRemessa& l);                 // DES_E_MAIL neither NULL nor empty (blanks count)

// A stored text read as a whole number: blanks around and leading zeros dropped, decimal digits only
// ("0042" -> "42"). Refuses (RecusaCampo) an empty text and anything else.
QString LeNumero(const QString& texto);
// The same digits as a view into texto.
QStringView DigitosDoNumero(QStringView texto);
// Characters of a text, a surrogate pair counting as one.
qsizetype Caracteres(QStringView texto);
// A value as a refusal shows it: control characters by their code ("RUA A[U+000A]").
QString MostraValor(const QString& valor);
} // namespace FontesRemessa

// One run of a bank's writer.
class RemessaCNAB400
{
public:
    // ArquivoConfiguracao: the installation's settings file ("C:\ZVK\Executavel\Zvk.ini"), for the
    // layouts that read a setting (the transmission code of bank 033).
    RemessaCNAB400(const LayoutBanco& Banco, QDate Hoje, QString ArquivoConfiguracao = {});

    // Every record of the file: the header, each title's records (from the first row of Titulos to
    // its end), the trailer; 400 bytes and CR LF each. Conta is the account row of the file. Any
    // value a field refuses raises RemessaRecusada naming all of them, and nothing is built.
    QByteArray Monta(data::DataSet& Titulos, data::DataSet& Conta);

    // Writes the records to the bank's file, whole or not at all (sys::IoError naming the file as
    // Arquivo() with the cause).
    void Grava(const QByteArray& Registros) const;

    const LayoutBanco& Banco() const { return m_banco; }
    // "c:\Itau\C120326C.txt" as shown in messages: "C:\Itau\C120326C.txt".
    QString Arquivo() const;
    // The closing message of the last Monta.
    QString MensagemFinal() const;
    int Quantidade() const { return m_quantidade; }
    qint64 TotalCentavos() const { return m_totalCentavos; }

    // "Remessa do banco 341 não gerada.": how every refusal of a file begins.
    static QString NaoGerada(const LayoutBanco& Banco);

    // The refusal lines of one message: at most this many, then "... e mais N".
    static constexpr int MaximoLinhasRecusa = 20;

private:
    const LayoutBanco& m_banco;
    QDate m_hoje;
    QString m_arquivoConfiguracao;
    int m_quantidade = 0;
    qint64 m_totalCentavos = 0;
};
