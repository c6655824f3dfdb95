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
#include "lottery/TfrmCadAposta.h"
#include "lottery/TfrmConferencia.h"
#include "lottery/TfrmConfigEspec.h"
#include "lottery/TfrmLancaRes.h"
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
    return Failures == 0 ? 0 : 1;
}
