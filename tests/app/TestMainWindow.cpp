// The main window on temporary folders: start-up and close, the run marker, the log, the data
// folder, the side bar, the welcome screen, the control panel, the settings screens, the alerts and
// the exception handler of the event loop.

#include "ShellFixture.h"

#include "app/TDockPanel.h"
#include "app/TFrameTop.h"
#include "app/TNorvadelApplication.h"
#include "app/TOneButtonRun.h"
#include "app/TPictureBox.h"
#include "app/TWinSessionManager.h"
#include "app/TWorkScreens.h"
#include "app/TfrmAjuda.h"
#include "app/TfrmApresentaNorvadel.h"
#include "app/TLinkLabel.h"
#include "app/TfrmLeftBarNorvadel.h"
#include "app/TfrmSobreNorvadel.h"
#include "lottery/TfrmConfigEspec.h"
#include "lottery/TfrmLancaRes.h"
#include "support/TDesktopAlert.h"
#include "support/TfrmAlertas.h"
#include "support/TfrmBasicConfig.h"
#include "util/Exceptions.h"
#include "util/Globals.h"
#include "tests/TestFiles.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <csignal>
#include <vector>

// Each case builds a TShell on temporary folders, starts the main window and inspects files,
// widgets and the scripted dialog answers. init and cleanup run around every case.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void runMarker_data();
    void runMarker();
    void logHasStartAndCloseEntries();
    void failingStartIsLoggedAndGoesOn();
    void logAndRunMarkerInTheStateFolder();
    void dataFolder_data();
    void dataFolder();
    void dataFolderThatCannotBeMadeIsLogged();
    void openDataFolderIsClosedOnce();
    void sideBarDocksEachTabOnce();
    void background_data();
    void background();
    void pressesBeforeLoginGiveLoginMessages();
    void loginStateSetsWelcomeTitle();
    void workScreenOpensOnceThroughTheRecipe();
    void controlPanelDocksItsWindows();
    void handlerExceptionIsLoggedAndWindowGoesOn_data();
    void handlerExceptionIsLoggedAndWindowGoesOn();
    void alertsTakeHeaderAndTimeFromIni();
    void alertsStackWithoutCovering();
    void specificSettingsWithoutFile();
    void specificSettingsLoad_data();
    void specificSettingsLoad();
    void basicSettingsRestartMessage_data();
    void basicSettingsRestartMessage();
    void basicSettingsDialogsOpenWhereTheFilesAre_data();
    void basicSettingsDialogsOpenWhereTheFilesAre();
    void panelsRevealNearTheirEdge_data();
    void panelsRevealNearTheirEdge();
    void revealedPanelSlidesBackWhenTheMouseLeaves_data();
    void revealedPanelSlidesBackWhenTheMouseLeaves();
    void revealedPanelStaysWhileItHasTheFocus();
    void aboutAndHelpLinks();
    void helpOpensTheGuideOrTheChm_data();
    void helpOpensTheGuideOrTheChm();
    void helpWindowFollowsLinks();
    void helpWindowHandsWebAddressesToTheDesktop();
    void enterMovesTheFocusLikeTab();
    void endRequestClosesInOrder();
    void desktopCloseAfterFailedSaveAsksNothing();
    void saveLeftoversRemovedAtStart();

private:
    // Copies of the three work-screen rows taken before each case, so cleanup can register them
    // again.
    std::vector<TWorkScreen> FProgramRows;
};

namespace {
// The news line that each work button adds while no one is logged in.
const QString kLoginMessage =
    QStringLiteral("Você não está logado. Por favor acesse o painel de utilidades e faça o login. Obrigado!");

QStringList NewsLines(const TShell& aShell)
{
    // Splitting an empty text would give one empty line, so an empty memo is returned as an empty
    // list.
    const QString text = aShell.Find<QPlainTextEdit>(QStringLiteral("cxMemoNoticias"))->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A move of the mouse to aPos of the dock site, as the window system reports it.
void MouseTo(TfrmPrincipal* aWindow, const QPoint& aPos)
{
    // Moves the real cursor to the dock-site point in screen coordinates. processEvents delivers
    // the resulting mouse events before the caller checks the panels.
    QCursor::setPos(aWindow->dxDockSite1->mapToGlobal(aPos));
    QCoreApplication::processEvents();
}

// A screen with nothing of its own, for recipes that must hand out some TfrmBasic.
class TPlainScreen : public TfrmBasic
{
public:
    using TfrmBasic::TfrmBasic;
};

// Takes the files the program asks the desktop to open, in place of the desktop.
class TOpenedFiles : public QObject
{
    Q_OBJECT
public:
    // While this object lives, QDesktopServices::openUrl on a file URL calls Open here instead of
    // the desktop. The destructor removes the handler, so later cases use the desktop again.
    TOpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~TOpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList Files;

public Q_SLOTS:
    void Open(const QUrl& aUrl) { Files.append(aUrl.toLocalFile()); }
};

// Takes the addresses of aScheme the program asks the desktop to open, until Stop.
class TOpenedUrls : public QObject
{
    Q_OBJECT
public:
    explicit TOpenedUrls(const QString& aScheme) : FScheme(aScheme)
    {
        // Registers for the one scheme given. Stop may be called before destruction, so a case can
        // then go on with no handler for that scheme.
        QDesktopServices::setUrlHandler(FScheme, this, "Open");
    }
    ~TOpenedUrls() override { Stop(); }
    void Stop() { QDesktopServices::unsetUrlHandler(FScheme); }
    QStringList Urls;

public Q_SLOTS:
    void Open(const QUrl& aUrl) { Urls.append(aUrl.toString()); }

private:
    QString FScheme;
};
} // namespace

// The work screen rows a test registers hold references into that test: after every test, also one
// that stopped at a failed comparison, the rows are put back as the program has them (a row
// without Instance for a screen it does not have).
void TestMainWindow::init()
{
    FProgramRows.clear();
    for (const char* button : {"btnCadAposta", "btnLancaConcurso", "btnConferencia"}) {
        const TWorkScreen* row = FindWorkScreen(QString::fromLatin1(button));
        // A button the program has no row for is stored as a row with only its button name.
        // Registering it in cleanup replaces whatever recipe the case put in.
        FProgramRows.push_back(row ? *row : TWorkScreen{QString::fromLatin1(button), QString(), QString(), {}, {}});
    }
}

void TestMainWindow::cleanup()
{
    // A test that asked the program to end leaves the next one a program that has not been asked.
    auto* app = static_cast<TNorvadelApplication*>(qApp);
    // Clears the window that an end request would close, then the request itself, in that order.
    app->CloseOnEndRequest(nullptr);
    app->EndRequestClear();
    // Puts back the rows copied in init.
    for (const TWorkScreen& row : FProgramRows)
        RegisterWorkScreen(row);
}

void TestMainWindow::runMarker_data()
{
    // Four starts: no marker at all, an orderly close, an unclean end, and a marker without the
    // Crashed key. A missing Crashed key counts as an unclean end.
    QTest::addColumn<QByteArray>("before"); // Crash.ini before the start; empty: no file
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("crashDetected");
    QTest::newRow("first start") << QByteArray() << "1" << false;
    // A marker left by an orderly first run (First=1, Crashed=0) must come out with First=0 and no
    // crash reported.
    QTest::newRow("orderly close") << QByteArray("[Crash]\r\nFirst=1\r\nCrashed=0\r\n") << "0" << false;
    QTest::newRow("unclean end") << QByteArray("[Crash]\r\nFirst=0\r\nCrashed=1\r\n") << "0" << true;
    QTest::newRow("no Crashed key") << QByteArray("[Crash]\r\nFirst=0\r\n") << "0" << true;
}

void TestMainWindow::runMarker()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, first);
    QFETCH(bool, crashDetected);
    // Before the window opens, TShell writes the prepared files into the program folder.
    TShell shell;
    if (!before.isEmpty())
        shell.ProgramFile(QStringLiteral("Crash.ini"), before);
    // The newest day of the log is what the crash report shows.
    shell.ProgramFile(QStringLiteral("Log.log"), "[10/12/2026]\r\n22:10:00-Exception=Ocorreu uma exceção\r\nErro "
                                                 "externo.\r\n[9/12/2026]\r\n08:00:00-OK=Inicialização de "
                                                 "aplicativo\r\n\r\n");
    TfrmPrincipalNorvadel* window = shell.Start();
    // CrashLogLines is filled only when a crash is detected. It then holds just the newest day's
    // block: the header, the exception entry and its detail, without the older day or the blank
    // lines at the end.
    QCOMPARE(window->iCrashDetected(), crashDetected);
    QCOMPARE(CrashLogLines.isEmpty(), !crashDetected);
    if (crashDetected)
        QCOMPARE(CrashLogLines,
                 QStringList({"[10/12/2026]", "22:10:00-Exception=Ocorreu uma exceção", "Erro externo."}));
    QCOMPARE(shell.IniValue(QStringLiteral("Crash.ini"), QStringLiteral("Crash"), QStringLiteral("First")), first);
    // While the window is open the marker always says Crashed=1, so an end without Close leaves it
    // set.
    QCOMPARE(shell.IniValue(QStringLiteral("Crash.ini"), QStringLiteral("Crash"), QStringLiteral("Crashed")), "1");
    shell.Close();
    // An orderly close writes Crashed=0.
    QCOMPARE(shell.IniValue(QStringLiteral("Crash.ini"), QStringLiteral("Crash"), QStringLiteral("Crashed")), "0");
}

