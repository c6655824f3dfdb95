#pragma once

// Opening and closing the processing dialog of a screen's long work (ProcessingDialogCreate), the
// same way on every screen. The screen holds its dialog in a QPointer, empty while none is open.

#include <QPointer>

class QWidget;
class TfrmDlgProgress;

// Closes the dialog aDialog holds, if any, and puts a new processing dialog owned by aOwner there,
// not yet shown: the caller sets its range and texts, then calls MostraForm. Returns the new one.
TfrmDlgProgress* ProcessingDialogOpen(QPointer<TfrmDlgProgress>& aDialog, QWidget* aOwner);
// Closes the dialog aDialog holds and empties aDialog; nothing when it holds none. The dialog is
// deleted once the event loop runs again, not here: a long work lets the window handle events, and
// one of them (a press of the dialog's own "Cancelar") may be what leads here.
void ProcessingDialogClose(QPointer<TfrmDlgProgress>& aDialog);
