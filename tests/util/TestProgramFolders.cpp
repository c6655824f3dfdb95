// Where the program keeps its own files: the executable's folder or the configuration folder, the
// state folder of the log and the run marker, and where it finds its read-only resources.

#include "util/ProgramFolders.h"
#include "tests/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestProgramFolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programFolder_data();
    void programFolder();
    void configFolderThatCannotBeCreated();
    void stateFilesOfAnEarlierVersionMove_data();
    void stateFilesOfAnEarlierVersionMove();
    void stateFolderOfTheUser_data();
    void stateFolderOfTheUser();
    void buildCopyKeepsItsStateBesideTheExecutable();
    void resourceLookupOrder();

private:
    QTemporaryDir FDir;
    QString Path(const QString& aName) const { return FDir.filePath(aName); }
};

void TestProgramFolders::programFolder_data()
{
    QTest::addColumn<bool>("exeWritable");
    QTest::addColumn<bool>("installed"); // the data folder of the install layout exists
    QTest::addColumn<bool>("inConfig");
    QTest::newRow("build or portable copy") << true << false << false;
    QTest::newRow("folder the user cannot write") << false << false << true;
    QTest::newRow("installed copy") << false << true << true;
    QTest::newRow("installed copy in a folder the user owns") << true << true << true;
}

void TestProgramFolders::programFolder()
{
    QFETCH(bool, exeWritable);
    QFETCH(bool, installed);
    QFETCH(bool, inConfig);
    if (!exeWritable)
        REQUIRE_FILE_MODES();
    QVERIFY(FDir.isValid());
    const QString exe = Path(QStringLiteral("prefixo/bin"));
    const QString data = Path(QStringLiteral("prefixo/share/norvadel"));
    const QString config = Path(QStringLiteral("casa/.config/Norvadel"));
    const QString state = Path(QStringLiteral("casa/.local/state/Norvadel"));
    QVERIFY(QDir().mkpath(exe));
    if (installed)
        QVERIFY(QDir().mkpath(data));
    if (!exeWritable)
        QVERIFY(SetMode(exe, 0555));

    const TProgramFolders folders =
        ProgramFoldersChoose(exe + u'/', config, exe + QStringLiteral("/../share/norvadel"), state);
    SetMode(exe, 0755);
    QCOMPARE(folders.ProgramFolder, inConfig ? config : exe);
    // The log and the run marker: beside the executable with the settings, or in the state folder.
    QCOMPARE(folders.StateFolder, inConfig ? state : exe);
    QCOMPARE(QFileInfo(state).isDir(), inConfig);
    QCOMPARE(folders.ResourceFolders, QStringList({exe, data}));
    QCOMPARE(folders.Error, QString());
    // The configuration folder is made on the first start of a copy that needs it, and only then.
    QCOMPARE(QFileInfo(config).isDir(), inConfig);
    if (inConfig) {
        QFile probe(QDir(folders.ProgramFolder).filePath(QStringLiteral("Crash.ini")));
        QVERIFY2(probe.open(QIODevice::WriteOnly), qPrintable(probe.errorString()));
    }
    QDir(Path(QStringLiteral("casa"))).removeRecursively();
    QDir(Path(QStringLiteral("prefixo"))).removeRecursively();
}

void TestProgramFolders::configFolderThatCannotBeCreated()
{
    REQUIRE_FILE_MODES();
    const QString exe = Path(QStringLiteral("somente-leitura/bin"));
    const QString home = Path(QStringLiteral("casa-fechada"));
    QVERIFY(QDir().mkpath(exe));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(SetMode(exe, 0555));
    QVERIFY(SetMode(home, 0555));
    const QString config = home + QStringLiteral("/.config/Norvadel");

    const TProgramFolders folders = ProgramFoldersChoose(exe, config, Path(QStringLiteral("sem-dados")));
    SetMode(exe, 0755);
    SetMode(home, 0755);
    // The program still starts (without its files); the reason is kept to be reported.
    QCOMPARE(folders.ProgramFolder, config);
    QVERIFY2(folders.Error.contains(config) && folders.Error.contains(QStringLiteral("Permission denied")),
             qPrintable(folders.Error));
}

