// A player's backups: the archive of his bets and the shared contests, kept ten deep, listed, and
// restored whole or not at all.

#include "lottery/Backup.h"
#include "lottery/ContestFacts.h"
#include "lottery/TBetStore.h"
#include "lottery/TContestStore.h"
#include "store/DataFileLock.h"
#include "store/TManager.h"
#include "util/Clock.h"
#include "tests/TestFiles.h"
#include "tests/TestStep.h"

#include <QDir>
#include <QLockFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

namespace {

const QString kUser = QStringLiteral("Ana");

// A data folder with Ana's user folder in it.
struct TPlace
{
    QTemporaryDir Dir;
    TBackupPlace Place;

    TPlace()
    {
        Place.DataFolder = Dir.path();
        Place.UserFolder = Dir.filePath(kUser);
        Place.LoginName = kUser;
        QDir().mkpath(Place.UserFolder);
    }
    QString Bets() const { return Place.UserFolder + QStringLiteral("/Apostas.inx"); }
    QString Contests() const { return ContestsFileName(Place.DataFolder); }
    QString Facts() const { return ContestFactsFileName(Place.DataFolder); }
    QStringList Archives() const
    {
        return QDir(BackupFolder(Place.DataFolder)).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    }

    void GroupStore(const QString& aGroup, const QStringList& aBets) const
    {
        TBetStore(Place.UserFolder, kUser).GroupStore(aGroup, aBets);
    }
    // Writes contest aNumber (its prize aPrize) into Concursos.inx as the contest screen does.
    void ContestWrite(int aNumber, const QString& aPrize) const
    {
        TManager store(Contests(), true);
        const QString name = QString::number(aNumber);
        store.WriteStr(QStringLiteral("Concursos"), QStringLiteral("Concurso"), name, ipEnd, name);
        store.WriteStr(QStringLiteral("Concursos"), QStringLiteral("Aposta"), QStringLiteral("01;02;03;04;05;06"),
                       ipEnd, name);
        store.WriteStr(QStringLiteral("Concursos"), QStringLiteral("Premio"), aPrize, ipEnd, name);
        store.WriteStr(QStringLiteral("Concursos"), QStringLiteral("Ganhadores"), QStringLiteral("0"), ipEnd, name);
    }
    // Contest number -> prize, as Concursos.inx holds them.
    QMap<QString, QString> ContestPrizes() const
    {
        TManager store(Contests(), true);
        QMap<QString, QString> prizes;
        for (const QString& name : store.GetHeaders(QStringLiteral("Concursos")))
            prizes.insert(name, store.ReadStr(QStringLiteral("Concursos"), QStringLiteral("Premio"), QString(), name));
        return prizes;
    }
    void FactsWrite(const QList<int>& aNumbers) const
    {
        TContestFactsMap facts;
        for (int number : aNumbers)
            facts[number].Date = QDate(2020, 1, number);
        QVERIFY(!ContestFactsWrite(Facts(), facts));
    }
    // The three files' bytes, "<absent>" for a file that is not there.
    QByteArrayList Files() const
    {
        QByteArrayList bytes;
        for (const QString& file : {Bets(), Contests(), Facts()})
            bytes.append(QFileInfo::exists(file) ? ReadAll(file) : QByteArray("<absent>"));
        return bytes;
    }
};

// A clock that moves one second at every reading, from 2024-05-01 10:00:00.
void SecondsClock()
{
    auto now = std::make_shared<QDateTime>(QDate(2024, 5, 1), QTime(10, 0));
    SetClock([now] { return *now = now->addSecs(1); });
}

// Rewrites the entry aName of the zip aArchive with aBytes (nullptr: removes it).
void ZipEntrySet(const QString& aArchive, const char* aName, const QByteArray* aBytes)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(aArchive).constData(), 0, &error);
    QVERIFY(zip);
    const zip_int64_t index = zip_name_locate(zip, aName, 0);
    QVERIFY(index >= 0);
    if (aBytes) {
        zip_source_t* source = zip_source_buffer(zip, aBytes->constData(), zip_uint64_t(aBytes->size()), 0);
        QVERIFY(zip_file_replace(zip, zip_uint64_t(index), source, 0) == 0);
    } else {
        QVERIFY(zip_delete(zip, zip_uint64_t(index)) == 0);
    }
    QVERIFY(zip_close(zip) == 0);
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { SecondsClock(); }
    void cleanup()
    {
        SetClock({});
        SetBackupReplace({});
        TDataFileLock::SetWait(std::chrono::milliseconds(5000));
    }

    void backupAndRestore();
    void unchangedFilesWriteNoArchive();
    void keepsTheLastTen();
    void failedRestoreLeavesEveryFile_data();
    void failedRestoreLeavesEveryFile();
    void damagedArchiveIsListedAndRefused_data();
    void damagedArchiveIsListedAndRefused();
    void unreadableFileMakesNoArchive();
    void heldLockMakesNoArchive();
};

