#include "Project.h"

#include "Connection.h"
#include "Error.h"
#include "OutputSystem.h"
#include "ProjectReader.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace report {

namespace {

// The reports of the file last read. Reading the layouts is most of a short print's work, and a form
// printed invoice after invoice opens the project once an invoice. The file is still read at each
// open and its bytes compared whole, so an edited file (an installation calibrates its form by
// editing it) is read anew. Each project takes its own copy (shared until written).
struct LastRead
{
    QMutex mutex;
    QString path;
    QByteArray contents;
    QList<ReportLayout> reports;
};

QList<ReportLayout> reportsOf(const QString& path, const QByteArray& contents)
{
    static LastRead lido;
    const QMutexLocker lock(&lido.mutex);
    if (lido.path != path || lido.contents != contents) {
        lido.reports = readProject(contents, QFileInfo(path).absolutePath());
        lido.path = path;
        lido.contents = contents;
    }
    return lido.reports;
}

} // namespace

void Project::open()
{
    close();
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o projeto de relatórios %1: %2")
                        .arg(m_fileName, file.errorString()));
    m_reports = reportsOf(QFileInfo(m_fileName).absoluteFilePath(), file.readAll());
    m_open = true;
}

void Project::close()
{
    m_reports.clear();
    m_selected = -1;
    m_open = false;
}

QStringList Project::reportNames() const
{
    QStringList names;
    for (const ReportLayout& r : m_reports)
        names.append(r.name);
    return names;
}

bool Project::selectReport(const QString& name)
{
    m_selected = -1;
    for (qsizetype i = 0; i < m_reports.size(); ++i)
        if (m_reports.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            m_selected = int(i);
    return m_selected >= 0;
}

const ReportLayout* Project::selectedReport() const
{
    return m_selected >= 0 ? &m_reports[m_selected] : nullptr;
}

bool Project::execute()
{
    const ReportLayout* report = selectedReport();
    if (!report)
        return false;
    if (!m_engine)
        throw Error(QStringLiteral("Projeto de relatórios sem sistema de saída"));
    return m_engine->run(*report, [this](const QString& name) { return connection(name); });
}

bool Project::executeReport(const QString& name)
{
    if (!m_open)
        open();
    return selectReport(name) && execute();
}

void Project::addConnection(Connection& connection)
{
    if (!m_connections.contains(&connection))
        m_connections.append(&connection);
}

void Project::removeConnection(Connection& connection)
{
    m_connections.removeAll(&connection);
}

Connection* Project::connection(const QString& name) const
{
    for (Connection* c : m_connections)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

} // namespace report
