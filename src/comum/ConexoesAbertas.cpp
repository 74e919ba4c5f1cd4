/*
 * Reads the Firebird monitoring tables to describe the other connections to the database.
 * ConexoesAbertas turns each attachment row into one readable line. MensagemBancoEmUso wraps those
 * lines into the message for a schema change that other connections blocked; if the listing itself
 * fails, its error becomes a line of the list instead.
 */
#include "ConexoesAbertas.h"

#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

QString Momento(const db::Value& Valor)
{
    // Timestamps come out as "13/12/2026 08:01:22".
    return Valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

QStringList ConexoesAbertas(db::Connection& Conexao)
{
    // current_connection leaves out this attachment, and a system flag of 0 leaves out the
    // engine's own attachments. The subquery gives the start of the oldest open transaction, or
    // null when there is none. The attachment id breaks ties between equal timestamps, so the
    // order is stable.
    db::Statement st(Conexao,
                     "select a.MON$USER, a.MON$REMOTE_HOST, a.MON$REMOTE_ADDRESS, a.MON$REMOTE_PROCESS, "
                     "a.MON$TIMESTAMP, (select min(t.MON$TIMESTAMP) from MON$TRANSACTIONS t "
                     "where t.MON$ATTACHMENT_ID = a.MON$ATTACHMENT_ID) "
                     "from MON$ATTACHMENTS a "
                     "where a.MON$ATTACHMENT_ID <> current_connection and a.MON$SYSTEM_FLAG = 0 "
                     "order by a.MON$TIMESTAMP, a.MON$ATTACHMENT_ID");
    st.execute();
    QStringList linhas;
    while (st.next()) {
        const QString maquina = st.value(1).toString().trimmed();
        // The address without the connection's own port ("192.168.0.12/50412").
        const QString endereco = st.value(2).toString().trimmed().remove(QRegularExpression("/\\d+$"));
        QString onde;
        if (maquina.isEmpty() && endereco.isEmpty())
            onde = QStringLiteral("neste computador");
        else if (maquina.isEmpty() || endereco.isEmpty())
            onde = QStringLiteral("em ") + maquina + endereco;
        else
            onde = QStringLiteral("em %1 (%2)").arg(maquina, endereco);
        QString linha = st.value(0).toString().trimmed() + u' ' + onde;
        const QString programa = st.value(3).toString().trimmed();
        if (!programa.isEmpty())
            linha += QStringLiteral(", programa ") + programa;
        linha += QStringLiteral(", conectado desde ") + Momento(st.value(4));
        // Null means the connection has no open transaction, so that part is left out.
        if (!st.value(5).isNull())
            linha += QStringLiteral(", transação aberta desde ") + Momento(st.value(5));
        linhas.append(linha);
    }
    return linhas;
}

QString MensagemBancoEmUso(db::Connection& Conexao, const QString& Mudanca, int EsperaSegundos)
{
    QStringList conexoes;
    try {
        conexoes = ConexoesAbertas(Conexao);
    } catch (const db::Error& e) { // the reason still comes through
        conexoes.append(QStringLiteral("(não foi possível listá-las: ") + e.message() + u')');
    }
    QString texto =
        QStringLiteral("%1: outras conexões usam o que é preciso mudar e não o liberaram em %2 s.\n")
            .arg(Mudanca)
            .arg(EsperaSegundos);
    // An empty list means the holders closed their connections meanwhile, so the text only asks
    // the user to try again.
    texto += conexoes.isEmpty() ? QStringLiteral("Nenhuma outra conexão aparece agora; tente de novo.\n")
                                : QStringLiteral("Conexões abertas neste banco:\n  - ") +
                                      conexoes.join(QStringLiteral("\n  - ")) + u'\n';
    texto += QStringLiteral("Feche o programa nessas estações (um programa parado libera o banco em até um "
                            "minuto) e tente de novo.");
    return texto;
}
