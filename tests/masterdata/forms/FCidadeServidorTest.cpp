// The city form on a shared server that goes away in the middle of the day: killed, paused or
// restarted under the workstation. Nothing typed is lost, the window does not freeze, and the work
// goes on once the server is back.
#include "CadastrosTeste.h"
#include "masterdata/FCidade.h"
#include "masterdata/U_DMCadastro.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>
#include <QTest>
#include <atomic>
#include <thread>

using data::State;

namespace {

const QString ConexaoPerdida = QString::fromUtf8("A conexão com o banco de dados foi perdida.");

// Counts the paints of a window while it is armed.
class Pinturas : public QObject
{
public:
    explicit Pinturas(QWidget& Janela) { Janela.installEventFilter(this); }
    std::atomic<bool> armado = false;
    int vezes = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (armado && e->type() == QEvent::Paint)
            ++vezes;
        return false;
    }
};

// City 4 put in edit (F6) with the population typed.
void editaPopulacao(TF_Cidade& Form, const QString& Populacao)
{
    ASSERT_TRUE(DMCadastro->CdsCidade.locate("COD_CIDADE", {4}));
    press(Form, Qt::Key_F6);
    digitaSobre(Form.edtPopulacao, Populacao);
}

} // namespace

TEST_F(CadastrosNoServidorTest, CidadeKeepsWhatWasTypedWhenTheServerDiesDuringTheSave)
{
    TF_Cidade form;
    form.show();
    ASSERT_NO_FATAL_FAILURE(editaPopulacao(form, "150000"));
    {
        const data::Guard morre = DMCadastro->CdsCidade.beforeApplyUpdates.install(
            [this](data::ClientDataSet&) { servidor->mata(); });
        press(form, Qt::Key_F7);
    }
    // Told once, in Portuguese; the record still being edited as typed, so leaving asks.
    EXPECT_EQ(dialogs.messages(), QStringList{ConexaoPerdida});
    EXPECT_EQ(DMCadastro->CdsCidade.state(), State::Edit);
    EXPECT_EQ(form.edtPopulacao->text(), "150000");

    // Not back yet: the same message, the record still kept.
    dialogs.clear();
    press(form, Qt::Key_F7);
    EXPECT_EQ(dialogs.messages(), QStringList{ConexaoPerdida});
    EXPECT_EQ(DMCadastro->CdsCidade.state(), State::Edit);

    // Back: the next save attaches again and stores what was typed, once.
    ASSERT_TRUE(servidor->reinicia()) << servidor->saida().toStdString();
    dialogs.clear();
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(DMCadastro->CdsCidade.state(), State::Browse);
    EXPECT_EQ(db.scalar("select VLR_POPULACAO from CIDADE where COD_CIDADE = 4"), "150000");
    EXPECT_EQ(auditados("Alterado", "DspCidade"), 1);
}

TEST_F(CadastrosNoServidorTest, CidadeSavedOnAPausedServerGivesUpInTimeAndTheWindowKeepsPainting)
{
    TF_Cidade form;
    form.show();
    ASSERT_NO_FATAL_FAILURE(editaPopulacao(form, "150000"));
    Pinturas pinturas(form);
    // However the save ends, the server goes on after a while (on code that waits for ever, too).
    std::atomic<bool> fim = false;
    std::thread reserva([&] {
        for (int i = 0; i < 600 && !fim; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        servidor->continua();
    });
    // Something for the window to paint while the server is silent.
    std::thread pede([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        QMetaObject::invokeMethod(
            &form, [&form] { form.update(); }, Qt::QueuedConnection);
    });
    QElapsedTimer relogio;
    {
        const data::Guard pausa = DMCadastro->CdsCidade.beforeApplyUpdates.install([&](data::ClientDataSet&) {
            servidor->pausa();
            pinturas.armado = true;
            relogio.start();
        });
        // The key alone: what it leaves posted runs after the count (press() would run it at once).
        QWidget* alvo = QApplication::focusWidget();
        ASSERT_NE(alvo, nullptr);
        QTest::keyClick(alvo, Qt::Key_F7);
        pinturas.armado = false;
    }
    const qint64 esperou = relogio.elapsed();
    fim = true;
    pede.join();
    reserva.join();
    EXPECT_EQ(dialogs.messages(), QStringList{ConexaoPerdida});
    EXPECT_EQ(DMCadastro->CdsCidade.state(), State::Edit);
    EXPECT_EQ(form.edtPopulacao->text(), "150000");
    EXPECT_GT(pinturas.vezes, 0);
    // Given up by the two seconds the parameters allow (and the cancel's grace), not by the server's
    // coming back after thirty.
    EXPECT_LT(esperou, 20000);

    // The server back: the next save attaches again and stores it.
    dialogs.clear();
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(DMCadastro->CdsCidade.state(), State::Browse);
    EXPECT_EQ(db.scalar("select VLR_POPULACAO from CIDADE where COD_CIDADE = 4"), "150000");
}

TEST_F(CadastrosNoServidorTest, CidadeSavesGoOnWhenTheServerRestartedBetweenThem)
{
    TF_Cidade form;
    form.show();
    ASSERT_NO_FATAL_FAILURE(editaPopulacao(form, "150000"));
    press(form, Qt::Key_F7);
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();

    ASSERT_TRUE(servidor->reinicia()) << servidor->saida().toStdString();
    ASSERT_NO_FATAL_FAILURE(editaPopulacao(form, "160000"));
    press(form, Qt::Key_F7);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(DMCadastro->CdsCidade.state(), State::Browse);
    EXPECT_EQ(db.scalar("select VLR_POPULACAO from CIDADE where COD_CIDADE = 4"), "160000");
    // The list read again through the new attachment.
    EXPECT_EQ(DMCadastro->CdsCidade.field("VLR_POPULACAO").asString(), "160000");
    EXPECT_EQ(auditados("Alterado", "DspCidade"), 2);
}
