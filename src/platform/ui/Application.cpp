#include "Application.h"

#include "Abort.h"
#include "Dialogs.h"
#include "KeyHook.h"

#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

QString appTitle;
QPointer<QWidget> appMainWindow;

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    KeyHook::instance().setEnterAsTab(true);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportException(std::current_exception());
    }
    return false;
}

QString Application::title()
{
    return appTitle;
}

void Application::setTitle(const QString& title)
{
    appTitle = title;
}

QWidget* Application::mainWindow()
{
    return appMainWindow;
}

void Application::setMainWindow(QWidget* window)
{
    appMainWindow = window;
}

void Application::reportException(std::exception_ptr exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        messageBox(QString::fromUtf8(e.what()), Icon::Error);
    } catch (...) {
        messageBox("Erro desconhecido.", Icon::Error);
    }
}

} // namespace ui