void TestProgramFolders::stateFilesOfAnEarlierVersionMove_data()
{
    QTest::addColumn<QString>("stateLog");    // Log.log already in the state folder; empty: none
    QTest::addColumn<int>("stateFolderMode"); // the state folder made beforehand with this mode; 0: not made
    QTest::addColumn<bool>("moved");          // the state folder is used
    QTest::newRow("first start after the move") << QString() << 0 << true;
    QTest::newRow("a newer log in the state folder stays") << QStringLiteral("novo") << 0700 << true;
    QTest::newRow("state folder not writable") << QString() << 0500 << false;
}

void TestProgramFolders::stateFilesOfAnEarlierVersionMove()
{
    QFETCH(QString, stateLog);
    QFETCH(int, stateFolderMode);
    QFETCH(bool, moved);
    if (stateFolderMode == 0500)
        REQUIRE_FILE_MODES();
    QVERIFY(FDir.isValid());
    const QString exe = Path(QStringLiteral("usr/bin"));
    const QString config = Path(QStringLiteral("antiga/.config/Norvadel"));
    const QString state = Path(QStringLiteral("antiga/.local/state/Norvadel"));
    const auto cleanUp = qScopeGuard([&] {
        SetMode(state, 0755);
        QDir(Path(QStringLiteral("antiga"))).removeRecursively();
        QDir(Path(QStringLiteral("usr"))).removeRecursively();
    });
    QVERIFY(QDir().mkpath(exe));
    QVERIFY(QDir().mkpath(Path(QStringLiteral("usr/share/norvadel"))));
    // What an earlier version left with the settings.
    QVERIFY(QDir().mkpath(config));
    WriteAll(config + QStringLiteral("/Log.log"), "[9/12/2026]\r\n08:00:00-OK=Inicialização de aplicativo\r\n\r\n");
    WriteAll(config + QStringLiteral("/Crash.ini"), "[Crash]\r\nFirst=0\r\nCrashed=1\r\n");
    WriteAll(config + QStringLiteral("/BasicConfig.ini"), "[Basic]\r\n");
    const QByteArray oldLog = ReadAll(config + QStringLiteral("/Log.log"));
    if (stateFolderMode != 0) {
        QVERIFY(QDir().mkpath(state));
        if (!stateLog.isEmpty())
            WriteAll(state + QStringLiteral("/Log.log"), stateLog.toUtf8());
        QVERIFY(SetMode(state, stateFolderMode));
    }

    const TProgramFolders folders =
        ProgramFoldersChoose(exe, config, Path(QStringLiteral("usr/share/norvadel")), state);
    SetMode(state, 0755);
    QCOMPARE(folders.ProgramFolder, config);
    QCOMPARE(folders.StateFolder, moved ? state : config);
    QCOMPARE(folders.Error.isEmpty(), moved);
    // The settings stay where they are.
    QVERIFY(QFile::exists(config + QStringLiteral("/BasicConfig.ini")));
    QVERIFY(!QFile::exists(state + QStringLiteral("/BasicConfig.ini")));
    if (!moved) {
        // Nothing is lost: the run marker and the log are used where they are, and the reason told.
        QVERIFY2(folders.Error.contains(QStringLiteral("Permission denied")), qPrintable(folders.Error));
        QCOMPARE(ReadAll(config + QStringLiteral("/Log.log")), oldLog);
        QVERIFY(QFile::exists(config + QStringLiteral("/Crash.ini")));
        return;
    }
    QCOMPARE(ReadAll(state + QStringLiteral("/Crash.ini")), QByteArray("[Crash]\r\nFirst=0\r\nCrashed=1\r\n"));
    QVERIFY(!QFile::exists(config + QStringLiteral("/Crash.ini")));
    if (stateLog.isEmpty()) {
        QCOMPARE(ReadAll(state + QStringLiteral("/Log.log")), oldLog);
        QVERIFY(!QFile::exists(config + QStringLiteral("/Log.log")));
    } else {
        QCOMPARE(ReadAll(state + QStringLiteral("/Log.log")), stateLog.toUtf8());
        QCOMPARE(ReadAll(config + QStringLiteral("/Log.log")), oldLog);
    }
}

