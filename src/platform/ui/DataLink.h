#pragma once

// A widget's link to a data source: it passes the source's notices on to the handlers set, and
// forgets the source when the source is destroyed. A disabled source links to no dataset.
//
//   m_link.onScroll = [this] { followCursor(); };
//   m_link.setDataSource(&dsCidade);

#include "platform/data/DataSource.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace ui {

class DataLink : public QObject
{
    Q_OBJECT

public:
    explicit DataLink(QObject* owner);

    data::DataSource* dataSource() const { return m_source; }
    // Binds (or with nullptr unbinds) a source; onDataSetChange runs either way.
    void setDataSource(data::DataSource* source);
    data::DataSet* dataSet() const
    {
        return m_source && m_source->isEnabled() ? m_source->dataSet() : nullptr;
    }
    bool isActive() const { return dataSet() && dataSet()->isActive(); }
    bool isEditing() const { return dataSet() && dataSet()->isEditing(); }

    std::function<void()> onDataSetChange;           // bound, unbound, opened, closed, fields changed
    std::function<void()> onDataChange;              // the rows may all differ
    std::function<void()> onScroll;                  // the active record moved
    std::function<void(data::Field*)> onFieldChange; // nullptr: the whole record
    std::function<void()> onStateChange;
    std::function<void()> onUpdateRecord;
    std::function<void(data::Field*, bool* taken)> onFocusRequest;
    std::function<void(const data::Field*, QString* caption)> onCaptionRequest;

private:
    static void run(const std::function<void()>& handler)
    {
        if (handler)
            handler();
    }

    QPointer<data::DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace ui