void TestMainWindow::logHasStartAndCloseEntries()
{
    TShell shell;
    shell.Start();
    shell.Close();
    // The log uses CRLF line ends; splitting on them gives a day header, then the entries with the
    // newest first.
    const QStringList lines = shell.ProgramText(QStringLiteral("Log.log")).split(QStringLiteral("\r\n"));
    QVERIFY2(lines.size() >= 6, qPrintable(lines.join(QLatin1Char('|'))));
    QVERIFY(QRegularExpression(QStringLiteral(R"(^\[\d+/\d+/\d{4}\]$)")).match(lines[0]).hasMatch());
    const QRegularExpression entry(QStringLiteral(R"(^\d\d:\d\d:\d\d-OK=Inicialização de aplicativo$)"));
    QVERIFY2(entry.match(lines[1]).hasMatch(), qPrintable(lines[1])); // the close, newest first
    QVERIFY2(entry.match(lines[2]).hasMatch(), qPrintable(lines[2])); // the start, with its details
    QCOMPARE(lines[3], "Inicialização do procedimento");
    QCOMPARE(lines[4], "Tratamento de Crash");
}

// Splitting an empty log on CRLF gives no day block to read.
void TestMainWindow::failingStartIsLoggedAndGoesOn()
{
    // After an unclean end the newest day of the log is read; an empty log cannot give one.
    TShell shell;
    // Crashed=1 makes the start read the newest day of the log, which the empty Log.log written
    // next cannot give.
    shell.ProgramFile(QStringLiteral("Crash.ini"), "[Crash]\r\nFirst=0\r\nCrashed=1\r\n");
    shell.ProgramFile(QStringLiteral("Log.log"), QByteArray());
    shell.Start();
    const QStringList lines = shell.ProgramText(QStringLiteral("Log.log")).split(QStringLiteral("\r\n"));
    QVERIFY2(lines.size() >= 5, qPrintable(lines.join(QLatin1Char('|'))));
    QVERIFY2(lines[1].endsWith(QStringLiteral("-OK=Inicialização de aplicativo")), qPrintable(lines[1]));
    // The failed step is logged as an Exception entry, under the OK entry of the close and with
    // the same two detail lines.
    QVERIFY2(lines[2].endsWith(QStringLiteral("-Exception=Inicialização de aplicativo")), qPrintable(lines[2]));
    QCOMPARE(lines.mid(3, 2), QStringList({"Inicialização do procedimento", "Tratamento de Crash"}));
    // The rest of the base start-up was skipped (no alert); the window opened all the same.
    QVERIFY(frmAlertas->AlertStack->Shown().isEmpty());
    QVERIFY(frmApresentaNorvadel && frmApresentaNorvadel->isVisible());
    shell.Close();
    QCOMPARE(shell.IniValue(QStringLiteral("Crash.ini"), QStringLiteral("Crash"), QStringLiteral("Crashed")), "0");
}

void TestMainWindow::logAndRunMarkerInTheStateFolder()
{
    // An installed copy: the settings in the program folder, the log and the run marker apart.
    TShell shell;
    // The state folder is a sibling of the program folder.
    shell.StateFolder = shell.Program(QStringLiteral("../estado"));
    QVERIFY(QDir().mkpath(shell.StateFolder));
    WriteAll(shell.StateFolder + QStringLiteral("/Crash.ini"), "[Crash]\r\nFirst=0\r\nCrashed=1\r\n");
    WriteAll(shell.StateFolder + QStringLiteral("/Log.log"),
             "[10/12/2026]\r\n22:10:00-Exception=Ocorreu uma exceção\r\nErro externo.\r\n[9/12/2026]\r\n"
             "08:00:00-OK=Inicialização de aplicativo\r\n\r\n");
    TfrmPrincipalNorvadel* window = shell.Start();
    // The marker and log are read from the state folder, so the crash is detected from those
    // files.
    QVERIFY(window->iCrashDetected());
    QCOMPARE(CrashLogLines, QStringList({"[10/12/2026]", "22:10:00-Exception=Ocorreu uma exceção", "Erro externo."}));
    shell.Close();
    QCOMPARE(TIniFile(shell.StateFolder + QStringLiteral("/Crash.ini"))
                 .ReadString(QStringLiteral("Crash"), QStringLiteral("Crashed"), QStringLiteral("<none>")),
             "0");
    const QString log = QString::fromUtf8(ReadAll(shell.StateFolder + QStringLiteral("/Log.log")));
    QVERIFY2(log.contains(QStringLiteral("-OK=Inicialização de aplicativo")) &&
                 log.contains(QStringLiteral("22:10:00-Exception=Ocorreu uma exceção")),
             qPrintable(log));
    // Nothing of the log or the marker appears in the program folder; BasicConfig.ini still does.
    QVERIFY(!QFile::exists(shell.Program(QStringLiteral("Crash.ini"))));
    QVERIFY(!QFile::exists(shell.Program(QStringLiteral("Log.log"))));
    QVERIFY(QFile::exists(shell.Program(QStringLiteral("BasicConfig.ini"))));
}

void TestMainWindow::dataFolder_data()
{
    QTest::addColumn<QString>("docPath"); // relative to the temporary folder; "-" for none
    QTest::newRow("documents folder of the system") << "-";
    // The trailing separator case and the next one must give the same data folder.
    QTest::newRow("folder set in the basic settings") << "meus/";
    QTest::newRow("folder set without a trailing separator") << "meus";
}

void TestMainWindow::dataFolder()
{
    QFETCH(QString, docPath);
    TShell shell;
    QString documents = shell.Documents();
    if (docPath != QStringLiteral("-")) {
        // With "meus/", documents ends in a separator, and the expected data folder is
        // ".../meus/Obrix/Norvadel" just as for "meus".
        documents = shell.Folder.filePath(docPath);
        shell.ProgramFile(QStringLiteral("BasicConfig.ini"), "[BasicConfig]\r\nDocPath=" + documents.toUtf8() + "\r\n");
    }
    shell.Start();
    const QString expected =
        shell.Folder.filePath(docPath == QStringLiteral("-") ? QStringLiteral("documents") : QStringLiteral("meus")) +
        QStringLiteral("/Obrix/Norvadel");
    QCOMPARE(DataFolder, expected);
    QVERIFY(QFileInfo(DataFolder).isDir());
    // The data folder is made with mode 700.
    QCOMPARE(ModeText(DataFolder), QStringLiteral("700")); // it holds every account's passwords
    // The settings box and the saved DocPath keep the value exactly as it was written, trailing
    // separator included.
    QCOMPARE(frmBasicConfig->edtDocumentFolder->text(), documents);
    shell.Close();
    QCOMPARE(
        shell.IniValue(QStringLiteral("BasicConfig.ini"), QStringLiteral("BasicConfig"), QStringLiteral("DocPath")),
        documents);
}

