#pragma once

// Every message box, confirmation and file or folder dialog of the program goes through here,
// so that tests can give the answer (or the chosen path) and read what was shown.
//
// Without a handler installed, the real Qt dialogs are used. The handler's interface (THandler)
// and the scripted handler of the tests (TScriptedHandler) come with this header.

#include "app/THandler.h"
#include "app/TScriptedHandler.h"

#include <QString>
#include <QStringList>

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

// Installs aHandler for every later dialog; nullptr restores the real dialogs.
void SetHandler(std::shared_ptr<THandler> aHandler);

} // namespace Dialogs
