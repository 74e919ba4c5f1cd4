// The routines of the data-aware controls: sorting a grid by a clicked title, the cell hint, and the
// lookup combo's key copy on Enter.
#include "comum/U_Auxiliar.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QApplication>
#include <QStyle>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Products with a lookup of their line and a nested list of packages, shown in a grid.
class GradeTest : public ::testing::Test
{
protected:
    // Three lines and three products whose names differ in case. The grid has columns for a plain
    // field, a lookup, a nested dataset, a blank title and a title containing "lookup".
    GradeTest()
    {
        linhas.addField("COD_LINHA", data::FieldType::Integer);
        linhas.addField("DES_LINHA", data::FieldType::String, 20);
        linhas.createDataSet();
        for (int linha : {1, 2, 3}) {
            linhas.append();
            linhas.field("COD_LINHA").setValue(linha);
            linhas.field("DES_LINHA").setValue(QString("Linha %1").arg(linha));
            linhas.post();
        }
        cds.addField("COD_PRODUTO", data::FieldType::Integer);
        cds.addField("DES_PRODUTO", data::FieldType::String, 20);
        cds.addField("COD_LINHA", data::FieldType::Integer);
        // LINHA shows the DES_LINHA of the line whose COD_LINHA matches the product's.
        cds.addLookupField("LINHA", data::FieldType::String, 20, "COD_LINHA", linhas, "COD_LINHA",
                           "DES_LINHA");
        cds.addField("EMBALAGENS", data::FieldType::DataSet);
        cds.createDataSet();
        const struct
        {
            int codigo;
            const char* descricao;
            int linha;
        } produtos[] = {{1, "Gama", 1}, {2, "alfa", 3}, {3, "Beta", 2}};
        for (const auto& p : produtos) {
            cds.append();
            cds.field("COD_PRODUTO").setValue(p.codigo);
            cds.field("DES_PRODUTO").setValue(p.descricao);
            cds.field("COD_LINHA").setValue(p.linha);
            cds.post();
        }
        grade.setDataSource(&ds);
        grade.addColumn("COD_PRODUTO", "Código");
        grade.addColumn("DES_PRODUTO", "Descrição");
        grade.addColumn("LINHA", "Linha");
        grade.addColumn("EMBALAGENS", "Embalagens");
        grade.addColumn("COD_LINHA", " ");
        grade.addColumn("DES_PRODUTO", "Descrição lookup");
    }
    // Walks the dataset from first to last, which leaves the cursor at the end, and returns the
    // product codes in their current order.
    QStringList ordem()
    {
        QStringList codigos;
        for (cds.first(); !cds.eof(); cds.next())
            codigos << cds.field("COD_PRODUTO").asString();
        return codigos;
    }
    // Every title is bold; the clicked one is red and the rest are navy.
    void esperaTitulos(int vermelho)
    {
        for (int i = 0; i < grade.gridColumnCount(); ++i) {
            EXPECT_EQ(grade.column(i).titleColor, i == vermelho ? QColor(255, 0, 0) : QColor(0, 0, 128)) << i;
            EXPECT_TRUE(grade.column(i).titleBold) << i;
        }
    }

    // The grid's hint as the hint window shows it: its lines, no markup.
    QString dicaMostrada() const
    {
        QTextDocument mostrada;
        mostrada.setHtml(grade.toolTip());
        // The hint is set as HTML; rendering it and turning line separators back into newlines
        // gives the text the user sees.
        return mostrada.toPlainText().replace(QChar::LineSeparator, u'\n');
    }

    data::ClientDataSet linhas, cds;
    data::DataSource ds{&cds};
    ui::DBGrid grade;
};

// Clicking the same title flips between an index named after the field and the same name with DES
// appended; names sort ignoring case, so alfa comes before Beta.
TEST_F(GradeTest, OrdenaGradeTogglesAscendingAndDescending)
{
    OrdenaGrade(grade, 1, cds);
    esperaTitulos(1);
    EXPECT_EQ(cds.indexName(), "DES_PRODUTO");
    EXPECT_EQ(ordem(), QStringList({"2", "3", "1"})); // alfa, Beta, Gama: case ignored

    OrdenaGrade(grade, 1, cds);
    EXPECT_EQ(cds.indexName(), "DES_PRODUTODES");
    EXPECT_EQ(ordem(), QStringList({"1", "3", "2"}));

    OrdenaGrade(grade, 1, cds);
    EXPECT_EQ(cds.indexName(), "DES_PRODUTO");
    EXPECT_EQ(ordem(), QStringList({"2", "3", "1"}));

    OrdenaGrade(grade, 0, cds); // another title: ascending
    esperaTitulos(0);
    EXPECT_EQ(cds.indexName(), "COD_PRODUTO");
    EXPECT_EQ(ordem(), QStringList({"1", "2", "3"}));
}

TEST_F(GradeTest, OrdenaGradeSortsALookupByItsKeyAndANestedColumnNotAtAll)
{
    OrdenaGrade(grade, 2, cds);
    EXPECT_EQ(cds.indexName(), "COD_LINHA");
    EXPECT_EQ(ordem(), QStringList({"1", "3", "2"}));

    // The nested column turns its title red but keeps the previous index.
    OrdenaGrade(grade, 3, cds);
    esperaTitulos(3);
    EXPECT_EQ(cds.indexName(), "COD_LINHA");
}

