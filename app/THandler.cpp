#include "app/THandler.h"

#include <QWidget>

namespace Dialogs {

void THandler::Modal(QWidget* aForm)
{
    aForm->close();
}

} // namespace Dialogs
