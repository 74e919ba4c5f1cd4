#pragma once

// Remittance records in memory: titles and an account row with the fields of
// DMFinanceiro's selection and company row, and the fields of a built file by position.
//
//   TitulosTeste t;
//   t.titulo({{"COD_NOSSO_NUMERO", "42"}});                     // a good title of bank 341, changed
//   RemessaCNAB400 r(Layout341(), QDate(2026, 3, 12));
//   const QList<QByteArray> registros = Registros(r.Monta(t.Titulos, t.Conta));
//   EXPECT_EQ(Posicoes(registros[1], 63, 8), "00000042");

#include "platform/data/ClientDataSet.h"
#include "platform/db/Value.h"
#include "receivables/RemessaBancos.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class TitulosTeste
{
public:
    // Titles empty; the account row of the bank's demo account: 341 (agency 1584, account 23456-7),
    // 237 (agency 3110, account 0045871-3, beneficiary 4587103-3), 104 (2535, 00000721-4, beneficiary
    // 654321), 33 (4421-1, 13004567-8), 1 (3346-5, 00098765-4, agreement 1234567) or 756 (3269-2,
    // 00012345-6, beneficiary 123456-7); run counter 12.
    explicit TitulosTeste(int banco = 341);

    // Appends a title: a complete, valid title of the account's bank with these columns changed.
    void titulo(const QMap<QString, db::Value>& mudancas = {});
    // Changes columns of the account row.
    void conta(const QMap<QString, db::Value>& mudancas);

    data::ClientDataSet Titulos{nullptr, "Titulos"};
    data::ClientDataSet Conta{nullptr, "Conta"};

private:
    int m_banco;
};

class TemporaryDrive;
// The installation's settings file on the drive, "C:\ZVK\Executavel\Zvk.ini", with this transmission
// code of bank 033 (none when null); answers its name as the program knows it.
QString InstalacaoComCodigo033(const TemporaryDrive& drive, const char* codigo = "44210000784512300000");

// The layout of a bank code.
const LayoutBanco& Layout(int banco);

// The refusal of a file, or "" when it was built.
QString Recusa(RemessaCNAB400& r, TitulosTeste& t);
// How the refusal of a bank's file begins.
QString Prefixo(int banco);

// One title (and the account row) with these columns changed, and the field of one record it writes:
// its bytes, or the refusal of the file (recusa). Bank 033 reads its transmission code from an
// installation settings file on a drive of its own (no code when codigoTransmissao is null).
struct Caso
{
    const char* nome;
    int banco;
    QMap<QString, db::Value> titulo;
    QMap<QString, db::Value> conta;
    int registro; // 0 header, 1 the detail, 2 the trailer
    int inicio, tamanho;
    QString esperado; // the bytes at the field, or the refusal's lines
    bool recusa = false;
    const char* codigoTransmissao = "44210000784512300000";
};
void Confere(const Caso& c);

// The records of a file without their CR LF; every record must end with CR LF.
QList<QByteArray> Registros(const QByteArray& arquivo);
// Positions inicio .. inicio + tamanho - 1 (1-based) of a record, as Windows-1252 text.
QString Posicoes(const QByteArray& registro, int inicio, int tamanho);
