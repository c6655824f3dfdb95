#include "app/TNorvadelApplication.h"

#include "app/Dialogs.h"
#include "support/TMyException.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QDialog>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The signal handler only sets the flag and writes one byte here (both safe in a signal handler);
// the event loop reads the byte.
int gEndPipe[2] = {-1, -1};
volatile std::sig_atomic_t gEndSignal = 0;

void EndSignal(int)
{
    gEndSignal = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gEndPipe[1], &byte, 1);
}

void Handle(const std::exception& aError, QObject* aReceiver)
{
    if (IsSilentAbort(aError))
        return;
    if (MyException)
        MyException->AppException(aReceiver, aError);
    else
        LogErrorMessage(TMyException::ExceptionText(aError));
}
} // namespace

// The pictures are compiled into the GUI library, whose resources are not registered by themselves.
static void ResourcesInit()
{
    Q_INIT_RESOURCE(norvadel);
}

TNorvadelApplication::TNorvadelApplication(int& aArgc, char** aArgv) : QApplication(aArgc, aArgv)
{
    ResourcesInit();
    setApplicationName(QStringLiteral("Norvadel"));
    // Ties the windows to the installed desktop entry, whose icon the desktop then shows for them.
    setDesktopFileName(QStringLiteral(NORVADEL_APP_ID));
    setWindowIcon(QIcon(QStringLiteral(":/norvadel/icon.svg")));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);

    // Before anything else can block (the splash, the crash report): a desktop that ends the
    // session while they are on screen must not kill the program outright.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gEndPipe) != 0) {
        LogErrorMessage(QStringLiteral("Erro do Sistem Operacional."));
        return;
    }
    FNotifier = new QSocketNotifier(gEndPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TNorvadelApplication::EndRequestTake);
    SignalsCatch();
}

void TNorvadelApplication::SignalsCatch()
{
    struct sigaction action = {};
    action.sa_handler = EndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}

TNorvadelApplication::~TNorvadelApplication()
{
    if (FNotifier) {
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            std::signal(signal, SIG_DFL);
        FNotifier->setEnabled(false); // released with the application, its parent
        ::close(gEndPipe[0]);
        ::close(gEndPipe[1]);
        gEndPipe[0] = gEndPipe[1] = -1;
    }
}

bool TNorvadelApplication::notify(QObject* aReceiver, QEvent* aEvent)
{
    try {
        return QApplication::notify(aReceiver, aEvent);
    } catch (const std::exception& e) {
        Handle(e, aReceiver);
    } catch (...) {
        // Not an exception object at all: the user is told, and the log keeps it too.
        LogErrorMessage(QStringLiteral("Exceção desconhecida."));
        Dialogs::Message(nullptr, QStringLiteral("Exceção desconhecida."));
    }
    return false;
}

void TNorvadelApplication::CloseOnEndRequest(QWidget* aWindow)
{
    FWindow = aWindow;
    // Caught again: a library (a test framework) may have put handlers of its own in place.
    if (FWindow && FNotifier)
        SignalsCatch();
    if (FWindow && EndRequested()) {
        Dialogs::SetUnattended(true);
        FWindow->close();
    }
}

bool TNorvadelApplication::EndRequested()
{
    return gEndSignal != 0;
}

void TNorvadelApplication::EndRequestClear()
{
    gEndSignal = 0;
    Dialogs::SetUnattended(false);
}

void TNorvadelApplication::EndRequestTake()
{
    char bytes[16];
    [[maybe_unused]] const ssize_t read = ::read(gEndPipe[0], bytes, sizeof bytes);
    gEndSignal = 1;
    Dialogs::SetUnattended(true);
    ModalFormsClose();
    // The window closes once the modal forms' own loops have returned to their callers; the close
    // sequence then runs from the loop that is left. Before the window exists, CloseOnEndRequest
    // closes it.
    if (FWindow)
        QTimer::singleShot(0, FWindow, [window = FWindow] {
            if (window)
                window->close();
        });
}

void TNorvadelApplication::ModalFormsClose()
{
    // Several may be stacked (a message over the crash report); each one closed ends its own wait.
    for (QWidget* widget : topLevelWidgets()) {
        if (!widget->isVisible() || widget->windowModality() == Qt::NonModal)
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
        else
            widget->close();
    }
}
