/*
 * Checks the named action list. add registers an action under a name and a category, with a
 * caption and an optional handler. Lookups by name or category find it again, and execute reports
 * whether the handler actually ran.
 */
#include "platform/ui/ActionList.h"

#include <QMenu>
#include <gtest/gtest.h>

TEST(ActionTest, ExecuteRunsTheHandlerAndTellsWhetherItRan)
{
    ui::ActionList list;
    int runs = 0;
    ui::Action* bairro = list.add("actBairro", "Cadastro", "&Bairro", [&] { ++runs; });
    ui::Action* vazio = list.add("actConhecimentoFrete", "Compras", "actConhecimentoFrete");

    EXPECT_TRUE(bairro->execute());
    EXPECT_EQ(runs, 1);
    // An action added without a handler never runs, so execute reports false.
    EXPECT_FALSE(vazio->execute()) << "no handler";
    bairro->setEnabled(false);
    // A disabled action skips its handler, as the unchanged run count confirms.
    EXPECT_FALSE(bairro->execute());
    EXPECT_EQ(runs, 1);

    EXPECT_EQ(list.action("actBairro"), bairro);
    EXPECT_EQ(list.action("actNada"), nullptr);
    EXPECT_EQ(list.actions("Compras"), QList<ui::Action*>({vazio}));
}

TEST(ActionTest, AMenuItemShowsTheCaptionAndRunsTheAction)
{
    ui::ActionList list;
    int runs = 0;
    ui::Action* uf = list.add("actUF", "Cadastro", "&Estado", [&] { ++runs; });
    QMenu menu("Cadastro");
    menu.addAction(uf);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "&Estado");
    // Triggering the menu's entry goes through the same handler as execute.
    menu.actions()[0]->trigger();
    EXPECT_EQ(runs, 1);
}
