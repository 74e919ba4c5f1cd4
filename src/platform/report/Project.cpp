#include "Project.h"

#include "Connection.h"
#include "Error.h"
#include "OutputSystem.h"
#include "ProjectReader.h"

#include <QFile>
#include <QFileInfo>

namespace report {

void Project::open()
{
    close();
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível abrir o projeto de relatórios %1: %2")
                        .arg(m_fileName, file.errorString()));
    m_reports = readProject(file.readAll(), QFileInfo(m_fileName).absolutePath());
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
        if (m_reports[i].name.compare(name, Qt::CaseInsensitive) == 0)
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
