/*
 * The window where a logged-in user keeps named groups of bets. Bets typed into twenty boxes, or
 * read from a text or export file, are gathered in a text box, stored as a group in a TBetStore
 * opened on the user's folder, then listed, marked, exported or removed. Most changes to the store
 * run inside Work, which sets FBusy and disables the client area while they run, then runs any
 * Clear or Inicializa that arrived meanwhile. Attempt turns a std::exception into a logged message
 * and a false result. FShownGroup names the group whose bets fill the second list; that list is
 * written back after bets are deleted from it.
 */
#include "lottery/TfrmCadAposta.h"

#include "app/Dialogs.h"
#include "app/TControlBlinker.h"
#include "app/TFrameTop.h"
#include "app/TLinkLabel.h"
#include "lottery/BetRules.h"
#include "lottery/TBetStore.h"
#include "support/TMyException.h"
#include "util/Globals.h"
#include "util/TextCodec.h"
#include "util/TextUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTimer>

#include <utility>

// A QPointer, so it reads null once the window is destroyed.
QPointer<TfrmCadAposta> frmCadAposta;

namespace {

// What SelectedGroupName and SelectChecked give when no group is chosen; a group really named None
// is therefore treated as no selection by lstListaGruposDisponiveisClick.
const QString kNone = QStringLiteral("None");
const QColor kRefused(0xFF, 0xD6, 0xD6); // the background of a refused line in the text box
constexpr int kBlinkTicks = 10;
constexpr int kBlinkFirst = 1000; // ms before the first tick

// A new unchecked item that the user can check; the list it is added to becomes its owner.
QListWidgetItem* CheckItem(const QString& aText)
{
    auto* item = new QListWidgetItem(aText);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

// A taken item belongs to the caller; it goes here.
void ItemRemove(QListWidget* aList, int aRow)
{
    // The temporary unique_ptr deletes the taken item at the end of this statement; a null result
    // of takeItem is simply ignored.
    std::unique_ptr<QListWidgetItem>(aList->takeItem(aRow));
}

} // namespace

// The order matters: setupUi must create the widgets before they are named, connected or filtered,
// and Inicializa comes last, once every signal and filter is in place.
TfrmCadAposta::TfrmCadAposta(QWidget* aParent) : TfrmBasic(aParent)
{
    setObjectName(QStringLiteral("frmCadAposta"));
    setWindowTitle(QStringLiteral("Cadastro de apostas"));
    setAccessibleName(windowTitle());
    Ui::TfrmCadAposta::setupUi(ClientArea());
    // What a reader of the screen types into is the box's own line, which is named too.
    cmbNomeGrupo->lineEdit()->setAccessibleName(lbl1->text());

    // Read once from the list's palette; the blinker receives this colour through the lambda
    // below.
    FListColour = lstListaGruposDisponiveis->palette().color(QPalette::Base);
    FGruposPiscar = new TControlBlinker(
        lstListaGruposDisponiveis, kBlinkFirst, kBlinkTicks, [this] { return FListColour; }, this);
    tmrGruposPiscar = FGruposPiscar->Timer();
    tmrGruposPiscar->setObjectName(QStringLiteral("tmrGruposPiscar"));

    connect(btnInserirAposta, &QPushButton::clicked, this, &TfrmCadAposta::btnInserirApostaClick);
    connect(btnLimparAposta, &QPushButton::clicked, this, &TfrmCadAposta::btnLimparApostaClick);
    connect(btnInserirNovo, &QPushButton::clicked, this, &TfrmCadAposta::btnInserirNovoClick);
    connect(btnLimpar, &QPushButton::clicked, this, &TfrmCadAposta::btnLimparClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmCadAposta::btnSalvarClick);
    connect(btnCarregaJogosNovo, &QPushButton::clicked, this, &TfrmCadAposta::btnCarregaJogosNovoClick);
    connect(lstListaGruposDisponiveis, &QListWidget::itemClicked, this, &TfrmCadAposta::lstListaGruposDisponiveisClick);
    // Enter on a group shows its bets too, for whoever works with the keyboard.
    connect(lstListaGruposDisponiveis, &QListWidget::itemActivated, this,
            &TfrmCadAposta::lstListaGruposDisponiveisClick);
    connect(lstListaGruposDisponiveis, &QListWidget::itemDoubleClicked, this,
            &TfrmCadAposta::lstListaGruposDisponiveisDblClick);
    connect(lbl14, &TLinkLabel::clicked, this, &TfrmCadAposta::lbl14Click);
    connect(lblLinkGroupExport, &TLinkLabel::clicked, this, &TfrmCadAposta::lblLinkGroupExportClick);
    connect(lblLinkGroupRemove, &TLinkLabel::clicked, this, &TfrmCadAposta::lblLinkGroupRemoveClick);
    connect(lblLinkItemRemove, &TLinkLabel::clicked, this, &TfrmCadAposta::lblLinkItemRemoveClick);
    // Key presses of both lists go to eventFilter, which handles Delete.
    lstListaGruposDisponiveis->installEventFilter(this);
    lstListaItensDoGrupo->installEventFilter(this);

    Inicializa();
}

TfrmCadAposta::~TfrmCadAposta() = default;

// The twenty bet boxes in this fixed order, which is the order BetFromBoxes reads them in.
std::array<QLineEdit*, 20> TfrmCadAposta::Boxes() const
{
    return {cxtxtdt1,  cxtxtdt2,  cxtxtdt3,  cxtxtdt4,  cxtxtdt5,  cxtxtdt6,  cxtxtdt7,
            cxtxtdt8,  cxtxtdt9,  cxtxtdt10, cxtxtdt11, cxtxtdt12, cxtxtdt13, cxtxtdt14,
            cxtxtdt15, cxtxtdt16, cxtxtdt17, cxtxtdt18, cxtxtdt19, cxtxtdt20};
}

// Only std::exception is caught; any other exception passes on. Returns true when aWork ran to its
// end.
bool TfrmCadAposta::Attempt(const std::function<void()>& aWork)
{
    try {
        aWork();
        return true;
    } catch (const std::exception& e) {
        const QString reason = QString::fromUtf8(e.what());
        LogErrorMessage(reason);
        Dialogs::Message(this, reason);
        return false;
    }
}

// While other work runs, the call is only recorded and Work makes it once that work ends. Without
// a login or a user folder the window is emptied instead of loaded.
void TfrmCadAposta::Inicializa()
{
    if (FBusy) {
        FInicializaPending = true;
        return;
    }
    FGruposPiscar->CountReset();
    FrameTop1->Titulo->setText(QStringLiteral("Obrix System BR - Cadastro de Apostas"));
    FSection = TBetStore::Section();
    if (!Logado || UserFolder.isEmpty()) {
        Clear();
        return;
    }
    FApostasFileName = TrailingChar(UserFolder, u'/', true) + QStringLiteral("Apostas.inx");
    lstListaItensDoGrupo->clear();
    FShownGroup.clear();
    Work([this] {
        Attempt([this] {
            // Resetting first destroys the old store before the new one is built; a plain
            // assignment would build the new one while the old one still exists.
            FApostas.reset(); // every change of the previous user's store is already saved
            FApostas = std::make_unique<TBetStore>(UserFolder, LoginName);
            FAddKey = FApostas->AddKey();
            // A load problem is logged and shown, but the store is kept and whatever groups it
            // gives are still listed.
            if (const QString problem = FApostas->LoadProblem(); !problem.isEmpty()) {
                LogErrorMessage(FApostas->LoadProblemLog());
                Dialogs::Message(this, problem);
            }
            GroupsRefresh();
            // Marks are matched to the listed groups by name; a mark with no listed group is
            // ignored.
            const QStringList marks = FApostas->MarksRead();
            for (int i = 0; i < lstListaGruposDisponiveis->count(); ++i) {
                QListWidgetItem* item = lstListaGruposDisponiveis->item(i);
                if (marks.contains(item->text()))
                    item->setCheckState(Qt::Checked);
            }
        });
    });
}

// Deferred like Inicializa while work runs.
void TfrmCadAposta::Clear()
{
    if (FBusy) {
        FClearPending = true;
        return;
    }
    Work([this] { ClearNow(); });
}

void TfrmCadAposta::ClearNow()
{
    // Nothing may be left for the next user, not even in a box's undo history: clear() of a
    // line box can be undone, setText() cannot.
    cxMemoGrupoDeApostas->clear();
    MemoLinesMark({});
    GroupNameSet(QString());
    cmbNomeGrupo->clear();
    for (QLineEdit* box : Boxes())
        box->setText(QString());
    lstListaGruposDisponiveis->clear();
    lstListaItensDoGrupo->clear();
    FHeaders.clear();
    FShownGroup.clear();
    FList.clear();
    FAddKey.clear();
    // The store goes last, after every list and box showing its contents is empty.
    FApostas.reset();
}

// Returns false without running aWork while other work runs. The scope guard re-enables the area
// and clears FBusy even when aWork throws.
bool TfrmCadAposta::Work(const std::function<void()>& aWork)
{
    if (FBusy)
        return false;
    FBusy = true;
    // Disabling the controls takes the focus from them; it comes back when the work ends, unless
    // the user has gone on to another part of the window meanwhile.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    ClientArea()->setEnabled(false);
    {
        const auto done = qScopeGuard([this, focused] {
            ClientArea()->setEnabled(true);
            FBusy = false;
            const QWidget* now = QApplication::focusWidget();
            // Focus goes back only if the old widget still exists inside this window, and focus
            // now lies nowhere or inside this window as well.
            if (focused && (!now || isAncestorOf(now)) && isAncestorOf(focused))
                focused->setFocus();
        });
        aWork();
    }
    // A logout, a logon or a closing that came meanwhile, in that order: a logon after a logout
    // shows the new user's groups, a logout after a logon leaves the screen empty.
    if (std::exchange(FClearPending, false))
        Clear();
    if (std::exchange(FInicializaPending, false))
        Inicializa();
    return true;
}

// The store is reopened when it is missing, or when it gives no groups and had no load problem.
void TfrmCadAposta::FormShow()
{
    if (!Logado)
        return;
    // A file that could not be read was told about when it was opened; it is not read again
    // (and told again) at every showing.
    if (!FApostas || (lstListaGruposDisponiveis->count() == 0 && FApostas->LoadProblem().isEmpty()))
        Inicializa();
}

void TfrmCadAposta::FormClose()
{
    Clear();
}

// Rebuilding the list leaves every group unchecked, so Inicializa reapplies the saved marks after
// calling it. The first group becomes current.
void TfrmCadAposta::GroupsRefresh()
{
    FHeaders = FApostas ? FApostas->Groups() : QStringList();
    lstListaGruposDisponiveis->clear();
    for (const QString& name : FHeaders)
        lstListaGruposDisponiveis->addItem(CheckItem(name));
    if (lstListaGruposDisponiveis->count() > 0)
        lstListaGruposDisponiveis->setCurrentRow(0);
    // The name box offers the stored groups; what the user typed there stays.
    const QString typed = cmbNomeGrupo->currentText();
    cmbNomeGrupo->clear();
    cmbNomeGrupo->addItems(FHeaders);
    GroupNameSet(typed);
}

// The index is set to -1 first, so that no stored group stays chosen; only then is the typed text
// set, which also lets an empty name show empty.
void TfrmCadAposta::GroupNameSet(const QString& aName)
{
    cmbNomeGrupo->setCurrentIndex(-1);
    cmbNomeGrupo->setEditText(aName);
}

// The current item counts only if it is also selected; a current but unselected item gives kNone.
QString TfrmCadAposta::SelectedGroupName() const
{
    const QListWidgetItem* item = lstListaGruposDisponiveis->currentItem();
    return item && item->isSelected() ? item->text() : kNone;
}

QStringList TfrmCadAposta::MemoLines() const
{
    return SplitLines(cxMemoGrupoDeApostas->toPlainText());
}

void TfrmCadAposta::MemoLinesMark(const QList<int>& aLines)
{
    QList<QTextEdit::ExtraSelection> marks;
    QTextDocument* document = cxMemoGrupoDeApostas->document();
    for (const int line : aLines) {
        const QTextBlock block = document->findBlockByNumber(line - 1);
        if (!block.isValid())
            continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.format.setBackground(kRefused);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(mark);
    }
    cxMemoGrupoDeApostas->setExtraSelections(marks);
    if (!marks.isEmpty())
        cxMemoGrupoDeApostas->setTextCursor(marks.first().cursor);
}

QString TfrmCadAposta::BetFromBoxes() const
{
    QStringList texts;
    for (const QLineEdit* box : Boxes())
        texts.append(box->text());
    return ::BetFromBoxes(texts);
}

// An empty bet adds nothing; a bet that was added also clears the boxes.
void TfrmCadAposta::btnInserirApostaClick()
{
    if (!Logado || FBusy)
        return;
    const QString bet = BetFromBoxes();
    if (!bet.isEmpty()) {
        cxMemoGrupoDeApostas->appendPlainText(bet);
        btnLimparApostaClick();
    }
    cxtxtdt1->setFocus();
}

void TfrmCadAposta::btnLimparApostaClick()
{
    if (FBusy)
        return;
    for (QLineEdit* box : Boxes())
        box->clear();
}

// The name and lines are read and checked before Work, so an invalid name never disables the
// window. For example, with 10 lines and 2 refused, the two are marked, the list is refreshed if
// the group was written, and the text stays.
void TfrmCadAposta::btnInserirNovoClick()
{
    if (!Logado || !FApostas || FBusy)
        return;
    const QString name = cmbNomeGrupo->currentText();
    const QStringList lines = MemoLines();
    if (name.isEmpty() || lines.isEmpty())
        return;
    const QString problem = GroupNameProblem(name);
    if (!problem.isEmpty()) {
        Dialogs::Message(this, problem);
        return;
    }
    TGroupStore stored;
    bool done = false;
    Work([&] {
        // On a failure the text box and the name stay, to be stored again.
        done = Attempt([&] { stored = FApostas->GroupStore(name, lines); });
        if (!done)
            return;
        QList<int> refused;
        for (const TBetRejection& rejection : stored.Rejected)
            refused.append(rejection.Line);
        MemoLinesMark(refused);
        if (stored.Written)
            GroupsRefresh();
        // Refused lines stay where the user typed them, with the rest of the text: corrected,
        // the whole text stored again gives the whole group (storing replaces a group's bets).
        if (stored.Written && refused.isEmpty()) {
            cxMemoGrupoDeApostas->clear();
            GroupNameSet(QString());
        }
    });
    // Shown after Work has returned, when the controls are enabled again and the focus can move to
    // the text box.
    if (done && !stored.Rejected.empty()) {
        Dialogs::Message(this, stored.Message +
                                   QStringLiteral("\nO texto continua na caixa de apostas, com as linhas recusadas "
                                                  "marcadas: corrija-as e clique em \"Inserir\" de novo."));
        if (Logado)
            cxMemoGrupoDeApostas->setFocus();
    }
}

void TfrmCadAposta::btnLimparClick()
{
    if (!Logado || FBusy)
        return;
    GroupNameSet(QString());
    cxMemoGrupoDeApostas->clear();
    MemoLinesMark({});
}

// Writes the text box's lines to an export file in the user folder. The store is not used, and the
// call is not made through Work.
void TfrmCadAposta::btnSalvarClick()
{
    if (!Logado || FBusy)
        return;
    const QString name = cmbNomeGrupo->currentText();
    if (name.isEmpty()) {
        Dialogs::Message(this, QStringLiteral("Escreva um nome para o arquivo."));
        return;
    }
    const QString problem = GroupNameProblem(name);
    if (!problem.isEmpty()) {
        Dialogs::Message(this, problem);
        return;
    }
    if (Attempt([&] { ExportFileWrite(UserFolder, name, MemoLines()); }))
        Dialogs::Message(this, QStringLiteral("Salvo na sua pasta de arquivos Obrix."));
}

// FList keeps the lines read from the file. The text box is replaced by them, old marks go, and
// the group name comes from the file.
void TfrmCadAposta::btnCarregaJogosNovoClick()
{
    if (FBusy)
        return;
    // Bet files are the user's own (his exports among them): the dialog starts in his folder.
    const QString file = Dialogs::OpenFile(this, QStringLiteral("Abrir arquivo com jogos em linha"),
                                           QStringLiteral("Arquivo texto (*.txt);;Arquivo Export (*.export)"),
                                           QStringLiteral("txt"), Logado ? UserFolder : QString());
    if (file.isEmpty())
        return;
    Attempt([&] {
        FList = BetFileRead(file);
        cxMemoGrupoDeApostas->setPlainText(FList.join(u'\n'));
        MemoLinesMark({});
        GroupNameSet(GroupNameFromFile(file));
    });
}

// FShownGroup is set even when there is no store or reading fails, so the list can be empty while
// a group is named.
void TfrmCadAposta::GroupBetsLoad(const QString& aGroup)
{
    lstListaItensDoGrupo->clear();
    FShownGroup = aGroup;
    if (!FApostas)
        return;
    Attempt([&] {
        for (const QString& bet : FApostas->Bets(aGroup))
            lstListaItensDoGrupo->addItem(CheckItem(bet));
    });
}

void TfrmCadAposta::lstListaGruposDisponiveisClick()
{
    if (FBusy)
        return;
    const QString name = SelectedGroupName();
    if (name == kNone) {
        lstListaItensDoGrupo->clear();
        FShownGroup.clear();
        return;
    }
    GroupBetsLoad(name);
}

// Copies the shown bets and the current group's name into the text box and the name box, ready to
// be exported with Salvar.
void TfrmCadAposta::lstListaGruposDisponiveisDblClick()
{
    if (FBusy)
        return;
    QStringList bets;
    for (int i = 0; i < lstListaItensDoGrupo->count(); ++i)
        bets.append(lstListaItensDoGrupo->item(i)->text());
    cxMemoGrupoDeApostas->setPlainText(bets.join(u'\n'));
    MemoLinesMark({});
    if (const QListWidgetItem* item = lstListaGruposDisponiveis->currentItem())
        GroupNameSet(item->text());
}

// Delete is consumed in both lists even when its handler did nothing; every other key goes on to
// the base filter.
bool TfrmCadAposta::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(aEvent)->key();
        if (aWatched == lstListaGruposDisponiveis)
            lstListaGruposDisponiveisKeyDown(key);
        else if (aWatched == lstListaItensDoGrupo)
            lstListaItensDoGrupoKeyDown(key);
        if (key == Qt::Key_Delete)
            return true;
    }
    return TfrmBasic::eventFilter(aWatched, aEvent);
}

