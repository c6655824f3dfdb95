#pragma once

// TfrmAlertas: the settings of the desktop alerts (header text and display time, in Alertas.ini)
// and the maker of every alert: CreateAlerta gives an alert with those settings, owned by this
// screen and kept in its stack so that its alerts never cover one another.

#include "app/TfrmBasic.h"
#include "support/TAlertStack.h"
#include "ui_TfrmAlertas.h"

#include <QPointer>

#include <memory>

class TDesktopAlert;
class TIniFile;

enum TAlertTypes
{
    talBasic,
    talWarning,
    talHelp,
    talInformation
};

// The controls are those of TfrmAlertas.ui.
class TfrmAlertas : public TfrmBasic, private Ui::TfrmAlertas
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmAlertas::cxBtnAceitar;
    using Ui::TfrmAlertas::edtHeaderText;
    using Ui::TfrmAlertas::grpAlerta;
    using Ui::TfrmAlertas::lblDuration;
    using Ui::TfrmAlertas::lblHeaderText;
    using Ui::TfrmAlertas::lblMilisegundos;
    using Ui::TfrmAlertas::spinDuration;

    explicit TfrmAlertas(QWidget* aParent = nullptr);
    ~TfrmAlertas() override;

    // A new alert: header = edtHeaderText + the kind's suffix, display time = spinDuration (ms).
    // The caller sets the message and shows it.
    TDesktopAlert* CreateAlerta(TAlertTypes aTipo);

    TAlertStack* AlertStack;

private:
    void cxBtnAceitarClick();
    void SettingsWrite();

    std::unique_ptr<TIniFile> FIni;
    QString FInifileName;
};

extern QPointer<TfrmAlertas> frmAlertas;
