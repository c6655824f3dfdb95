#pragma once

// Dialogs::TScriptedHandler: the handler of the Dialogs seam that most tests install.

#include "app/THandler.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace Dialogs {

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

} // namespace Dialogs