// Keeps the item pointer across the store call and looks its row up again only after the removal
// has succeeded.
void TfrmCadAposta::lstListaGruposDisponiveisKeyDown(int aKey)
{
    if (aKey != Qt::Key_Delete || !Logado || !FApostas || FBusy)
        return;
    const QListWidgetItem* item = lstListaGruposDisponiveis->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    Work([&] {
        // A group the file still holds stays listed.
        if (!Attempt([&] { FApostas->GroupsRemove({name}); }))
            return;
        ItemRemove(lstListaGruposDisponiveis, lstListaGruposDisponiveis->row(item));
        lstListaItensDoGrupo->clear();
        FShownGroup.clear();
        FHeaders.removeAll(name);
    });
}

// Rewrites the shown group with every bet still in the list. On failure the list is reloaded from
// the store.
void TfrmCadAposta::ShownGroupWrite()
{
    if (!FApostas || FShownGroup.isEmpty())
        return;
    QStringList bets;
    for (int i = 0; i < lstListaItensDoGrupo->count(); ++i)
        bets.append(lstListaItensDoGrupo->item(i)->text());
    // Bets the file still holds come back into the list.
    if (!Attempt([&] { FApostas->BetsWrite(FShownGroup, bets); }))
        GroupBetsLoad(FShownGroup);
}

