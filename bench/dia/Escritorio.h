#pragma once

// The program as a user finds it after the login on the day's database: the principal, action (every
// action wired), master-data, financial and sales modules, the report project of the installation,
// the user and company of the login, the pt-BR formats. Drive C is a temporary folder with the
// sender's request folder; reports go into PDF files instead of the preview and the printer; the
// dialogs are answered by a script that keeps what they said.

#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"

#include <QTemporaryDir>

class Escritorio
{
public:
    explicit Escritorio(const db::ConnectionParams& Banco);
    ~Escritorio();

    db::Connection& Conexao();
    QString Pdf() const { return m_saida.filePath("relatorio.pdf"); }         // the preview's
    QString Impressora() const { return m_saida.filePath("impressora.pdf"); } // the printer's
    QString Arquivo(const QString& Relativo) const { return Drive.file(Relativo); }

    TemporaryDrive Drive;
    ui::DialogScript Dialogos;

private:
    QTemporaryDir m_saida;
};
