// norvadel-cli prizes, run as a process on the whole draw history and the operator's prizes.

#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kHistory = QStringLiteral(NORVADEL_TEST_DATA "/megasena-history.tsv");
const QString kPrizes = QStringLiteral(NORVADEL_TEST_DATA "/megasena-prizes.tsv");

// Bets made to reach each level of one of the five newest contests (3043 to 3047), 6, 7, 15 and
// 20 numbers, in the order the player typed them.
const std::pair<const char*, const char*> kGroups[] = {
    {"sena", "53;42;37;16;11;10\n"},
    {"vinte", "10;11;16;37;42;01;02;03;05;06;07;08;09;12;13;14;19;20;21;25\n"},
    {"sete", "04;15;17;40;01;02;03\n"},
    {"quinze", "23;29;33;42;43;01;02;03;05;06;07;08;09;12;13\n"},
};

} // namespace

class TestPrizesCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rowsAndSummaryOfTheNewestContests();
    void unknownPrizeAndPriceAreEmpty();
    void spreadsheetFactsGoBesideTheContests();
    void damagedFactsFileIsKeptBeforeTheImportRewritesIt();
    void errors_data();
    void errors();

private:
    void Write(const QString& aName, const QByteArray& aBytes);
    QStringList BetArgs() const;

    QTemporaryDir FFolder;
};

