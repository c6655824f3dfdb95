// Bet groups in Apostas.inx and contests in Concursos.inx, through the INX store.

#include "lottery/TBetStore.h"
#include "lottery/TContestStore.h"
#include "store/DataFileLock.h"
#include "store/TManager.h"
#include "util/Clock.h"
#include "util/Crypt.h"
#include "util/Exceptions.h"
#include "util/TextCodec.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Not an INX file at all: binary bytes, NULs, a line that looks like a start line but is not one.
const char kGarbage[] = "\x89PNG\r\n\x1a\n\x00\x00garbage <Sect\xff\xfe\r\n";

QString FileText(const QString& aFileName)
{
    QFile file(aFileName);
    return file.open(QIODevice::ReadOnly) ? DecodeWin1252(file.readAll()) : QString();
}

} // namespace

class TestLotteryStores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeGroups();
    void storeGroupReportsRejectedLines();
    void storeGroupOfRefusedLinesChangesNothing_data();
    void storeGroupOfRefusedLinesChangesNothing();
    void storeGroupRefusesBadNames();
    void removeGroupsAndBets();
    void marks();
    void unwritableFileIsReported();
    void failedWriteLeavesWhatTheFileHolds_data();
    void failedWriteLeavesWhatTheFileHolds();
    void changesKeepWhatAnotherWriterStored_data();
    void changesKeepWhatAnotherWriterStored();
    void heldLockRefusesTheChange();
    void exportFile();
    void contestsSaveAndLoad();
    void damagedBetFile_data();
    void damagedBetFile();
    void damagedContestFile();
};

void TestLotteryStores::storeGroups()
{
    QTemporaryDir dir;
    {
        TBetStore store(dir.path(), QStringLiteral("Ana Maria"));
        QCOMPARE(store.AddKey(), QStringLiteral("Ana "));
        TGroupStore stored = store.GroupStore(QStringLiteral("Teste"), {"10;02;33;04;55;06", "5;10;20;30;40;50"});
        QCOMPARE(stored.Stored, 2);
        QCOMPARE(stored.Message, QStringLiteral("Grupo \"Teste\" gravado com 2 apostas."));
        store.GroupStore(QStringLiteral("Outro"), {"01;02;03;04;05;06"});
        // The store matches names ignoring case: the bets of Teste are replaced, its name kept.
        stored = store.GroupStore(QStringLiteral("teste"), {"60;59;58;57;56;55"});
        QCOMPARE(stored.Name, QStringLiteral("Teste"));
        QCOMPARE(store.Groups(), QStringList({"Teste", "Outro"}));
        QCOMPARE(store.Bets(QStringLiteral("Teste")), QStringList({"55;56;57;58;59;60"}));
    }
    // Saved, enciphered with the first word of the login name, and read back by a new store.
    const QString file = dir.filePath(QStringLiteral("Apostas.inx"));
    const QString text = FileText(file);
    QVERIFY(text.contains(QStringLiteral("<Section=Grupos de apostas>")));
    QVERIFY(text.contains(QStringLiteral("<Header=Outro>")));
    QVERIFY(!text.contains(QStringLiteral("01;02;03;04;05;06")));
    QCOMPARE(ModeText(file), QStringLiteral("600")); // a player's bets are his own
    TBetStore again(dir.path(), QStringLiteral("Ana Maria"));
    QCOMPARE(again.Groups(), QStringList({"Teste", "Outro"}));
    QCOMPARE(again.Bets(QStringLiteral("Outro")), QStringList({"01;02;03;04;05;06"}));
    QVERIFY(again.Bets(QStringLiteral("Inexistente")).isEmpty());
    QCOMPARE(again.Groups().size(), 2); // asking for a missing group does not create it
    // Another user's key does not give the bets back.
    TBetStore otherUser(dir.path(), QStringLiteral("Bruno"));
    QVERIFY(otherUser.Bets(QStringLiteral("Outro")) != QStringList({"01;02;03;04;05;06"}));
}

