// A new user on the demo installation: Faturamento > Gerar nota fiscal eletrônica > Por nota.
#include "FormTest.h"
#include "app/FPrincipal.h"
#include "app/LigaAcoes.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "fiscal/FNfe.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace {

// Finds a menu's action by its exact text, giving nullptr when none matches; the test asserts
// against that.
QAction* item(QMenu* menu, const QString& texto)
{
    for (QAction* a : menu->actions())
        if (a->text() == texto)
            return a;
    return nullptr;
}

} // namespace

// Walks the main menu as a user would and answers the form it opens: it generates invoice 1 and
// keeps the file written, tries invoice 2, then removes the output folder and tries invoice 1
// again before closing.
TEST_F(FormTest, TheNfeMenuItemWritesTheDemoInvoiceAndRefusesTheAuthorisedOne)
{
    TemporaryDrive drive;
    ASSERT_TRUE(QDir().mkpath(drive.file("Nfe/Req")));
    // The form uses these global data modules; they are set up here and reset at the end in
    // reverse order.
    DMPrincipal = std::make_unique<TDMPrincipal>();
    DMPrincipal->SQLCnctnPrincipal.open(db.params());
    DMCadastro = std::make_unique<TDMCadastro>(DMPrincipal->SQLCnctnPrincipal);
    DMAcao = std::make_unique<TDMAcao>();
    LigaAcoes(*DMAcao);
    QByteArray escrito;
    {
        TF_Principal principal;
        QMenu* faturamento = nullptr;
        for (QAction* a : principal.MainMenu1->actions())
            if (a->text() == "Faturamento")
                faturamento = a->menu();
        ASSERT_NE(faturamento, nullptr);
        QAction* eletronica = item(faturamento, QString::fromUtf8("Gerar nota fiscal eletrônica"));
        ASSERT_NE(eletronica, nullptr);
        QAction* porNota = item(eletronica->menu(), "Por nota");
        ASSERT_NE(porNota, nullptr);

        // The script answers the form when the menu action shows it, so these typings and clicks
        // run inside porNota->trigger().
        dialogs.answerForm([&](ui::Form& form) {
            auto& nfe = dynamic_cast<TF_GeraNFE1&>(form);
            // The demo may have been made on an earlier day: the number is typed.
            auto gera = [&nfe](const char* numero) {
                nfe.EdtNumNfe->clear();
                type(nfe.EdtNumNfe, numero);
                click(nfe.btnGerar);
            };
            gera("1");
            QFile arquivo(drive.file("Nfe/Req/N1.ini"));
            ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
            escrito = arquivo.readAll();
            // Invoice 2 is refused as already authorised, which is the second expected message.
            gera("2");
            QDir(drive.file("Nfe")).removeRecursively(); // the user takes the folder away
            // With the folder gone, writing N1.ini fails, and the error names the path as the
            // program sees it on its C: drive.
            gera("1");
            click(nfe.BitBtn4);
        });
        porNota->trigger();
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_EQ(dialogs.shown().first().kind, ui::DialogScript::Kind::Form);
        EXPECT_EQ(dialogs.shown().first().caption, "TF_GeraNFE1");
    }
    EXPECT_EQ(dialogs.messages(), QStringList({"Arquivo da Nota Fiscal Gerado com sucesso !",
                                               QString::fromUtf8("Nota já autorizada pela sefaz"),
                                               QString::fromUtf8("Erro de entrada/saída ao gravar o arquivo "
                                                                 "c:\\Nfe\\Req\\N1.ini: Arquivo ou pasta "
                                                                 "não encontrado")}));
    // The failed write does not create the folder again.
    EXPECT_FALSE(QDir(drive.file("Nfe")).exists());
    EXPECT_TRUE(escrito.startsWith("[ide]\r\ncUF=52\r\nnatOp=VENDA DE MERCADORIA\r\n"));
    EXPECT_TRUE(escrito.contains("\r\n[COBR3]\r\nnDup=1/3\r\n"));
    DMAcao.reset();
    DMCadastro.reset();
    DMPrincipal.reset();
}
