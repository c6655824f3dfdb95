// The backups on the real main window, offscreen: "Restaurar agora" of the lottery options (the list,
// the question, the restore and the open screens taking it in) and "Fazer backup ao sair" at logout
// and when the program closes.

#include "app/Dialogs.h"
#include "app/TNorvadelApplication.h"
#include "app/TfrmApresentaNorvadel.h"
#include "lottery/Backup.h"
#include "lottery/TBetStore.h"
#include "lottery/TContestStore.h"
#include "lottery/TfrmCadAposta.h"
#include "lottery/TfrmConfigEspec.h"
#include "lottery/TfrmLancaRes.h"
#include "store/TManager.h"
#include "tests/TestFiles.h"
#include "tests/app/ShellFixture.h"
#include "util/Globals.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Ana's name and password. StartAndLogIn uses the same pair to register and then log in.
const QString kAna = QStringLiteral("Ana");
const QString kSenha = QStringLiteral("segredo1");

// Collects each item's text in list order, so a whole list can be checked with one QCOMPARE; an
// empty list gives an empty QStringList.
QStringList Rows(const QListWidget* aList)
{
    QStringList rows;
    for (int i = 0; i < aList->count(); ++i)
        rows.append(aList->item(i)->text());
    return rows;
}

} // namespace

// Each test gets a new TShell in init. cleanup destroys it and clears the login globals, so no
// test inherits another's logged-in user.
class TestBackupScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void restoreNowListsAsksRestoresAndReloads();
    void restoreNowWithoutLogin();
    void leavingWritesABackup_data();
    void leavingWritesABackup();
    void failedBackupAtCloseIsToldAndTheWindowCloses();

private:
    void StartAndLogIn();
    // Built from the globals at the moment of the call, so it names whoever is logged in then.
    TBackupPlace Place() const { return {DataFolder, UserFolder, LoginName}; }
    QStringList Archives() const
    {
        // Only .zip files directly in the backup folder count, sorted by name so the list has a
        // fixed order.
        return QDir(BackupFolder(DataFolder)).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    }
    // Writes one contest behind the program's back, through TManager and not the screens. Each of
    // the four fields goes to section "Concursos" under the contest's number, so ContestWrite(2)
    // makes a record whose "Concurso" is "2".
    void ContestWrite(int aNumber) const
    {
        TManager store(ContestsFileName(DataFolder), true);
        const QString name = QString::number(aNumber);
        for (const auto& [key, value] : {std::pair{"Concurso", name},
                                         {"Aposta", QStringLiteral("01;02;03;04;05;06")},
                                         {"Premio", QStringLiteral("10,00")},
                                         {"Ganhadores", QStringLiteral("0")}})
            store.WriteStr(QStringLiteral("Concursos"), QString::fromLatin1(key), value, ipEnd, name);
    }
    // QVERIFY here returns only from this helper, which is why the caller runs it inside STEP.
    void ControlPanelOpen() const
    {
        QTest::mouseClick(FShell->Find<QPushButton>(QStringLiteral("btnPainelDeControle")), Qt::LeftButton);
        QVERIFY(frmConfigEspec && frmConfigEspec->isVisible());
    }

    std::unique_ptr<TShell> FShell;
};

void TestBackupScreen::init()
{
    // The shell's temporary Folder must exist before anything is written into it.
    FShell = std::make_unique<TShell>();
    QVERIFY(FShell->Folder.isValid());
}

void TestBackupScreen::cleanup()
{
    // The shell goes first. The three globals outlive it and would otherwise carry Ana's login
    // into the next test.
    FShell.reset();
    Logado = false;
    LoginName.clear();
    UserFolder.clear();
}

void TestBackupScreen::StartAndLogIn()
{
    // Start must bring up the login screen. Ana does not exist in the new temporary folder, so she
    // is registered before logging in.
    FShell->Start();
    QVERIFY(frmLogin);
    STEP(FShell->Register(kAna, kSenha));
    STEP(FShell->LogIn(kAna, kSenha));
}

