#include "Bancos.h"

#include "TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <stdexcept>

namespace {

QStringList LinhasDe(const QString& Arquivo)
{
    return {"DriverName=Interbase", "Database=" + Arquivo, "User_Name=SYSDBA",
            "Password=masterkey",   "SQLDialect=3",        "ServerCharSet=UTF8"};
}

void Copia(const QString& De, const QString& Para)
{
    QFile::remove(Para);
    if (!QFile::copy(De, Para))
        throw std::runtime_error(("cannot copy " + De + " to " + Para).toStdString());
    QFile::setPermissions(Para, QFile::ReadOwner | QFile::WriteOwner);
}

// The template carries the tests' settings (a small page cache and writes left to the system, for
// small copies attached anew); the day runs on a database set as an installed one is created: the
// engine's default page cache and forced writes.
void ComoInstalado(const QString& Arquivo)
{
    gfix({"-buffers", "0"}, Arquivo);
    gfix({"-write", "sync"}, Arquivo);
}

// The kept database of today and of the current demo template.
QString ArquivoGuardado()
{
    const QString modelo = QStringLiteral(ZVK_TEMPLATE_DIR "/demo.fdb");
    const QFileInfo info(modelo);
    return QStringLiteral(ZVK_BINARY_DIR "/bench-dia/ano-%1-%2-%3.fdb")
        .arg(QDate::currentDate().toString("yyyyMMdd"))
        .arg(info.lastModified().toSecsSinceEpoch())
        .arg(info.size());
}

} // namespace

BancoDoDia::BancoDoDia(const QString& Origem)
{
    if (!m_pasta.isValid())
        throw std::runtime_error("cannot create a temporary folder for the database");
    m_arquivo = m_pasta.filePath("dia.fdb");
    Copia(Origem, m_arquivo);
    ComoInstalado(m_arquivo);
}

QStringList BancoDoDia::Linhas() const
{
    return LinhasDe(m_arquivo);
}

BancosDoDia::BancosDoDia()
{
    const QString guardado = ArquivoGuardado();
    Guardado = QFile::exists(guardado);
    if (!Guardado) {
        QDir().mkpath(QFileInfo(guardado).path());
        // Grown beside its final name, which it takes only whole.
        const QString crescendo = guardado + ".novo";
        Copia(QStringLiteral(ZVK_TEMPLATE_DIR "/demo.fdb"), crescendo);
        {
            db::Connection cn;
            cn.open(db::ConnectionParams::fromLines(LinhasDe(crescendo)));
            std::printf("growing the demo to a year of business (kept as %s)...\n", qPrintable(guardado));
            std::fflush(stdout);
            CresceUmAno(cn);
        }
        // One kept at a time: those of other days or templates go.
        const QDir pasta = QFileInfo(guardado).dir();
        for (const QString& velho : pasta.entryList({"ano-*.fdb"}, QDir::Files))
            QFile::remove(pasta.filePath(velho));
        if (!QFile::rename(crescendo, guardado))
            throw std::runtime_error(("cannot keep " + guardado).toStdString());
    }
    Sistema = std::make_unique<BancoDoDia>(guardado);
    Piso = std::make_unique<BancoDoDia>(guardado);
    db::Connection cn;
    cn.open(Sistema->Parametros());
    Ano = ContaAno(cn);
}
