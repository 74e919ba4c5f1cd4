// Every window that an item of the main menu or an action opens, on the free areas of two ordinary
// office screens (1366x768 and 1280x720, less a desktop panel): inside the screen, every control in
// reach, its tabs and push buttons in sight without scrolling, no text cut (in its grids neither a
// column title nor a cell of the rows in sight), every character drawable. Each tab page of a window
// is looked at in turn; the lookups list their rows first, and the remittance form the demo's titles
// given to an account. A picture of each window and tab page is kept among the test artifacts, in the
// folder the test names.
#include "ConfereJanela.h"
#include "DiaTeste.h"

#include "app/FPrincipal.h"
#include "comum/U_DMAcao.h"
#include "comum/U_DMPrincipal.h"
#include "comum/forms/FConBasico.h"
#include "fiscal/FConEntradaNotaFiscal.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBLookupComboBox.h"
#include "receivables/FConPedidoVenda.h"
#include "receivables/FGeraRemessa.h"

#include <QApplication>
#include <QCursor>
#include <QDateEdit>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <iostream>

namespace {

// Each form the program opens modally is looked at, then closed as a user leaves it (without
// saving what it had begun).
class CadaJanela : public ui::DialogScript
{
public:
    std::function<void(ui::Form&)> aoAbrir;

    ui::ModalResult message(const ui::Message& m) override
    {
        if (m_fechando > 0 && m.buttons == ui::Buttons::YesNo)
            return ui::ModalResult::No;
        return DialogScript::message(m);
    }