// The bet leaves the list first, and the remaining list is then written.
void TfrmCadAposta::lstListaItensDoGrupoKeyDown(int aKey)
{
    if (aKey != Qt::Key_Delete || !Logado || FBusy)
        return;
    const QListWidgetItem* item = lstListaItensDoGrupo->currentItem();
    if (!item)
        return;
    Work([&] {
        ItemRemove(lstListaItensDoGrupo, lstListaItensDoGrupo->row(item));
        ShownGroupWrite();
    });
}

// Needs FApostas; each caller checks for it before calling.
void TfrmCadAposta::MarksSave()
{
    QStringList marked;
    for (int i = 0; i < lstListaGruposDisponiveis->count(); ++i)
        if (lstListaGruposDisponiveis->item(i)->checkState() == Qt::Checked)
            marked.append(lstListaGruposDisponiveis->item(i)->text());
    FApostas->MarksSave(marked);
}

void TfrmCadAposta::lbl14Click()
{
    if (!Logado || !FApostas || FBusy)
        return;
    bool saved = false;
    Work([&] { saved = Attempt([this] { MarksSave(); }); });
    if (saved)
        Dialogs::Message(this, QStringLiteral("Salvo!"));
}

void TfrmCadAposta::lblLinkGroupExportClick()
{
    Dialogs::Message(this, QStringLiteral("Dê um duplo clique no grupo à exportar e clique no botão salvar."));
}

