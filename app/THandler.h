#pragma once

// Dialogs::THandler: what answers the dialogs of the Dialogs seam instead of the user (see
// app/Dialogs.h). A test installs one with Dialogs::SetHandler.

#include <QString>

class QWidget;

namespace Dialogs {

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

} // namespace Dialogs
