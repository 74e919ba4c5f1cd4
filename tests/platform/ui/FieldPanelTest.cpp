#include "platform/ui/FieldPanel.h"
#include "DataFormTest.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

TEST_F(DataFormTest, AFieldPanelLabelsItsControlsWithTheFieldsDisplayLabels)
{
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
    EXPECT_EQ(nome->text(), "GOIÂNIA");
}

TEST_F(DataFormTest, AFieldPanelShowsGroupsAndInsertedRowsWhereAskedWhileKeepingTheOrderTheyWereMade)
{
    ui::FieldPanel panel(&dsCidade);
    ui::DBEdit* codigo = panel.addEdit("COD_CIDADE", "Código");
    ui::FieldPanel* grupo = panel.addGroup("&Estado");
    ui::DBLookupComboBox* uf = grupo->addLookup("COD_UF", &dsUF, "COD_UF", "DES_NOM", "UF");
    panel.insertRowsAt(1); // the name shows above the group, though made after it
    ui::DBEdit* nome = panel.addEdit("DES_NOME", "Nome");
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
    EXPECT_EQ(rowOf(grupo->parentWidget()), 2);
    EXPECT_EQ(rows->itemAt(2, QFormLayout::SpanningRole)->widget(), grupo->parentWidget())
        << "across the panel";
    EXPECT_EQ(rowOf(ibge), 3);
    EXPECT_EQ(qobject_cast<QGroupBox*>(grupo->parentWidget())->title(), "&Estado");
    EXPECT_EQ(grupo->dataSource(), &dsCidade);
    EXPECT_EQ(uf->field(), &cdsCidade.field("COD_UF"));
    // Made: code, group, state, name, IBGE, as a walk over the panel meets them.
    QList<QWidget*> feitos;
    for (QWidget* w : panel.findChildren<QWidget*>())
        if (dynamic_cast<ui::FieldBinding*>(w))
            feitos << w;
    EXPECT_EQ(feitos, (QList<QWidget*>{codigo, uf, nome, ibge}));
}

TEST_F(DataFormTest, ACodeAndItsLookupShareARowAndTheField)
{
    ui::FieldPanel panel(&dsCidade);
    auto [codigo, lookup] = panel.addCodeLookup("COD_UF", &dsUF, "COD_UF", "DES_NOM", "Estado");
    ui::DBEdit* edt = codigo;
    ui::DBLookupComboBox* cbx = lookup;
    EXPECT_EQ(edt->parentWidget(), cbx->parentWidget());
    auto* rows = static_cast<QFormLayout*>(panel.layout());
    EXPECT_EQ(static_cast<QLabel*>(rows->labelForField(edt->parentWidget()))->text(), "Estado");
    EXPECT_LT(edt->creationOrder(), cbx->creationOrder());
    EXPECT_EQ(edt->text(), "GO");
    EXPECT_EQ(cbx->currentText(), "GOIÁS");
    cbx->choose(cbx->findText("DISTRITO FEDERAL"));
    EXPECT_EQ(edt->text(), "DF");
    cdsCidade.cancel();
}
