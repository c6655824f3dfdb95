#pragma once

// TfrmConfigEspec: the lottery options, in ConfigEspec.ini of the program folder: which hit levels
// go into the welcome screen's summary, which contests and groups a check uses, whether "Um botão
// faz tudo" runs by itself after the first login when a draw has happened since the newest contest
// held, and the backup option. "Editar tabela de preços…" opens the player's price table
// (TfrmTabelaPrecos), kept beside ConfigEspec.ini. The checking reads the check boxes themselves,
// so the options in force are the ones on screen, saved or not.
//
// "Usar grupos de apostas marcados" / "Sempre escolher manualmente" and "Usar somente novos
// concursos" / "Usar Ultimos" are exclusive pairs: whenever one box of a pair changes, by a click
// or by code, the other takes the opposite state.
//
// "Fazer backup ao sair" keeps a backup of the logged-in player's files (lottery/Backup.h) when
// he logs out and when the program closes with him logged in; "Restaurar agora" opens the list of
// his backups (TfrmRestauraBackup) and, after a restore, makes the open screens take in the files.

#include "app/TfrmBasic.h"
#include "ui_TfrmConfigEspec.h"

#include <QPointer>

#include <memory>

class TIniFile;
struct TBackupPlace;
struct TBackupRestore;

class TfrmConfigEspec : public TfrmBasic, private Ui::TfrmConfigEspec
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmConfigEspec::btn1;
    using Ui::TfrmConfigEspec::btnAceitar;
    using Ui::TfrmConfigEspec::btnEditarPrecos;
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
    using Ui::TfrmConfigEspec::cxgrpbx4;
    using Ui::TfrmConfigEspec::lbl1;
    using Ui::TfrmConfigEspec::seUltimos;

    explicit TfrmConfigEspec(QWidget* aParent = nullptr);
    ~TfrmConfigEspec() override;

    // Applies the file's keys, in order, over the form's own states (missing keys: defaults).
    void SettingsLoad();
    // Writes every option. Throws EInOutError when the file cannot be written.
    void SettingsSave();
    // With "Fazer backup ao sair" checked and a player logged in, writes his backup (at a logout
    // during a save of his files, when the save ends); a failure is logged and told, and changes no
    // file. Waits at most for the locks of the files (a few seconds). aClosing: the program closes.
    void BackupWhenLeaving(bool aClosing);

protected:
    void FormClose() override;

private:
    void btnAceitarClick();
    void btn1Click();
    // Writes aPlace's backup once no save of this window holds its files (asked again every tenth
    // of a second, aAttempts more times); aClosing: the window closes, nothing can wait.
    void BackupKeep(const TBackupPlace& aPlace, int aAttempts, bool aClosing);
    // After a restore: the bet groups screen reads the player's groups again, the contest results
    // screen and the checking screen's contest list take in the contests added.
    void ScreensReload(const TBackupRestore& aResult);
    // Opens the price table, modal; a player's copy at fault is told first.
    void btnEditarPrecosClick();

    QString FIniFileName;
    std::unique_ptr<TIniFile> FIni;
};

extern QPointer<TfrmConfigEspec> frmConfigEspec;
