// Headless test main: every test program runs with the application object of the program (its
// exception handler and Enter as Tab) on the offscreen platform, or runs a test's child routine when
// a test started it as one (ProcessoFilho.h).
#include "ProcessoFilho.h"
#include "platform/ui/Application.h"

#include <QDateTime>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A test runs within one day: its own dates, the program's today and the database's current_date
// agree only while midnight stays out of it. A test that would start in the last two minutes of a
// day starts in the next one.
class UmDiaPorTeste : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        const QDateTime agora = QDateTime::currentDateTime();
        const qint64 faltam = agora.msecsTo(QDateTime(agora.date().addDays(1), QTime(0, 0)));
        if (faltam < 2 * 60 * 1000)
            QThread::msleep(quint64(faltam) + 1000);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", QByteArray(ZVK_BINARY_DIR) + "/fblock");
    ui::Application app(argc, argv);
    if (const QString filho = NomeFilho(); !filho.isEmpty())
        return ExecutaFilho(filho); // started by a test as one of its child processes
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new UmDiaPorTeste);
    return RUN_ALL_TESTS();
}
