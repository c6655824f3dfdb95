// Norvadel: the program entry. The main window gets the real folders: the program folder (the
// executable's folder, or the user's configuration folder for an installed copy), where the
// read-only resources are, and the user's documents folder. A start while the program already
// runs for this account hands over to the running window and ends before anything is read or
// written.

#include "app/TNorvadelApplication.h"
#include "app/TSingleInstance.h"
#include "app/TfrmPrincipalNorvadel.h"
#include "util/ProgramFolders.h"

#include <QStandardPaths>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    // The application catches the desktop's requests to end from here on.
    TNorvadelApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    // Before the window, which sets the run marker, logs and reads the settings: a second window
    // would write the data files over the first one's changes.
    TSingleInstance instance(TSingleInstance::InstanceName());
    const bool handedOver = !instance.Primary() && instance.HandOver();
    if (!instance.Primary()) {
        const QString text = handedOver
                                 ? QStringLiteral("o Norvadel já está aberto nesta conta do computador; a janela dele "
                                                  "foi trazida para a frente.")
                                 : QStringLiteral("o Norvadel já está aberto nesta conta do computador.");
        std::fprintf(stderr, "norvadel: %s\n", text.toLocal8Bit().constData());
        return 0;
    }

    const TProgramFolders folders = ProgramFoldersOfExecutable();
    // The log would be in that folder: the reason goes to the terminal, and the program starts
    // without its files.
    if (!folders.Error.isEmpty())
        std::fprintf(stderr, "norvadel: %s\n", folders.Error.toLocal8Bit().constData());

    TStartConfig config;
    config.ProgramFolder = folders.ProgramFolder;
    config.ResourceFolders = folders.ResourceFolders;
    config.DocumentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    config.SplashDelay = 3000;

    auto window = std::make_unique<TfrmPrincipalNorvadel>(config);
    QObject::connect(window.get(), &TfrmPrincipal::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // A desktop that ended the session during the start-up closes the window here, in order.
    app.CloseOnEndRequest(window.get());
    if (TNorvadelApplication::EndRequested())
        return 0;
    QObject::connect(&instance, &TSingleInstance::ShowRequested, window.get(), [frame = window.get()] {
        if (frame->isMinimized())
            frame->showNormal();
        frame->raise();
        frame->activateWindow();
    });
    window->show();
    return app.exec();
}
