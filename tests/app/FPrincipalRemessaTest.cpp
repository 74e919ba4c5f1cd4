// The main window's remittance item.
#include "FormTest.h"
#include "app/FPrincipal.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/ui/Form.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>

TEST_F(FormTest, TheRemittanceItemOpensTheRemittanceFormModallyAndFreesIt)
{
    QTemporaryDir exeDir;
    qputenv("ZVK_EXE_DIR", exeDir.path().toUtf8());
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMAcao = std::make_unique<TDMAcao>();
    DMFinanceiro = std::make_unique<TDMFinanceiro>(DMPrincipal->SQLCnctnPrincipal);
    {
        TF_Principal principal;
        QAction* item = nullptr;
        for (QAction* menu : principal.MainMenu1->actions())
            if (menu->text() == "Administração Financeira")
                for (QAction* a : menu->menu()->actions())
                    if (a->text() == "&Gera Remessa Bancária")
                        item = a;
        ASSERT_NE(item, nullptr);

        QPointer<ui::Form> aberto;
        dialogs.answerForm([&aberto](ui::Form& form) {
            aberto = &form;
            EXPECT_EQ(form.windowTitle(), "Z.V.K - [Gera remessa bancaria]");
            form.close();
        });
        item->trigger();
        ASSERT_NE(dialogs.last(), nullptr);
        EXPECT_EQ(dialogs.last()->caption, "TF_geraremessa");
        EXPECT_TRUE(aberto.isNull()); // freed when it ended
    }
    DMFinanceiro.reset();
    DMAcao.reset();
    DMPrincipal.reset();
    qunsetenv("ZVK_EXE_DIR");
}