void TestLotteryStores::storeGroupReportsRejectedLines()
{
    QTemporaryDir dir;
    TBetStore store(dir.path(), QStringLiteral("Ana"));
    const TGroupStore stored =
        store.GroupStore(QStringLiteral("Jogos"), {"01;02;03;04;05", "04;15;23;38;41;60", "", "01;01;02;03;04;05"});
    QCOMPARE(stored.Stored, 1);
    QCOMPARE(int(stored.Rejected.size()), 2);
    QCOMPARE(stored.Message, QStringLiteral("Grupo \"Jogos\" gravado com 1 aposta. 2 linhas foram recusadas:\n"
                                            "linha 1 (01;02;03;04;05): tem 5 números; uma aposta tem de 6 a 20\n"
                                            "linha 4 (01;01;02;03;04;05): o número 01 aparece mais de uma vez"));
    // Without lines, or with blank ones only, the group is stored without bets.
    QVERIFY(store.GroupStore(QStringLiteral("Vazio"), {""}).Written);
    QCOMPARE(store.Groups(), QStringList({"Jogos", "Vazio"}));
    QVERIFY(store.Bets(QStringLiteral("Vazio")).isEmpty());
}

void TestLotteryStores::storeGroupOfRefusedLinesChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("existing group") << "jogos"
                                    << "Grupo \"Jogos\" não foi alterado: nenhuma linha é uma aposta. 1 linha foi "
                                       "recusada:\nlinha 1 (1;2;3): tem 3 números; uma aposta tem de 6 a 20";
    QTest::newRow("new group") << "Vazio"
                               << "Grupo \"Vazio\" não foi gravado: nenhuma linha é uma aposta. 1 linha foi "
                                  "recusada:\nlinha 1 (1;2;3): tem 3 números; uma aposta tem de 6 a 20";
}

void TestLotteryStores::storeGroupOfRefusedLinesChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir dir;
    TBetStore store(dir.path(), QStringLiteral("Ana"));
    store.GroupStore(QStringLiteral("Jogos"), {"04;15;23;38;41;60"});
    const QByteArray before = ReadAll(dir.filePath(QStringLiteral("Apostas.inx")));
    const TGroupStore stored = store.GroupStore(name, {"1;2;3", ""});
    QCOMPARE(stored.Stored, 0);
    QVERIFY(!stored.Written);
    QCOMPARE(stored.Message, message);
    QCOMPARE(store.Groups(), QStringList{"Jogos"});
    QCOMPARE(store.Bets(QStringLiteral("Jogos")), QStringList{"04;15;23;38;41;60"});
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("Apostas.inx"))), before);
}

void TestLotteryStores::storeGroupRefusesBadNames()
{
    QTemporaryDir dir;
    TBetStore store(dir.path(), QStringLiteral("Ana"));
    for (const QString& name : {QStringLiteral("None"), QStringLiteral("a=b"), QStringLiteral("../x"), QString()})
        QVERIFY_THROWS_EXCEPTION(Exception, store.GroupStore(name, {"01;02;03;04;05;06"}));
    QVERIFY(store.Groups().isEmpty());
}

void TestLotteryStores::removeGroupsAndBets()
{
    QTemporaryDir dir;
    TBetStore store(dir.path(), QStringLiteral("Ana"));
    store.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;06", "11;12;13;14;15;16"});
    store.GroupStore(QStringLiteral("B"), {"21;22;23;24;25;26"});
    store.GroupStore(QStringLiteral("C"), {"31;32;33;34;35;36"});
    store.GroupsRemove({QStringLiteral("A"), QStringLiteral("C")});
    QCOMPARE(store.Groups(), QStringList({"B"}));
    store.BetsWrite(QStringLiteral("B"), {});
    TBetStore again(dir.path(), QStringLiteral("Ana"));
    QCOMPARE(again.Groups(), QStringList({"B"}));
    QVERIFY(again.Bets(QStringLiteral("B")).isEmpty());
    // A removed group can be stored again under its name, at the end.
    again.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;06"});
    QCOMPARE(again.Groups(), QStringList({"B", "A"}));
}

void TestLotteryStores::marks()
{
    QTemporaryDir dir;
    {
        TBetStore store(dir.path(), QStringLiteral("Ana"));
        store.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;06"});
        QVERIFY(store.MarksRead().isEmpty());
        store.MarksSave({QStringLiteral("A"), QStringLiteral("Sumido")});
    }
    const QString text = FileText(dir.filePath(QStringLiteral("Apostas.inx")));
    QVERIFY(text.contains(QStringLiteral("<Section=Grupos de apostasSel>")));
    QVERIFY(text.contains(QStringLiteral("<Header=Selecionados>")));
    QVERIFY(text.contains(QStringLiteral("<Mult=GrupoSel>")));
    TBetStore again(dir.path(), QStringLiteral("Ana"));
    QCOMPARE(again.MarksRead(), QStringList({"A", "Sumido"}));
    QCOMPARE(again.Groups(), QStringList({"A"})); // marks are not groups
}