void TestMainWindow::dataFolderThatCannotBeMadeIsLogged()
{
    TShell shell;
    // A file stands where the documents folder should be.
    shell.ProgramFile(QStringLiteral("arquivo"), "x");
    const QString documents = shell.Program(QStringLiteral("arquivo/docs"));
    shell.ProgramFile(QStringLiteral("BasicConfig.ini"), "[BasicConfig]\r\nDocPath=" + documents.toUtf8() + "\r\n");
    TfrmPrincipalNorvadel* window = shell.Start();
    QVERIFY(window->isVisible());
    // The window still opens. The log names the data folder that could not be made, followed by ":
    // " and the reason.
    QVERIFY2(
        shell.ProgramText(QStringLiteral("Log.log"))
            .contains(QStringLiteral("Não foi possível criar a pasta de dados %1/Obrix/Norvadel: ").arg(documents)),
        qPrintable(shell.ProgramText(QStringLiteral("Log.log"))));
}

void TestMainWindow::openDataFolderIsClosedOnce()
{
    TShell shell;
    const QString data = shell.Documents() + QStringLiteral("/Obrix/Norvadel");
    QVERIFY(QDir().mkpath(data));
    // Mode 0755 lets other users read the folder.
    QVERIFY(SetMode(data, 0755)); // as an earlier version left it
    const QString notice = QStringLiteral("A pasta de dados %1 podia ser lida por outros usuários").arg(data);
    shell.Start();
    QCOMPARE(ModeText(data), QStringLiteral("700"));
    // The first start narrows the folder to 700 and logs the notice once.
    QCOMPARE(shell.ProgramText(QStringLiteral("Log.log")).count(notice), 1);
    shell.Close();
    shell.Start();
    shell.Close();
    // The second start finds the folder already at 700 and adds no notice, so the count stays 1.
    QCOMPARE(shell.ProgramText(QStringLiteral("Log.log")).count(notice), 1);
}

void TestMainWindow::sideBarDocksEachTabOnce()
{
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    TfrmLeftBar* bar = window->FLeftBar.get();
    QVERIFY(bar);
    auto* pages = shell.Find<QTabWidget>(QStringLiteral("pgcUtilities"));
    // The side bar starts with two tabs and Configurações in front.
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(0), "Configurações");
    QCOMPARE(pages->tabText(1), "Login");
    QCOMPARE(pages->currentIndex(), 0);
    QVERIFY(bar->IsDocked(QStringLiteral("Configurações")));
    QVERIFY(!bar->IsDocked(QStringLiteral("Recuperação de senha")));
    // The basic settings offer no choice of password system here.
    QVERIFY(!frmBasicConfig->cxGrpSSenha->isEnabled());
    QVERIFY(shell.Find<QRadioButton>(QStringLiteral("rbSSenha0"))->isChecked());

    // Docking a name already docked brings its tab forward and adds no tab.
    bar->Docar(QStringLiteral("Login"), QString());
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->currentIndex(), 1);             // asked again: only brought forward
    // The name lookup is case-sensitive, so "login" neither adds a tab nor counts as docked.
    bar->Docar(QStringLiteral("login"), QString()); // names match exactly
    QCOMPARE(pages->count(), 2);
    QVERIFY(!bar->IsDocked(QStringLiteral("login")));
    // The side bar waits hidden at the left edge.
    QVERIFY(window->DockPanelUtils->AutoHide());
    QVERIFY(!window->DockPanelUtils->isVisible());
}

void TestMainWindow::background_data()
{
    // Four starts that choose the background picture.
    QTest::addColumn<QString>("bgPath"); // BGPath in BasicConfig.ini: "" for none
    QTest::addColumn<bool>("bgJpg");     // a bg.jpg beside the program
    QTest::addColumn<QString>("shown");  // the picture's file; "" for the designed one
    QTest::newRow("designed picture") << "" << false << "";
    QTest::newRow("bg.jpg beside the program") << "" << true << "program/bg.jpg";
    QTest::newRow("picture of the settings") << "fundo.jpg" << true << "fundo.jpg";
    // A BGPath naming a missing file gives the designed picture, even though a bg.jpg stands
    // beside the program.
    QTest::newRow("missing picture of the settings") << "nada.jpg" << true << "";
}

void TestMainWindow::background()
{
    QFETCH(QString, bgPath);
    QFETCH(bool, bgJpg);
    QFETCH(QString, shown);
    TShell shell;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QDir().mkpath(shell.Program());
    // fundo.jpg is saved in the test folder on every row, but only a BGPath naming it makes it the
    // background.
    QVERIFY(picture.save(shell.Folder.filePath(QStringLiteral("fundo.jpg")), "JPG"));
    if (bgJpg)
        QVERIFY(picture.save(shell.Program(QStringLiteral("bg.jpg")), "JPG"));
    if (!bgPath.isEmpty())
        shell.ProgramFile(QStringLiteral("BasicConfig.ini"),
                          "[BasicConfig]\r\nBGPath=" + shell.Folder.filePath(bgPath).toUtf8() + "\r\n");
    TfrmPrincipalNorvadel* window = shell.Start();
    // An empty FileName means the designed picture; a picture is shown in every row.
    QCOMPARE(window->IMGBasicBacgroud->FileName(), shown.isEmpty() ? QString() : shell.Folder.filePath(shown));
    QVERIFY(!window->IMGBasicBacgroud->Picture().isNull());
}

void TestMainWindow::pressesBeforeLoginGiveLoginMessages()
{
    TShell shell;
    shell.Start();
    // The version label text is fixed.
    QCOMPARE(shell.Find<QLabel>(QStringLiteral("LblVersao"))->text(), "Versão: 1.0.0.4");
    QCOMPARE(frmApresentaNorvadel->FrameTop1->Titulo->text(), "Obrix System BR - Apresentação");
    for (const char* button :
         {"btnCadAposta", "btnLancaConcurso", "btnConferencia", "btnPainelDeControle", "btnOneButton"})
        QTest::mouseClick(shell.Find<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton);
    QCOMPARE(NewsLines(shell), QStringList(5, kLoginMessage));
    // Nothing was opened.
    QCOMPARE(shell.Window->SessionManager()->Sessions().size(), std::size_t(1));
}

void TestMainWindow::loginStateSetsWelcomeTitle()
{
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    // The title takes the name from the login form's name box.
    LoginName = QStringLiteral("Maria Souza");
    if (auto* name = shell.Window->findChild<QLineEdit*>(QStringLiteral("edtLoginName")))
        name->setText(LoginName);
    window->setLogado(true);
    QVERIFY(Logado);
    QCOMPARE(frmApresentaNorvadel->FrameTop1->Titulo->text(), "Bem Vindo - Maria Souza");
    // "Um botão faz tudo" runs: no server answers here, and this user has no group to check.
    shell.ProgramFile(QStringLiteral("Resultados.ini"), "[Download]\r\nURL=http://127.0.0.1:1/\r\n");
    QSignalSpy finished(frmApresentaNorvadel->OneButton(), &TOneButtonRun::Finished);
    QTest::mouseClick(shell.Find<QPushButton>(QStringLiteral("btnOneButton")), Qt::LeftButton);
    // The download line is the only news line right after the press, before the run finishes.
    QCOMPARE(NewsLines(shell), QStringList({"Um botão faz tudo: baixando os resultados novos..."}));
    // The run ends through the Finished signal; the case waits up to 15 seconds for it.
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 15000);
    QCOMPARE(NewsLines(shell).first(), "Um botão faz tudo: não há grupos de apostas para conferir. Cadastre seus "
                                       "jogos em \"Cadastrar Apostas\".");
    // Logging out puts the base title back.
    window->setLogado(false);
    QVERIFY(!Logado);
    QCOMPARE(frmApresentaNorvadel->FrameTop1->Titulo->text(), "Obrix System BR - Buscando o futuro");
    // The logout reaction empties the welcome screen: the summary's rows are emptied, its column
    // titles stay.
    const int rows = frmApresentaNorvadel->advstrngrdAcertos->model()->rowCount();
    static_cast<TfrmLeftBarNorvadel*>(window->FLeftBar.get())->LogoutReaction(nullptr);
    QCOMPARE(frmApresentaNorvadel->FrameTop1->Titulo->text(), "Obrix System BR - Apresentação");
    QVERIFY(NewsLines(shell).isEmpty());
    QAbstractItemModel* grid = frmApresentaNorvadel->advstrngrdAcertos->model();
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Concurso"));
}

