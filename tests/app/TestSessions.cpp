// The window sessions of the real main window: window buttons, session tabs, hiding and restoring.

#include "ShellFixture.h"

#include "app/TFrameTop.h"
#include "app/TNorvadelApplication.h"
#include "app/TSessionTabBar.h"
#include "app/TWinSessionManager.h"
#include "app/TfrmApresentaNorvadel.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

class TestSessions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before every test function, so each test starts from a freshly started
    // main window whose session "Principal" holds only the welcome screen's button "Apresentação".
    void init();
    // The shell is released first, which tears down the window; FWindow is then cleared because it
    // would point into the destroyed shell.
    void cleanup();
    void sameScreenTwiceKeepsOneButton();
    void buttonTagsNumberSessionAndButton();
    void clickOnTheShownScreenHidesIt();
    void clickOnAHiddenScreenShowsItAlone();
    void clickOnACoveredScreenBringsItToTheFront_data();
    void clickOnACoveredScreenBringsItToTheFront();
    void closingTheOnlyVisibleTabDoesNothing();
    void closingATabSelectsANeighbour_data();
    void closingATabSelectsANeighbour();
    void hiddenSessionIsRestoredFromTheMenu();
    void openingAScreenOfAHiddenSessionShowsIt();
    void closeButtonOfAScreenThatCannotClose();
    void closeButtonOfAModifiedScreenAsks_data();
    void closeButtonOfAModifiedScreenAsks();
    void unknownCaptionChangesNothing();

private:
    // Builds a hidden TCountingScreen with the window as parent, so the window owns and destroys
    // it. The screen belongs to no session until OpenScreen is called with it.
    TfrmBasic* Screen(const QString& aName);
    // Opens a new screen aCaption in aSession through the opening recipe.
    TfrmBasic* Open(const QString& aSession, const QString& aCaption, bool aCanClose = true);
    // Linear search with an exact, case-sensitive name match; returns null when no session has
    // that name. The pointer stays valid only while the manager keeps the session.
    TWinSession* SessionNamed(const QString& aName) const;
    // Returns null when either the session or a button with that exact name is missing; callers
    // dereference the result directly.
    TWinButton* ButtonNamed(const QString& aSession, const QString& aCaption) const;

    // Owns the whole running application shell; resetting it destroys the window and everything
    // parented to it.
    std::unique_ptr<TShell> FShell;
    // Non-owning pointer returned by TShell::Start, valid only between init and cleanup.
    TfrmPrincipalNorvadel* FWindow = nullptr;
};

namespace {
// A screen that counts how often its FormClose hook runs, so a test can tell a real close from a
// hide.
class TCountingScreen : public TfrmBasic
{
public:
    using TfrmBasic::TfrmBasic;
    // Starts at zero and grows by one on each FormClose call.
    int Closes = 0;

protected:
    void FormClose() override { ++Closes; }
};
} // namespace

void TestSessions::init()
{
    FShell = std::make_unique<TShell>();
    // Start returns the main window the tests drive; the welcome screen is already open in it.
    FWindow = FShell->Start();
}

void TestSessions::cleanup()
{
    FShell.reset();
    FWindow = nullptr;
}

TfrmBasic* TestSessions::Screen(const QString& aName)
{
    // Parenting to the window ties the screen's lifetime to it, so the tests never delete screens
    // themselves.
    auto* screen = new TCountingScreen(FWindow);
    screen->setObjectName(aName);
    // Hidden here so that any later visibility comes only from what OpenScreen and the session
    // logic do.
    screen->hide();
    return screen;
}

TfrmBasic* TestSessions::Open(const QString& aSession, const QString& aCaption, bool aCanClose)
{
    TfrmBasic* screen = Screen(aCaption);
    // The hint is the session name plus a fixed suffix, and the caption fills both text arguments,
    // so the button can be found later by that caption.
    FWindow->OpenScreen(screen, aSession, aSession + QStringLiteral(" (dica)"), aCaption, aCaption, aCanClose, false);
    return screen;
}

TWinSession* TestSessions::SessionNamed(const QString& aName) const
{
    // Sessions are held by the manager through owning pointers; get() hands out a raw pointer
    // without taking ownership.
    for (const auto& session : FWindow->SessionManager()->Sessions())
        if (session->SessionName() == aName)
            return session.get();
    return nullptr;
}