void TestLotteryStores::unwritableFileIsReported()
{
    {
        // A file that does not exist yet has no problem to tell.
        QTemporaryDir empty;
        QVERIFY(TBetStore(empty.path(), QStringLiteral("Ana")).LoadProblem().isEmpty());
    }
    QTemporaryDir dir;
    // A folder where the file should be: no save can replace it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Apostas.inx")));
    TBetStore store(dir.path(), QStringLiteral("Ana"));
    // The user can be told at once, before any work is lost.
    QVERIFY2(
        store.LoadProblem().startsWith(
            QStringLiteral("Não foi possível ler o arquivo \"%1\"").arg(dir.filePath(QStringLiteral("Apostas.inx")))),
        qPrintable(store.LoadProblem()));
    try {
        store.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;06"});
        QFAIL("the group was reported as stored");
    } catch (const EInOutError& e) {
        // The message names the file and says why it cannot be written.
        QVERIFY2(e.Message().contains(dir.filePath(QStringLiteral("Apostas.inx"))) &&
                     e.Message().contains(QStringLiteral("não pôde ser lido")),
                 qPrintable(e.Message()));
    }
    // The store holds what the file holds: the group typed stays with the user, on screen.
    QVERIFY(store.Groups().isEmpty());
    QVERIFY_THROWS_EXCEPTION(EInOutError, store.MarksSave({QStringLiteral("A")}));
    QVERIFY_THROWS_EXCEPTION(EInOutError, store.BetsWrite(QStringLiteral("A"), {"01;02;03;04;05;06"}));
}

void TestLotteryStores::failedWriteLeavesWhatTheFileHolds_data()
{
    QTest::addColumn<QString>("write"); // what fails: "remove", "bets", "store" or "marks"
    QTest::newRow("removing a group") << "remove";
    QTest::newRow("writing a group's bets") << "bets";
    QTest::newRow("storing a group") << "store";
    QTest::newRow("saving the marks") << "marks";
}

void TestLotteryStores::failedWriteLeavesWhatTheFileHolds()
{
    REQUIRE_FILE_MODES();
    QFETCH(QString, write);
    QTemporaryDir dir;
    TBetStore store(dir.path(), QStringLiteral("Ana"));
    store.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;06"});
    store.GroupStore(QStringLiteral("B"), {"11;12;13;14;15;16"});
    store.MarksSave({QStringLiteral("B")});
    QVERIFY(SetMode(dir.path(), 0500));
    try {
        if (write == u"remove")
            store.GroupsRemove({QStringLiteral("A")});
        else if (write == u"bets")
            store.BetsWrite(QStringLiteral("A"), {});
        else if (write == u"store")
            store.GroupStore(QStringLiteral("C"), {"21;22;23;24;25;26"});
        else
            store.MarksSave({QStringLiteral("A")});
        QFAIL("the write was reported as done");
    } catch (const EInOutError& e) {
        // The folder takes no lock file, or the save fails: either way the user is told that
        // nothing was written.
        QVERIFY2(e.Message().contains(QStringLiteral("Nada foi gravado")) ||
                     e.Message().contains(QStringLiteral("as alterações não foram salvas")),
                 qPrintable(e.Message()));
    }
    QVERIFY(SetMode(dir.path(), 0700));
    // The user was told that nothing changed, so nothing has: not in the store, and not in the
    // file at the next write that succeeds.
    QCOMPARE(store.Groups(), QStringList({"A", "B"}));
    QCOMPARE(store.Bets(QStringLiteral("A")), QStringList{"01;02;03;04;05;06"});
    QCOMPARE(store.MarksRead(), QStringList{"B"});
    store.GroupStore(QStringLiteral("D"), {"31;32;33;34;35;36"});
    TBetStore again(dir.path(), QStringLiteral("Ana"));
    QCOMPARE(again.Groups(), QStringList({"A", "B", "D"}));
    QCOMPARE(again.Bets(QStringLiteral("A")), QStringList{"01;02;03;04;05;06"});
    QCOMPARE(again.MarksRead(), QStringList{"B"});
}