void TestMainWindow::workScreenOpensOnceThroughTheRecipe()
{
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    QPointer<TfrmBasic> screen;
    int created = 0;
    // A row holds the button's object name, two texts, a recipe that gets the owner widget and
    // returns the screen, and a check. The recipe builds the screen only when none exists, so it
    // can count creations.
    RegisterWorkScreen({QStringLiteral("btnCadAposta"),
                        QStringLiteral("Cadastro de apostas"),
                        QStringLiteral("Cadastro de apostas"),
                        [&](QWidget* aOwner) -> TfrmBasic* {
                            if (!screen) {
                                screen = new TPlainScreen(aOwner);
                                ++created;
                            }
                            return screen;
                        },
                        {}});
    window->setLogado(true);
    auto* button = shell.Find<QPushButton>(QStringLiteral("btnCadAposta"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    // Two presses call the recipe, but only the first one creates a screen.
    QCOMPARE(created, 1);
    QCOMPARE(screen->parentWidget(), window->DockPanelWorks);
    QVERIFY(screen->isVisible());
    TWinSession* principal = window->SessionManager()->Session();
    QCOMPARE(principal->SessionName(), "Principal");
    // The screen's button comes after the first button of the Principal session, and it can be
    // closed.
    QCOMPARE(principal->Buttons().size(), std::size_t(2));
    QCOMPARE(principal->Buttons()[1]->Name(), "Cadastro de apostas");
    QVERIFY(principal->Buttons()[1]->iCanClose());

    // The checking screen hides itself again when it cannot proceed; its button stays.
    QPointer<TfrmBasic> checking;
    RegisterWorkScreen({QStringLiteral("btnConferencia"), QStringLiteral("Conferência"),
                        QStringLiteral("Conferência de resultados"),
                        [&](QWidget* aOwner) -> TfrmBasic* {
                            if (!checking)
                                checking = new TPlainScreen(aOwner);
                            return checking;
                        },
                        [](TfrmBasic*) { return false; }});
    QTest::mouseClick(shell.Find<QPushButton>(QStringLiteral("btnConferencia")), Qt::LeftButton);
    QCOMPARE(principal->Buttons().size(), std::size_t(3));
    QCOMPARE(principal->Buttons()[2]->Name(), "Conferência");
    QVERIFY(principal->Buttons()[2]->ButtonAction()->isVisible());
    QVERIFY(!checking->isVisible());
}

void TestMainWindow::controlPanelDocksItsWindows()
{
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    window->setLogado(true);
    QTest::mouseClick(shell.Find<QPushButton>(QStringLiteral("btnPainelDeControle")), Qt::LeftButton);
    // The press makes the control panel the current session.
    TWinSession* panel = window->SessionManager()->Session();
    QCOMPARE(panel->SessionName(), "Painel de Controle");
    QCOMPARE(panel->SessionHint(), "Sessão de configuração");
    // The panel has four buttons, in this order.
    QCOMPARE(panel->Buttons().size(), std::size_t(4));
    QCOMPARE(panel->Buttons()[0]->Name(), "Alertas");
    QCOMPARE(panel->Buttons()[1]->Name(), "Crash");
    QCOMPARE(panel->Buttons()[2]->Name(), "Conexão");
    QCOMPARE(panel->Buttons()[3]->Name(), "Config Específica");
    // Of the panel's windows, only Config Específica is shown, and the welcome screen is hidden.
    QVERIFY(!frmAlertas->isVisible()); // hidden behind its button
    QVERIFY(panel->Buttons()[0]->ButtonAction()->isVisible());
    QVERIFY(frmConfigEspec->isVisible());
    QVERIFY(!frmApresentaNorvadel->isVisible());
    // "X" only hides the control panel's windows.
    QTest::mouseClick(frmConfigEspec->FrameTop1->btnCloseForm, Qt::LeftButton);
    QVERIFY(!frmConfigEspec->isVisible());
    QVERIFY(panel->Buttons()[3]->ButtonAction()->isVisible());
    // Closing with "X" leaves the window's button with the winMinimized state.
    QCOMPARE(panel->Buttons()[3]->WinState(), winMinimized);
}

void TestMainWindow::handlerExceptionIsLoggedAndWindowGoesOn_data()
{
    // Kind 0 throws EConvertError, 1 throws EAbort, and 2 throws an int. logged is the detail line
    // expected under the new log entry.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("logged"); // the detail line of the new log entry; "" for no entry
    QTest::addColumn<QStringList>("told");
    // The log detail is a fixed text, not the exception's own message, and no message is shown.
    QTest::newRow("conversion error") << 0 << "Erro de Conversão de tipos." << QStringList();
    // EAbort leaves the log unchanged and shows nothing.
    QTest::newRow("silent abort") << 1 << "" << QStringList();
    QTest::newRow("not an exception object") << 2 << "Exceção desconhecida." << QStringList({"Exceção desconhecida."});
}

void TestMainWindow::handlerExceptionIsLoggedAndWindowGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, logged);
    QFETCH(QStringList, told);
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    RegisterWorkScreen({QStringLiteral("btnLancaConcurso"),
                        QStringLiteral("Lança Concurso"),
                        QStringLiteral("Cadastro de concursos"),
                        [kind](QWidget*) -> TfrmBasic* {
                            if (kind == 1)
                                throw EAbort(QStringLiteral("parar"));
                            if (kind == 2)
                                throw 42;
                            throw EConvertError(QStringLiteral("'x' não é um número"));
                        },
                        {}});
    window->setLogado(true);
    const QString before = shell.ProgramText(QStringLiteral("Log.log"));
    QTest::mouseClick(shell.Find<QPushButton>(QStringLiteral("btnLancaConcurso")), Qt::LeftButton);
    const QString after = shell.ProgramText(QStringLiteral("Log.log"));
    // The log is read before and after the press; no entry means it must be unchanged.
    if (logged.isEmpty())
        QCOMPARE(after, before);
    else
        QVERIFY2(after.contains(QStringLiteral("-Exception=Ocorreu uma exceção\r\n") + logged + QStringLiteral("\r\n")),
                 qPrintable(after));
    QCOMPARE(shell.Answers->Messages, told);
    // The window goes on with the next event; "Um botão faz tudo", which opens the same screen on
    // its way, ends its run with the exception instead of waiting for ever.
    QTest::mouseClick(shell.Find<QPushButton>(QStringLiteral("btnOneButton")), Qt::LeftButton);
    // The run shows its download line and ends at once when the screen fails to open, so it is no
    // longer running.
    QCOMPARE(NewsLines(shell), QStringList({"Um botão faz tudo: baixando os resultados novos..."}));
    QVERIFY(!frmApresentaNorvadel->OneButton()->Running());
}

