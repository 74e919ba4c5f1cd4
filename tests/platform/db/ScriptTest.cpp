/*
 * Checks db::scriptStatements, which splits a script into its statements without their terminators
 * and throws db::Error for a script that leaves one open.
 */
#include "platform/db/Script.h"
#include "platform/db/Error.h"

#include <gtest/gtest.h>

// Scripts as isql reads them: the terminator outside quoted text and comments, "set term" changing
// it, the comments before a statement left out.
TEST(Script, SplitsAsIsqlReads)
{
    struct Caso
    {
        const char* script;
        // After set term ^ the inner ';' and the '-- end^' comment stay inside the block body, and
        // a lone ';' yields no statement.
        QStringList comandos;
    } casos[] = {
        {"select 1 from RDB$DATABASE;", {"select 1 from RDB$DATABASE"}},
        {"insert into T values ('a;b');\ninsert into T values ('it''s'); insert into \"A;B\" values (1);",
         {"insert into T values ('a;b')", "insert into T values ('it''s')",
          "insert into \"A;B\" values (1)"}},
        {"/* header; */\nselect 1 from X; -- a note;\n-- another\nselect 2 from X;\n;\n",
         {"select 1 from X", "select 2 from X"}},
        {"set term ^ ;\n/* body */\nexecute block as\nbegin\n  x = 1; -- end^ is not here\nend^\n"
         "SET TERM ; ^\nselect 3 from X;",
         {"execute block as\nbegin\n  x = 1; -- end^ is not here\nend", "select 3 from X"}},
        {"create table T (A integer /* ; */);", {"create table T (A integer /* ; */)"}},
        {"  \n/* only a comment */\n", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(db::scriptStatements(QString::fromUtf8(c.script)), c.comandos) << c.script;
}

TEST(Script, RefusesAScriptThatDoesNotEnd)
{
    // An unclosed quote, a missing last terminator, an unclosed comment, and a ';' used while '^'
    // is the terminator each throw.
    for (const char* script : {"select 'abc from X;", "select 1 from X", "/* open; \nselect 1 from X;",
                               "set term ^ ;\nselect 1 from X;\n"})
        EXPECT_THROW(db::scriptStatements(QString::fromUtf8(script)), db::Error) << script;
}