// Two stores open on one file (two windows): each change goes into the file as it is then, so
// the group the other store added stays, whichever change comes second.
void TestLotteryStores::changesKeepWhatAnotherWriterStored_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("store a group") << 0;
    QTest::newRow("replace a group's bets") << 1;
    QTest::newRow("remove a group") << 2;
    QTest::newRow("save the marks") << 3;
}

void TestLotteryStores::changesKeepWhatAnotherWriterStored()
{
    QFETCH(int, change);
    QTemporaryDir dir;
    TBetStore(dir.path(), QStringLiteral("Ana")).GroupStore(QStringLiteral("Velho"), {"01;02;03;04;05;06"});
    TBetStore first(dir.path(), QStringLiteral("Ana"));
    TBetStore second(dir.path(), QStringLiteral("Ana"));
    second.GroupStore(QStringLiteral("Vizinho"), {"11;12;13;14;15;16"});
    switch (change) {
    case 0:
        first.GroupStore(QStringLiteral("Meu"), {"21;22;23;24;25;26"});
        break;
    case 1:
        first.BetsWrite(QStringLiteral("Velho"), {"31;32;33;34;35;36"});
        break;
    case 2:
        first.GroupsRemove({QStringLiteral("Velho")});
        break;
    default:
        first.MarksSave({QStringLiteral("Velho")});
        break;
    }
    const QStringList expected = change == 0   ? QStringList{"Velho", "Vizinho", "Meu"}
                                 : change == 2 ? QStringList{"Vizinho"}
                                               : QStringList{"Velho", "Vizinho"};
    QCOMPARE(first.Groups(), expected); // the screen lists it too
    TBetStore after(dir.path(), QStringLiteral("Ana"));
    QCOMPARE(after.Groups(), expected);
    QCOMPARE(after.Bets(QStringLiteral("Vizinho")), QStringList({"11;12;13;14;15;16"}));
    QCOMPARE(after.Bets(QStringLiteral("Velho")), change == 1   ? QStringList({"31;32;33;34;35;36"})
                                                  : change == 2 ? QStringList()
                                                                : QStringList({"01;02;03;04;05;06"}));
    QCOMPARE(after.MarksRead(), change == 3 ? QStringList({"Velho"}) : QStringList());
}

// Another window holds the file's lock: the change waits, then is refused and writes nothing.
void TestLotteryStores::heldLockRefusesTheChange()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Apostas.inx"));
    TBetStore store(dir.path(), QStringLiteral("Ana"));
    store.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;06"});
    const QByteArray bytes = ReadAll(file);
    TDataFileLock::SetWait(std::chrono::milliseconds(200));
    const auto wait = qScopeGuard([] { TDataFileLock::SetWait(std::chrono::seconds(5)); });
    QLockFile held(file + QStringLiteral(".lock"));
    QVERIFY(held.tryLock(0));
    const QString busy =
        QStringLiteral("O arquivo \"%1\" está em uso por outra janela ou programa; tente de novo. Nada foi gravado.")
            .arg(file);
    for (int change = 0; change < 3; ++change) {
        try {
            if (change == 0)
                store.GroupStore(QStringLiteral("B"), {"11;12;13;14;15;16"});
            else if (change == 1)
                store.GroupsRemove({QStringLiteral("A")});
            else
                store.MarksSave({QStringLiteral("A")});
            QFAIL("the change was reported as saved");
        } catch (const EInOutError& e) {
            QCOMPARE(e.Message(), busy);
        }
    }
    QCOMPARE(ReadAll(file), bytes);
    QCOMPARE(store.Groups(), QStringList({"A"}));

    // A lock left by a process that is gone is taken over.
    held.unlock();
    WriteAll(file + QStringLiteral(".lock"), "999999999\nnorvadel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    store.GroupStore(QStringLiteral("B"), {"11;12;13;14;15;16"});
    QCOMPARE(TBetStore(dir.path(), QStringLiteral("Ana")).Groups(), QStringList({"A", "B"}));
    QVERIFY(!QFile::exists(file + QStringLiteral(".lock")));
}

