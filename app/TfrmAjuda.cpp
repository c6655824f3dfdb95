#include "app/TfrmAjuda.h"

#include "app/Dialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

QPointer<TfrmAjuda> frmAjuda;

TfrmAjuda::TfrmAjuda(QWidget* aParent) : QWidget(aParent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAjuda"));
    Ui::TfrmAjuda::setupUi(this);
    connect(txtAjuda, &QTextBrowser::anchorClicked, this, &TfrmAjuda::LinkOpen);
    connect(txtAjuda, &QTextBrowser::backwardAvailable, btnVoltar, &QWidget::setEnabled);
    connect(txtAjuda, &QTextBrowser::forwardAvailable, btnAvancar, &QWidget::setEnabled);
    connect(btnVoltar, &QPushButton::clicked, txtAjuda, &QTextBrowser::backward);
    connect(btnAvancar, &QPushButton::clicked, txtAjuda, &QTextBrowser::forward);
    connect(btnInicio, &QPushButton::clicked, txtAjuda, &QTextBrowser::home);
}

void TfrmAjuda::PageOpen(const QString& aFile)
{
    FHome = aFile;
    txtAjuda->setSource(QUrl::fromLocalFile(aFile));
    // What was seen before belongs to another guide; the page shown now is where "Início" goes.
    txtAjuda->clearHistory();
}

TfrmAjuda* TfrmAjuda::Show(QWidget* aParent, const QString& aFile)
{
    if (!frmAjuda)
        frmAjuda = new TfrmAjuda(aParent);
    // An open window keeps the place the reader had reached in the same guide.
    if (frmAjuda->FHome != aFile)
        frmAjuda->PageOpen(aFile);
    if (frmAjuda->isMinimized())
        frmAjuda->showNormal();
    frmAjuda->show();
    frmAjuda->raise();
    frmAjuda->activateWindow();
    return frmAjuda;
}

void TfrmAjuda::LinkOpen(const QUrl& aUrl)
{
    // Links are written relative to the page that holds them.
    const QUrl url = txtAjuda->source().resolved(aUrl);
    if (url.isLocalFile()) {
        const QString file = url.toLocalFile();
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (!QFileInfo(file).isFile()) {
            Dialogs::Message(this, QStringLiteral("Página da ajuda não encontrada: ") + file);
            return;
        }
        if (suffix == u"html" || suffix == u"htm") {
            txtAjuda->setSource(url);
            return;
        }
    }
    // The desktop reports only whether it could start its opener; a false is all that can be told.
    if (!QDesktopServices::openUrl(url))
        Dialogs::Message(this, QStringLiteral("Não foi possível abrir o endereço: ") + url.toString());
}
