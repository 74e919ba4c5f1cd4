// atualizabanco [--espera SEGUNDOS] DATABASE: brings an installed database to this program's schema
// version, running the upgrade steps it lacks in order, each in one transaction (comum/EsquemaBanco.h);
// what scripts/initdb --upgrade runs. DATABASE is a file (opened embedded: no program may have it
// open) or host:path on a Firebird server, reached as ISC_USER (SYSDBA when unset) with the password
// ISC_PASSWORD. A step waits at most SEGUNDOS (10) for what other connections hold.
// Exit status: 0 upgraded or already current, 1 a step failed or was kept from going through by
// other connections (told on the error output), 2 wrong use.
#include "comum/EsquemaBanco.h"

#include "platform/db/Error.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

void Diz(FILE* Saida, const QString& Texto)
{
    std::fputs(Texto.toUtf8().constData(), Saida);
    std::fputc('\n', Saida);
    std::fflush(Saida);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    int espera = EsperaAtualizacaoSegundos;
    if (argumentos.size() == 3 && argumentos[0] == u"--espera") {
        bool numero = false;
        espera = argumentos[1].toInt(&numero);
        argumentos = numero && espera > 0 ? argumentos.mid(2) : QStringList();
    }
    if (argumentos.size() != 1 || argumentos[0].isEmpty() || argumentos[0].startsWith(u'-')) {
        Diz(stderr, QStringLiteral("uso: atualizabanco [--espera SEGUNDOS] CAMINHO|servidor:caminho"));
        return 2;
    }
    const QString banco = argumentos[0];
    db::ConnectionParams parametros;
    parametros.set(QStringLiteral("Database"), banco);
    const QString usuario = qEnvironmentVariable("ISC_USER");
    parametros.set(QStringLiteral("User_Name"), usuario.isEmpty() ? QStringLiteral("SYSDBA") : usuario);
    parametros.set(QStringLiteral("Password"), qEnvironmentVariable("ISC_PASSWORD"));
    try {
        db::Connection conexao;
        conexao.open(parametros);
        const int programa = VersaoEsquemaPrograma();
        const int antes = VersaoEsquemaBanco(conexao);
        Diz(stdout, QStringLiteral("Banco %1: versão %2 do esquema; este programa usa a versão %3.")
                        .arg(banco)
                        .arg(antes)
                        .arg(programa));
        const ResultadoAtualizacao resultado = AtualizaEsquema(conexao, espera, [](const QString& passo) {
            Diz(stdout, QStringLiteral("  aplicado: ") + passo);
        });
        if (resultado.Aplicados.isEmpty())
            Diz(stdout, QStringLiteral("Nada a fazer: o banco já tem todos os passos deste programa."));
        else
            Diz(stdout, QStringLiteral("Banco atualizado para a versão %1 (%2 passo(s) aplicado(s)).")
                            .arg(resultado.VersaoDepois)
                            .arg(resultado.Aplicados.size()));
        return 0;
    } catch (const db::DatabaseUnavailable& e) {
        // A database file opened without a server is one program's at a time: the engine's words alone
        // do not say so.
        const bool arquivoLocal = QFileInfo::exists(banco);
        Diz(stderr,
            QStringLiteral("atualizabanco: não foi possível abrir o banco %1%2: %3")
                .arg(banco,
                     arquivoLocal ? QStringLiteral(" (sem servidor, um banco só abre num programa por vez: "
                                                   "feche o programa que o usa)")
                                  : QString(),
                     e.message()));
        return 1;
    } catch (const db::Error& e) {
        Diz(stderr, QStringLiteral("atualizabanco: ") + e.message());
        return 1;
    }
}
