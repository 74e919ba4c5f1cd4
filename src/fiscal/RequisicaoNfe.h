#pragma once

// The request file of an NF-e (model 55) or an NFC-e (model 65) for the electronic-document sender,
// built from the rows of one document, without the database or the disk:
//
//   DadosNfe dados;                       // the rows of DMCadastro's CdsNfe, CdsNfeitens, ...
//   Requisicao r = MontaRequisicao(TipoRequisicao::NFe, dados);  // RequisicaoRecusada on bad data
//   QByteArray bytes = BytesRequisicao(r);     // an INI file: Windows-1252, CR LF, no blank lines
//
// Every check runs before anything is built: a document that is missing, authorised, incomplete or
// whose totals are not the sums of its items is refused with a message naming it.

#include "platform/db/Value.h"
#include "platform/text/UserError.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

enum class TipoRequisicao
{
    NFe, // invoice "NF", model 55
    NFCe // electronic coupon "CF", model 65
};

// One row of a dataset by column name; a column that is not there reads as NULL.
using LinhaNfe = QHash<QString, db::Value>;

struct DadosNfe
{
    std::optional<LinhaNfe> Nota;           // the header (CdsNfe); none when no document was found
    QList<LinhaNfe> Itens;                  // the items (CdsNfeitens), in the file's order
    std::optional<LinhaNfe> Transportadora; // the carrier (CdsNfeTransp); none without one
    QList<LinhaNfe> Duplicatas;             // the titles (cdsCobrDup), in the file's order
    QString IMPRIME_CODPRODFORN_DANFE;      // the company switches, 'S' / 'N'
    QString IMPRIME_DESC_COMPL_NFE;
};

struct ChaveNfe
{
    QString Chave;
    QString Valor;
};
struct SecaoNfe
{
    QString Nome;
    QList<ChaveNfe> Chaves;
};
// The file: its sections in order, each with its keys in order.
using Requisicao = QList<SecaoNfe>;

// A document the sender must not get, with the message for the user.
class RequisicaoRecusada : public text::UserError
{
public:
    using UserError::UserError;
};

inline const QString NotaNaoEncontrada = QString::fromUtf8("Nota Fiscal não encontrada !");
inline const QString NotaJaAutorizada = QString::fromUtf8("Nota já autorizada pela sefaz");

Requisicao MontaRequisicao(TipoRequisicao Tipo, const DadosNfe& Dados);
QByteArray BytesRequisicao(const Requisicao& Arquivo);

// How a value is written: a number with a decimal comma, without thousands separator, trailing zeros
// or exponent, at most 15 significant digits ("12,5", "12", "0,00001"; NULL "0"); a date
// dd/mm/yyyy (NULL empty).
QString NumeroNfe(const db::Value& Valor);
QString DataNfe(const db::Value& Valor);
