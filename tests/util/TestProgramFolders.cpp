// Where the program keeps its own files: the executable's folder or the configuration folder, and
// where it finds its read-only resources.

#include "util/ProgramFolders.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestProgramFolders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programFolder_data();
    void programFolder();
    void configFolderThatCannotBeCreated();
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
    QVERIFY(QDir().mkpath(exe));
    if (installed)
        QVERIFY(QDir().mkpath(data));
    if (!exeWritable)
        QVERIFY(SetMode(exe, 0555));

    const TProgramFolders folders =
        ProgramFoldersChoose(exe + u'/', config, exe + QStringLiteral("/../share/norvadel"));
    SetMode(exe, 0755);
    QCOMPARE(folders.ProgramFolder, inConfig ? config : exe);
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