void TfrmCadAposta::lblLinkGroupRemoveClick()
{
    if (!Logado || !FApostas || FBusy)
        return;
    if (!Dialogs::Confirm(this, QStringLiteral("Esta ação irá apagar os itenhs marcados. Prosseguir?")))
        return;
    if (!Logado || !FApostas || FBusy) // changed while the question was open
        return;
    QStringList marked;
    for (int i = 0; i < lstListaGruposDisponiveis->count(); ++i)
        if (lstListaGruposDisponiveis->item(i)->checkState() == Qt::Checked)
            marked.append(lstListaGruposDisponiveis->item(i)->text());
    Work([&] {
        // Groups the file still holds stay listed.
        if (!Attempt([&] { FApostas->GroupsRemove(marked); }))
            return;
        lstListaItensDoGrupo->clear();
        FShownGroup.clear();
        // Walks backwards, so removing an item does not shift the rows still to be visited.
        for (int i = lstListaGruposDisponiveis->count() - 1; i >= 0; --i)
            if (lstListaGruposDisponiveis->item(i)->checkState() == Qt::Checked)
                ItemRemove(lstListaGruposDisponiveis, i);
        for (const QString& name : marked)
            FHeaders.removeAll(name);
    });
}

void TfrmCadAposta::lblLinkItemRemoveClick()
{
    if (!Logado || FBusy)
        return;
    if (!Dialogs::Confirm(this, QStringLiteral("Deseja mesmo remover os itens selecionados?")))
        return;
    if (!Logado || FBusy)
        return;
    Work([this] {
        // Walks backwards for the same reason as group removal.
        for (int i = lstListaItensDoGrupo->count() - 1; i >= 0; --i)
            if (lstListaItensDoGrupo->item(i)->checkState() == Qt::Checked)
                ItemRemove(lstListaItensDoGrupo, i);
        ShownGroupWrite();
    });
}

