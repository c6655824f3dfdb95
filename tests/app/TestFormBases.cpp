// The work-area screen base and the dialogs seam.

#include "app/Dialogs.h"
#include "app/TFrameTop.h"
#include "app/TSingleInstance.h"
#include "app/TfrmBasic.h"
#include "app/TfrmDlgProgress.h"
#include "app/TfrmSobreNorvadel.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

// Each private slot is one QtTest case, and QtTest runs them in the order they are declared. The
// last case creates a named single-instance marker, so it must not share its name with a running
// program.
class TestFormBases : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newScreenHasTitleFrameAndIsSaved();
    void mostraFormDocksIntoTheParent();
    void closeRunsTheHandlerEveryTime();
    void scriptedDialogsAnswerInOrder();
    void folderDialogSaysPasta();
    void progressDialogShowsNewestLineFirst();
    void laterStartTakesOverWhenTheFirstHasEnded();
    void progressDialogCancel_data();
    void progressDialogCancel();
    void aboutBoxCaptionAndUpdate();
};

namespace {
// Counts the calls the base class makes to FormClose, so a test can check how often the close
// handler runs.
class TCountingScreen : public TfrmBasic
{
public:
    int Closes = 0;

protected:
    void FormClose() override { ++Closes; }
};
} // namespace

// A freshly built screen must report aOK. Its frame's title label and close button are found by
// object name, so renaming "Titulo" or "btnCloseForm" breaks this case.
void TestFormBases::newScreenHasTitleFrameAndIsSaved()
{
    TfrmBasic screen;
    QCOMPARE(screen.iBasicFrmStatus(), aOK);
    auto* title = screen.findChild<QLabel*>(QStringLiteral("Titulo"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Obrix System BR - Buscando o futuro"));
    auto* close = screen.findChild<QPushButton*>(QStringLiteral("btnCloseForm"));
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("X"));
}

void TestFormBases::mostraFormDocksIntoTheParent()
{
    // The parent has a zero-margin layout and a fixed 640x480 size, so once the screen is docked
    // into it the screen's size must equal the parent's.
    QWidget work;
    (new QVBoxLayout(&work))->setContentsMargins(0, 0, 0, 0);
    work.resize(640, 480);
    work.show();
    // Built without an owner. After MostraForm its parent is work, so it is deleted with work at
    // the end of the case.
    auto* screen = new TfrmBasic;
    screen->MostraForm(&work);
    QCOMPARE(screen->parentWidget(), &work);
    QVERIFY(screen->isVisible());
    // QTRY_COMPARE retries, because the layout may resize the docked screen only on later events.
    QTRY_COMPARE(screen->size(), work.size());
}

void TestFormBases::closeRunsTheHandlerEveryTime()
{
    // The first close goes through QWidget::close and the second through CloseForm on an already
    // hidden screen. Each must reach FormClose, which gives 2.
    TCountingScreen screen;
    screen.show();
    QVERIFY(screen.close());
    QVERIFY(!screen.isVisible());
    // The main window's close sequence may ask a closed screen to close again.
    screen.CloseForm();
    QCOMPARE(screen.Closes, 2);
}

void TestFormBases::scriptedDialogsAnswerInOrder()
{
    // The scripted handler takes answers from the front of its lists and records every text shown.
    // Once a list is empty, Confirm gives false and OpenFile gives an empty string.
    auto handler = std::make_shared<Dialogs::TScriptedHandler>();
    handler->ConfirmAnswers = {true};
    handler->PathAnswers = {QStringLiteral("/tmp/a.Result")};
    Dialogs::SetHandler(handler);
    Dialogs::Message(nullptr, QStringLiteral("um"));
    QVERIFY(Dialogs::Confirm(nullptr, QStringLiteral("dois")));
    QVERIFY(!Dialogs::Confirm(nullptr, QStringLiteral("três"))); // no answer left: "Não"
    QCOMPARE(Dialogs::OpenFile(nullptr, QString(), QString(), QString()), QStringLiteral("/tmp/a.Result"));
    QCOMPARE(Dialogs::OpenFile(nullptr, QString(), QString(), QString()), QString()); // cancelled
    // Both Message and Confirm texts are recorded, in call order, so "dois" and "três" appear even
    // though they were questions.
    QCOMPARE(handler->Messages, QStringList({"um", "dois", "três"}));
    // Clearing the handler keeps these answers from reaching later cases.
    Dialogs::SetHandler(nullptr);
}

// The real folder dialog, here without Qt's own Portuguese texts: what it names is "Pasta".
void TestFormBases::folderDialogSaysPasta()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString nameLabel;
    QString typeLabel;
    QString opensIn;
    QStringList types;
    QTimer watch;
    // The timer's slot runs inside the modal dialog's own event loop. It waits until a QFileDialog
    // is the active modal widget, stops itself so it runs only once, reads the labels, type list
    // and start folder, then rejects the dialog.
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        watch.stop();
        nameLabel = dialog->labelText(QFileDialog::FileName);
        typeLabel = dialog->labelText(QFileDialog::FileType);
        opensIn = dialog->directory().absolutePath();
        if (const auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < combo->count(); ++i)
                types << combo->itemText(i);
        dialog->reject();
    });
    // An interval of 0 fires on every pass of the event loop, so the dialog is caught as soon as
    // it becomes active.
    watch.start(0);
    // Rejecting the dialog makes Folder return an empty string.
    QCOMPARE(Dialogs::Folder(nullptr, QStringLiteral("Pasta de documentos"), folder.path()), QString());
    QCOMPARE(nameLabel, QStringLiteral("Pasta:"));
    QCOMPARE(typeLabel, QStringLiteral("Tipo:"));
    QCOMPARE(types, QStringList{"Pastas"});
    QCOMPARE(opensIn, folder.path());
}

