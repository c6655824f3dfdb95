#pragma once

// TfrmCadAposta: the logged-in user's bet groups, kept in UserFolder/Apostas.inx. The user types
// bets in twenty number boxes (a bet holds 6 to 20 numbers) or loads a bet file, reviews them as
// lines of a text box and stores them under a group name; stored groups are listed with check
// marks (the groups a check uses), and the marks can be stored too. Groups and single bets can be
// removed, and a group written out as an export file.
//
// Every change is on disk when its handler returns. A file that cannot be read or written is
// shown to the user with the reason and logged; the screen then keeps what the user typed and
// shows what the file holds. Operations that change user data do nothing while nobody is logged in.
//
// Loading, storing and enciphering let the window answer meanwhile; the screen is then busy: its
// controls are frozen, its handlers do nothing, and a logon, logout or closing that arrives
// meanwhile (Inicializa, Clear) takes effect when the work ends.

#include "app/TfrmBasic.h"
#include "ui_TfrmCadAposta.h"

#include <QColor>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QTimer;
class TBetStore;
class TControlBlinker;

class TfrmCadAposta : public TfrmBasic, private Ui::TfrmCadAposta
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmCadAposta::btnCarregaJogosNovo;
    using Ui::TfrmCadAposta::btnInserirAposta;
    using Ui::TfrmCadAposta::btnInserirNovo;
    using Ui::TfrmCadAposta::btnLimpar;
    using Ui::TfrmCadAposta::btnLimparAposta;
    using Ui::TfrmCadAposta::btnSalvar;
    using Ui::TfrmCadAposta::cmbNomeGrupo;
    using Ui::TfrmCadAposta::cxgrpbxMemo;
    using Ui::TfrmCadAposta::cxMemo2;
    using Ui::TfrmCadAposta::cxMemoGrupoDeApostas;
    using Ui::TfrmCadAposta::cxtxtdt1;
    using Ui::TfrmCadAposta::cxtxtdt10;
    using Ui::TfrmCadAposta::cxtxtdt11;
    using Ui::TfrmCadAposta::cxtxtdt12;
    using Ui::TfrmCadAposta::cxtxtdt13;
    using Ui::TfrmCadAposta::cxtxtdt14;
    using Ui::TfrmCadAposta::cxtxtdt15;
    using Ui::TfrmCadAposta::cxtxtdt16;
    using Ui::TfrmCadAposta::cxtxtdt17;
    using Ui::TfrmCadAposta::cxtxtdt18;
    using Ui::TfrmCadAposta::cxtxtdt19;
    using Ui::TfrmCadAposta::cxtxtdt2;
    using Ui::TfrmCadAposta::cxtxtdt20;
    using Ui::TfrmCadAposta::cxtxtdt3;
    using Ui::TfrmCadAposta::cxtxtdt4;
    using Ui::TfrmCadAposta::cxtxtdt5;
    using Ui::TfrmCadAposta::cxtxtdt6;
    using Ui::TfrmCadAposta::cxtxtdt7;
    using Ui::TfrmCadAposta::cxtxtdt8;
    using Ui::TfrmCadAposta::cxtxtdt9;
    using Ui::TfrmCadAposta::lbl1;
    using Ui::TfrmCadAposta::lbl10;
    using Ui::TfrmCadAposta::lbl11;
    using Ui::TfrmCadAposta::lbl12;
    using Ui::TfrmCadAposta::lbl13;
    using Ui::TfrmCadAposta::lbl14;
    using Ui::TfrmCadAposta::lbl15;
    using Ui::TfrmCadAposta::lbl16;
    using Ui::TfrmCadAposta::lbl17;
    using Ui::TfrmCadAposta::lbl18;
    using Ui::TfrmCadAposta::lbl19;
    using Ui::TfrmCadAposta::lbl2;
    using Ui::TfrmCadAposta::lbl3;
    using Ui::TfrmCadAposta::lbl4;
    using Ui::TfrmCadAposta::lbl5;
    using Ui::TfrmCadAposta::lbl6;
    using Ui::TfrmCadAposta::lbl7;
    using Ui::TfrmCadAposta::lbl8;
    using Ui::TfrmCadAposta::lbl9;
    using Ui::TfrmCadAposta::lblLinkGroupExport;
    using Ui::TfrmCadAposta::lblLinkGroupRemove;
    using Ui::TfrmCadAposta::lblLinkItemRemove;
    using Ui::TfrmCadAposta::lstListaGruposDisponiveis;
    using Ui::TfrmCadAposta::lstListaItensDoGrupo;
    using Ui::TfrmCadAposta::pnl1;
    using Ui::TfrmCadAposta::pnl2;

    explicit TfrmCadAposta(QWidget* aParent = nullptr);
    ~TfrmCadAposta() override;

    // Opens the logged-in user's store and fills the lists, with the stored marks.
    void Inicializa();
    // Empties the text box, the group name, the number boxes and both lists and releases the
    // store: nothing of the user who was logged in stays on the screen.
    void Clear();
    // Among the marked groups, counted from the top starting at 1, loads the aOrd-th into the
    // bet list (it becomes the shown group) and gives its name; "None", changing nothing, when
    // there is no such group.
    QString SelectChecked(int aOrd);
    // Freezes (false) or frees the entry and main panels, around a check.
    void EnablePanels(bool aEnable);
    int iGrupos() const;
    int iCheckeds() const;
    // Makes the group list blink: ten ticks of tmrGruposPiscar, ending on the list's own colour.
    void GrupoPiscar();
    // One tick of the blinking; tmrGruposPiscar runs it, tests may run it directly.
    void tmrGruposPiscarTimer();

    // The group whose bets the bet list holds; writes from the bet list go to it.
    const QString& ShownGroup() const { return FShownGroup; }

    // The timer of the group list's blinking (its blinker owns it).
    QTimer* tmrGruposPiscar;

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void btnInserirApostaClick();
    void btnLimparApostaClick();
    void btnInserirNovoClick();
    void btnLimparClick();
    void btnSalvarClick();
    void btnCarregaJogosNovoClick();
    void lstListaGruposDisponiveisClick();
    void lstListaGruposDisponiveisDblClick();
    void lstListaGruposDisponiveisKeyDown(int aKey);
    void lstListaItensDoGrupoKeyDown(int aKey);
    void lbl14Click();
    void lblLinkGroupExportClick();
    void lblLinkGroupRemoveClick();
    void lblLinkItemRemoveClick();

    void GroupsRefresh();
    QString SelectedGroupName() const;
    void MarksSave();
    QString BetFromBoxes() const;
    void GroupBetsLoad(const QString& aGroup);
    // The shown group's bets as the bet list now holds them, written to the file.
    void ShownGroupWrite();
    QStringList MemoLines() const;
    // Marks the text box's lines aLines (1-based) as refused and puts the cursor on the first;
    // an empty list takes every mark away.
    void MemoLinesMark(const QList<int>& aLines);
    void GroupNameSet(const QString& aName);
    void ClearNow();
    // Runs aWork with the screen busy (see above); false, without running it, when the screen
    // already is. Afterwards runs the Clear or Inicializa asked for meanwhile.
    bool Work(const std::function<void()>& aWork);
    // Runs aWork; a failure (a file that cannot be read or written) is logged and shown with its
    // reason. False when aWork failed.
    bool Attempt(const std::function<void()>& aWork);

    std::array<QLineEdit*, 20> Boxes() const;

    QString FApostasFileName;
    std::unique_ptr<TBetStore> FApostas;
    QString FSection;
    QStringList FHeaders;
    QString FAddKey;
    QStringList FList;
    TControlBlinker* FGruposPiscar;
    QString FShownGroup;
    QColor FListColour;              // the group list's own background, where the blinking ends
    bool FBusy = false;              // a load, store or removal is under way
    bool FClearPending = false;      // Clear was asked for while busy
    bool FInicializaPending = false; // Inicializa was asked for while busy
};

extern QPointer<TfrmCadAposta> frmCadAposta;
