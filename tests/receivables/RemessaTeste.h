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

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class TitulosTeste
{
public:
    // Titles empty; the account row of bank 341 (agency 1584, account 23456-7), or of 237 (agency 3110,
    // account 0045871-3, beneficiary 4587103-3, run counter 12).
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

// The records of a file without their CR LF; every record must end with CR LF.
QList<QByteArray> Registros(const QByteArray& arquivo);
// Positions inicio .. inicio + tamanho - 1 (1-based) of a record, as Windows-1252 text.
QString Posicoes(const QByteArray& registro, int inicio, int tamanho);
