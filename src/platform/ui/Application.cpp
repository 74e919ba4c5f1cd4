#include "Application.h"

#include "Abort.h"
#include "Dialogs.h"
#include "KeyHook.h"
#include "platform/db/ErrorMessages.h"
#include "platform/db/ServerCalls.h"

#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QThreadPool>
#include <QToolTip>
#include <QTranslator>
#include <QWidget>

namespace ui {

namespace {

QString appTitle;
QPointer<QWidget> appMainWindow;
int hintHidePause = -1; // -1: Qt's own, by the hint's length
int painting = 0;       // paint events being delivered

// While the GUI thread waits for a database server's answer (db::ServerCalls), the windows go on
// painting, under the wait cursor. Nothing the user does is taken meanwhile (it waits its turn, as
// behind any long work), nor do timers or socket notifiers run: what they start could reach the
// database in the middle of the call that waits.
void waitForServer()
{
    db::ServerCalls::setWaitHandler({
        [] { QApplication::setOverrideCursor(Qt::WaitCursor); },
        [] {
            if (painting > 0 || QCoreApplication::closingDown())
                return; // a window in the middle of its paint is not painted again inside it
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::ExcludeSocketNotifiers |
                                            QEventLoop::X11ExcludeTimers);
        },
        [] { QApplication::restoreOverrideCursor(); },
    });
}

// Qt keeps the time a hint stays up per widget; the program's pause applies where none is set.
void applyHintHidePause(QObject* receiver, int previous = -1)
{
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        if (widget->toolTipDuration() == previous || widget->toolTipDuration() == -1)
            widget->setToolTipDuration(hintHidePause);
}

// The application's style, with the hint pause the program sets.
class HintStyle : public QProxyStyle
{
public:
    int pause = -1; // -1: the style's own

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay && pause >= 0)
            return pause;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

HintStyle* hintStyle()
{
    static QPointer<HintStyle> style;
    if (!style) {
        style = new HintStyle;
        QApplication::setStyle(style);
    }
    return style;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    KeyHook::instance().setEnterAsTab(true);
    // Qt splits the fills of a large painted area among the threads of this pool, one wake-up a
    // strip: for a form's panels that costs more machine time than the filling itself (about a
    // tenth of typing an order). One thread keeps the pixels and spares the wake-ups.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // Qt's own dialogs (files, printing, prompts, the buttons of message boxes) in Portuguese. The
    // system's numbers and dates keep their own formats (text::Format), whatever the machine's.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    waitForServer();
}

Application::~Application()
{
    db::ServerCalls::setWaitHandler({});
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Every widget is polished before it is first shown, and asked for its hint before one shows.
    if (hintHidePause >= 0 && (event->type() == QEvent::Polish || event->type() == QEvent::ToolTip))
        applyHintHidePause(receiver);
    // A key event's delivery (to the parents of its receiver too) ends here.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    const bool paint = event->type() == QEvent::Paint;
    if (paint)
        ++painting;
    auto delivered = qScopeGuard([key, paint, event] {
        if (key)
            KeyHook::instance().delivered(event);
        if (paint)
            --painting;
    });
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportException(std::current_exception());
    }
    return false;
}

bool Application::loadSkin(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    return true;
}

void Application::setHintPause(int ms)
{
    hintStyle()->pause = ms;
}

void Application::setHintHidePause(int ms)
{
    const int previous = hintHidePause;
    hintHidePause = ms;
    for (QWidget* widget : QApplication::allWidgets())
        applyHintHidePause(widget, previous);
}

void Application::cancelHint()
{
    QToolTip::hideText();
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
        if (terminationRequested())
            return; // the program is ending: what the end cut short is not told
        messageBox(db::shownMessage(e), Icon::Error);
    } catch (...) {
        messageBox("Erro desconhecido.", Icon::Error);
    }
}

} // namespace ui