TWinButton* TestSessions::ButtonNamed(const QString& aSession, const QString& aCaption) const
{
    TWinSession* session = SessionNamed(aSession);
    if (!session)
        return nullptr;
    // Returns the first button whose name equals the caption exactly.
    for (const auto& button : session->Buttons())
        if (button->Name() == aCaption)
            return button.get();
    return nullptr;
}

void TestSessions::sameScreenTwiceKeepsOneButton()
{
    TfrmBasic* screen = Open(QStringLiteral("Principal"), QStringLiteral("Cadastro de apostas"));
    // The same screen object goes into the same session a second time with another hint and an
    // empty second caption.
    FWindow->OpenScreen(screen, QStringLiteral("Principal"), QStringLiteral("Sessão Principal"),
                        QStringLiteral("Cadastro de apostas"), QString(), true, false);
    TWinSession* principal = SessionNamed(QStringLiteral("Principal"));
    // Two buttons means the welcome button plus one for this screen; the second OpenScreen added
    // none.
    QCOMPARE(principal->Buttons().size(), std::size_t(2));
    // The toolbar mirrors the buttons, one action each, so it also stays at two.
    QCOMPARE(FWindow->ButtonBar->actions().size(), 2);
    QVERIFY(screen->isVisible());
    // No new session was made either; "Principal" is still the only one.
    QCOMPARE(FWindow->SessionManager()->Sessions().size(), std::size_t(1));
}

void TestSessions::buttonTagsNumberSessionAndButton()
{
    Open(QStringLiteral("Dois"), QStringLiteral("a"));
    // Because of the case-insensitive match, "b" lands in the session created as "Dois".
    Open(QStringLiteral("dois"), QStringLiteral("b")); // session names ignore case
    Open(QStringLiteral("Dois"), QStringLiteral("c"));
    // Two sessions: "Principal" and the merged "Dois".
    QCOMPARE(FWindow->SessionManager()->Sessions().size(), std::size_t(2));
    // The tag reads "session.button", with sessions numbered from 1 in creation order and buttons
    // from 0 inside their session; the welcome button is the first of the first session.
    QCOMPARE(ButtonNamed(QStringLiteral("Principal"), QStringLiteral("Apresentação"))->iTagIndex(), "1.0");
    // "c" is the third button of the second session, so 2 and 2.
    QCOMPARE(ButtonNamed(QStringLiteral("Dois"), QStringLiteral("c"))->iTagIndex(), "2.2");
    // Lookup by session name and button index: index 1 in "Dois" is "b", which confirms the
    // lowercase open joined that session.
    QCOMPARE(FWindow->SessionManager()->FindButtonByID(QStringLiteral("Dois"), 1), "b");
}

void TestSessions::clickOnTheShownScreenHidesIt()
{
    TWinButton* welcome = ButtonNamed(QStringLiteral("Principal"), QStringLiteral("Apresentação"));
    QVERIFY(frmApresentaNorvadel->isVisible());
    // A click on the button of the screen in front toggles it off.
    QTest::mouseClick(welcome->iButton(), Qt::LeftButton);
    QVERIFY(!frmApresentaNorvadel->isVisible()); // only the background shows
    // A hidden screen's button reports winMinimized, and showing it again brings back
    // winMaximized.
    QCOMPARE(welcome->WinState(), winMinimized);
    QTest::mouseClick(welcome->iButton(), Qt::LeftButton);
    QVERIFY(frmApresentaNorvadel->isVisible());
    QCOMPARE(welcome->WinState(), winMaximized);
}

void TestSessions::clickOnAHiddenScreenShowsItAlone()
{
    TfrmBasic* bets = Open(QStringLiteral("Principal"), QStringLiteral("Cadastro de apostas"));
    // Opening into a new session makes that session current and hides the previous session's
    // screens.
    TfrmBasic* other = Open(QStringLiteral("Outra"), QStringLiteral("Outra tela"));
    QVERIFY(other->isVisible());
    QVERIFY(!bets->isVisible()); // its session's buttons went with the session
    // TabSelect is driven directly with the session's tab index, as a tab click would be.
    FWindow->SessionBar->TabSelect(SessionNamed(QStringLiteral("Principal"))->TabIndex());
    QVERIFY(bets->isVisible()); // the last opened screen of the selected session
    QVERIFY(!other->isVisible());
    TWinButton* welcome = ButtonNamed(QStringLiteral("Principal"), QStringLiteral("Apresentação"));
    // The welcome screen stayed hidden when "Principal" came back, because "Cadastro de apostas"
    // was that session's last opened screen.
    QCOMPARE(welcome->WinState(), winMinimized);
    // Showing a hidden screen hides the session's other screens, so only one is visible
    // afterwards.
    QTest::mouseClick(welcome->iButton(), Qt::LeftButton);
    QVERIFY(frmApresentaNorvadel->isVisible());
    QVERIFY(!bets->isVisible());
    // The welcome screen is now the one shown again when the session is selected.
    QCOMPARE(SessionNamed(QStringLiteral("Principal"))->LastOpened(), 0);
}

