#pragma once

#include "TestDatabase.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlDataSet.h"

#include <QStringList>

// Sds -> Dsp -> Cds over one statement, as the data modules build them.
struct Chain
{
    Chain(db::Connection& cn, const QString& sql, const QString& name = QStringLiteral("T"))
        : sds(&cn, sql, "Sds" + name), dsp(&sds, "Dsp" + name), cds(&dsp, "Cds" + name)
    {}
    data::SqlDataSet sds;
    data::Provider dsp;
    data::ClientDataSet cds;
};

// The values of one field over the rows of the view, as texts, leaving the cursor where it was.
inline QStringList column(data::DataSet& ds, const QString& field)
{
    QStringList out;
    data::Field& f = ds.field(field);
    for (int i = 0; i < ds.viewCount(); ++i)
        out.append(ds.viewValue(i, f).toString());
    return out;
}

// Appends and posts one row: values in the order of the field names.
inline void addRow(data::DataSet& ds, const QStringList& names, const QList<db::Value>& values)
{
    ds.append();
    for (int i = 0; i < names.size(); ++i)
        ds.field(names[i]).setValue(values[i]);
    ds.post();
}