void TestPrizesCli::Write(const QString& aName, const QByteArray& aBytes)
{
    QFile file(FFolder.filePath(aName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(aBytes);
}

QStringList TestPrizesCli::BetArgs() const
{
    QStringList args;
    for (const auto& [name, bets] : kGroups)
        args << QStringLiteral("--bets") << FFolder.filePath(QString::fromLatin1(name) + QStringLiteral(".txt"));
    return args;
}

void TestPrizesCli::initTestCase()
{
    // The whole history in a Concursos.inx, as the program keeps it, with the operator's prizes beside it.
    const TCliRun import = RunCli({"import", kHistory, "--data-folder", FFolder.path()});
    QCOMPARE(import.Exit, 0);
    QVERIFY(QFile::copy(kPrizes, FFolder.filePath(QStringLiteral("Concursos-premios.tsv"))));
    for (const auto& [name, bets] : kGroups)
        Write(QString::fromLatin1(name) + QStringLiteral(".txt"), bets);
}

// By hand from the operator's figures: 3043 paid R$ 3.077.413,08 a sena, R$ 20.836,65 a quina and
// R$ 440,09 a quadra; 3044 R$ 1.288,19 a quadra; 3045 R$ 89.393,18 a quina and R$ 1.113,23 a quadra.
const QString kNewestRows =
    QStringLiteral("grupo,concurso,aposta,acertos,senas,quinas,quadras,premio\n"
                   "sena,3043,10;11;16;37;42;53,6,1,0,0,3077413.08\n"
                   "vinte,3043,01;02;03;05;06;07;08;09;10;11;12;13;14;16;19;20;21;25;37;42,5,0,15,"
                   "525,543597.00\n"
                   "sete,3044,01;02;03;04;15;17;40,4,0,0,3,3864.57\n"
                   "quinze,3045,01;02;03;05;06;07;08;09;12;13;23;29;33;42;43,5,0,10,225,"
                   "1144408.55\n");

void TestPrizesCli::rowsAndSummaryOfTheNewestContests()
{
    const QString contests = FFolder.filePath(QStringLiteral("Concursos.inx"));
    const TCliRun rows = RunCli(QStringList{"prizes", "--contests", contests, "--last", "5"} + BetArgs());
    QCOMPARE(rows.Err, QString());
    QCOMPARE(rows.Exit, 0);
    QCOMPARE(rows.Out, kNewestRows);

    // Five contests at R$ 6,00 a six-number bet: 1, 38.760, 7 and 5.005 of them per contest.
    const TCliRun summary =
        RunCli(QStringList{"prizes", "--contests", contests, "--last", "5", "--summary"} + BetArgs());
    QCOMPARE(summary.Exit, 0);
    QCOMPARE(summary.Out, QStringLiteral("grupo,apostas,concursos,gasto,ganho,saldo\n"
                                         "sena,1,5,30.00,3077413.08,3077383.08\n"
                                         "vinte,1,5,1162800.00,543597.00,-619203.00\n"
                                         "sete,1,5,210.00,3864.57,3654.57\n"
                                         "quinze,1,5,150150.00,1144408.55,994258.55\n"
                                         "Total,4,5,1313190.00,4769283.20,3456093.20\n"));
}

void TestPrizesCli::unknownPrizeAndPriceAreEmpty()
{
    // Contest 3047 without its facts (as typed by hand): neither its quadra nor its price is known.
    QTemporaryDir folder;
    QVERIFY(QFile::copy(FFolder.filePath(QStringLiteral("Concursos.inx")),
                        folder.filePath(QStringLiteral("Concursos.inx"))));
    QByteArray facts = ReadAll(kPrizes);
    facts.truncate(facts.lastIndexOf("\n3047\t") + 1);
    QFile file(folder.filePath(QStringLiteral("Concursos-premios.tsv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(facts);
    file.close();
    const QString bets = folder.filePath(QStringLiteral("sem.txt"));
    QFile betFile(bets);
    QVERIFY(betFile.open(QIODevice::WriteOnly));
    betFile.write("04;18;22;26;01;02\n");
    betFile.close();
    const QString contests = folder.filePath(QStringLiteral("Concursos.inx"));
    const TCliRun rows = RunCli({"prizes", "--contests", contests, "--last", "2", "--bets", bets});
    QCOMPARE(rows.Exit, 0);
    QCOMPARE(rows.Out, QStringLiteral("grupo,concurso,aposta,acertos,senas,quinas,quadras,premio\n"
                                      "sem,3047,01;02;04;18;22;26,4,0,0,1,\n"));
    const TCliRun summary = RunCli({"prizes", "--contests", contests, "--last", "2", "--bets", bets, "--summary"});
    QCOMPARE(summary.Out, QStringLiteral("grupo,apostas,concursos,gasto,ganho,saldo\n"
                                         "sem,1,2,,,\n"
                                         "Total,1,2,,,\n"));
}

void TestPrizesCli::spreadsheetFactsGoBesideTheContests()
{
    // The operator's spreadsheet of the newest ten contests, with their dates and prizes.
    const QString sheet = QStringLiteral(NORVADEL_TEST_DATA "/xlsx/prizes.xlsx");
    QTemporaryDir folder;
    const TCliRun import = RunCli({"import", sheet, "--data-folder", folder.path()});
    QCOMPARE(import.Exit, 0);
    // Kept in the operator's own columns, as they stand in its export.
    QList<QByteArray> expected{"Concurso\tData do Sorteio\tGanhadores 6 acertos\tRateio 6 acertos\t"
                               "Ganhadores 5 acertos\tRateio 5 acertos\tGanhadores 4 acertos\tRateio 4 acertos"};
    const QList<QByteArray> history = ReadAll(kPrizes).trimmed().split('\n');
    for (const QByteArray& line : history.mid(history.size() - 10)) {
        const QList<QByteArray> fields = line.split('\t');
        expected.append((fields.mid(0, 2) + fields.mid(8)).join('\t'));
    }
    QCOMPARE(ReadAll(folder.filePath(QStringLiteral("Concursos-premios.tsv"))), expected.join('\n') + '\n');

    // The spreadsheet itself gives the same prizes as the contests kept with their facts.
    const TCliRun rows = RunCli(QStringList{"prizes", "--contests", sheet, "--last", "5"} + BetArgs());
    QCOMPARE(rows.Exit, 0);
    QCOMPARE(rows.Out, kNewestRows);
}

void TestPrizesCli::damagedFactsFileIsKeptBeforeTheImportRewritesIt()
{
    // A facts file whose second contest line is damaged: the import keeps contest 5 from it and
    // the whole file as it was beside it.
    QTemporaryDir folder;
    const QString facts = folder.filePath(QStringLiteral("Concursos-premios.tsv"));
    const QByteArray damaged = "Concurso\tData do Sorteio\n5\t01/04/1996\n6\tamanhã\n7\t15/04/1996\n";
    QFile file(facts);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    const TCliRun import =
        RunCli({"import", QStringLiteral(NORVADEL_TEST_DATA "/xlsx/prizes.xlsx"), "--data-folder", folder.path()});
    QCOMPARE(import.Exit, 0);
    QVERIFY2(import.Err.contains(QStringLiteral("está danificado")), qPrintable(import.Err));
    const QStringList copies = QDir(folder.path()).entryList({QStringLiteral("Concursos-premios.tsv.danificado-*")});
    QCOMPARE(copies.size(), 1);
    QCOMPARE(ReadAll(folder.filePath(copies.first())), damaged);
    const QList<QByteArray> lines = ReadAll(facts).split('\n');
    QCOMPARE(lines.at(1), QByteArray("5\t01/04/1996\t\t\t\t\t\t"));
    QCOMPARE(lines.size(), 1 + 1 + 10 + 1); // heading, contest 5, the sheet's ten, the last line break
}

void TestPrizesCli::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    const QString usage =
        QStringLiteral("uso: norvadel-cli prizes --contests ARQUIVO --bets ARQUIVO [--bets ARQUIVO ...] "
                       "[--last N] [--summary] [--prices ARQUIVO]");
    QTest::newRow("no bets") << QStringList{"--contests", "Concursos.inx"} << usage;
    QTest::newRow("bad last") << QStringList{"--contests", "Concursos.inx", "--bets", "sena.txt", "--last", "x"}
                              << "valor inválido em --last: \"x\" (use um número inteiro)";
    QTest::newRow("no contests file") << QStringList{"--contests", "nada.inx", "--bets", "sena.txt"}
                                      << "arquivo de concursos não encontrado: nada.inx";
    QTest::newRow("bad price table") << QStringList{"--contests", "Concursos.inx", "--bets",
                                                    "sena.txt",   "--prices",      "precos.txt"}
                                     << "precos.txt: Tabela de preços, linha 2: \"seis\" não é um preço em reais.";
}

void TestPrizesCli::errors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    Write(QStringLiteral("precos.txt"), "01/01/2020;5,00;fonte\n01/01/2025;seis;fonte\n");
    // Paths relative to the folder, as a player types them there.
    for (QString& arg : args)
        if (arg.endsWith(QStringLiteral(".inx")) || arg.endsWith(QStringLiteral(".txt")))
            arg = FFolder.filePath(arg);
    error.replace(QStringLiteral("nada.inx"), FFolder.filePath(QStringLiteral("nada.inx")));
    error.replace(QStringLiteral("precos.txt"), FFolder.filePath(QStringLiteral("precos.txt")));
    const TCliRun run = RunCli(QStringList{"prizes"} + args);
    QCOMPARE(run.Exit, 2);
    QCOMPARE(run.Out, QString());
    QCOMPARE(run.Err, QStringLiteral("norvadel-cli: ") + error + u'\n');
}

QTEST_GUILESS_MAIN(TestPrizesCli)
#include "TestPrizesCli.moc"