void TestSessions::clickOnACoveredScreenBringsItToTheFront_data()
{
    // Both the toolbar button and the menu entry must give the same behaviour, so one test covers
    // both.
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("window button") << false;
    QTest::newRow("entry of Janelas Abertas") << true;
}

void TestSessions::clickOnACoveredScreenBringsItToTheFront()
{
    QFETCH(bool, fromMenu);
    // The opening recipe shows the new screen over the welcome screen, which stays shown behind it.
    TfrmBasic* bets = Open(QStringLiteral("Principal"), QStringLiteral("Cadastro de apostas"));
    TWinButton* welcome = ButtonNamed(QStringLiteral("Principal"), QStringLiteral("Apresentação"));
    QVERIFY(frmApresentaNorvadel->isVisible());
    // Although covered by the new screen, the welcome screen still counts as maximized.
    QCOMPARE(welcome->WinState(), winMaximized);
    // MenuItem is the screen's entry in the menu of open windows; triggering it stands in for a
    // menu click.
    if (fromMenu)
        welcome->MenuItem()->trigger();
    else
        QTest::mouseClick(welcome->iButton(), Qt::LeftButton);
    // A covered screen is brought to the front rather than hidden: it stays visible and the screen
    // that covered it is hidden.
    QVERIFY(frmApresentaNorvadel->isVisible());
    QVERIFY(!bets->isVisible());
    QCOMPARE(welcome->WinState(), winMaximized);
    // LastOpened now holds index 0, the welcome button's position in "Principal".
    QCOMPARE(SessionNamed(QStringLiteral("Principal"))->LastOpened(), 0);
    // In front now: the next press hides it, as ever.
    QTest::mouseClick(welcome->iButton(), Qt::LeftButton);
    QVERIFY(!frmApresentaNorvadel->isVisible());
    QCOMPARE(welcome->WinState(), winMinimized);
}

void TestSessions::closingTheOnlyVisibleTabDoesNothing()
{
    TSessionTabBar* bar = FWindow->SessionBar;
    const int index = SessionNamed(QStringLiteral("Principal"))->TabIndex();
    // The tab's right-side button is its close button; with a single visible tab the close is
    // ignored, so a session always stays shown.
    QTest::mouseClick(bar->tabButton(index, QTabBar::RightSide), Qt::LeftButton);
    QVERIFY(bar->isTabVisible(index));
    QVERIFY(frmApresentaNorvadel->isVisible());
    // ssHided is a bit in States(); it must stay clear here.
    QVERIFY(!(SessionNamed(QStringLiteral("Principal"))->States() & ssHided));
}

void TestSessions::closingATabSelectsANeighbour_data()
{
    // "closed" and "selected" are indexes into the manager's Sessions(), which follow creation
    // order.
    QTest::addColumn<int>("closed");
    QTest::addColumn<int>("selected");
    // The first row closes S2 and selects S1, the second closes "Principal" and selects S1, and
    // the third closes S3 and selects S2.
    QTest::newRow("middle: the one before") << 2 << 1;
    QTest::newRow("first: the second") << 0 << 1;
    QTest::newRow("last: the one before") << 3 << 2;
}

