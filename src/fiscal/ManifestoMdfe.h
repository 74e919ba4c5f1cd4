#pragma once

// One MDF-e manifest written for the electronic-document sender: its invoices' MDFE_NOTAS rows and
// its MDFE_CAB row, all with status '0', in one transaction of the principal connection.
//
//   const int numero = GravaManifesto(*DMPrincipal, codEmpDaPrimeiraLinha, cabecalho, notas);
//
// The invoices are locked while the manifest is written (a lock, not an update: the document
// triggers run nothing), so one invoice never goes into two manifests, also from two workstations:
// the second waits for the first and then finds the invoice in its manifest.
// A refusal raises ManifestoRecusado with the user's message; any other failure is raised as it came.
// Either way nothing was written and the manifest number was not consumed.

#include "platform/db/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <stdexcept>

class TDMPrincipal;

// One marked invoice of the list.
struct NotaManifesto
{
    int CodEmp = 0;
    int CodNotaFiscal = 0;
    QString CodSerie;
    QDate DatEmissao;
    int CodCliente = 0;
    QString NomRazaoSocial;
    QString Cidade;
    QString UfFim;
    int CodIbge = 0; // 0 when the city has none
    QString ChaveNfe;
    db::Decimal VlrTotNota;
    db::Decimal VlrTotPeso;
};

// The driver and the vehicle as the form holds them.
struct CabecalhoManifesto
{
    QString MotoristaNome;
    QString MotoristaCpf; // 11 digits
    QString VeiculoPlaca; // without "-"
    db::Decimal VeiculoTara;
    QString UfVeic;
    QString UfFim;      // the destination state of the listed invoices
    QString UfPercurso; // "" when none was chosen
};

// An invoice that cannot go into the manifest; what() is the message for the user.
class ManifestoRecusado : public std::runtime_error
{
public:
    explicit ManifestoRecusado(const QString& Mensagem)
        : std::runtime_error(Mensagem.toStdString()), m_mensagem(Mensagem)
    {}
    const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// The origin state of every manifest: the company's home state.
inline const QString UfOrigemManifesto = QStringLiteral("GO");

// Writes the manifest of the invoices (at least one, in list order) and gives its number, drawn from
// the counter key COD_MDFE of company CodEmp inside the transaction. A row another workstation holds
// is waited for at most EsperaSegundos; an invoice held longer is refused.
int GravaManifesto(TDMPrincipal& Principal, int CodEmp, const CabecalhoManifesto& Cabecalho,
                   QList<NotaManifesto> Notas, int EsperaSegundos = 5);
