#include "comum/md_modulo.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

TEST(md_modulo, CreatesTheTableAndEachMissingColumnOnce)
{
    TestDatabase db;
    Tdm_modulo modulo;
    modulo.Conecta(db.params());
    if (!modulo.TabelaNaoExiste("NOMEDATABELA"))
        db.connection().execute("drop table NOMEDATABELA");
    EXPECT_TRUE(modulo.TabelaNaoExiste("NOMEDATABELA"));
    EXPECT_FALSE(modulo.TabelaNaoExiste("CONTROLE_NUM"));

    db.connection().execute("create table NOMEDATABELA(id integer, NOMECAMPO varchar(20))");
    EXPECT_FALSE(modulo.CampoNaoExiste("NOMEDATABELA", "NOMECAMPO"));
    EXPECT_TRUE(modulo.CampoNaoExiste("NOMEDATABELA", "NOMECAMPO2"));
    modulo.CriaTabelaCampos();
    modulo.CriaTabelaCampos(); // a second start finds everything in place
    EXPECT_EQ(db.scalar("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'NOMEDATABELA'"),
              "3");
    EXPECT_FALSE(modulo.CampoNaoExiste("NOMEDATABELA", "NOMECAMPO2"));
    // A quote in a name is only a name.
    EXPECT_TRUE(modulo.TabelaNaoExiste("X' or '1'='1"));
}