void TestSessions::closingATabSelectsANeighbour()
{
    QFETCH(int, closed);
    QFETCH(int, selected);
    // Sessions 0 "Principal" (the welcome screen), 1 "S1", 2 "S2", 3 "S3", one screen each.
    QList<QWidget*> screens = {frmApresentaNorvadel};
    for (const char* name : {"S1", "S2", "S3"})
        screens.append(Open(QString::fromLatin1(name), QStringLiteral("tela ") + QString::fromLatin1(name)));
    TSessionTabBar* bar = FWindow->SessionBar;
    const auto& sessions = FWindow->SessionManager()->Sessions();
    // Session order and tab order are kept apart: the session's own TabIndex is used to reach its
    // tab.
    QTest::mouseClick(bar->tabButton(sessions[std::size_t(closed)]->TabIndex(), QTabBar::RightSide), Qt::LeftButton);
    // Hiding a session does three things at once: it sets the flag, hides the tab and shows its
    // entry in the hidden-sessions menu.
    QVERIFY(sessions[std::size_t(closed)]->States() & ssHided);
    QVERIFY(!bar->isTabVisible(sessions[std::size_t(closed)]->TabIndex()));
    QVERIFY(sessions[std::size_t(closed)]->HiddenEntry()->isVisible());
    // The bar reports the current tab by tag, so it is compared with the neighbour's
    // SessionTagIndex.
    QCOMPARE(bar->SelectedTag(), sessions[std::size_t(selected)]->SessionTagIndex());
    // Exactly one screen is visible afterwards: the one in the selected neighbour.
    for (int i = 0; i < screens.size(); ++i)
        QCOMPARE(screens[i]->isVisible(), i == selected);
}

void TestSessions::hiddenSessionIsRestoredFromTheMenu()
{
    TfrmBasic* first = Open(QStringLiteral("S1"), QStringLiteral("um"));
    TfrmBasic* second = Open(QStringLiteral("S1"), QStringLiteral("dois"));
    // Both screens are shown after their opening, "dois" in front: a click on "um" shows it alone
    // and makes it the session's last opened screen.
    QToolButton* um = ButtonNamed(QStringLiteral("S1"), QStringLiteral("um"))->iButton();
    // This click makes "um" the session's last opened screen, which decides what the restore shows
    // later.
    QTest::mouseClick(um, Qt::LeftButton);
    QVERIFY(first->isVisible());
    QVERIFY(!second->isVisible());
    TWinSession* session = SessionNamed(QStringLiteral("S1"));
    TSessionTabBar* bar = FWindow->SessionBar;
    // Closing the S1 tab hides the session and selects the tab before it.
    QTest::mouseClick(bar->tabButton(session->TabIndex(), QTabBar::RightSide), Qt::LeftButton);
    QVERIFY(!first->isVisible());
    QVERIFY(!second->isVisible());
    QVERIFY(frmApresentaNorvadel->isVisible()); // the neighbour took over
    // The entry goes into the hidden-sessions menu while the session is hidden.
    QVERIFY(FWindow->popupHidenSessions->actions().contains(session->HiddenEntry()));

    // Triggering the entry shows the tab, selects it and hides the entry again.
    session->HiddenEntry()->trigger();
    QVERIFY(bar->isTabVisible(session->TabIndex()));
    QCOMPARE(bar->SelectedTag(), session->SessionTagIndex());
    QVERIFY(!session->HiddenEntry()->isVisible());
    QVERIFY(first->isVisible()); // the screen opened last is in front
    QVERIFY(!frmApresentaNorvadel->isVisible());
    // The button of the screen that is not in front is back too: buttons come and go with their
    // session.
    QVERIFY(ButtonNamed(QStringLiteral("S1"), QStringLiteral("dois"))->ButtonAction()->isVisible());
}

void TestSessions::openingAScreenOfAHiddenSessionShowsIt()
{
    TfrmBasic* screen = Open(QStringLiteral("S1"), QStringLiteral("um"));
    TWinSession* session = SessionNamed(QStringLiteral("S1"));
    QTest::mouseClick(FWindow->SessionBar->tabButton(session->TabIndex(), QTabBar::RightSide), Qt::LeftButton);
    QVERIFY(!screen->isVisible());
    // Opening into a hidden session unhides its tab and shows the screen, here with an empty hint
    // and second caption.
    FWindow->OpenScreen(screen, QStringLiteral("S1"), QString(), QStringLiteral("um"), QString(), true, false);
    QVERIFY(FWindow->SessionBar->isTabVisible(session->TabIndex()));
    QVERIFY(screen->isVisible());
    QVERIFY(session->HiddenEntry()->isVisible()); // until it is used
}

