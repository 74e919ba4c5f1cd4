#pragma once

// Small pieces the day's steps and floors share.

#include "platform/db/Statement.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace ui {
class DBLookupComboBox;
}

// The user picks the item of the list that reads Texto; throws when there is none.
void Escolhe(ui::DBLookupComboBox* Lista, const QString& Texto);
// Every row of the statement run with these values, read and let go.
void LeTudo(db::Statement& St, const QList<db::Value>& Valores);
// A file's bytes; throws when it cannot be read.
QByteArray LeArquivo(const QString& Arquivo);

// The bytes written as a bare loop writes them: straight into Arquivo, or with Seguro into a new file
// beside it, flushed to disk, renamed over it and its folder flushed; in pieces of Registro bytes (0:
// at once).
void GravaBare(const QString& Arquivo, const QByteArray& Bytes, bool Seguro, qsizetype Registro = 0);
