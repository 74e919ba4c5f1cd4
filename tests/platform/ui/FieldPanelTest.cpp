/*
 * Checks that a field panel bound to the city data source makes data-aware controls and puts each
 * one in a QFormLayout row under a label. The chained setters readOnly, tag and upperCase act on
 * the control just made. A group is a nested panel inside a QGroupBox that spans its row.
 * insertRowsAt changes where later rows go but not the order the controls were created in. A code
 * edit and its lookup combo can share a single row.
 */
#include "platform/ui/FieldPanel.h"
#include "DataFormTest.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

TEST_F(DataFormTest, AFieldPanelLabelsItsControlsWithTheFieldsDisplayLabels)
{
    // addEdit without a label must take this display label, which the check on nome confirms.
    cdsCidade.field("DES_NOME").setDisplayLabel("Nome da cidade");
    ui::FieldPanel panel(&dsCidade);
    ui::DBEdit* codigo = panel.addEdit("COD_CIDADE", "Código").readOnly().tag(3);
    ui::DBEdit* nome = panel.addEdit("DES_NOME").upperCase().tag(1);
    ui::DBLookupComboBox* uf = panel.addLookup("COD_UF", &dsUF, "COD_UF", "DES_NOM").readOnly();

    auto* rows = static_cast<QFormLayout*>(panel.layout());
    auto labelOf = [rows](QWidget* w) { return static_cast<QLabel*>(rows->labelForField(w))->text(); };
    EXPECT_EQ(labelOf(codigo), "Código");
    EXPECT_EQ(labelOf(nome), "Nome da cidade");
    EXPECT_EQ(labelOf(uf), "COD_UF") << "no display label: the field's name";
    EXPECT_TRUE(codigo->isReadOnly());
    EXPECT_EQ(ui::tag(codigo), 3);
    EXPECT_TRUE(nome->upperCase());
    EXPECT_TRUE(uf->isReadOnly());
    // The edit is filled from the current city record as soon as it is made.
    EXPECT_EQ(nome->text(), "GOIÂNIA");
}

TEST_F(DataFormTest, AFieldPanelShowsGroupsAndInsertedRowsWhereAskedWhileKeepingTheOrderTheyWereMade)
{
    ui::FieldPanel panel(&dsCidade);
    ui::DBEdit* codigo = panel.addEdit("COD_CIDADE", "Código");
    ui::FieldPanel* grupo = panel.addGroup("&Estado");
    ui::DBLookupComboBox* uf = grupo->addLookup("COD_UF", &dsUF, "COD_UF", "DES_NOM", "UF");
    // Later rows go to index 1. The name lands between the code (row 0) and the group, which moves
    // down to row 2.
    panel.insertRowsAt(1); // the name shows above the group, though made after it
    ui::DBEdit* nome = panel.addEdit("DES_NOME", "Nome");
    // With -1 rows are appended again, so IBGE follows the group at row 3.
    panel.insertRowsAt(-1);
    ui::DBEdit* ibge = panel.addEdit("COD_IBGE", "IBGE");

    auto* rows = static_cast<QFormLayout*>(panel.layout());
    auto rowOf = [rows](QWidget* w) {
        int row = -1;
        QFormLayout::ItemRole role;
        rows->getWidgetPosition(w, &row, &role);
        return row;
    };
    EXPECT_EQ(rowOf(codigo), 0);
    EXPECT_EQ(rowOf(nome), 1);
    // The outer layout holds the QGroupBox that is the nested panel's parent, not the nested panel
    // itself.
    EXPECT_EQ(rowOf(grupo->parentWidget()), 2);
    EXPECT_EQ(rows->itemAt(2, QFormLayout::SpanningRole)->widget(), grupo->parentWidget())
        << "across the panel";
    EXPECT_EQ(rowOf(ibge), 3);
    EXPECT_EQ(qobject_cast<QGroupBox*>(grupo->parentWidget())->title(), "&Estado");
    // The nested panel takes the outer panel's data source, so its lookup binds to cdsCidade's
    // COD_UF.
    EXPECT_EQ(grupo->dataSource(), &dsCidade);
    EXPECT_EQ(uf->field(), &cdsCidade.field("COD_UF"));
    // Made: code, group, state, name, IBGE, as a walk over the panel meets them.
    QList<QWidget*> feitos;
    // Keeping only FieldBinding controls drops the labels, the group box and the row containers
    // from the walk.
    for (QWidget* w : panel.findChildren<QWidget*>())
        if (dynamic_cast<ui::FieldBinding*>(w))
            feitos << w;
    EXPECT_EQ(feitos, (QList<QWidget*>{codigo, uf, nome, ibge}));
}

TEST_F(DataFormTest, ACodeAndItsLookupStandInOneRowInThatOrder)
{
    ui::FieldPanel panel(&dsCidade);
    auto uf = panel.addCodeLookup("COD_UF", &dsUF, "COD_UF", "DES_NOM", "UF", "Nome do estado");
    uf.lookup.tag(1);
    auto* rows = static_cast<QFormLayout*>(panel.layout());
    // Both controls sit in one container widget, and that container is the field of a form row
    // labelled "UF".
    QWidget* row = uf.code->parentWidget();
    EXPECT_EQ(uf.lookup->parentWidget(), row);
    EXPECT_EQ(static_cast<QLabel*>(rows->labelForField(row))->text(), "UF");
    // The sixth argument becomes a label inside the row, with the combo as its buddy.
    EXPECT_EQ(row->findChild<QLabel*>()->text(), "Nome do estado");
    EXPECT_EQ(row->findChild<QLabel*>()->buddy(), uf.lookup); // a & in it marks the combo's key
    // Made in order: walks over the form's widgets meet the code first.
    const QList<QWidget*> widgets = row->findChildren<QWidget*>();
    EXPECT_LT(widgets.indexOf(uf.code), widgets.indexOf(uf.lookup));
    EXPECT_EQ(ui::tag(uf.lookup), 1);
    EXPECT_EQ(uf.code->text(), "GO");
    EXPECT_EQ(uf.lookup->currentText(), QString::fromUtf8("GOIÁS"));
    EXPECT_LT(uf.code->creationOrder(), uf.lookup->creationOrder());
    // Choosing a state writes its key into the city record, and the code edit shows it. Calling
    // cancel afterwards leaves the fixture's data unchanged.
    uf.lookup->choose(uf.lookup->findText("DISTRITO FEDERAL"));
    EXPECT_EQ(uf.code->text(), "DF");
    cdsCidade.cancel();
}
