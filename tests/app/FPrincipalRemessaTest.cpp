// The main window's items that open a form of their own: modal, freed when it ends.
#include "FormTest.h"
#include "app/FPrincipal.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "masterdata/U_DMFinanceiro.h"
#include "platform/ui/Form.h"
#include "sales/U_DMVenda.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>

TEST_F(FormTest, TheRemittanceAndManifestItemsOpenTheirFormsModallyAndFreeThem)
{
    QTemporaryDir exeDir;
    // The program folder is an empty temporary one.
    qputenv("ZVK_EXE_DIR", exeDir.path().toUtf8());
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMAcao = std::make_unique<TDMAcao>();
    // The financial module takes the connection of the principal module, so the principal one is
    // created and opened first.
    DMFinanceiro = std::make_unique<TDMFinanceiro>(DMPrincipal->SQLCnctnPrincipal);
    struct Caso
    {
        const char* menu;
        const char* item;
        const char* classe;
        const char* titulo;
    } casos[] = {
        {"Administração Financeira", "&Gera Remessa Bancária", "TF_geraremessa",
         "Z.V.K - [Gera remessa bancaria]"},
        {"Faturamento", "Manifesto de Carga", "TF_motamdfe", "Notas para MDFe"},
    };
    {
        TF_Principal principal;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.item);
            QAction* item = nullptr;
            // Searches one level only: a top menu by its caption, then an item in it by its
            // caption. The last match wins.
            for (QAction* menu : principal.MainMenu1->actions())
                if (menu->text() == QString::fromUtf8(c.menu))
                    for (QAction* a : menu->menu()->actions())
                        if (a->text() == QString::fromUtf8(c.item))
                            item = a;
            ASSERT_NE(item, nullptr);

            QPointer<ui::Form> aberto;
            QString titulo;
            // Runs when the form is shown modally: it keeps a guarded pointer and the title, then
            // closes the form so the modal run returns.
            dialogs.answerForm([&](ui::Form& form) {
                aberto = &form;
                titulo = form.windowTitle();
                form.close();
            });
            item->trigger();
            ASSERT_NE(dialogs.last(), nullptr);
            // The recorded caption is the class name of the form that was opened.
            EXPECT_EQ(dialogs.last()->caption, c.classe);
            EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
            // QPointer becomes null once the form is deleted, so null shows it was freed after
            // closing.
            EXPECT_TRUE(aberto.isNull()); // freed when it ended
        }
    }
    // Modules are reset in reverse order of creation, with DMVenda first.
    DMVenda.reset();
    DMFinanceiro.reset();
    DMAcao.reset();
    DMPrincipal.reset();
    qunsetenv("ZVK_EXE_DIR");
}