void TestLotteryStores::exportFile()
{
    QTemporaryDir dir;
    ExportFileWrite(dir.path(), QStringLiteral("Meus jogos"), {"01;02;03;04;05;06", "qualquer linha"});
    QFile file(dir.filePath(QStringLiteral("Meus jogos.export")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("01;02;03;04;05;06\r\nqualquer linha\r\n"));
    QCOMPARE(BetFileRead(file.fileName()), QStringList({"01;02;03;04;05;06", "qualquer linha"}));
    QCOMPARE(GroupNameFromFile(file.fileName()), QStringLiteral("Meus jogos"));
    QVERIFY_THROWS_EXCEPTION(Exception, ExportFileWrite(dir.path(), QStringLiteral("../fora"), {"x"}));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("../fora.export"))));
    QVERIFY_THROWS_EXCEPTION(EInOutError, BetFileRead(dir.filePath(QStringLiteral("nada.txt"))));
}

void TestLotteryStores::contestsSaveAndLoad()
{
    QTemporaryDir dir;
    const QString file = ContestsFileName(dir.path());
    QCOMPARE(file, dir.filePath(QStringLiteral("Concursos.inx")));
    {
        TContestGrid grid;
        grid.ContestRowInsert({"01216", "04;15;23;38;41;60", "1.234,50", "2", ""});
        grid.ContestRowInsert({"01218", "01;05;06;27;42;59", ",50", "0", "Novo"});
        grid.ContestRowInsert({"01217", "10;11;29;30;36;47", "", "0", "Novo"});
        TManager store(file, true);
        ContestsSave(store, grid);
    }
    QVERIFY(!FileText(file).contains(QStringLiteral("Novo")));
    TManager store(file, true);
    store.setiSaveOnFree(false);
    TContestGrid grid;
    QCOMPARE(ContestsLoad(store, grid), 1219);
    QCOMPARE(grid.RowCount(), 3);
    QCOMPARE(grid.Row(0), (TContestRow{"01218", "01;05;06;27;42;59", ",50", "0", ""}));
    QCOMPARE(grid.Row(1).Number, QStringLiteral("01217"));
    QCOMPARE(grid.Row(2), (TContestRow{"01216", "04;15;23;38;41;60", "1.234,50", "2", ""}));
    QCOMPARE(grid.iNovos(), 0);

    const auto contestWrite = [&store](const QString& aHeader, const QString& aNumber) {
        for (const char* key : {"Concurso", "Aposta", "Premio", "Ganhadores"})
            store.WriteStr(QStringLiteral("Concursos"), QString::fromLatin1(key),
                           key[0] == 'C' ? aNumber : QStringLiteral("1"), ipEnd, aHeader);
    };
    // A number edited into text is listed but does not count for the next number.
    contestWrite(QStringLiteral("01300"), QStringLiteral("abc"));
    // Nor does the largest integer, which has no next one.
    contestWrite(QStringLiteral("01301"), QStringLiteral("2147483647"));
    TContestGrid edited;
    QCOMPARE(ContestsLoad(store, edited), 1219);
    QCOMPARE(edited.RowCount(), 5);
}

void TestLotteryStores::damagedBetFile_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("recovered");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("cut in the last bet") << "cut"
                                         << "2 grupos com 8 apostas" << QStringList{"Primeiro", "Segundo"};
    QTest::newRow("garbage") << "garbage"
                             << "0 grupos com 0 apostas" << QStringList();
}