void TestBackupScreen::restoreNowListsAsksRestoresAndReloads()
{
    STEP(StartAndLogIn());
    // Group and contest 1 exist before the backup, so the archive holds both Apostas.inx and
    // Concursos.inx.
    TBetStore(UserFolder, kAna).GroupStore(QStringLiteral("Família"), {"01;02;03;04;05;06"});
    ContestWrite(1);
    // On failure the backup's own problem text becomes the failure message.
    const TBackupWrite backup = BackupWrite(Place());
    QVERIFY2(backup.Written, qPrintable(backup.Problem.Text));
    // Since then another group was stored and contest 1 lost, while another player added contest 2.
    TBetStore(UserFolder, kAna).GroupStore(QStringLiteral("Trabalho"), {"11;12;13;14;15;16"});
    // Contest 1 is removed and only contest 2 is written. After "Sim" the grid counts 2 rows:
    // contest 1 comes back from the archive and contest 2 stays. Meanwhile the groups go back to
    // the archive's "Família" alone.
    QVERIFY(QFile::remove(ContestsFileName(DataFolder)));
    ContestWrite(2);
    // Raw bytes before the question, to show that "Não" leaves the file as it was.
    const QByteArray bets = ReadAll(UserFolder + QStringLiteral("/Apostas.inx"));
    // Both screens are open before the restore, so the test can check that they take in the
    // restored data.
    QTest::mouseClick(frmApresentaNorvadel->btnCadAposta, Qt::LeftButton);
    QTRY_VERIFY(frmCadAposta && frmCadAposta->isVisible());
    QTest::mouseClick(frmApresentaNorvadel->btnLancaConcurso, Qt::LeftButton);
    QTRY_VERIFY(frmLancaRes && frmLancaRes->isVisible());
    QCOMPARE(Rows(frmCadAposta->lstListaGruposDisponiveis), QStringList({"Família", "Trabalho"}));
    QCOMPARE(frmLancaRes->iGrid().RowCount(), 1);
    STEP(ControlPanelOpen());

    // The list, then "Não": nothing changes.
    QStringList listed;
    bool restoreEnabled = false;
    // Runs when the modal form opens. It records the rows and whether Restaurar is enabled, then
    // clicks it, which leads to the confirmation question.
    FShell->Answers->ModalAnswer = [&](QWidget* aForm) {
        listed = Rows(aForm->findChild<QListWidget*>(QStringLiteral("lstBackups")));
        auto* restore = aForm->findChild<QPushButton*>(QStringLiteral("btnRestaurar"));
        restoreEnabled = restore->isEnabled();
        QTest::mouseClick(restore, Qt::LeftButton);
    };
    QTest::mouseClick(frmConfigEspec->btn1, Qt::LeftButton);
    // Exactly one modal form opened, found by its object name.
    QCOMPARE(FShell->Answers->ModalForms, QStringList({"frmRestauraBackup"}));
    QCOMPARE(listed.size(), 1);
    // Each row starts with the backup's time in this format, then " - ", then each file's name
    // followed by " (".
    const QString made = BackupList(Place()).front().Made.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QVERIFY2(listed[0].startsWith(made + QStringLiteral(" - Apostas.inx (")), qPrintable(listed[0]));
    QVERIFY(listed[0].contains(QStringLiteral("Concursos.inx (")));
    QVERIFY(restoreEnabled);
    // The only message is the question; no restore report follows.
    QCOMPARE(FShell->Answers->Messages.size(), 1);
    QVERIFY(FShell->Answers->Messages[0].startsWith(QStringLiteral("Restaurar o backup de %1?").arg(made)));
    QCOMPARE(ReadAll(UserFolder + QStringLiteral("/Apostas.inx")), bets);
    // Still one archive: declining wrote nothing new.
    QCOMPARE(Archives().size(), 1);

    // "Sim": restored, the screens take it in, and the user is told.
    FShell->Answers->Messages.clear();
    // ModalAnswer is still set, so the form again clicks Restaurar, and this time the question
    // gets Sim.
    FShell->Answers->ConfirmAnswers = {true};
    QTest::mouseClick(frmConfigEspec->btn1, Qt::LeftButton);
    // Two messages: the question, then the report.
    QCOMPARE(FShell->Answers->Messages.size(), 2);
    QVERIFY2(FShell->Answers->Messages[1].startsWith(QStringLiteral("O backup de %1 foi restaurado.").arg(made)),
             qPrintable(FShell->Answers->Messages[1]));
    // QTRY because the screens may reload through later events.
    QTRY_COMPARE(Rows(frmCadAposta->lstListaGruposDisponiveis), QStringList({"Família"}));
    QCOMPARE(frmLancaRes->iGrid().RowCount(), 2);
    QCOMPARE(Archives().size(), 2); // the files as they were, kept first
}

