#pragma once

// A panel of data controls of one data source, one labelled row each; a label is its field's
// display label unless given.
//
//   auto* panel = new ui::FieldPanel(&dsBairro, scrollBox);
//   edtCodigo = panel->addEdit("COD_BAIRRO").readOnly().tag(3);
//   edtBairro = panel->addEdit("DES_BAIRRO").tag(1);
//   cbxUF = panel->addLookup("COD_UF", &dsUF, "COD_UF", "DES_NOM").tag(1);
//   auto uf = panel->addCodeLookup("COD_UF", &dsUF, "COD_UF", "DES_NOM", "UF", "Nome do estado");
//   uf.lookup.tag(1);                     // the code edit, then the combo beside it, in one row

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
    // A code edit of the field and, beside it, the lookup combo of the same field (after its own
    // label when one is given), made in that order.
    struct CodeLookup
    {
        Made<DBEdit> code;
        Made<DBLookupComboBox> lookup;
        // Hands both over: panel->addCodeLookup(...).into(edtUf, cbxUf);
        template <class Code, class Lookup> void into(Code& c, Lookup& l) const
        {
            c = code;
            l = lookup;
        }
    };
    CodeLookup addCodeLookup(const QString& field, data::DataSource* list, const QString& keyField,
                             const QString& listField, const QString& label = {},
                             const QString& lookupLabel = {});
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
    data::DataSource* m_source;
    QFormLayout* m_layout;
    int m_insertAt = -1;
};

} // namespace ui
