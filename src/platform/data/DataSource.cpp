/*
 * Binds a source to one dataset at a time: changing the dataset detaches from the old one and
 * attaches to the new, and each real change of binding or enabled state emits dataSetChanged.
 */
#include "DataSource.h"

namespace data {

DataSource::DataSource(DataSet* dataSet, QObject* parent) : QObject(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->detach(this);
}

void DataSource::setDataSet(DataSet* dataSet)
{
    // Setting the same dataset again returns early, with no detach, attach or signal.
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->detach(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attach(this);
    emit dataSetChanged();
}

void DataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit dataSetChanged();
}

} // namespace data