TEST_F(GradeTest, DicaCelulaGradeShowsTitleAndValueOfTheCell)
{
    cds.first();
    // Positions are column first, then row; row 2 is the third product, Beta.
    DicaCelulaGrade(grade, {1, 2});
    EXPECT_EQ(dicaMostrada(), "Descrição: \n  Beta");
    EXPECT_EQ(cds.recNo(), 1); // the cursor stays

    DicaCelulaGrade(grade, {2, 1});
    EXPECT_EQ(dicaMostrada(), "Linha: \n  Linha 3");

    DicaCelulaGrade(grade, {5, 1}); // a title with "lookup" leaves the hint alone
    EXPECT_EQ(dicaMostrada(), "Linha: \n  Linha 3");

    DicaCelulaGrade(grade, {4, 1}); // a blank title: no hint
    EXPECT_EQ(dicaMostrada(), "");

    DicaCelulaGrade(grade, {0, 0});
    EXPECT_EQ(dicaMostrada(), "Código: \n  1");
    // Moving from a cell onto the titles clears the hint; the next line shows a cell's hint again
    // so that the clearing by the indicator can be seen.
    DicaCelulaGrade(grade, {0, -1}); // over the titles
    EXPECT_EQ(dicaMostrada(), "");
    DicaCelulaGrade(grade, {0, 0});
    DicaCelulaGrade(grade, {-1, 0}); // over the record indicator
    EXPECT_EQ(dicaMostrada(), "");

    // A value is shown as it is, never read as markup.
    cds.last();
    cds.edit();
    cds.field("DES_PRODUTO").setValue("CX <b>12</b>");
    cds.post();
    DicaCelulaGrade(grade, {1, 2});
    EXPECT_EQ(dicaMostrada(), "Descrição: \n  CX <b>12</b>");
}

TEST_F(GradeTest, DicaCelulaGradeShowsANewHintAtOnceAndOtherwiseWaits)
{
    // Reads Qt's tooltip wake-up delay, which is 1 ms after a move to a different cell and 500 ms
    // for the same cell or the titles.
    const auto pausa = [] { return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay); };
    DicaCelulaGrade(grade, {1, 2});
    EXPECT_EQ(pausa(), 1); // a new hint follows the mouse at once
    DicaCelulaGrade(grade, {1, 2});
    EXPECT_EQ(pausa(), 500); // the same cell again
    DicaCelulaGrade(grade, {2, 1});
    EXPECT_EQ(pausa(), 1);
    DicaCelulaGrade(grade, {0, -1});
    EXPECT_EQ(pausa(), 500); // over the titles
}

// A city record holding PR and a lookup combo listing three states by name, keyed on COD_UF.
class CopiaChaveLookupTest : public ::testing::Test
{
protected:
    CopiaChaveLookupTest()
    {
        ufs.addField("COD_UF", data::FieldType::String, 2);
        ufs.addField("DES_NOM", data::FieldType::String, 30);
        ufs.createDataSet();
        for (const char* uf : {"PR", "SC", "RS"}) {
            ufs.append();
            ufs.field("COD_UF").setValue(uf);
            ufs.field("DES_NOM").setValue(QString("Estado ") + uf);
            ufs.post();
        }
        cidades.addField("COD_CIDADE", data::FieldType::Integer);
        cidades.addField("COD_UF", data::FieldType::String, 2);
        cidades.createDataSet();
        cidades.append();
        cidades.field("COD_CIDADE").setValue(1);
        cidades.field("COD_UF").setValue("PR");
        cidades.post();

        combo.setDataSource(&dsCidade);
        combo.setDataField("COD_UF");
        combo.setListSource(&dsUF);
        combo.setKeyField("COD_UF");
        combo.setListField("DES_NOM");
    }
    // Puts the list on SC, as a user browsing the drop-down would, and presses a key.
    QString copia(QChar tecla)
    {
        // The list cursor is put on SC, so a copy shows as a change from PR.
        ufs.locate("COD_UF", {db::Value(QString("SC"))});
        CopiaChaveLookup(combo, tecla);
        return cidades.field("COD_UF").asString();
    }

    data::ClientDataSet ufs, cidades;
    data::DataSource dsUF{&ufs}, dsCidade{&cidades};
    ui::DBLookupComboBox combo;
};

// Edit and insert both take the copy; cancel returns the city to browse between them.
TEST_F(CopiaChaveLookupTest, EnterCopiesTheListKeyWhileEditing)
{
    cidades.edit();
    EXPECT_EQ(copia(QChar(13)), "SC");
    cidades.cancel();
    cidades.insert();
    EXPECT_EQ(copia(QChar(13)), "SC");
}

// Only Enter (13) while the city is being edited copies; browsing, Tab (9) or a combo with no list
// leaves the field as it was.
TEST_F(CopiaChaveLookupTest, NothingHappensOtherwise)
{
    EXPECT_EQ(copia(QChar(13)), "PR"); // browsing
    cidades.edit();
    EXPECT_EQ(copia(QChar(9)), "PR"); // another key
    combo.setListSource(nullptr);
    EXPECT_EQ(copia(QChar(13)), "PR");
}

} // namespace
