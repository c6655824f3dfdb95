#pragma once

// Every message box, confirmation and file or folder dialog of the program goes through here,
// so that tests can give the answer (or the chosen path) and read what was shown.
//
// Without a handler installed, the real Qt dialogs are used.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace Dialogs {

// A plain message with an OK button.
void Message(QWidget* aParent, const QString& aText, const QString& aTitle = QString());
// A question with "Sim" and "Não"; true for "Sim".
bool Confirm(QWidget* aParent, const QString& aText, const QString& aTitle = QString());
// The chosen file, or an empty text when the user cancels.
QString OpenFile(QWidget* aParent, const QString& aTitle, const QString& aFilter, const QString& aDefaultSuffix,
                 const QString& aFolder = QString());
QString SaveFile(QWidget* aParent, const QString& aTitle, const QString& aFilter, const QString& aDefaultSuffix,
                 const QString& aFolder = QString());
// The chosen folder, or an empty text when the user cancels. The dialog lists folders only and
// names what is chosen "Pasta", whatever translation of Qt's own texts is there.
QString Folder(QWidget* aParent, const QString& aTitle, const QString& aFolder = QString());
// Shows aForm as an application-modal window and returns when it has closed (or is destroyed).
// With a handler installed, the handler answers the form instead of the user.
void ShowModal(QWidget* aForm);

// No one is there to answer: the desktop is ending the program (logout, shutdown). Until it is
// switched off again no dialog is shown: a message is logged and kept (once each) for the next start,
// a confirmation answers "Não", a file or folder dialog is cancelled and a modal form is closed.
void SetUnattended(bool aUnattended);
bool Unattended();
// The messages that could not be shown since SetUnattended(true), in order, each once.
QStringList UnattendedMessages();

// What a test installs: it answers every dialog and records what was asked.
class THandler
{
public:
    virtual ~THandler() = default;
    virtual void Message(const QString& aText, const QString& aTitle) = 0;
    virtual bool Confirm(const QString& aText, const QString& aTitle) = 0;
    // aKind is "open", "save" or "folder"; aFolder is where the dialog would open.
    virtual QString Path(const QString& aKind, const QString& aTitle, const QString& aFilter,
                         const QString& aFolder) = 0;
    // aForm is shown modally: press its buttons. A form still open afterwards is closed.
    virtual void Modal(QWidget* aForm);
};

// A handler that answers from queues and keeps every text shown: what most tests need.
class TScriptedHandler : public THandler
{
public:
    QStringList Messages;       // every message and confirmation text, in order
    QList<bool> ConfirmAnswers; // taken from the front; "Não" when empty
    QStringList PathAnswers;    // taken from the front; cancel (empty) when empty
    QStringList ModalForms;     // objectName of every form shown modally, in order
    QStringList PathFolders;    // the folder every file or folder dialog would open in, in order
    QStringList PathFilters;    // the filter of every file or folder dialog (empty for a folder), in order
    // Answers a modal form; unset, the form is simply closed.
    std::function<void(QWidget*)> ModalAnswer;

    void Message(const QString& aText, const QString& aTitle) override;
    bool Confirm(const QString& aText, const QString& aTitle) override;
    QString Path(const QString& aKind, const QString& aTitle, const QString& aFilter, const QString& aFolder) override;
    void Modal(QWidget* aForm) override;
};

// Installs aHandler for every later dialog; nullptr restores the real dialogs.
void SetHandler(std::shared_ptr<THandler> aHandler);

} // namespace Dialogs
