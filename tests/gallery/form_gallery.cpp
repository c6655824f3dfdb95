// form_gallery FOLDER: a picture of every form of the program, drawn offscreen on temporary
// folders, one PNG per form in FOLDER. A change that should not alter how a form looks (moving
// its layout, a new base) is checked by running it before and after and comparing the pictures:
//     compare -metric AE before/x.png after/x.png null:     (0 when they are the same)

#include "../app/ShellFixture.h"

#include "app/TfrmAjuda.h"
#include "app/TfrmApresentaNorvadel.h"
#include "app/TDockPanel.h"
#include "app/TfrmLeftBar.h"
#include "app/TfrmDlgProgress.h"
#include "app/TfrmSobreNorvadel.h"
#include "app/TfrmSplashNorvadel.h"
#include "lottery/ContestFacts.h"
#include "lottery/TBetStore.h"
#include "lottery/TContestStore.h"
#include "lottery/TfrmCadAposta.h"
#include "lottery/TfrmConferencia.h"
#include "lottery/TfrmConfigEspec.h"
#include "lottery/TfrmEstatisticas.h"
#include "lottery/ContestRules.h"
#include "lottery/TfrmLancaRes.h"
#include "store/TManager.h"
#include "lottery/TfrmRestauraBackup.h"
#include "lottery/TfrmTabelaPrecos.h"
#include "support/TfrmAlertas.h"
#include "support/TfrmBasicConfig.h"
#include "support/TfrmCrashConfig.h"
#include "support/TfrmCrashSystem.h"
#include "support/TfrmiNetConnection.h"
#include "users/TfrmRSenha.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTextStream>
#include <QWidget>

namespace {

QString Folder;
int Failures = 0;

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// A form of the side bar (hidden until the mouse comes) is drawn at aSize; another form that is
// not on screen at its own preferred size.
void Shot(QWidget* aForm, const QString& aName, QSize aSize = QSize())
{
    QTextStream err(stderr);
    if (!aForm) {
        err << "form_gallery: no form for " << aName << "\n";
        ++Failures;
        return;
    }
    Settle();
    if (aSize.isValid())
        aForm->resize(aSize);
    else if (!aForm->isVisible())
        aForm->resize(aForm->sizeHint());
    if (!aForm->grab().save(QDir(Folder).filePath(aName + QStringLiteral(".png")))) {
        err << "form_gallery: cannot write " << aName << ".png in " << Folder << "\n";
        ++Failures;
    }
}

// A tab of the side bar brought out, as the mouse brings it.
void SideTab(TfrmPrincipalNorvadel* aWindow, const QString& aTab)
{
    aWindow->DockPanelUtils->Reveal();
    aWindow->FLeftBar->ShowTab(aTab, true);
    Settle();
}

void Press(QPushButton* aButton)
{
    aButton->click();
    Settle();
}

// The last ten contests of tests/data/megasena-prizes.tsv, newest first, in Concursos.inx, and the
// whole file beside it as the contests' prizes.
void PrizedContestsWrite()
{
    QFile source(QStringLiteral(NORVADEL_SOURCE_DIR "/tests/data/megasena-prizes.tsv"));
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = source.readAll();
    QFile facts(ContestFactsFileName(DataFolder));
    if (facts.open(QIODevice::WriteOnly))
        facts.write(bytes);
    QStringList lines = QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
    TContestGrid grid;
    for (const QString& line : lines.mid(lines.size() - 10)) {
        const QStringList fields = line.split(u'\t');
        grid.ContestRowInsert({QStringLiteral("%1").arg(fields[0].toInt(), 5, 10, QChar(u'0')),
                               fields.mid(2, 6).join(u';'), QStringLiteral("0,00"), QStringLiteral("0"), QString()});
    }
    TManager store(ContestsFileName(DataFolder), true);
    ContestsSave(store, grid);
}

} // namespace