void TestProgramFolders::stateFolderOfTheUser_data()
{
    QTest::addColumn<QByteArray>("xdgStateHome"); // "-": unset
    QTest::addColumn<QString>("expected");        // relative to the temporary folder
    QTest::newRow("XDG_STATE_HOME unset") << QByteArray("-") << "casa/.local/state/Norvadel";
    QTest::newRow("XDG_STATE_HOME set") << FDir.filePath(QStringLiteral("estado")).toLocal8Bit() << "estado/Norvadel";
    QTest::newRow("XDG_STATE_HOME relative, so ignored") << QByteArray("estado") << "casa/.local/state/Norvadel";
}

void TestProgramFolders::stateFolderOfTheUser()
{
    QFETCH(QByteArray, xdgStateHome);
    QFETCH(QString, expected);
    const QByteArray home = qgetenv("HOME");
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    const QString name = QCoreApplication::applicationName();
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        oldState.isNull() ? qunsetenv("XDG_STATE_HOME") : qputenv("XDG_STATE_HOME", oldState);
        QCoreApplication::setApplicationName(name);
    });
    QCoreApplication::setApplicationName(QStringLiteral("Norvadel"));
    qputenv("HOME", Path(QStringLiteral("casa")).toLocal8Bit());
    if (xdgStateHome == "-")
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", xdgStateHome);
    QCOMPARE(StateFolderOfUser(), Path(expected));
}

void TestProgramFolders::buildCopyKeepsItsStateBesideTheExecutable()
{
    // This test's own executable is a build copy: nothing goes to the user's folders.
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    const auto restore =
        qScopeGuard([&] { oldState.isNull() ? qunsetenv("XDG_STATE_HOME") : qputenv("XDG_STATE_HOME", oldState); });
    const QString state = Path(QStringLiteral("estado-da-compilacao"));
    qputenv("XDG_STATE_HOME", state.toLocal8Bit());
    const TProgramFolders folders = ProgramFoldersOfExecutable();
    QCOMPARE(folders.ProgramFolder, QCoreApplication::applicationDirPath());
    QCOMPARE(folders.StateFolder, QCoreApplication::applicationDirPath());
    QVERIFY(!QFileInfo::exists(state));
}

void TestProgramFolders::resourceLookupOrder()
{
    const QString exe = Path(QStringLiteral("recursos/bin"));
    const QString data = Path(QStringLiteral("recursos/share/norvadel"));
    QVERIFY(QDir().mkpath(exe + QStringLiteral("/ajuda")));
    QVERIFY(QDir().mkpath(data + QStringLiteral("/ajuda")));
    WriteAll(data + QStringLiteral("/bg.jpg"), "instalado");
    WriteAll(data + QStringLiteral("/ajuda/index.html"), "instalado");
    const QStringList folders{exe, data};

    QCOMPARE(ResourceFind(folders, QStringLiteral("bg.jpg")), data + QStringLiteral("/bg.jpg"));
    QCOMPARE(ResourceFind(folders, QStringLiteral("ajuda/index.html")), data + QStringLiteral("/ajuda/index.html"));
    // A copy beside the executable comes first; a folder of the name is no file.
    WriteAll(exe + QStringLiteral("/bg.jpg"), "local");
    QCOMPARE(ResourceFind(folders, QStringLiteral("bg.jpg")), exe + QStringLiteral("/bg.jpg"));
    QCOMPARE(ResourceFind(folders, QStringLiteral("ajuda")), QString());
    QCOMPARE(ResourceFind(folders, QStringLiteral("Norvadel.chm")), QString());
}

QTEST_GUILESS_MAIN(TestProgramFolders)
#include "TestProgramFolders.moc"