void TestMainWindow::alertsTakeHeaderAndTimeFromIni()
{
    {
        TShell shell;
        shell.Start();
        // When Alertas.ini is missing, the start writes Duracao=9400 and the default name.
        QCOMPARE(shell.IniValue(QStringLiteral("Alertas.ini"), QStringLiteral("Alerta"), QStringLiteral("Duracao")),
                 "9400");
        QCOMPARE(shell.IniValue(QStringLiteral("Alertas.ini"), QStringLiteral("Alerta"), QStringLiteral("Nome")),
                 "Digite seu nome aqui");
        const QList<TDesktopAlert*> alerts = frmAlertas->AlertStack->Shown();
        QCOMPARE(alerts.size(), 1);
        // The header is the name from the file, " - ", then the text for the alert's type.
        QCOMPARE(alerts[0]->HeaderText(), "Digite seu nome aqui - Alerta Basico");
        QCOMPARE(alerts[0]->MessageText(), "Inicialização básica finalizada!");
        QCOMPARE(alerts[0]->DisplayTime(), 9400);
    }
    TShell shell;
    shell.ProgramFile(QStringLiteral("Alertas.ini"), "[Alerta]\r\nDuracao=300\r\nNome=Ana\r\n");
    shell.Start();
    QPointer<TDesktopAlert> alert = frmAlertas->AlertStack->Shown().value(0);
    QVERIFY(alert);
    QCOMPARE(alert->HeaderText(), "Ana - Alerta Basico");
    QCOMPARE(alert->DisplayTime(), 300);
    QTRY_VERIFY(!alert); // closed and released after its time

    // "Aceitar" stores the settings; only alerts made afterwards take them.
    TDesktopAlert* earlier = frmAlertas->CreateAlerta(talHelp);
    // An empty header text gives a later header that starts with " - ".
    frmAlertas->edtHeaderText->setText(QString());
    frmAlertas->spinDuration->setValue(2000);
    QTest::mouseClick(frmAlertas->cxBtnAceitar, Qt::LeftButton);
    // Aceitar confirms with a message and writes the new duration to the file.
    QCOMPARE(shell.Answers->Messages, QStringList({"Gravado!"}));
    QCOMPARE(shell.IniValue(QStringLiteral("Alertas.ini"), QStringLiteral("Alerta"), QStringLiteral("Duracao")),
             "2000");
    TDesktopAlert* later = frmAlertas->CreateAlerta(talWarning);
    QCOMPARE(earlier->HeaderText(), "Ana - Alerta auxiliar");
    QCOMPARE(earlier->DisplayTime(), 300);
    // Only the alert made after Aceitar takes the empty name and the 2000 duration.
    QCOMPARE(later->HeaderText(), " - Alerta vermelho");
    QCOMPARE(later->DisplayTime(), 2000);
}

void TestMainWindow::alertsStackWithoutCovering()
{
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    for (TAlertTypes kind : {talWarning, talHelp, talInformation}) {
        TDesktopAlert* alert = frmAlertas->CreateAlerta(kind);
        alert->setMessageText(QStringLiteral("mensagem"));
        alert->ShowOver(window);
    }
    const QList<TDesktopAlert*> alerts = frmAlertas->AlertStack->Shown();
    // Three new alerts plus the start-up alert give four.
    QCOMPARE(alerts.size(), 4);
    // Checks every pair, not just neighbours.
    for (int i = 0; i < alerts.size(); ++i)
        for (int j = i + 1; j < alerts.size(); ++j)
            QVERIFY(!alerts[i]->frameGeometry().intersects(alerts[j]->frameGeometry()));
    // When one goes, the others close up and still do not cover one another.
    alerts[1]->close();
    // Closing the second alert leaves three; each one must still not cover its neighbour.
    const QList<TDesktopAlert*> rest = frmAlertas->AlertStack->Shown();
    QCOMPARE(rest.size(), 3);
    QVERIFY(!rest[0]->frameGeometry().intersects(rest[1]->frameGeometry()));
    QVERIFY(!rest[1]->frameGeometry().intersects(rest[2]->frameGeometry()));
}

void TestMainWindow::specificSettingsWithoutFile()
{
    TShell shell;
    shell.Start();
    // The boxes that are checked when no ConfigEspec.ini exists; every other box in the list must
    // be clear.
    const QStringList checked = {"chk4", "chk5", "chk6", "chkBackupAoSair", "chkGruposManual", "chkConcursosUltimos"};
    for (const char* name : {"chk1", "chk2", "chk3", "chk4", "chk5", "chk6", "chkBackupAoSair", "chkGruposMarcados",
                             "chkGruposManual", "chkConcursosNovos", "chkConcursosUltimos"})
        QVERIFY2(shell.Find<QCheckBox>(QString::fromLatin1(name))->isChecked() ==
                     checked.contains(QString::fromLatin1(name)),
                 name);
    QCOMPARE(frmConfigEspec->seUltimos->value(), 10);
    // The pairs stay exclusive whichever box the user clicks.
    frmConfigEspec->chkConcursosNovos->setChecked(true);
    QVERIFY(!frmConfigEspec->chkConcursosUltimos->isChecked());
    frmConfigEspec->chkConcursosNovos->setChecked(false);
    QVERIFY(frmConfigEspec->chkConcursosUltimos->isChecked());
    frmConfigEspec->chkConcursosUltimos->setChecked(false);
    QVERIFY(frmConfigEspec->chkConcursosNovos->isChecked());
    // Clearing Novos checks Últimos again, so the file saves ConcursosUltimos=1.
    frmConfigEspec->chkConcursosNovos->setChecked(false);
    shell.Close();
    // The whole file is compared, so key order, section order, blank lines and CRLF ends all
    // count.
    QCOMPARE(shell.ProgramText(QStringLiteral("ConfigEspec.ini")),
             "[Resumo]\r\nSolitario=0\r\nDuque=0\r\nTerno=0\r\nQuadra=1\r\nQuina=1\r\nSena=1\r\n\r\n"
             "[Backup]\r\nAoSair=1\r\n\r\n"
             "[OneButton]\r\nGrupoMarcado=0\r\nGrupoManual=1\r\nConcursosNovos=0\r\nConcursosUltimos=1\r\n"
             "ConcursosUltimosValue=10\r\nAoIniciar=0\r\n");
}

void TestMainWindow::specificSettingsLoad_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("marcados");
    QTest::addColumn<bool>("novos");
    QTest::addColumn<int>("ultimos");
    QTest::newRow("saved states come back")
        << QByteArray("[OneButton]\r\nGrupoMarcado=1\r\nGrupoManual=0\r\nConcursosNovos=1\r\nConcursosUltimos=0\r\n"
                      "ConcursosUltimosValue=25\r\n")
        << true << true << 25;
    // When both boxes of a pair read 1, the second key's box ends checked: Manual and Últimos.
    QTest::newRow("both 1: the second key wins")
        << QByteArray("[OneButton]\r\nGrupoMarcado=1\r\nGrupoManual=1\r\nConcursosNovos=1\r\nConcursosUltimos=1\r\n")
        << false << false << 10;
    // When both read 0, the first key's box is checked instead.
    QTest::newRow("both 0: the first key's box ends checked")
        << QByteArray("[OneButton]\r\nGrupoMarcado=0\r\nGrupoManual=0\r\nConcursosNovos=0\r\nConcursosUltimos=0\r\n")
        << true << true << 10;
    // A count that is not a number reads as 10. Missing pair keys also leave Manual and Últimos
    // checked.
    QTest::newRow("not a number reads as the default")
        << QByteArray("[OneButton]\r\nConcursosUltimosValue=dez\r\n") << false << false << 10;
}