// aOrd counts checked groups from 1, so 2 gives the second checked group and also loads its bets.
// A value of 0 or less, or one past the checked count, gives kNone.
QString TfrmCadAposta::SelectChecked(int aOrd)
{
    int found = 0;
    for (int i = 0; i < lstListaGruposDisponiveis->count(); ++i) {
        const QListWidgetItem* item = lstListaGruposDisponiveis->item(i);
        if (item->checkState() == Qt::Checked && ++found == aOrd) {
            const QString name = item->text();
            GroupBetsLoad(name);
            return name;
        }
    }
    return kNone;
}

void TfrmCadAposta::EnablePanels(bool aEnable)
{
    pnl1->setEnabled(aEnable);
    pnl2->setEnabled(aEnable);
}

int TfrmCadAposta::iGrupos() const
{
    return lstListaGruposDisponiveis->count();
}

// Counts the groups whose check box is checked.
int TfrmCadAposta::iCheckeds() const
{
    int checked = 0;
    for (int i = 0; i < lstListaGruposDisponiveis->count(); ++i)
        if (lstListaGruposDisponiveis->item(i)->checkState() == Qt::Checked)
            ++checked;
    return checked;
}

void TfrmCadAposta::GrupoPiscar()
{
    FGruposPiscar->Start();
}

void TfrmCadAposta::tmrGruposPiscarTimer()
{
    FGruposPiscar->Tick();
}