// A damaged Apostas.inx: the copy is kept byte for byte before anything is written, the user is
// told, every readable bet is there, and reading it writes nothing.
void TestLotteryStores::damagedBetFile()
{
    QFETCH(QString, damage);
    QFETCH(QString, recovered);
    QFETCH(QStringList, groups);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Apostas.inx"));
    const QStringList first{"01;02;03;04;05;06", "01;02;03;04;05;07", "01;02;03;04;05;08", "01;02;03;04;05;09",
                            "01;02;03;04;05;10"};
    const QStringList second{"11;12;13;14;15;16", "11;12;13;14;15;17", "11;12;13;14;15;18", "11;12;13;14;15;19"};
    {
        TBetStore store(dir.path(), QStringLiteral("Ana"));
        store.GroupStore(QStringLiteral("Primeiro"), first);
        store.GroupStore(QStringLiteral("Segundo"), second);
    }
    QByteArray bytes = ReadAll(file);
    if (damage == u"cut")
        bytes.truncate(bytes.lastIndexOf("\r\n</Mult>") - 5); // inside the last bet of "Segundo"
    else
        bytes = QByteArray::fromRawData(kGarbage, sizeof kGarbage - 1);
    WriteAll(file, bytes);
    SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 5)); });
    const auto clock = qScopeGuard([] { SetClock({}); });
    const QString copy = dir.filePath(QStringLiteral("Apostas.inx.danificado-2026-12-13-1205"));
    {
        TBetStore store(dir.path(), QStringLiteral("Ana"));
        QCOMPARE(store.LoadProblem(),
                 QStringLiteral("O arquivo \"%1\" está danificado. Foi possível recuperar %2; o que "
                                "não pôde ser lido ficou de fora. Uma cópia do arquivo como estava "
                                "foi guardada em \"%3\".")
                     .arg(file, recovered, copy));
        QVERIFY(store.LoadProblemLog().contains(QStringLiteral("Detalhe: linha ")));
        QCOMPARE(ReadAll(copy), bytes);
        QCOMPARE(store.Groups(), groups);
        if (!groups.isEmpty()) {
            QCOMPARE(store.Bets(QStringLiteral("Primeiro")), first);
            QCOMPARE(store.Bets(QStringLiteral("Segundo")), second.first(3)); // the cut bet is not one
        }
        store.MarksRead();
    }
    QCOMPARE(ReadAll(file), bytes); // read, not written

    // A change writes the file whole; the copy stays as it was.
    {
        TBetStore store(dir.path(), QStringLiteral("Ana"));
        store.GroupStore(QStringLiteral("Novo"), {"21;22;23;24;25;26"});
        QVERIFY(store.LoadProblem().isEmpty());
    }
    TBetStore store(dir.path(), QStringLiteral("Ana"));
    QVERIFY(store.LoadProblem().isEmpty());
    QCOMPARE(store.Groups(), groups + QStringList{"Novo"});
    QCOMPARE(ReadAll(copy), bytes);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("Apostas.inx.danificado-*")}).size(), 1);
}

// A cut Concursos.inx: the whole contests load, the cut one is no contest and is not saved.
void TestLotteryStores::damagedContestFile()
{
    QTemporaryDir dir;
    const QString file = ContestsFileName(dir.path());
    const QByteArray bytes = ReadAll(QStringLiteral(NORVADEL_TEST_DATA "/lottery/Concursos-cortado.inx"));
    WriteAll(file, bytes);
    SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30)); });
    const auto clock = qScopeGuard([] { SetClock({}); });
    TManager store(file, true);
    store.setiSaveOnFree(false);
    TContestGrid grid;
    int incomplete = 0;
    QCOMPARE(ContestsLoad(store, grid, &incomplete), 4);
    QCOMPARE(incomplete, 1);
    QCOMPARE(grid.RowCount(), 3);
    QCOMPARE(grid.Row(0), (TContestRow{"00003", "10;11;29;30;36;47", "R$391.192,51", "2", ""}));
    const TDamageNotice notice = ContestsLoadProblem(store, incomplete, grid.RowCount());
    const QString copy = dir.filePath(QStringLiteral("Concursos.inx.danificado-2026-12-13-0930"));
    QCOMPARE(
        notice.Message,
        QStringLiteral("O arquivo \"%1\" está danificado. Foi possível recuperar 3 concursos (1 concurso incompleto "
                       "foi deixado de fora); o que não pôde ser lido ficou de fora. Uma cópia do arquivo como "
                       "estava foi guardada em \"%2\".")
            .arg(file, copy));
    QCOMPARE(ReadAll(copy), bytes);

    // Saved, the file holds the three contests and nothing of the cut one.
    ContestsSave(store, grid);
    store.Save(file);
    const QString text = FileText(file);
    QVERIFY(text.contains(QStringLiteral("<Header=00003>")));
    QVERIFY(!text.contains(QStringLiteral("00004")));
    TManager again(file, true);
    again.setiSaveOnFree(false);
    TContestGrid reloaded;
    QCOMPARE(ContestsLoad(again, reloaded), 4);
    QCOMPARE(reloaded.Rows(), grid.Rows());
    QVERIFY(ContestsLoadProblem(again, 0, reloaded.RowCount()).Message.isEmpty());
}

QTEST_GUILESS_MAIN(TestLotteryStores)
#include "TestLotteryStores.moc"
