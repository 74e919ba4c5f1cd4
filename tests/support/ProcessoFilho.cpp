/*
 * Keeps a table of child routines by name, filled by static RegistroFilho objects before main
 * runs. IniciaFilho starts this same executable again with the chosen name in ZVK_PROCESSO_FILHO,
 * and in the child, NomeFilho and ExecutaFilho look that name up and run its routine in place of
 * the tests.
 */
#include "ProcessoFilho.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cstdio>

namespace {

const char* const VariavelFilho = "ZVK_PROCESSO_FILHO";

QMap<QString, RotinaFilho>& Registro()
{
    // A function-local static is built on first use, so registrations made by static objects in
    // other files find it ready whatever their order.
    static QMap<QString, RotinaFilho> rotinas;
    return rotinas;
}

} // namespace

RegistroFilho::RegistroFilho(const char* Nome, RotinaFilho Rotina)
{
    // QMap::insert replaces an existing entry, so a second registration under the same name wins.
    Registro().insert(QString::fromLatin1(Nome), Rotina);
}

void IniciaFilho(QProcess& Processo, const QString& Nome, const QMap<QString, QString>& Ambiente,
                 const QStringList& Envolto)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(VariavelFilho), Nome);
    for (auto it = Ambiente.begin(); it != Ambiente.end(); ++it)
        ambiente.insert(it.key(), it.value());
    Processo.setProcessEnvironment(ambiente);
    Processo.setProcessChannelMode(QProcess::MergedChannels);
    if (Envolto.isEmpty())
        Processo.start(QCoreApplication::applicationFilePath(), {});
    else
        Processo.start(Envolto.first(), Envolto.mid(1) << QCoreApplication::applicationFilePath());
}

QString NomeFilho()
{
    return qEnvironmentVariable(VariavelFilho);
}

int ExecutaFilho(const QString& Nome)
{
    // value() yields a null function pointer for an unknown name, which the check below turns into
    // exit code 2.
    const RotinaFilho rotina = Registro().value(Nome);
    if (!rotina) {
        std::fprintf(stderr, "no child routine named %s\n", qPrintable(Nome));
        return 2;
    }
    return rotina();
}