    ui::ModalResult runModal(ui::Form& form) override
    {
        form.show();
        if (!form.isVisible())
            return form.modalResult();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents(); // what its showing posted (layouts, first rows)
        aoAbrir(form);
        ++m_fechando;
        form.close();
        --m_fechando;
        if (form.isVisible()) {
            ADD_FAILURE() << form.metaObject()->className() << " refused to close";
            form.hide();
        }
        return ui::ModalResult::Cancel;
    }

private:
    int m_fechando = 0;
};

using TelaTest = DiaTest;

// The list row whose text is Texto, chosen as the user would.
void Escolhe(ui::DBLookupComboBox* Lista, const QString& Texto)
{
    const int linha = Lista->findText(Texto);
    ASSERT_GE(linha, 0) << Texto.toStdString();
    Lista->choose(linha);
}

// The rows a window's grids show as the user sees them first: a lookup lists its rows, the
// remittance form loads the titles of the account the test gave them.
void Preenche(ui::Form& Form)
{
    if (auto* consulta = dynamic_cast<TF_ConBasico*>(&Form)) {
        consulta->btnBusca->click();
    } else if (auto* remessa = qobject_cast<TF_geraremessa*>(&Form)) {
        Escolhe(remessa->cbxBanco, "ITAU");
        Escolhe(remessa->cbxAgencia, "ANDRE LUIZ PRADO");
        Escolhe(remessa->cbxContaCorrente, "23456");
        remessa->dtpDataInicial->setDate(QDate::currentDate().addDays(-30));
        remessa->BitBtn1->click();
    }
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(TelaTest, EveryWindowOfTheMenuAndTheActionsLiesOnTheScreenWithItsControlsInReachAndTextsWhole)
{
    const QList<QScreen*> telas = QGuiApplication::screens();
    ASSERT_EQ(telas.size(), 2) << "runs on the offscreen screens of tests/screen/telas.json "
                                  "(QT_QPA_PLATFORM=offscreen:configfile=...)";
    // Reports go to their preview, a window like the others.
    DMPrincipal->RvSystem.setDefaultDestination(report::OutputSystem::Destination::Preview);
    DMPrincipal->RvSystem.setDestination(report::OutputSystem::Destination::Preview);
    const QString pasta = QStringLiteral(ZVK_BINARY_DIR "/artifacts/telas");
    QDir(pasta).removeRecursively();
    // The demo's boleto titles given to the Itaú account, as the title form numbers them.
    cn().execute("update CONTA_RECEBER set COD_BANCO = 341, COD_AGENCIA = '1584', COD_CONTA = '23456', "
                 "COD_NOSSO_NUMERO = '1000' || COD_DOC || COD_PARC where TIP_PGTO = '1'");

    CadaJanela janelas;
    janelas.onUnexpected = [](const QString& o_que) { ADD_FAILURE() << o_que.toStdString(); };
    QList<QSet<QString>> classes;
    for (QScreen* tela : telas) {
        std::cout << "[ screen   ] " << tela->name().toStdString() << std::endl;
        const QRect area = tela->availableGeometry();
        const QString pastaTela = pasta + "/" + tela->name();
        ASSERT_TRUE(QDir().mkpath(pastaTela));
        QCursor::setPos(area.center()); // a window opens on the screen the user works on
        int abertas = 0;
        classes.append(QSet<QString>());
        janelas.aoAbrir = [&](ui::Form& form) {
            const QString classe = QString::fromLatin1(form.metaObject()->className()).replace("::", "_");
            ++abertas;
            classes.last() << classe;
            EXPECT_EQ(form.screen(), tela) << classe.toStdString();
            Preenche(form);
            const QString figura =
                QStringLiteral("%1/%2-%3").arg(pastaTela).arg(abertas, 3, 10, QChar(u'0')).arg(classe);
            QStringList faltas = FaltasDaJanela(form, area);
            EXPECT_TRUE(form.grab().save(figura + ".png"));
            // Every other tab page, as the user turns to it.
            for (QTabWidget* abas : form.findChildren<QTabWidget*>()) {
                if (!abas->isVisible())
                    continue;
                const int antes = abas->currentIndex();
                for (int i = 0; i < abas->count(); ++i) {
                    if (i == antes || !abas->isTabVisible(i) || !abas->isTabEnabled(i))
                        continue;
                    abas->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    const QString aba = abas->tabText(i).remove(u'&').replace(u'/', u'-').simplified();
                    for (const QString& falta : FaltasDaJanela(form, area))
                        faltas << QStringLiteral("[%1] %2").arg(aba, falta);
                    EXPECT_TRUE(form.grab().save(QStringLiteral("%1-%2.png").arg(figura, aba)));
                }
                abas->setCurrentIndex(antes);
                QCoreApplication::processEvents();
            }
            faltas.removeDuplicates();
            for (const QString& falta : faltas)
                ADD_FAILURE() << tela->name().toStdString() << " " << classe.toStdString() << ": "
                              << falta.toStdString();
            // The forms the user goes on to from these.
            if (auto* entradas = qobject_cast<TF_ConEntradaNotaFiscal*>(&form)) {
                click(entradas->btnInserir);
                click(entradas->btnAlterar);
            } else if (auto* pedidos = qobject_cast<TF_ConPedidoVenda*>(&form)) {
                pedidos->actInserir->trigger();
            }
        };

        // Every item of the main menu, then every action that no item runs.
        QSet<QString> acionadas;
        std::function<void(QMenu*)> percorre = [&](QMenu* menu) {
            for (QAction* item : menu->actions()) {
                if (item->isSeparator() || !item->isVisible() || !item->isEnabled())
                    continue;
                if (item->menu()) {
                    percorre(item->menu());
                    continue;
                }
                auto* acao = qobject_cast<ui::Action*>(item);
                acionadas << (acao ? acao->name() : item->property("acao").toString());
                // As from the menu: what it raises is shown.
                ui::Application::guard([item] { item->trigger(); });
                QCoreApplication::processEvents();
            }
        };
        for (QAction* menu : principal->MainMenu1->actions())
            percorre(menu->menu());
        for (ui::Action* acao : DMAcao->ActLstAcao.actions())
            if (!acionadas.contains(acao->name()))
                ui::Application::guard([acao] { acao->execute(); });

        std::cout << "[ windows  ] " << abertas << " windows opened at " << tela->name().toStdString()
                  << "; pictures in " << pastaTela.toStdString() << std::endl;
    }
    ASSERT_EQ(classes.size(), 2);
    EXPECT_EQ(classes[0], classes[1]) << "the same windows on both screens";
    for (const char* classe :
         {"TF_EntradaNotaFiscal", "TF_EntradaNotaFiscalLote", "TF_PedidoVenda", "TF_Cliente", "TF_Produto",
          "TF_RotaEntrega", "TF_Comodato", "TF_Agencia", "TF_ContaCorrente", "TF_Veiculo", "TF_Embalagem",
          "TF_ConProduto", "report_PreviewWindow"})
        EXPECT_TRUE(classes[0].contains(classe)) << classe;
}
