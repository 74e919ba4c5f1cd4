#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The start-up error log "LogErr.afb": a sorted list of lines without duplicates, loaded when the
// main window is created and saved when it closes.
class TListaErros
{
public:
    static constexpr int LinhasMaximas = 5999;

    // Loads the file in `pasta` when it exists. A log of more than LinhasMaximas lines is first kept
    // as "LogErr" + ddmmyyyy_hh_mm_ss + ".afb" and the list starts empty.
    void Carrega(const QString& pasta, const QDateTime& agora = QDateTime::currentDateTime());
    // "dd/mm/yyyy hh:mm:ss - ClassName  -  message", the lines of a message joined by a blank.
    void Adiciona(const QDateTime& quando, const QString& classe, const QString& mensagem);
    // The whole log or nothing: a failed write (a full disk) leaves the earlier file as it was and
    // raises sys::IoError with the cause.
    void Salva() const;

    const QStringList& Linhas() const { return m_linhas; }
    QString Arquivo() const;

private:
    void Insere(const QString& linha);

    QString m_pasta;
    QStringList m_linhas;
};