void TestBackup::backupAndRestore()
{
    TPlace place;
    place.GroupStore(QStringLiteral("Família"), {"01;02;03;04;05;06"});
    place.ContestWrite(1, QStringLiteral("100,00"));
    place.ContestWrite(2, QStringLiteral("200,00"));
    place.FactsWrite({1, 2});
    const QByteArray bets = ReadAll(place.Bets());

    const TBackupWrite written = BackupWrite(place.Place);
    QVERIFY2(!written.Problem, qPrintable(written.Problem.Text));
    QVERIFY(written.Written);
    QCOMPARE(QFileInfo(written.FileName).fileName(), QStringLiteral("Norvadel-Ana-20240501-100001.zip"));
    QCOMPARE(ModeText(written.FileName), QStringLiteral("600")); // it holds the bets
    std::vector<TBackupInfo> list = BackupList(place.Place);
    QCOMPARE(list.size(), std::size_t(1));
    QVERIFY(!list[0].Damaged);
    QCOMPARE(list[0].Made, QDateTime(QDate(2024, 5, 1), QTime(10, 0, 1)));
    QCOMPARE(list[0].Files.size(), std::size_t(3));
    QCOMPARE(list[0].Files[0].Name, QStringLiteral("Apostas.inx"));
    QCOMPARE(list[0].Files[0].Size, bets.size());

    // Since then: Ana replaced her bets; another player added contest 3 and corrected contest 2;
    // contest 1 and its facts were lost.
    place.GroupStore(QStringLiteral("Família"), {"11;12;13;14;15;16"});
    place.GroupStore(QStringLiteral("Trabalho"), {"21;22;23;24;25;26"});
    QVERIFY(QFile::remove(place.Contests()));
    place.ContestWrite(2, QStringLiteral("250,00"));
    place.ContestWrite(3, QStringLiteral("300,00"));
    place.FactsWrite({3});
    const QByteArrayList before = place.Files();

    const TBackupRestore restored = BackupRestore(place.Place, written.FileName);
    QVERIFY2(!restored.Problem, qPrintable(restored.Problem.Text));
    // Her own bets are those of the backup, byte for byte.
    QCOMPARE(ReadAll(place.Bets()), bets);
    QCOMPARE(ModeText(place.Bets()), QStringLiteral("600"));
    QVERIFY(restored.BetsChanged);
    // The shared contests: the lost one is back, the other player's addition and correction stay.
    QCOMPARE(restored.ContestsAdded, 1);
    const QMap<QString, QString> prizes{{"1", "100,00"}, {"2", "250,00"}, {"3", "300,00"}};
    QCOMPARE(place.ContestPrizes(), prizes);
    QVERIFY(restored.FactsChanged);
    const TContestFactsMap facts = ContestFactsRead(place.Facts());
    QCOMPARE(facts.size(), std::size_t(3));
    QCOMPARE(facts.at(1).Date, QDate(2020, 1, 1));
    QVERIFY(restored.Message.contains(QStringLiteral("O backup de 01/05/2024 10:00:01 foi restaurado.")));
    QVERIFY(restored.Message.contains(QStringLiteral("1 concurso do backup foi acrescentado")));

    // The files as they were before the restore were kept first, in an archive that restores them.
    QVERIFY(QFileInfo::exists(restored.Before));
    QVERIFY(restored.Message.contains(QFileInfo(restored.Before).fileName()));
    QVERIFY(!BackupRestore(place.Place, restored.Before).Problem);
    QCOMPARE(place.Files()[0], before[0]);
}

