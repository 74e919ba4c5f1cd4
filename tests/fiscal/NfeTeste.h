#pragma once

// The request files on a new installation with two fixed documents (tests/fiscal/dados/notas.sql):
// invoice 901 of series 01 and coupon 902 of series 11. Drive C is a temporary folder holding the
// sender's two request folders; DMCadastro works on the test's database; dialogs are scripted.

#include "TestDatabase.h"
#include "fiscal/RequisicaoNfe.h"
#include "platform/ui/DialogScript.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

class NfeTest : public ::testing::Test
{
protected:
    NfeTest();
    void SetUp() override;
    void TearDown() override;

    // The folders as this machine sees them, and the bytes of a file of one ("" when missing).
    QString pastaNfe() const { return drive.file("Nfe/Req"); }
    QString pastaNfce() const { return drive.file("NFC/REQ"); }
    static QByteArray conteudo(const QString& arquivo);
    static QStringList arquivos(const QString& pasta);
    // A file written by hand from the file's tables, in tests/fiscal/dados.
    static QByteArray esperado(const QString& nome);

    // The document's rows as the writer reads them, and the file built from them.
    DadosNfe dados(TipoRequisicao tipo = TipoRequisicao::NFe, int numero = 901, const QString& serie = "01");
    // A value of the file; none for a key it does not hold.
    static std::optional<QString> chave(const Requisicao& arquivo, const QString& secao,
                                        const QString& chave);

    ui::DialogScript dialogs;
    TestDatabase db{TestDatabase::Seed::Base};
    TemporaryDrive drive;
};
