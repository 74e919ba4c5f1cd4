// Headless test main: every test program runs with the application object of the program (its
// exception handler and Enter as Tab) on the offscreen platform, or runs a test's child routine when
// a test started it as one (ProcessoFilho.h).
#include "ProcessoFilho.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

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
    return RUN_ALL_TESTS();
}