void TestMainWindow::specificSettingsLoad()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, marcados);
    QFETCH(bool, novos);
    QFETCH(int, ultimos);
    TShell shell;
    shell.ProgramFile(QStringLiteral("ConfigEspec.ini"), file);
    shell.Start();
    QCOMPARE(frmConfigEspec->chkGruposMarcados->isChecked(), marcados);
    QCOMPARE(frmConfigEspec->chkGruposManual->isChecked(), !marcados);
    QCOMPARE(frmConfigEspec->chkConcursosNovos->isChecked(), novos);
    QCOMPARE(frmConfigEspec->chkConcursosUltimos->isChecked(), !novos);
    QCOMPARE(frmConfigEspec->seUltimos->value(), ultimos);
}

void TestMainWindow::basicSettingsRestartMessage_data()
{
    QTest::addColumn<bool>("folderStored");
    QTest::addColumn<bool>("folderChanged");
    QTest::addColumn<int>("messages"); // after two presses of "Aceitar"
    QTest::newRow("stored folder, unchanged") << true << false << 0;
    // Each press of Aceitar shows the restart message, so two presses give two.
    QTest::newRow("stored folder, changed") << true << true << 2;
    // The first run fills the folder in after the form took it: the message shows.
    QTest::newRow("first run") << false << false << 2;
}

void TestMainWindow::basicSettingsRestartMessage()
{
    QFETCH(bool, folderStored);
    QFETCH(bool, folderChanged);
    QFETCH(int, messages);
    TShell shell;
    if (folderStored)
        shell.ProgramFile(QStringLiteral("BasicConfig.ini"),
                          "[BasicConfig]\r\nDocPath=" + shell.Documents().toUtf8() + "\r\n");
    shell.Start();
    if (folderChanged) {
        // The scripted folder answer becomes the chosen documents folder.
        shell.Answers->PathAnswers = {shell.Folder.filePath(QStringLiteral("outra"))};
        QTest::mouseClick(frmBasicConfig->lblPersonalFolder, Qt::LeftButton);
        QCOMPARE(frmBasicConfig->edtDocumentFolder->text(), shell.Folder.filePath(QStringLiteral("outra")));
    }
    QTest::mouseClick(frmBasicConfig->btn1, Qt::LeftButton);
    QTest::mouseClick(frmBasicConfig->btn1, Qt::LeftButton);
    QCOMPARE(shell.Answers->Messages,
             QStringList(messages, "É necessário reiniciar a aplicação para as alterações terem efeito."));
    // The password system is saved as 0 in every row.
    QCOMPARE(shell.IniValue(QStringLiteral("BasicConfig.ini"), QStringLiteral("BasicConfig"), QStringLiteral("SSenha")),
             "0");
}

void TestMainWindow::basicSettingsDialogsOpenWhereTheFilesAre_data()
{
    // Each row sets the background path box before the dialogs open.
    QTest::addColumn<QString>("picture"); // the background picture set, in the test's folder; empty: none
    QTest::addColumn<QString>("opensIn"); // where the picture dialog opens, in the test's folder
    QTest::newRow("no picture: the documents folder") << ""
                                                      << "documents";
    QTest::newRow("the current picture's folder") << "fotos/praia.jpg"
                                                  << "fotos";
    // "fotos" is made before start and "sumiu" never is, so a path whose folder is missing falls
    // back to the documents folder.
    QTest::newRow("a picture whose folder is gone") << "sumiu/praia.jpg"
                                                    << "documents";
}

void TestMainWindow::basicSettingsDialogsOpenWhereTheFilesAre()
{
    QFETCH(QString, picture);
    QFETCH(QString, opensIn);
    TShell shell;
    QVERIFY(QDir().mkpath(shell.Folder.filePath(QStringLiteral("fotos"))));
    shell.Start();
    frmBasicConfig->edtPathBasicBG->setText(picture.isEmpty() ? QString() : shell.Folder.filePath(picture));
    QTest::mouseClick(frmBasicConfig->lblbackground, Qt::LeftButton);
    QTest::mouseClick(frmBasicConfig->lblPersonalFolder, Qt::LeftButton);
    // The picture dialog uses a JPG filter; the folder dialog is given none, recorded as an empty
    // filter.
    QCOMPARE(shell.Answers->PathFilters, QStringList({"Imagens JPG (*.jpg)", QString()}));
    // The folder dialog opens at the documents folder in every row.
    QCOMPARE(shell.Answers->PathFolders, QStringList({shell.Folder.filePath(opensIn), shell.Documents()}));
}

void TestMainWindow::panelsRevealNearTheirEdge_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("utils");
    // Points are in dock-site coordinates, near the left or the top edge.
    QTest::newRow("left edge") << QPoint(10, 300) << false << true;
    QTest::newRow("top edge") << QPoint(300, 10) << true << false;
    // At the corner, only the menu comes out.
    QTest::newRow("corner: the menu only") << QPoint(10, 10) << true << false;
    QTest::newRow("middle") << QPoint(300, 300) << false << false;
    // A negative y counts from the bottom of the dock site: the window buttons.
    QTest::newRow("left edge, beside the window buttons") << QPoint(10, -5) << false << false;
}

void TestMainWindow::panelsRevealNearTheirEdge()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, menu);
    QFETCH(bool, utils);
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    if (pos.y() < 0)
        pos.ry() += window->dxDockSite1->height();
    // Calls the handler directly, without moving the cursor.
    window->dxDockSite1MouseMove(pos);
    QCOMPARE(window->DockPanelMenu->isVisible(), menu);
    QCOMPARE(window->DockPanelUtils->isVisible(), utils);
}

void TestMainWindow::revealedPanelSlidesBackWhenTheMouseLeaves_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QPoint>("edge"); // where the mouse brings the panel out
    QTest::addColumn<QPoint>("on");   // a point on the panel
    QTest::addColumn<QPoint>("off");  // a point of the work area off the panel
    // Each row gives three points: the edge that brings the panel out, a point on the shown panel,
    // and a point in the work area.
    QTest::newRow("Utilidades") << "DockPanelUtils" << QPoint(10, 300) << QPoint(150, 300) << QPoint(600, 300);
    QTest::newRow("Menu") << "DockPanelMenu" << QPoint(300, 10) << QPoint(300, 40) << QPoint(300, 400);
}

void TestMainWindow::revealedPanelSlidesBackWhenTheMouseLeaves()
{
    QFETCH(QString, panel);
    QFETCH(QPoint, edge);
    QFETCH(QPoint, on);
    QFETCH(QPoint, off);
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    auto* dock = shell.Find<TDockPanel>(panel);
    MouseTo(window, edge);
    QVERIFY(dock->isVisible());
    MouseTo(window, on);
    QVERIFY(dock->isVisible());
    // While the cursor is on the panel, no hide is pending.
    QVERIFY(!dock->HidePending());
    MouseTo(window, off);
    // The panel hides only after a delay, so the check retries.
    QTRY_VERIFY(!dock->isVisible());
    // It comes out again at the next approach.
    MouseTo(window, edge);
    QVERIFY(dock->isVisible());
}

// While the user types in the side bar it stays out, wherever the mouse goes; once the focus
// and the mouse are both elsewhere it slides back.
void TestMainWindow::revealedPanelStaysWhileItHasTheFocus()
{
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    // The window must be active for setFocus to move the real focus.
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    TDockPanel* utils = window->DockPanelUtils;
    MouseTo(window, QPoint(10, 300));
    QVERIFY(utils->isVisible());
    window->FLeftBar->ShowTab(QStringLiteral("Login"), true);
    auto* password = shell.Find<QLineEdit>(QStringLiteral("edtLoginSenha"));
    password->setFocus();
    QTRY_VERIFY(password->hasFocus());
    MouseTo(window, QPoint(600, 300));
    // With the password box focused, the pending hide is dropped even though the cursor is away.
    QTRY_VERIFY(!utils->HidePending());
    QVERIFY(utils->isVisible());
    QTest::keyClicks(password, QStringLiteral("segredo"));
    QVERIFY(utils->isVisible());
    // The focus goes to the work area (a shortcut, a program step): the mouse is away already.
    shell.Find<QPushButton>(QStringLiteral("btnCadAposta"))->setFocus();
    QTRY_VERIFY(!utils->isVisible());
}

