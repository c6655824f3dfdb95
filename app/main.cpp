// Norvadel: the program entry. The main window gets the real folders: the program folder (the
// executable's folder, or the user's configuration folder for an installed copy), the state folder
// of the log and the run marker, where the read-only resources are, and the user's documents
// folder. A start while the program already runs for this account hands over to the running window
// and ends before anything is read or written.
//
// The program's own options, --help and --version, answer on the terminal before the application
// exists, so that they need no display. Every other option is Qt's (-platform, -style, -session when
// the desktop restores a session, ...): the application takes out those it knows, and whatever is
// left is refused before anything is read or written.

#include "app/TNorvadelApplication.h"
#include "app/TSingleInstance.h"
#include "app/TfrmPrincipalNorvadel.h"
#include "util/ProgramFolders.h"

#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
const char* const kHelp = "Uso: norvadel [OPÇÃO]\n"
                          "Guarda apostas da Mega-Sena e as confere contra os sorteios.\n"
                          "\n"
                          "Opções:\n"
                          "  -h, --help       mostra esta ajuda e sai\n"
                          "  -v, --version    mostra a versão do programa e sai\n"
                          "\n"
                          "Sem opções, abre a janela do programa. As opções do Qt, como -platform e -style,\n"
                          "também valem. Uma opção desconhecida sai com código 2.\n";

bool Is(const char* aArg, const char* aShort, const char* aLong)
{
    return std::strcmp(aArg, aShort) == 0 || std::strcmp(aArg, aLong) == 0;
}
} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (Is(argv[i], "-h", "--help")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (Is(argv[i], "-v", "--version")) {
            std::printf("norvadel %s\n", NORVADEL_VERSION);
            return 0;
        }
    }

    // The application catches the desktop's requests to end from here on.
    TNorvadelApplication app(argc, argv);
    if (argc > 1) {
        std::fprintf(stderr, "norvadel: argumento desconhecido: %s (veja norvadel --help)\n", argv[1]);
        return 2;
    }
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
    config.StateFolder = folders.StateFolder;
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