void TestBackup::unchangedFilesWriteNoArchive()
{
    TPlace place;
    place.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;06"});
    const TBackupWrite first = BackupWrite(place.Place);
    QVERIFY(first.Written);
    const TBackupWrite second = BackupWrite(place.Place);
    QVERIFY(!second.Problem);
    QVERIFY(!second.Written);
    QCOMPARE(second.FileName, first.FileName);
    QCOMPARE(place.Archives().size(), 1);
    // A player without bets or contests has nothing to keep.
    TPlace empty;
    QCOMPARE(BackupWrite(empty.Place).Problem.Reason, TBackupFault::NothingToSave);
    QVERIFY(empty.Archives().isEmpty());
}

void TestBackup::keepsTheLastTen()
{
    TPlace place;
    // Another player's archives, whose name starts like Ana's, are not hers to remove.
    const QString others = BackupFolder(place.Place.DataFolder);
    QDir().mkpath(others);
    WriteAll(others + QStringLiteral("/Norvadel-Ana-Maria-20000101-000000.zip"), "x");
    QStringList written;
    for (int i = 1; i <= 12; ++i) {
        place.GroupStore(QStringLiteral("A"), {QStringLiteral("01;02;03;04;05;%1").arg(i + 10)});
        const TBackupWrite backup = BackupWrite(place.Place);
        QVERIFY2(backup.Written, qPrintable(backup.Problem.Text));
        written.append(QFileInfo(backup.FileName).fileName());
    }
    QStringList expected = written.mid(2);
    expected.prepend(QStringLiteral("Norvadel-Ana-Maria-20000101-000000.zip"));
    QStringList archives = place.Archives();
    archives.sort();
    expected.sort();
    QCOMPARE(archives, expected);
    // Listed newest first.
    const std::vector<TBackupInfo> list = BackupList(place.Place);
    QCOMPARE(list.size(), std::size_t(10));
    QCOMPARE(QFileInfo(list.front().FileName).fileName(), written.last());

    // Restoring the oldest one keeps it, although the backup made first is one more.
    const QString oldest = BackupFolder(place.Place.DataFolder) + u'/' + written[2];
    place.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;60"});
    const TBackupRestore restored = BackupRestore(place.Place, oldest);
    QVERIFY2(!restored.Problem, qPrintable(restored.Problem.Text));
    QVERIFY(QFileInfo::exists(oldest));
    QVERIFY(QFileInfo::exists(restored.Before));
}

void TestBackup::failedRestoreLeavesEveryFile_data()
{
    QTest::addColumn<int>("failAt"); // the replacement that fails, from 1
    QTest::newRow("contests, after the bets") << 2;
    QTest::newRow("facts, after the bets and the contests") << 3;
}

void TestBackup::failedRestoreLeavesEveryFile()
{
    QFETCH(int, failAt);
    TPlace place;
    place.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;06"});
    place.ContestWrite(1, QStringLiteral("100,00"));
    place.FactsWrite({1});
    const QString archive = BackupWrite(place.Place).FileName;
    place.GroupStore(QStringLiteral("B"), {"11;12;13;14;15;16"});
    QVERIFY(QFile::remove(place.Contests()));
    place.ContestWrite(2, QStringLiteral("200,00"));
    QVERIFY(QFile::remove(place.Facts()));
    const QByteArrayList before = place.Files();

    QStringList replaced;
    SetBackupReplace([&](const QString& aFileName, const QByteArray& aBytes, TFileAccess aAccess, QString* aError) {
        if (replaced.size() + 1 == failAt) {
            *aError = QStringLiteral("disco cheio");
            return false;
        }
        replaced.append(aFileName);
        return WriteFileAtomic(aFileName, aBytes, aError, aAccess);
    });
    const TBackupRestore restored = BackupRestore(place.Place, archive);
    QCOMPARE(replaced.size(), failAt - 1);
    QCOMPARE(restored.Problem.Reason, TBackupFault::Replace);
    QVERIFY(restored.Problem.Text.contains(QStringLiteral("disco cheio")));
    QCOMPARE(place.Files(), before);
    QCOMPARE(ModeText(place.Bets()), QStringLiteral("600"));
}

void TestBackup::damagedArchiveIsListedAndRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("a file altered") << "altered";
    QTest::newRow("a file missing") << "missing";
    QTest::newRow("no manifest") << "manifest";
    QTest::newRow("not a zip") << "garbage";
}

void TestBackup::damagedArchiveIsListedAndRefused()
{
    QFETCH(QString, damage);
    TPlace place;
    place.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;06"});
    place.ContestWrite(1, QStringLiteral("100,00"));
    const QString archive = BackupWrite(place.Place).FileName;
    place.GroupStore(QStringLiteral("B"), {"11;12;13;14;15;16"});
    QVERIFY(QFile::remove(place.Contests()));
    const QByteArrayList before = place.Files();

    const QByteArray whole = ReadAll(archive);
    const QByteArray altered("<Section=Grupos de apostas>\r\n</Section>\r\n");
    if (damage == u"cut")
        WriteAll(archive, whole.left(whole.size() / 2));
    else if (damage == u"altered")
        STEP(ZipEntrySet(archive, "Apostas.inx", &altered));
    else if (damage == u"missing")
        STEP(ZipEntrySet(archive, "Concursos.inx", nullptr));
    else if (damage == u"manifest")
        STEP(ZipEntrySet(archive, "manifesto.json", nullptr));
    else
        WriteAll(archive, "não é um zip");

    const std::vector<TBackupInfo> list = BackupList(place.Place);
    QCOMPARE(list.size(), std::size_t(1));
    QVERIFY(list[0].Damaged);
    QVERIFY(!list[0].Damage.isEmpty());
    QCOMPARE(list[0].Made, QDateTime(QDate(2024, 5, 1), QTime(10, 0, 1))); // from its name

    const TBackupRestore restored = BackupRestore(place.Place, archive);
    QCOMPARE(restored.Problem.Reason, TBackupFault::Damaged);
    QVERIFY(restored.Problem.Text.contains(QStringLiteral("Nada foi alterado")));
    QCOMPARE(place.Files(), before);
    QCOMPARE(place.Archives().size(), 1); // not even the files as they are were archived
}

void TestBackup::unreadableFileMakesNoArchive()
{
    REQUIRE_FILE_MODES();
    TPlace place;
    place.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;06"});
    place.ContestWrite(1, QStringLiteral("100,00"));
    const QString archive = BackupWrite(place.Place).FileName;
    place.GroupStore(QStringLiteral("B"), {"11;12;13;14;15;16"});
    QVERIFY(SetMode(place.Contests(), 0));
    const auto restore = qScopeGuard([&] { SetMode(place.Contests(), 0600); });

    const TBackupWrite backup = BackupWrite(place.Place);
    QCOMPARE(backup.Problem.Reason, TBackupFault::Unreadable);
    QVERIFY(backup.Problem.Text.contains(QDir::toNativeSeparators(place.Contests())));
    QCOMPARE(place.Archives().size(), 1);

    // A restore that cannot keep the files as they are first changes none of them.
    const QByteArray bets = ReadAll(place.Bets());
    QCOMPARE(BackupRestore(place.Place, archive).Problem.Reason, TBackupFault::Unreadable);
    QCOMPARE(ReadAll(place.Bets()), bets);
    QCOMPARE(place.Archives().size(), 1);
}

void TestBackup::heldLockMakesNoArchive()
{
    TPlace place;
    place.GroupStore(QStringLiteral("A"), {"01;02;03;04;05;06"});
    TDataFileLock::SetWait(std::chrono::milliseconds(100));
    QLockFile held(place.Bets() + QStringLiteral(".lock"));
    QVERIFY(held.tryLock());
    const TBackupWrite backup = BackupWrite(place.Place);
    QCOMPARE(backup.Problem.Reason, TBackupFault::Locked);
    QVERIFY(place.Archives().isEmpty());
}

QTEST_GUILESS_MAIN(TestBackup)
#include "TestBackup.moc"
