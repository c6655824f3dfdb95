#pragma once

// TfrmConfigEspec: the lottery options, in ConfigEspec.ini of the program folder: which hit levels
// go into the welcome screen's summary, which contests and groups a check uses, whether "Um botão
// faz tudo" runs by itself after the first login when a draw has happened since the newest contest
// held, and the backup option. The checking reads the check boxes themselves, so the options in
// force are the ones on screen, saved or not.
//
// "Usar grupos de apostas marcados" / "Sempre escolher manualmente" and "Usar somente novos
// concursos" / "Usar Ultimos" are exclusive pairs: whenever one box of a pair changes, by a click
// or by code, the other takes the opposite state.

#include "app/TfrmBasic.h"
#include "ui_TfrmConfigEspec.h"

#include <QPointer>

#include <memory>

class TIniFile;

class TfrmConfigEspec : public TfrmBasic, private Ui::TfrmConfigEspec
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmConfigEspec::btn1;
    using Ui::TfrmConfigEspec::btnAceitar;
    using Ui::TfrmConfigEspec::chk1;
    using Ui::TfrmConfigEspec::chk2;
    using Ui::TfrmConfigEspec::chk3;
    using Ui::TfrmConfigEspec::chk4;
    using Ui::TfrmConfigEspec::chk5;
    using Ui::TfrmConfigEspec::chk6;
    using Ui::TfrmConfigEspec::chkAoIniciar;
    using Ui::TfrmConfigEspec::chkBackupAoSair;
    using Ui::TfrmConfigEspec::chkConcursosNovos;
    using Ui::TfrmConfigEspec::chkConcursosUltimos;
    using Ui::TfrmConfigEspec::chkGruposManual;
    using Ui::TfrmConfigEspec::chkGruposMarcados;
    using Ui::TfrmConfigEspec::cxgrpbx1;
    using Ui::TfrmConfigEspec::cxgrpbx2;
    using Ui::TfrmConfigEspec::cxgrpbx3;
    using Ui::TfrmConfigEspec::lbl1;
    using Ui::TfrmConfigEspec::seUltimos;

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
