#include "app/TfrmDlgProgress.h"

#include "app/TextBox.h"
#include "util/Globals.h"
#include "util/VersionInfo.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

TfrmDlgProgress::TfrmDlgProgress(QWidget* aParent) : TfrmSplash(aParent)
{
    Ui::TfrmDlgProgress::setupUi(Content());
    setObjectName(QStringLiteral("frmDlgProgress"));
    setWindowTitle(QStringLiteral("Progress Dialog"));
    setWindowFlag(Qt::SplashScreen, false);
    setWindowFlag(Qt::Dialog);
    FText = std::make_unique<QStringList>();
    connect(btCancelar, &QPushButton::clicked, this, &TfrmDlgProgress::btCancelarClick);
}

void TfrmDlgProgress::MostraForm()
{
    TfrmSplash::MostraForm();
    MemoText->clear();
    show();
    raise();
}

void TfrmDlgProgress::insLog(const QString& aLog)
{
    ::insLog(MemoText, aLog);
}

void TfrmDlgProgress::set_iTexto(std::unique_ptr<QStringList> aValue)
{
    FText = std::move(aValue);
    if (FText)
        MemoText->setPlainText(FText->join(QLatin1Char('\n')));
}

void TfrmDlgProgress::set_iBotao(bool aValue)
{
    FButton = aValue;
    btCancelar->setVisible(aValue);
}

void TfrmDlgProgress::set_iPosicao(int aValue)
{
    FPosition = aValue;
    pBar->setValue(aValue);
}

void TfrmDlgProgress::set_iMin(int aValue)
{
    FMin = aValue;
    pBar->setMinimum(aValue);
}

void TfrmDlgProgress::set_iMax(int aValue)
{
    FMax = aValue;
    pBar->setMaximum(aValue);
}

void TfrmDlgProgress::set_iInfo(const QString& aValue)
{
    FInfo = aValue;
    Titulo->setText(aValue);
}

void TfrmDlgProgress::btCancelarClick()
{
    FResult = prCancel;
    close();
}

void TfrmDlgProgress::closeEvent(QCloseEvent* aEvent)
{
    FText.reset();
    aEvent->accept();
}

TfrmDlgProgress* ProcessingDialogCreate(QWidget* aOwner)
{
    auto* dialog = new TfrmDlgProgress(aOwner);
    dialog->setObjectName(QStringLiteral("dlgProgress"));
    dialog->set_iBotao(true);
    dialog->set_iInfo(QStringLiteral("Processando..."));
    dialog->set_iProject(AppName);
    dialog->set_iVersion(GetVersionValue(QStringLiteral("FileVersion"), VersionInfo));
    dialog->set_iTitle(QStringLiteral("Processando..."));
    return dialog;
}
