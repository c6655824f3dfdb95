#include "app/Dialogs.h"

#include "support/TMyException.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace Dialogs {
namespace {
std::shared_ptr<THandler>& Handler()
{
    static std::shared_ptr<THandler> handler;
    return handler;
}

QString Title(const QString& aTitle)
{
    return aTitle.isEmpty() ? QApplication::applicationName() : aTitle;
}

struct TUnattended
{
    bool On = false;
    QStringList Messages;
};

TUnattended& UnattendedState()
{
    static TUnattended state;
    return state;
}
} // namespace

void SetHandler(std::shared_ptr<THandler> aHandler)
{
    Handler() = std::move(aHandler);
}

void SetUnattended(bool aUnattended)
{
    if (aUnattended && !UnattendedState().On)
        UnattendedState().Messages.clear();
    UnattendedState().On = aUnattended;
}

bool Unattended()
{
    return UnattendedState().On;
}

QStringList UnattendedMessages()
{
    return UnattendedState().Messages;
}

void Message(QWidget* aParent, const QString& aText, const QString& aTitle)
{
    if (Unattended()) {
        // A screen asked to close more than once says the same thing each time: logged once.
        if (!UnattendedState().Messages.contains(aText)) {
            UnattendedState().Messages.append(aText);
            LogErrorMessage(QStringLiteral("Mensagem não mostrada no encerramento pelo sistema: %1").arg(aText));
        }
        return;
    }
    if (const auto handler = Handler()) {
        handler->Message(aText, aTitle);
        return;
    }
    QMessageBox::information(aParent, Title(aTitle), aText);
}

bool Confirm(QWidget* aParent, const QString& aText, const QString& aTitle)
{
    if (Unattended())
        return false;
    if (const auto handler = Handler())
        return handler->Confirm(aText, aTitle);
    return QMessageBox::question(aParent, Title(aTitle), aText, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

namespace {
// The file chosen in a file dialog, or an empty text when the user cancels.
QString ChooseFile(QWidget* aParent, bool aOpen, const QString& aTitle, const QString& aFilter,
                   const QString& aDefaultSuffix, const QString& aFolder)
{
    if (Unattended())
        return QString();
    if (const auto handler = Handler())
        return handler->Path(aOpen ? QStringLiteral("open") : QStringLiteral("save"), aTitle, aFilter, aFolder);
    QFileDialog dialog(aParent, aTitle, aFolder, aFilter);
    dialog.setAcceptMode(aOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (aOpen)
        dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(aDefaultSuffix);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}
} // namespace

QString OpenFile(QWidget* aParent, const QString& aTitle, const QString& aFilter, const QString& aDefaultSuffix,
                 const QString& aFolder)
{
    return ChooseFile(aParent, true, aTitle, aFilter, aDefaultSuffix, aFolder);
}

QString SaveFile(QWidget* aParent, const QString& aTitle, const QString& aFilter, const QString& aDefaultSuffix,
                 const QString& aFolder)
{
    return ChooseFile(aParent, false, aTitle, aFilter, aDefaultSuffix, aFolder);
}

QString Folder(QWidget* aParent, const QString& aTitle, const QString& aFolder)
{
    if (Unattended())
        return QString();
    if (const auto handler = Handler())
        return handler->Path(QStringLiteral("folder"), aTitle, QString(), aFolder);
    QFileDialog dialog(aParent, aTitle, aFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt's folder dialog names the chosen entry "Directory:" (or "Diretório:") and its only
    // type "Directories"; this program says "Pasta" everywhere.
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Pasta:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); types && types->count() == 1)
        types->setItemText(0, QStringLiteral("Pastas"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

void ShowModal(QWidget* aForm)
{
    // The form may be destroyed while it is shown.
    const QPointer<QWidget> form(aForm);
    if (Unattended()) {
        form->close();
        return;
    }
    form->hide();
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    if (const auto handler = Handler()) {
        handler->Modal(form);
        if (form && form->isVisible())
            form->close();
        return;
    }
    // A desktop end request closes the form (TNorvadelApplication), which ends the wait.
    QEventLoop loop;
    while (form && form->isVisible() && !Unattended())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace Dialogs