void TestFormBases::progressDialogShowsNewestLineFirst()
{
    TfrmDlgProgress dialog;
    dialog.set_iMin(0);
    // With range 0..3, position 2 must show on the bar unchanged.
    dialog.set_iMax(3);
    dialog.MostraForm();
    QCOMPARE(dialog.MemoText->toPlainText(), QString()); // the design-time text goes
    // Each insLog puts its line above the earlier ones: after a, b, c the text reads c, b, a.
    for (const char* line : {"a", "b", "c"})
        dialog.insLog(QString::fromLatin1(line));
    QCOMPARE(dialog.MemoText->toPlainText(), "c\nb\na");
    dialog.set_iPosicao(2);
    QCOMPARE(dialog.pBar->value(), 2);
}

void TestFormBases::progressDialogCancel_data()
{
    // Runs the cancel case twice: once with the button offered and once without.
    QTest::addColumn<bool>("offered");
    QTest::newRow("cancel offered") << true;
    QTest::newRow("no cancel button") << false;
}

void TestFormBases::progressDialogCancel()
{
    QFETCH(bool, offered);
    TfrmDlgProgress dialog;
    dialog.set_iBotao(offered);
    dialog.MostraForm();
    QCOMPARE(dialog.btCancelar->isVisible(), offered);
    // Showing the dialog leaves the result at prNone whether or not the button is offered.
    QCOMPARE(dialog._iResultado(), prNone);
    if (!offered)
        return;
    // A click on Cancelar both hides the dialog and sets the result to prCancel.
    QTest::mouseClick(dialog.btCancelar, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog._iResultado(), prCancel);
}

void TestFormBases::aboutBoxCaptionAndUpdate()
{
    auto handler = std::make_shared<Dialogs::TScriptedHandler>();
    // The update button reports through Dialogs::Message, so the scripted handler catches its text
    // instead of a real message box.
    Dialogs::SetHandler(handler);
    TfrmSobreNorvadel about;
    // The caption is "Sobre - " followed by the title given.
    about.set_iTitle(QStringLiteral("Norvadel"));
    QCOMPARE(about.windowTitle(), "Sobre - Norvadel");
    QTest::mouseClick(about.btnAtualizar, Qt::LeftButton);
    QCOMPARE(handler->Messages, QStringList({"Não implementado nesta versão"}));
    Dialogs::SetHandler(nullptr);
}

// QTEST_MAIN only defines main; the member defined below is still one of the class's slots.
QTEST_MAIN(TestFormBases)
void TestFormBases::laterStartTakesOverWhenTheFirstHasEnded()
{
    // The process id in the name keeps separate test runs from seeing each other's instance.
    const QString name = QStringLiteral("norvadel-teste-%1").arg(QCoreApplication::applicationPid());
    auto first = std::make_unique<TSingleInstance>(name);
    QVERIFY(first->Primary());
    TSingleInstance later(name);
    QVERIFY(!later.Primary());
    // The first start ends before the later one asks for its window: the later one takes its
    // place instead of saying that the program is open.
    first.reset();
    // With the first instance gone, HandOver returns false and the later instance becomes primary
    // itself. A third object with the same name then sees it as the running one.
    QVERIFY(!later.HandOver());
    QVERIFY(later.Primary());
    QVERIFY(!TSingleInstance(name).Primary());
}

#include "TestFormBases.moc"
