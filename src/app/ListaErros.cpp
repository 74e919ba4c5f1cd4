/*
 * Keeps the log as a sorted list without duplicates. Loaded lines and new entries both go through
 * Insere, and Salva writes the whole list. Carrega must run first, since it sets the folder that
 * Arquivo and Salva use.
 */
#include "ListaErros.h"

#include "platform/sys/FileReplace.h"
#include "platform/text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

QString TListaErros::Arquivo() const
{
    return QDir(m_pasta).filePath(QStringLiteral("LogErr.afb"));
}

void TListaErros::Carrega(const QString& pasta, const QDateTime& agora)
{
    m_pasta = pasta;
    m_linhas.clear();
    if (QFile::exists(Arquivo()))
        for (const QString& line : text::TextFile::readLines(Arquivo()))
            if (!line.isEmpty())
                Insere(line);
    // For example, 6000 lines are kept under a timestamped name and the list then starts empty,
    // while 5999 lines stay. Empty lines are never counted.
    if (m_linhas.size() > LinhasMaximas) {
        const QString nome = QStringLiteral("LogErr") + agora.toString(QStringLiteral("ddMMyyyy_hh_mm_ss")) +
                             QStringLiteral(".afb");
        sys::replaceFile(QDir(m_pasta).filePath(nome), text::TextFile::bytes(m_linhas));
        m_linhas.clear();
    }
}

void TListaErros::Adiciona(const QDateTime& quando, const QString& classe, const QString& mensagem)
{
    // A message of several lines (the database's) is one line of the log, so that sorting the lines
    // never parts them.
    static const QRegularExpression quebras(QStringLiteral("[ \\t]*[\\r\\n]+[ \\t]*"));
    Insere(quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" - ") + classe +
           QStringLiteral("  -  ") + QString(mensagem).replace(quebras, QStringLiteral(" ")));
}

void TListaErros::Salva() const
{
    sys::replaceFile(Arquivo(), text::TextFile::bytes(m_linhas));
}

void TListaErros::Insere(const QString& linha)
{
    // Sorted as text, ignoring case like the platform's string lists; duplicates ignored.
    const auto less = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    auto it = std::lower_bound(m_linhas.begin(), m_linhas.end(), linha, less);
    // Lines that differ only in case count as duplicates: once "erro x" is present, "ERRO X" is
    // dropped.
    if (it != m_linhas.end() && it->compare(linha, Qt::CaseInsensitive) == 0)
        return;
    m_linhas.insert(it, linha);
}
