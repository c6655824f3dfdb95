#pragma once

// TfrmConfigEspec: the lottery options, in ConfigEspec.ini of the program folder: which hit levels
// go into the welcome screen's summary, which contests and groups a check uses, and the backup
// option. The checking reads the check boxes themselves, so the options in force are the ones on
// screen, saved or not.
//
// "Usar grupos de apostas marcados" / "Sempre escolher manualmente" and "Usar somente novos
// concursos" / "Usar Ultimos" are exclusive pairs: whenever one box of a pair changes, by a click
// or by code, the other takes the opposite state.

#include "app/TfrmBasic.h"
#include "ui_TfrmConfigEspec.h"

#include <QPointer>

#include <memory>

class TIniFile;

class TfrmConfigEspec : public TfrmBasic, public Ui::TfrmConfigEspec
{
    Q_OBJECT
public:
    explicit TfrmConfigEspec(QWidget* aParent = nullptr);
    ~TfrmConfigEspec() override;

    // Applies the file's keys, in order, over the form's own states (missing keys: defaults).
    void SettingsLoad();
    // Writes every option. Throws EInOutError when the file cannot be written.
    void SettingsSave();

protected:
    void FormClose() override;

private:
    void btnAceitarClick();

    QString FIniFileName;
    std::unique_ptr<TIniFile> FIni;
};

extern QPointer<TfrmConfigEspec> frmConfigEspec;
