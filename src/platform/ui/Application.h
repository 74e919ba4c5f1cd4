#pragma once

// The program's application object.
//
//   ui::Application app(argc, argv);
//   ui::Application::setTitle("...");          // the caption of every message box
//   ui::Application::setMainWindow(&main);     // disabled while a modal form is up
//
// Every event goes through notify, which catches what a handler lets escape: a ui::Abort ends the
// operation silently, any other exception shows its message in an error box. While a call waits for a
// database server the windows keep painting (db::ServerCalls' wait handler). Enter moves the focus
// as Tab does (KeyHook). Qt's own dialogs speak Portuguese (Brazil), as the system does. The program
// asks for endOnTerminationSignals: SIGTERM and SIGINT then close it as its main window's close does.

#include <QApplication>
#include <exception>

namespace ui {

class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The skin: a style sheet file, applied when it exists. Widgets carry their tag as a property,
    // so the skin leaves Tag 99 widgets alone with rules for [tag="99"]. False when there is none.
    static bool loadSkin(const QString& path);
    // How long the mouse rests before a hint shows (ms); cancelHint hides the one shown.
    static void setHintPause(int ms);
    // How long a hint stays up (ms), for every widget, those made later too.
    static void setHintHidePause(int ms);
    static void cancelHint();

    // SIGTERM (a session logging out, the system shutting down) and SIGINT (Ctrl+C in the terminal)
    // end the program as closing its main window does: the main window closes, then every event
    // loop ends with 0. The handler only writes to a socket the event loop watches; the work is
    // done there. While the process's first attach waits on a server (nothing open, nothing unsaved)
    // the handler ends it at once with 0. Called once the application object exists.
    static void endOnTerminationSignals();
    // Whether SIGTERM or SIGINT asked the program to end. A call waiting for a database server is
    // then given up (db::ServerCalls::interrupt), so a server that does not answer cannot keep the
    // program from ending.
    static bool terminationRequested();

    static QString title();
    static void setTitle(const QString& title);
    static QWidget* mainWindow();
    static void setMainWindow(QWidget* window);

    // What notify does with an exception: nothing for ui::Abort, an error box with the message of
    // any other (a database failure of the day's work in the user's words, db::shownMessage), none
    // once the program is asked to end.
    static void reportException(std::exception_ptr exception);
    // Runs f and reports what it throws (for code that runs outside an event, such as start-up).
    template <typename F> static bool guard(F&& f)
    {
        try {
            f();
            return true;
        } catch (...) {
            reportException(std::current_exception());
            return false;
        }
    }
};

} // namespace ui