int main(int aArgc, char** aArgv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(aArgc, aArgv);
    if (aArgc != 2) {
        QTextStream(stderr) << "uso: form_gallery PASTA\n";
        return 2;
    }
    Folder = QString::fromLocal8Bit(aArgv[1]);
    QDir().mkpath(Folder);
    {
        TShell shell;
        TfrmPrincipalNorvadel* window = shell.Start();
        window->resize(1200, 800);
        Settle();
        Shot(window, QStringLiteral("main-window"));
        // The forms of the control panel that is not docked yet, at the side bar's size.
        const QSize sideBar(320, 760);
        SideTab(window, QStringLiteral("Login"));
        Shot(frmLogin, QStringLiteral("login"));
        QTest::keyClick(frmLogin->lblNaoRegistrado, Qt::Key_Space);
        Shot(frmRegLogin, QStringLiteral("registration"));
        SideTab(window, QStringLiteral("Configurações"));
        Shot(frmBasicConfig, QStringLiteral("basic-settings"));
        Shot(frmCrashConfig, QStringLiteral("crash-settings"), sideBar);
        Shot(frmAlertas, QStringLiteral("alert-settings"), sideBar);
        Shot(frmiNetConnection, QStringLiteral("connectivity"), sideBar);
        Shot(frmConfigEspec, QStringLiteral("specific-settings"), sideBar);

        shell.Register(QStringLiteral("Ana"), QStringLiteral("senha-da-ana"));
        shell.LogIn(QStringLiteral("Ana"), QStringLiteral("senha-da-ana"));
        Settle();
        Shot(window, QStringLiteral("welcome"));
        Press(frmApresentaNorvadel->btnCadAposta);
        Shot(frmCadAposta, QStringLiteral("bet-groups"));
        Press(frmApresentaNorvadel->btnLancaConcurso);
        Shot(frmLancaRes, QStringLiteral("contest-results"));
        Press(frmApresentaNorvadel->btnConferencia);
        Shot(frmConferencia, QStringLiteral("checking"));
        // The statistics of the whole draw history, with the operator's dates.
        {
            TManager store(ContestsFileName(DataFolder), true);
            TContestGrid grid;
            ContestImportRun(ContestFileRead(QStringLiteral(NORVADEL_SOURCE_DIR "/tests/data/megasena-history.tsv")),
                             grid);
            ContestsSave(store, grid);
            QFile::copy(QStringLiteral(NORVADEL_SOURCE_DIR "/tests/data/megasena-prizes.tsv"),
                        ContestFactsFileName(DataFolder));
        }
        Press(frmApresentaNorvadel->btnEstatisticas);
        Shot(frmEstatisticas, QStringLiteral("estatisticas"));
        TBetStore(UserFolder, LoginName).GroupStore(QStringLiteral("Família"), {QStringLiteral("01;02;03;04;05;06")});
        BackupWrite({DataFolder, UserFolder, LoginName});
        TfrmRestauraBackup restore({DataFolder, UserFolder, LoginName});
        Shot(&restore, QStringLiteral("restore-backup"));

        // A wrong password opens the way to the recovery form.
        shell.LogOut();
        shell.Find<QLineEdit>(QStringLiteral("edtLoginName"))->setText(QStringLiteral("Ana"));
        shell.Find<QLineEdit>(QStringLiteral("edtLoginSenha"))->setText(QStringLiteral("errada"));
        Press(shell.Find<QPushButton>(QStringLiteral("btnLogar")));
        QTest::keyClick(frmLogin->lblEsqueciSenha, Qt::Key_Space);
        Shot(frmRSenha, QStringLiteral("password-recovery"));

        TfrmAjuda help;
        help.PageOpen(QStringLiteral(NORVADEL_SOURCE_DIR "/docs/ajuda.html"));
        Shot(&help, QStringLiteral("help"), QSize(900, 700));

        TfrmSplashNorvadel splash;
        Shot(&splash, QStringLiteral("splash"));
        TfrmSobreNorvadel about;
        Shot(&about, QStringLiteral("about"));
        TfrmCrashSystem crash;
        Shot(&crash, QStringLiteral("crash-report"));
        TfrmTabelaPrecos prices(shell.Program());
        Shot(&prices, QStringLiteral("price-table"));
        std::unique_ptr<TfrmDlgProgress> progress(ProcessingDialogCreate(nullptr));
        Shot(progress.get(), QStringLiteral("progress"));
        progress->close();
    }
    {
        // The checking screen after a run of two groups against the last ten contests, with
        // their prizes: Quadras, a Quina, a Sena, a bet of twenty numbers, and a Sena of a contest
        // that had no winner (its prize unknown).
        TShell shell;
        TfrmPrincipalNorvadel* window = shell.Start();
        window->resize(1200, 800);
        shell.Register(QStringLiteral("Ana"), QStringLiteral("senha-da-ana"));
        shell.LogIn(QStringLiteral("Ana"), QStringLiteral("senha-da-ana"));
        PrizedContestsWrite();
        {
            TBetStore bets(UserFolder, LoginName);
            bets.GroupStore(QStringLiteral("Bolão da firma"),
                            {"04;18;22;26;40;50", "01;10;11;16;37;42", "02;05;10;35;40;53", "01;03;16;23;24;33",
                             "04;18;22;26;31;58"});
            bets.GroupStore(QStringLiteral("Vinte"), {"01;02;03;04;05;06;07;08;09;10;11;12;13;14;15;17;18;22;26;31"});
            bets.MarksSave({QStringLiteral("Bolão da firma"), QStringLiteral("Vinte")});
        }
        Press(frmApresentaNorvadel->btnConferencia);
        if (frmConferencia)
            Press(frmConferencia->btnResProcessar);
        Shot(frmConferencia, QStringLiteral("checking-prizes"));
    }
    return Failures == 0 ? 0 : 1;
}