void TestBackupScreen::restoreNowWithoutLogin()
{
    FShell->Start();
    // The control panel opens for a logged-in user only; the screen exists from the start.
    QVERIFY(frmConfigEspec);
    // The button is pressed programmatically, since the control panel is not shown without a
    // login.
    frmConfigEspec->btn1->click();
    QCOMPARE(FShell->Answers->Messages,
             QStringList({"Faça o login para restaurar um backup: cada usuário restaura os backups das suas próprias "
                          "apostas."}));
    // Refused before any form is built.
    QVERIFY(FShell->Answers->ModalForms.isEmpty());
}

void TestBackupScreen::leavingWritesABackup_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("logOut"); // else the window closes with Ana logged in
    // Three rows: closing and logging out with the option on, and closing with it off.
    QTest::newRow("closing") << true << false;
    QTest::newRow("logging out") << true << true;
    QTest::newRow("closing, option off") << false << false;
}

void TestBackupScreen::leavingWritesABackup()
{
    QFETCH(bool, option);
    QFETCH(bool, logOut);
    STEP(StartAndLogIn());
    TBetStore(UserFolder, kAna).GroupStore(QStringLiteral("Família"), {"01;02;03;04;05;06"});
    const QByteArray bets = ReadAll(UserFolder + QStringLiteral("/Apostas.inx"));
    // Set after login, so the leave reads the value the test chose.
    frmConfigEspec->chkBackupAoSair->setChecked(option);
    if (logOut)
        STEP(FShell->LogOut());
    else
        FShell->Close();
    const QStringList archives = Archives();
    // With the option on exactly one archive is written, with it off none, and in every row no
    // message is shown.
    QCOMPARE(archives.size(), option ? 1 : 0);
    QVERIFY(FShell->Answers->Messages.isEmpty());
    if (option) {
        // Archive names start with "Norvadel-", then the login name, then "-".
        QVERIFY(archives[0].startsWith(QStringLiteral("Norvadel-Ana-")));
        const std::vector<TBackupInfo> list = BackupList(Place());
        QVERIFY(!list.front().Damaged);
        // The first file in the archive has the size Apostas.inx had before leaving, so the stored
        // group is in it.
        QCOMPARE(list.front().Files.front().Size, bets.size());
    }
}

void TestBackupScreen::failedBackupAtCloseIsToldAndTheWindowCloses()
{
    REQUIRE_FILE_MODES();
    STEP(StartAndLogIn());
    TBetStore(UserFolder, kAna).GroupStore(QStringLiteral("Família"), {"01;02;03;04;05;06"});
    const QByteArray bets = ReadAll(UserFolder + QStringLiteral("/Apostas.inx"));
    const QString folder = BackupFolder(DataFolder);
    // The backup folder is made ahead and given mode 0500 (owner read and execute, no write), so
    // writing the archive fails.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(SetMode(folder, 0500));
    // Gives write permission back on every exit, even after a failed check, so the temporary
    // folder can be removed.
    const auto writable = qScopeGuard([&] { SetMode(folder, 0700); });
    FShell->Close();
    // The failed backup did not keep the window open.
    QVERIFY(!FShell->Window);
    QCOMPARE(FShell->Answers->Messages.size(), 1);
    QVERIFY2(FShell->Answers->Messages[0].startsWith(QStringLiteral("Não foi possível fazer o backup ao sair.")),
             qPrintable(FShell->Answers->Messages[0]));
    QVERIFY(Archives().isEmpty());
    // The failure leaves the bets file as it was.
    QCOMPARE(ReadAll(UserFolder + QStringLiteral("/Apostas.inx")), bets);
}

int main(int aArgc, char** aArgv)
{
    // The application object must exist before any widget is created.
    TNorvadelApplication app(aArgc, aArgv);
    TestBackupScreen test;
    return RunShellTests(test, aArgc, aArgv);
}

#include "TestBackupScreen.moc"