void TestMainWindow::aboutAndHelpLinks()
{
    TShell shell;
    shell.Start();
    QString caption;
    QString news;
    // A zero-delay shot runs inside the about box's modal loop. It records the caption and the
    // notice text, presses the update button, which adds "Não implementado nesta versão", and
    // closes the box.
    QTimer::singleShot(0, [&] {
        if (auto* about = qobject_cast<TfrmSobreNorvadel*>(QApplication::activeModalWidget())) {
            caption = about->windowTitle();
            news = about->cxMemoNoticias->toPlainText();
            QTest::mouseClick(about->btnAtualizar, Qt::LeftButton);
            about->reject();
        }
    });
    QTest::mouseClick(frmApresentaNorvadel->lbl2, Qt::LeftButton);
    QCOMPARE(caption, "Sobre - Norvadel");
    // The licence the program is given under.
    QVERIFY2(news.contains(QStringLiteral("Licença Pública Geral GNU (GPL), versão 3 ou (a seu critério) qualquer "
                                          "versão posterior")),
             qPrintable(news));
    QTest::mouseClick(frmApresentaNorvadel->lbl3, Qt::LeftButton);
    QCOMPARE(shell.Answers->Messages,
             QStringList({"Não implementado nesta versão",
                          "Arquivo de ajuda não encontrado: " + shell.Program(QStringLiteral("ajuda/index.html"))}));
}

void TestMainWindow::helpOpensTheGuideOrTheChm_data()
{
    QTest::addColumn<QStringList>("files"); // "program/..." or "data/..." (the installed data folder)
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("byTheDesktop"); // else in the help window
    QTest::newRow("the guide beside the program")
        << QStringList{"program/ajuda/index.html", "data/ajuda/index.html"} << "program/ajuda/index.html" << false;
    QTest::newRow("the installed guide") << QStringList{"data/ajuda/index.html"} << "data/ajuda/index.html" << false;
    // Norvadel.chm beside the program wins over the installed guide and goes to the desktop, not
    // to the help window.
    QTest::newRow("a Norvadel.chm in the program folder")
        << QStringList{"program/Norvadel.chm", "data/ajuda/index.html"} << "program/Norvadel.chm" << true;
}

void TestMainWindow::helpOpensTheGuideOrTheChm()
{
    QFETCH(QStringList, files);
    QFETCH(QString, opened);
    QFETCH(bool, byTheDesktop);
    TShell shell;
    const auto path = [&](const QString& aFile) {
        // Files are placed relative to the program folder's parent, so "program/..." lands in the
        // program folder.
        return QDir::cleanPath(shell.Program(QStringLiteral("../") + aFile));
    };
    for (const QString& file : files) {
        QVERIFY(QDir().mkpath(QFileInfo(path(file)).path()));
        WriteAll(path(file), "<html><body><h1>Guia do usuário</h1></body></html>");
    }
    shell.Start();
    // As an installed copy looks: the program folder first, then the data folder.
    ResourceFolders = {shell.Program(), path(QStringLiteral("data"))};
    // Takes over file URLs, so a desktop open is recorded instead of carried out.
    TOpenedFiles desktop;
    QTest::mouseClick(frmApresentaNorvadel->lbl3, Qt::LeftButton);
    QCOMPARE(shell.Answers->Messages, QStringList());
    QCOMPARE(desktop.Files, byTheDesktop ? QStringList{path(opened)} : QStringList());
    // The guide needs no browser: the program shows it in a window of its own.
    QCOMPARE(bool(frmAjuda), !byTheDesktop);
    if (byTheDesktop)
        return;
    QTRY_VERIFY(frmAjuda->isVisible());
    QCOMPARE(frmAjuda->windowTitle(), "Ajuda do Norvadel");
    QCOMPARE(frmAjuda->txtAjuda->source(), QUrl::fromLocalFile(path(opened)));
    QVERIFY(frmAjuda->txtAjuda->toPlainText().contains(QStringLiteral("Guia do usuário")));
    // A second press brings the same window to the front.
    QPointer<TfrmAjuda> first = frmAjuda.data();
    QTest::mouseClick(frmApresentaNorvadel->lbl3, Qt::LeftButton);
    // The second press reuses the same window.
    QCOMPARE(frmAjuda.data(), first.data());
    shell.Close();
    // Closing the shell deletes the help window, which clears the QPointer.
    QTRY_VERIFY(!first);
}

void TestMainWindow::helpWindowFollowsLinks()
{
    // A guide of two pages with a picture, as the installed one is laid out.
    QTemporaryDir folder;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(folder.filePath(QStringLiteral("tela.png"))));
    WriteAll(folder.filePath(QStringLiteral("index.html")),
             "<html><body><h1>Início do guia</h1><p><img src=\"tela.png\"></p>"
             "<p><a href=\"outra.html#fim\">Outra página</a></p></body></html>");
    WriteAll(folder.filePath(QStringLiteral("outra.html")),
             "<html><body><h1>Outra página</h1><p id=\"fim\">Fim da outra página.</p></body></html>");
    QWidget owner;
    TfrmAjuda* help = TfrmAjuda::Show(&owner, folder.filePath(QStringLiteral("index.html")));
    // Deletes the help window at scope end, even after a failed check.
    const auto closeHelp = qScopeGuard([] { delete frmAjuda.data(); });
    QTRY_VERIFY(help->isVisible());

    // The picture beside the page is shown.
    const QVariant image = help->txtAjuda->document()->resource(
        QTextDocument::ImageResource, QUrl::fromLocalFile(folder.filePath(QStringLiteral("tela.png"))));
    // The loaded resource may be stored as either a QImage or a QPixmap.
    QVERIFY2(image.isValid() && (!image.value<QImage>().isNull() || !image.value<QPixmap>().isNull()),
             "the picture of the page was not loaded");

    // Tab reaches the link, Enter follows it; "Voltar" comes back and "Início" returns to the start.
    QVERIFY(!help->btnVoltar->isEnabled());
    help->txtAjuda->setFocus();
    // In a fresh page, Tab reaches the first link and Return follows it.
    QTest::keyClick(help->txtAjuda, Qt::Key_Tab);
    QTest::keyClick(help->txtAjuda, Qt::Key_Return);
    // The new source keeps the #fim fragment.
    QCOMPARE(help->txtAjuda->source(),
             QUrl::fromLocalFile(folder.filePath(QStringLiteral("outra.html"))).resolved(QUrl(QStringLiteral("#fim"))));
    QVERIFY(help->txtAjuda->toPlainText().contains(QStringLiteral("Fim da outra página.")));
    QVERIFY(help->btnVoltar->isEnabled());
    QTest::mouseClick(help->btnVoltar, Qt::LeftButton);
    QCOMPARE(help->txtAjuda->source(), QUrl::fromLocalFile(folder.filePath(QStringLiteral("index.html"))));
    QVERIFY(help->btnAvancar->isEnabled());
    // Avancar and then Início must end back at index.html.
    QTest::mouseClick(help->btnAvancar, Qt::LeftButton);
    QTest::mouseClick(help->btnInicio, Qt::LeftButton);
    QCOMPARE(help->txtAjuda->source(), QUrl::fromLocalFile(folder.filePath(QStringLiteral("index.html"))));
}

