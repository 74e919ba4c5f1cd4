/*
 * Splits an SQL script into its statements in one left-to-right scan that steps over quoted text
 * and comments, so a terminator inside them ends nothing. Each time the current terminator is
 * found, the text since the previous one loses its leading blanks and comments. A "set term"
 * command found there replaces the terminator and is dropped, while any other non-empty text is
 * kept. Unclosed quotes or block comments, and text left after the last terminator, raise
 * db::Error naming the line where they start.
 */
#include "Script.h"

#include "Error.h"

#include <QRegularExpression>

namespace db {

namespace {

// The text without the blanks and comments that open it.
QString SemComentarioInicial(const QString& Texto)
{
    qsizetype i = 0;
    for (;;) {
        while (i < Texto.size() && Texto[i].isSpace())
            ++i;
        if (Texto.mid(i, 2) == u"--") {
            const qsizetype fim = Texto.indexOf(u'\n', i);
            i = fim < 0 ? Texto.size() : fim + 1;
        } else if (Texto.mid(i, 2) == u"/*") {
            const qsizetype fim = Texto.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? Texto.size() : fim + 2;
        } else {
            return Texto.mid(i).trimmed();
        }
    }
}

int LinhaDe(const QString& Texto, qsizetype Posicao)
{
    return int(Texto.left(Posicao).count(u'\n')) + 1;
}

} // namespace

QStringList scriptStatements(const QString& Script)
{
    // Matched against the whole statement after its terminator is cut off, so "set term ^ ;" read
    // with ";" yields the statement "set term ^" and captures "^".
    static const QRegularExpression mudaTerminador(QStringLiteral("^set\\s+term(?:inator)?\\s+(\\S+)$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    qsizetype inicio = 0;
    const qsizetype n = Script.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = Script[i];
        if (c == u'\'' || c == u'"') { // a doubled quote reads as two quoted texts in a row
            const qsizetype fim = Script.indexOf(c, i + 1);
            if (fim < 0)
                throw Error(QStringLiteral("Texto entre aspas sem fim na linha %1 do script")
                                .arg(LinhaDe(Script, i)));
            i = fim + 1;
        } else if (Script.mid(i, 2) == u"--") {
            const qsizetype fim = Script.indexOf(u'\n', i);
            i = fim < 0 ? n : fim + 1;
        } else if (Script.mid(i, 2) == u"/*") {
            const qsizetype fim = Script.indexOf(QStringLiteral("*/"), i + 2);
            if (fim < 0)
                throw Error(
                    QStringLiteral("Comentário sem fim na linha %1 do script").arg(LinhaDe(Script, i)));
            i = fim + 2;
        } else if (Script.mid(i, terminador.size()) == terminador) {
            const QString comando = SemComentarioInicial(Script.mid(inicio, i - inicio));
            i += terminador.size();
            inicio = i;
            // The new terminator takes effect from the next character, because inicio and i have
            // already moved past the old one.
            const QRegularExpressionMatch termo = mudaTerminador.match(comando);
            if (termo.hasMatch())
                terminador = termo.captured(1);
            else if (!comando.isEmpty())
                comandos.append(comando);
        } else {
            ++i;
        }
    }
    // Leftover blanks or comments after the last terminator are allowed; only real text there is
    // refused.
    if (!SemComentarioInicial(Script.mid(inicio)).isEmpty())
        throw Error(QStringLiteral("O script termina com um comando sem \"%1\" (linha %2)")
                        .arg(terminador)
                        .arg(LinhaDe(Script, inicio)));
    return comandos;
}

} // namespace db
