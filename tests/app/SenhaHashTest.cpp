/*
 * Tests the password hash routines: SenhaConfere checks a password against a stored argon2id
 * string, HashSenha makes a new salted one, EhHashSenha tells a hash from clear text, and
 * CustoMinimoDeSenha lowers the cost while it lives.
 */
#include "app/SenhaHash.h"

#include <gtest/gtest.h>

// The first user of a new installation, as the base seed stores him.
static const QString HashDoAdmin =
    "$argon2id$v=19$m=65536,t=2,p=1$9cq1obNmOUWaBVWwC7rSdw$8lRJeDL5aGC/cjWqIuHRsbWLU+FFMANiXzijjGLGmfI";

TEST(SenhaHashTest, OnlyTheVeryPasswordMatchesItsHash)
{
    // The match is exact, so a change of case, a trailing space or a missing character each fails.
    EXPECT_TRUE(SenhaConfere(HashDoAdmin, "#MUNGOS"));
    for (const QString outra : {"#mungos", "#MUNGOS ", "MUNGOS", ""})
        EXPECT_FALSE(SenhaConfere(HashDoAdmin, outra)) << outra.toStdString();
}

TEST(SenhaHashTest, EachHashIsSaltedAndNeverHoldsThePassword)
{
    const QString a = HashSenha("SEGREDO");
    const QString b = HashSenha("SEGREDO");
    EXPECT_NE(a, b);
    EXPECT_TRUE(EhHashSenha(a));
    EXPECT_FALSE(a.contains("SEGREDO"));
    EXPECT_TRUE(SenhaConfere(a, "SEGREDO"));
    EXPECT_TRUE(SenhaConfere(b, "SEGREDO"));
    EXPECT_TRUE(SenhaConfere(HashSenha(""), ""));
}

TEST(SenhaHashTest, APasswordStoredInTheClearIsNeverAccepted)
{
    EXPECT_FALSE(EhHashSenha("#MUNGOS"));
    EXPECT_FALSE(SenhaConfere("#MUNGOS", "#MUNGOS"));
    // Empty stored text never matches, not even an empty password.
    EXPECT_FALSE(SenhaConfere("", ""));
    EXPECT_FALSE(SenhaConfere("$argon2id$lixo", "#MUNGOS"));
}

TEST(SenhaHashTest, ANewHashHasTheInteractiveCostUnlessATestLowersItForAWhile)
{
    const QString Interativo = "$argon2id$v=19$m=65536,t=2,p=1$";
    EXPECT_TRUE(HashSenha("SEGREDO").startsWith(Interativo));
    {
        // The cost goes back to the interactive parameters once this object leaves scope, as the
        // last check shows.
        const CustoMinimoDeSenha barato;
        const QString hash = HashSenha("SEGREDO");
        EXPECT_TRUE(hash.startsWith("$argon2id$v=19$m=8,t=1,p=1$")) << hash.toStdString();
        EXPECT_TRUE(SenhaConfere(hash, "SEGREDO"));
        EXPECT_FALSE(SenhaConfere(hash, "segredo"));
    }
    EXPECT_TRUE(HashSenha("SEGREDO").startsWith(Interativo));
}
