// norvadel-cli stats, run as a process on a small hand-made history and on Concursos.inx.

#include "tests/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Three contests in the import format (heading, contests, FIM), oldest last as the operator's file
// may order them.
const QByteArray kHistory = "Concurso\tD1\tD2\tD3\tD4\tD5\tD6\tGanhadores6\tRateio6\n"
                            "3\t01\t02\t03\t04\t05\t60\t0\tR$0,00\n"
                            "1\t01\t02\t03\t04\t05\t06\t0\tR$0,00\n"
                            "2\t01\t07\t08\t09\t10\t11\t1\tR$10,00\n"
                            "FIM\n";

// The expected CSV: every number not listed is never drawn (times 0, delay and longest delay the
// number of contests).
QString Csv(int aContests, const std::map<int, const char*>& aDrawn)
{
    QString csv = QStringLiteral("numero,vezes,atraso,maior_atraso\n");
    for (int number = 1; number <= 60; ++number) {
        const auto drawn = aDrawn.find(number);
        csv += drawn != aDrawn.end() ? QStringLiteral("%1,%2\n").arg(number).arg(QString::fromLatin1(drawn->second))
                                     : QStringLiteral("%1,0,%2,%2\n").arg(number).arg(aContests);
    }
    return csv;
}

} // namespace

class TestStatsCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void statsOfTheHistory_data();
    void statsOfTheHistory();
    void errors_data();
    void errors();

private:
    QTemporaryDir FFolder;
};

void TestStatsCli::initTestCase()
{
    QFile file(FFolder.filePath(QStringLiteral("historico.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kHistory);
    file.close();
    // The same contests kept as the program keeps them.
    const TCliRun import = RunCli({"import", file.fileName(), "--data-folder", FFolder.path()});
    QCOMPARE(import.Exit, 0);
}

void TestStatsCli::statsOfTheHistory_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("csv");
    const QString all = Csv(3, {{1, "3,0,0"},
                                {2, "2,0,1"},
                                {3, "2,0,1"},
                                {4, "2,0,1"},
                                {5, "2,0,1"},
                                {6, "1,2,2"},
                                {7, "1,1,1"},
                                {8, "1,1,1"},
                                {9, "1,1,1"},
                                {10, "1,1,1"},
                                {11, "1,1,1"},
                                {60, "1,0,2"}});
    QTest::newRow("import file") << QStringList{"historico.txt"} << all;
    QTest::newRow("Concursos.inx") << QStringList{"Concursos.inx"} << all;
    QTest::newRow("last 2") << QStringList{"Concursos.inx", "--last", "2"}
                            << Csv(2, {{1, "2,0,0"},
                                       {2, "1,0,1"},
                                       {3, "1,0,1"},
                                       {4, "1,0,1"},
                                       {5, "1,0,1"},
                                       {7, "1,1,1"},
                                       {8, "1,1,1"},
                                       {9, "1,1,1"},
                                       {10, "1,1,1"},
                                       {11, "1,1,1"},
                                       {60, "1,0,1"}});
}

void TestStatsCli::statsOfTheHistory()
{
    QFETCH(QStringList, args);
    args[0] = FFolder.filePath(args[0]);
    const TCliRun run = RunCli(QStringList{"stats", "--contests"} + args);
    QCOMPARE(run.Err, QString());
    QCOMPARE(run.Exit, 0);
    QTEST(run.Out, "csv");
}

void TestStatsCli::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("err");
    const QString usage = QStringLiteral("uso: norvadel-cli stats --contests ARQUIVO [--last N]");
    QTest::newRow("no contests") << QStringList{"stats"} << QStringLiteral("norvadel-cli: %1\n").arg(usage);
    QTest::newRow("contests without value")
        << QStringList{"stats", "--contests"}
        << QStringLiteral("norvadel-cli: falta o valor de --contests (%1)\n").arg(usage);
    QTest::newRow("missing file") << QStringList{"stats", "--contests", "@/nada.inx"}
                                  << QStringLiteral("norvadel-cli: arquivo de concursos não encontrado: @/nada.inx\n");
    QTest::newRow("bad last") << QStringList{"stats", "--contests", "@/Concursos.inx", "--last", "-1"}
                              << QStringLiteral(
                                     "norvadel-cli: valor inválido em --last: \"-1\" (use um número inteiro)\n");
    QTest::newRow("unknown argument")
        << QStringList{"stats", "--contests", "@/Concursos.inx", "a mais"}
        << QStringLiteral("norvadel-cli: argumento desconhecido: a mais (%1)\n").arg(usage);
    QTest::newRow("no contest in the file")
        << QStringList{"stats", "--contests", "@/vazio.inx"}
        << QStringLiteral("norvadel-cli: @/vazio.inx: nenhum concurso com seis números sorteados\n");
}

void TestStatsCli::errors()
{
    QFETCH(QStringList, args);
    // A contests file that holds none yet.
    QFile empty(FFolder.filePath(QStringLiteral("vazio.inx")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (QString& arg : args)
        arg.replace(u'@', FFolder.path());
    QFETCH(QString, err);
    err.replace(u'@', FFolder.path());
    const TCliRun run = RunCli(args);
    QCOMPARE(run.Err, err);
    QCOMPARE(run.Exit, 2);
    QCOMPARE(run.Out, QString());
}

QTEST_GUILESS_MAIN(TestStatsCli)
#include "TestStatsCli.moc"