void TestMainWindow::helpWindowHandsWebAddressesToTheDesktop()
{
    QTemporaryDir folder;
    WriteAll(folder.filePath(QStringLiteral("index.html")),
             "<html><body><p><a href=\"https://loterias.example/megasena\">Página da loteria</a></p></body></html>");
    auto answers = std::make_shared<Dialogs::TScriptedHandler>();
    Dialogs::SetHandler(answers);
    QWidget owner;
    TfrmAjuda* help = TfrmAjuda::Show(&owner, folder.filePath(QStringLiteral("index.html")));
    // Deletes the help window and clears the handler at scope end, even after a failed check.
    const auto cleanUp = qScopeGuard([] {
        delete frmAjuda.data();
        Dialogs::SetHandler(nullptr);
    });
    const auto follow = [&] {
        help->txtAjuda->setFocus();
        // Ctrl+Home puts the cursor at the start, so each Tab reaches the same link.
        QTest::keyClick(help->txtAjuda, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(help->txtAjuda, Qt::Key_Tab);
        QTest::keyClick(help->txtAjuda, Qt::Key_Return);
    };

    // A desktop that opens it: the address goes there, and the guide stays.
    TOpenedUrls desktop(QStringLiteral("https"));
    follow();
    QCOMPARE(desktop.Urls, QStringList{QStringLiteral("https://loterias.example/megasena")});
    QCOMPARE(answers->Messages, QStringList());
    // An address the desktop takes leaves the guide on its page.
    QCOMPARE(help->txtAjuda->source(), QUrl::fromLocalFile(folder.filePath(QStringLiteral("index.html"))));

    // No browser at all (nothing on the PATH to open it with): a message says so.
    desktop.Stop();
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    // PATH and BROWSER are put back when the case ends. An unset BROWSER reads as null, so it is
    // unset again rather than set to empty.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        browser.isNull() ? qunsetenv("BROWSER") : qputenv("BROWSER", browser);
    });
    // With an empty PATH and no BROWSER, no program can be found to open the address.
    qputenv("PATH", "");
    qunsetenv("BROWSER");
    follow();
    QCOMPARE(answers->Messages,
             QStringList{QStringLiteral("Não foi possível abrir o endereço: https://loterias.example/megasena")});
}

void TestMainWindow::enterMovesTheFocusLikeTab()
{
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    // Brings the utilities panel out, so the settings widgets can take the focus.
    window->dxDockSite1MouseMove(QPoint(10, 300));
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    frmBasicConfig->edtPathBasicBG->setFocus();
    QTRY_VERIFY(frmBasicConfig->edtPathBasicBG->hasFocus());
    // Enter in a line edit moves the focus on, as Tab does.
    QTest::keyClick(frmBasicConfig->edtPathBasicBG, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), frmBasicConfig->lblPersonalFolder);
    // A button keeps its Enter.
    frmBasicConfig->cxButton6->setFocus();
    QTest::keyClick(frmBasicConfig->cxButton6, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), frmBasicConfig->cxButton6);
}

void TestMainWindow::endRequestClosesInOrder()
{
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    QSignalSpy closed(window, &TfrmPrincipal::Closed);
    // With a window set, the end request closes that window.
    static_cast<TNorvadelApplication*>(qApp)->CloseOnEndRequest(window);
    std::raise(SIGTERM);
    // Waits up to 10 seconds for the window's Closed signal.
    QVERIFY(closed.wait(10000));
    // Crashed=0 shows the close went through the orderly path.
    QCOMPARE(shell.IniValue(QStringLiteral("Crash.ini"), QStringLiteral("Crash"), QStringLiteral("Crashed")), "0");
    static_cast<TNorvadelApplication*>(qApp)->CloseOnEndRequest(nullptr);
}

void TestMainWindow::desktopCloseAfterFailedSaveAsksNothing()
{
    // At logout no one answers a message: the close must not wait for one.
    REQUIRE_FILE_MODES();
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    window->setLogado(true);
    QTest::mouseClick(shell.Find<QPushButton>(QStringLiteral("btnLancaConcurso")), Qt::LeftButton);
    QVERIFY(frmLancaRes);
    QTRY_VERIFY(frmLancaRes->isVisible());
    // The contests cannot be written any more: the new contest stays unsaved.
    const QString data = DataFolder;
    // Mode 0500 makes the data folder read-only, so the contest file cannot be written; the guard
    // restores 0700 even after a failed check.
    QVERIFY(SetMode(data, 0500));
    const auto restore = qScopeGuard([data] { SetMode(data, 0700); });
    const QStringList drawn{"04", "15", "23", "38", "41", "60"};
    for (int i = 0; i < 6; ++i)
        shell.Find<QLineEdit>(QStringLiteral("cxtxtdt%1").arg(i + 1))->setText(drawn[i]);
    shell.Find<QPushButton>(QStringLiteral("btnResAdd"))->click();
    // The read-only folder takes no lock file beside the contests: nothing is written.
    const QString failure = QStringLiteral("Não foi possível gravar o arquivo \"%1/Concursos.inx\"").arg(data);
    // The failed save reports exactly one message naming Concursos.inx.
    QVERIFY2(shell.Answers->Messages.filter(failure).size() == 1, qPrintable(shell.Answers->Messages.join('|')));
    // Cleared so the check after the close sees only messages from the close.
    shell.Answers->Messages.clear();

    QSignalSpy closed(window, &TfrmPrincipal::Closed);
    static_cast<TNorvadelApplication*>(qApp)->CloseOnEndRequest(window);
    std::raise(SIGTERM);
    QVERIFY(closed.wait(10000));
    // During the end-request close, neither a message nor a modal form is shown.
    QVERIFY2(shell.Answers->Messages.isEmpty(), qPrintable(shell.Answers->Messages.join('|')));
    QVERIFY(shell.Answers->ModalForms.isEmpty());
    const QString log = shell.ProgramText(QStringLiteral("Log.log"));
    // The message not shown is logged once, with its own prefix.
    QCOMPARE(log.count(QStringLiteral("Mensagem não mostrada no encerramento pelo sistema: ") + failure), 1);
    QCOMPARE(shell.IniValue(QStringLiteral("Crash.ini"), QStringLiteral("Crash"), QStringLiteral("Crashed")), "0");

    // The next start tells it, once.
    static_cast<TNorvadelApplication*>(qApp)->EndRequestClear();
    shell.Close();
    QVERIFY(SetMode(data, 0700));
    shell.Start();
    const QList<TDesktopAlert*> alerts = frmAlertas->AlertStack->Shown();
    QVERIFY(std::any_of(alerts.begin(), alerts.end(),
                        [&](const TDesktopAlert* aAlert) { return aAlert->MessageText().contains(failure); }));
    // The next start shows the failure in an alert, and no Encerramento.txt remains in the program
    // folder.
    QVERIFY(!QFileInfo::exists(shell.Program(QStringLiteral("Encerramento.txt"))));
}

void TestMainWindow::saveLeftoversRemovedAtStart()
{
    TShell shell;
    const QString data = shell.Documents() + QStringLiteral("/Obrix/Norvadel");
    QVERIFY(QDir().mkpath(data + QStringLiteral("/ana")));
    const QString killed = data + QStringLiteral("/ana/Apostas.inx.3fa2c1.tmp");
    const QString running = data + QStringLiteral("/Concursos.inx.77e0d4.tmp");
    const QString program = shell.Program(QStringLiteral("BasicConfig.ini.0c0c0c.tmp"));
    shell.ProgramFile(QStringLiteral("BasicConfig.ini.0c0c0c.tmp"), "x");
    for (const QString& name : {killed, running}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Only these two get a modification time two days back; the other keeps the current time.
    for (const QString& name : {killed, program}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    }
    shell.Start();
    QVERIFY(!QFileInfo::exists(killed));
    QVERIFY(!QFileInfo::exists(program));
    // The leftover with the current time is kept.
    QVERIFY(QFileInfo::exists(running));
    // The log line lists each removed file.
    const QString log = shell.ProgramText(QStringLiteral("Log.log"));
    QVERIFY2(log.contains(QStringLiteral("Removidos os arquivos temporários de gravações interrompidas: ")) &&
                 log.contains(killed) && log.contains(program),
             qPrintable(log));
}

int main(int argc, char** argv)
{
    // The application object is built before the test object and the cases run.
    TNorvadelApplication app(argc, argv);
    TestMainWindow test;
    return RunShellTests(test, argc, argv);
}

#include "TestMainWindow.moc"
