#pragma once

#include "Layout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace report {

class Connection;
class OutputSystem;

// A report project: the named reports of one project file, run on an output system with the data
// connections the program has added.
//
//   Rel.setFileName(path);  Rel.setEngine(&RvSystem);  Rel.open();
//   Rel.addConnection(RvCliente);
//   if (Rel.selectReport("RpCriticaCliente"))   // a report the project does not hold: nothing
//       Rel.execute();
class Project
{
public:
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    OutputSystem* engine() const { return m_engine; }
    void setEngine(OutputSystem* engine) { m_engine = engine; }

    // Reads the project file; throws report::Error when it is missing or not a valid project.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    QStringList reportNames() const;
    // Selects a report by its full name (not case-sensitive); false when the project has none.
    bool selectReport(const QString& name);
    const ReportLayout* selectedReport() const;
    // Runs the selected report on the engine, before returning. False, with nothing printed or
    // shown, when no report is selected or the output was cancelled.
    bool execute();
    // Opens the project when closed, selects the report and runs it.
    bool executeReport(const QString& name);

    // Connections the reports read by name; the project does not own them.
    void addConnection(Connection& connection);
    void removeConnection(Connection& connection);
    Connection* connection(const QString& name) const;

private:
    QString m_fileName;
    OutputSystem* m_engine = nullptr;
    bool m_open = false;
    QList<ReportLayout> m_reports;
    int m_selected = -1;
    QList<Connection*> m_connections;
};

} // namespace report