void TestSessions::closeButtonOfAScreenThatCannotClose()
{
    TWinButton* welcome = ButtonNamed(QStringLiteral("Principal"), QStringLiteral("Apresentação"));
    // btnCloseForm is the close button in the screen's top frame.
    QTest::mouseClick(frmApresentaNorvadel->FrameTop1->btnCloseForm, Qt::LeftButton);
    // For the welcome screen, the close only hides it: the button stays, is not marked removed,
    // and reports winMinimized.
    QVERIFY(!frmApresentaNorvadel->isVisible());
    QVERIFY(welcome->ButtonAction()->isVisible());
    QVERIFY(!welcome->Removed());
    QCOMPARE(welcome->WinState(), winMinimized);
}

void TestSessions::closeButtonOfAModifiedScreenAsks_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("closes");
    // A saved screen closes without asking; a modified one asks and closes only on a yes.
    QTest::newRow("saved: closes without asking") << false << false << true;
    QTest::newRow("modified, no: stays") << true << false << false;
    QTest::newRow("modified, yes: closes") << true << true << true;
}

void TestSessions::closeButtonOfAModifiedScreenAsks()
{
    QFETCH(bool, modified);
    QFETCH(bool, answer);
    QFETCH(bool, closes);
    // The cast holds because Open builds every screen through Screen, which creates a
    // TCountingScreen.
    auto* screen = static_cast<TCountingScreen*>(Open(QStringLiteral("Principal"), QStringLiteral("tela")));
    TWinButton* welcome = ButtonNamed(QStringLiteral("Principal"), QStringLiteral("Apresentação"));
    screen->setiBasicFrmStatus(modified ? aModified : aOK);
    // The scripted handler hands out this one answer to the confirmation, if one is asked.
    FShell->Answers->ConfirmAnswers = {answer};
    QTest::mouseClick(screen->FrameTop1->btnCloseForm, Qt::LeftButton);
    // The question is recorded only when the screen is modified.
    QCOMPARE(FShell->Answers->Messages,
             modified ? QStringList({"Esta janela ainda não foi salva. Fechar assim mesmo?"}) : QStringList());
    // A closed screen's button is still found, because it stays in the session marked Removed
    // rather than being deleted.
    TWinButton* button = ButtonNamed(QStringLiteral("Principal"), QStringLiteral("tela"));
    QCOMPARE(screen->isVisible(), !closes);
    QCOMPARE(button->ButtonAction()->isVisible(), !closes);
    QCOMPARE(button->MenuItem()->isVisible(), !closes);
    QCOMPARE(button->Removed(), closes);
    // FormClose runs once on a real close and never when the screen stays open.
    QCOMPARE(screen->Closes, closes ? 1 : 0);
    QVERIFY(welcome->ButtonAction()->isVisible()); // the session's other buttons stay
    if (closes) {
        // Its recipe run again brings it back.
        FWindow->OpenScreen(screen, QStringLiteral("Principal"), QString(), QStringLiteral("tela"), QString(), true,
                            false);
        // Reusing the same screen object and caption clears the Removed mark and shows the button
        // again.
        QVERIFY(screen->isVisible());
        QVERIFY(button->ButtonAction()->isVisible());
        QVERIFY(!button->Removed());
    }
}

void TestSessions::unknownCaptionChangesNothing()
{
    Open(QStringLiteral("Principal"), QStringLiteral("tela"));
    // "nenhuma" matches no button, so the toolbar captions must be exactly as before.
    FWindow->ChangeButtonCaption(QStringLiteral("Principal"), QStringLiteral("nenhuma"), QStringLiteral("nova"),
                                 QStringLiteral("dica"));
    QStringList captions;
    for (QAction* action : FWindow->ButtonBar->actions())
        captions.append(action->text());
    QCOMPARE(captions, QStringList({"Apresentação", "tela"}));
    // The old caption is matched without regard to case: "TELA" finds "tela". The hint passed is
    // empty.
    FWindow->ChangeButtonCaption(QStringLiteral("Principal"), QStringLiteral("TELA"), QStringLiteral("nova"),
                                 QString());
    // Action 1 is the screen's; action 0 is the welcome button.
    QCOMPARE(FWindow->ButtonBar->actions().at(1)->text(), "nova");
    // The button's name follows the new caption, while its menu entry keeps the old text.
    QCOMPARE(ButtonNamed(QStringLiteral("Principal"), QStringLiteral("nova"))->MenuItem()->text(), "tela");
}

int main(int argc, char** argv)
{
    // The application object must exist before any widget is made, so it comes before the test
    // object and qExec.
    TNorvadelApplication app(argc, argv);
    TestSessions test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestSessions.moc"
