#pragma once

// A panel of data controls of one data source, one labelled row each; a label is its field's
// display label unless given.
//
//   auto* panel = new ui::FieldPanel(&dsBairro, scrollBox);
//   edtCodigo = panel->addEdit("COD_BAIRRO").readOnly().tag(3);
//   edtBairro = panel->addEdit("DES_BAIRRO").tag(1);
//   cbxUF = panel->addLookup("COD_UF", &dsUF, "COD_UF", "DES_NOM").tag(1);
//   auto [edtForn, cbxForn] = panel->addCodeLookup("COD_FORNECEDOR", &dsForn, "COD_FORNECEDOR",
//   "NOM_RAZAO_SOCIAL"); ui::FieldPanel* fiscal = panel->addGroup("  &Informações Fiscais  "); edtNcm =
//   fiscal->addEdit("NCM", "N C M");

#include "DBCheckBox.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "DBMemo.h"
#include "DBRadioGroup.h"
#include "Made.h"

#include <utility>

class QFormLayout;

namespace ui {

class FieldPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FieldPanel(data::DataSource* source, QWidget* parent = nullptr);

    data::DataSource* dataSource() const { return m_source; }
    Made<DBEdit> addEdit(const QString& field, const QString& label = {});
    Made<DBLookupComboBox> addLookup(const QString& field, data::DataSource* list, const QString& keyField,
                                     const QString& listField, const QString& label = {});
    Made<DBCheckBox> addCheckBox(const QString& field, const QString& checked, const QString& unchecked,
                                 const QString& label = {});
    Made<DBRadioGroup> addRadioGroup(const QString& field, const QStringList& items,
                                     const QStringList& values, const QString& label = {});
    Made<DBMemo> addMemo(const QString& field, const QString& label = {});
    // A code edit and a lookup of the same field side by side in one row (made in that order): the
    // code typed, or the row chosen by what the list shows.
    using CodeLookup = std::pair<Made<DBEdit>, Made<DBLookupComboBox>>;
    CodeLookup addCodeLookup(const QString& field, data::DataSource* list, const QString& keyField,
                             const QString& listField, const QString& label = {});
    // Any other widget, in a row of its own.
    void addRow(const QString& label, QWidget* widget);
    // A widget across the whole panel, labels' column included (tab pages, groups).
    void addWide(QWidget* widget);
    // A titled group (a group box) across the panel, holding further rows of the same source.
    FieldPanel* addGroup(const QString& title);
    // The rows added next go in at this row, one after the other; -1 appends them again. The
    // order controls are made in (which checks walk) can so differ from the order they are shown in.
    void insertRowsAt(int row) { m_insertAt = row; }

    QString labelOf(const QString& field) const;

private:
    DBLookupComboBox* lookup(const QString& field, data::DataSource* list, const QString& keyField,
                             const QString& listField) const;

    data::DataSource* m_source;
    QFormLayout* m_layout;
    int m_insertAt = -1;
};

} // namespace ui
