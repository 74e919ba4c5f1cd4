#pragma once

// Links a dataset to the controls that show it. Controls connect to the signals; the dataset emits
// them through every source bound to it (nothing while its controls are disabled: enableControls()
// then emits dataChanged once).
//
//   data::DataSource dsBairro(&CdsBairro);
//   connect(&dsBairro, &data::DataSource::fieldChanged, edit, [edit](data::Field* f) { ... });
//   connect(&dsBairro, &data::DataSource::updateRecord, edit, [edit] { /* write pending text */ });
//   dsBairro.setEnabled(false);   // its controls show nothing and take nothing until enabled again

#include "DataSet.h"

#include <QObject>

namespace data {

class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(DataSet* dataSet = nullptr, QObject* parent = nullptr);
    ~DataSource() override;

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);
    // Inactive while disabled, whatever the dataset's state.
    State state() const { return m_dataSet && m_enabled ? m_dataSet->state() : State::Inactive; }
    // A disabled source passes on nothing but dataSetChanged: its controls act as if unbound.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    // The dataset was bound or unbound, opened or closed, its fields changed, or the source was
    // enabled or disabled.
    void dataSetChanged();
    // Browse / edit / insert / inactive changed.
    void stateChanged();
    // Rows may all differ (open, refresh, filter, sort, post, delete, enableControls).
    void dataChanged();
    // The active record moved.
    void scrolled();
    // A value of the active record changed (field is null when the whole record changed).
    void fieldChanged(data::Field* field);
    // Before a post: controls write what is typed but not yet stored into their fields.
    void updateRecord();
    // Field::focusControl(): one control bound to that field takes the focus. Controls are asked in
    // turn; the one that takes it sets *taken, and those asked after it leave it.
    void focusRequested(data::Field* field, bool* taken);
    // DataSet::caption(): a control bound to that field that shows a caption for it (a label, a
    // column title) puts it into *caption when it is still empty.
    void captionRequested(const data::Field* field, QString* caption);

private:
    friend class DataSet;
    DataSet* m_dataSet = nullptr;
    bool m_enabled = true;
};

} // namespace data
