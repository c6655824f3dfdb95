#include "app/TScriptedHandler.h"

#include <QWidget>

namespace Dialogs {

void TScriptedHandler::Modal(QWidget* aForm)
{
    ModalForms.append(aForm->objectName());
    if (ModalAnswer)
        ModalAnswer(aForm);
}

void TScriptedHandler::Message(const QString& aText, const QString&)
{
    Messages.append(aText);
}

bool TScriptedHandler::Confirm(const QString& aText, const QString&)
{
    Messages.append(aText);
    return ConfirmAnswers.isEmpty() ? false : ConfirmAnswers.takeFirst();
}

QString TScriptedHandler::Path(const QString&, const QString&, const QString& aFilter, const QString& aFolder)
{
    PathFolders.append(aFolder);
    PathFilters.append(aFilter);
    return PathAnswers.isEmpty() ? QString() : PathAnswers.takeFirst();
}

} // namespace Dialogs
