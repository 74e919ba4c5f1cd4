#pragma once

#include "QtPrinters.h"
#include "platform/report/CustomConnection.h"
#include "platform/report/Document.h"
#include "platform/report/Layout.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// One report layout from the JSON of a report (the object inside "reports").
report::ReportLayout layoutOf(const QByteArray& reportJson);
QByteArray projectOf(const QByteArray& reportsJson);

// A code-served connection over fixed rows.
std::unique_ptr<report::CustomConnection> table(const QString& name, const QStringList& columns,
                                                QList<QList<db::Value>> rows,
                                                const QStringList& currencyColumns = {});

// The texts of a page in the order they were laid out, and the first element with a text.
QStringList texts(const report::Page& page);
const report::TextElement* find(const report::Page& page, const QString& text);

// Runs report layouts over the fixture's connections, in the pt-BR formats.
class ReportFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    report::Document run(const QByteArray& reportJson);

    report::ReportLayout layout;
    std::vector<std::unique_ptr<report::Connection>> connections;
};
