#pragma once

// The application object of Norvadel. It sets the program's language (Brazilian Portuguese, Qt's
// own dialog texts included) and its title, and it is the event loop's last line: whatever an
// event handler lets escape is logged through the exception handler and the program goes on with
// the next event (the silent-abort kind is dropped without a trace).
//
// The polite requests to end that a desktop sends at logout or shutdown (SIGTERM, SIGHUP, SIGINT)
// are caught from the application's creation on, before anything can block. From such a request
// on no one answers: every dialog is skipped (Dialogs::SetUnattended), an open modal form or
// message is closed, a start-up wait ends early, and the window given to CloseOnEndRequest closes
// as if the user had closed it, so that its close sequence runs and the program ends in order.

#include <QApplication>
#include <QPointer>

class QSocketNotifier;

class TNorvadelApplication : public QApplication
{
    Q_OBJECT
public:
    TNorvadelApplication(int& aArgc, char** aArgv);
    ~TNorvadelApplication() override;

    bool notify(QObject* aReceiver, QEvent* aEvent) override;

    // The window the next end request closes; when a request came before (during the start-up),
    // it is closed now.
    void CloseOnEndRequest(QWidget* aWindow);
    // True from the moment a request to end arrives (safe to ask at any time, also before the event
    // loop has seen it): start-up waits end early.
    static bool EndRequested();
    // Forgets a request that was handled, for a test that goes on after it.
    void EndRequestClear();

private:
    void SignalsCatch();
    void EndRequestTake();
    void ModalFormsClose();

    QPointer<QWidget> FWindow;
    QSocketNotifier* FNotifier = nullptr;
};
