// The routines of the data-aware controls: the lookup combo's key copy on Enter.
#include "app/U_Auxiliar.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/ui/DBLookupComboBox.h"

#include <gtest/gtest.h>

namespace {

// Three states in a list and one city record holding PR, joined by a lookup combo whose key field
// is COD_UF and whose shown field is the state name.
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
        // The list cursor is moved to SC before the key, so a copy shows up as the city changing
        // from PR to SC.
        ufs.locate("COD_UF", {db::Value(QString("SC"))});
        CopiaChaveLookup(combo, tecla);
        return cidades.field("COD_UF").asString();
    }

    data::ClientDataSet ufs, cidades;
    data::DataSource dsUF{&ufs}, dsCidade{&cidades};
    ui::DBLookupComboBox combo;
};

TEST_F(CopiaChaveLookupTest, EnterCopiesTheListKeyWhileEditing)
{
    // Both the edit state and the insert state accept the copy; cancel returns the city to browse
    // between them.
    cidades.edit();
    EXPECT_EQ(copia(QChar(13)), "SC");
    cidades.cancel();
    cidades.insert();
    EXPECT_EQ(copia(QChar(13)), "SC");
}

TEST_F(CopiaChaveLookupTest, NothingHappensOtherwise)
{
    EXPECT_EQ(copia(QChar(13)), "PR"); // browsing
    cidades.edit();
    EXPECT_EQ(copia(QChar(9)), "PR"); // another key
    // With no list source there is no key to copy, so the field keeps PR.
    combo.setListSource(nullptr);
    EXPECT_EQ(copia(QChar(13)), "PR");
}

} // namespace
