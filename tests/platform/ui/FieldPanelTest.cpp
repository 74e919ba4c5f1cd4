#include "platform/ui/FieldPanel.h"
#include "DataFormTest.h"

#include <QFormLayout>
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

TEST_F(DataFormTest, ACodeAndItsLookupStandInOneRowInThatOrder)
{
    ui::FieldPanel panel(&dsCidade);
    auto uf = panel.addCodeLookup("COD_UF", &dsUF, "COD_UF", "DES_NOM", "UF", "Nome do estado");
    uf.lookup.tag(1);
    auto* rows = static_cast<QFormLayout*>(panel.layout());
    QWidget* row = uf.code->parentWidget();
    EXPECT_EQ(uf.lookup->parentWidget(), row);
    EXPECT_EQ(static_cast<QLabel*>(rows->labelForField(row))->text(), "UF");
    EXPECT_EQ(row->findChild<QLabel*>()->text(), "Nome do estado");
    EXPECT_EQ(row->findChild<QLabel*>()->buddy(), uf.lookup); // a & in it marks the combo's key
    // Made in order: walks over the form's widgets meet the code first.
    const QList<QWidget*> widgets = row->findChildren<QWidget*>();
    EXPECT_LT(widgets.indexOf(uf.code), widgets.indexOf(uf.lookup));
    EXPECT_EQ(ui::tag(uf.lookup), 1);
    EXPECT_EQ(uf.code->text(), "GO");
    EXPECT_EQ(uf.lookup->currentText(), QString::fromUtf8("GOIÁS"));
}
