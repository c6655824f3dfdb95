#pragma once

// The real main window on temporary folders, for the GUI tests: a program folder and a documents
// folder of their own, no splash wait, and every dialog answered through the Dialogs seam.

#include "app/Dialogs.h"
#include "app/TLinkLabel.h"
#include "app/TfrmPrincipalNorvadel.h"
#include "tests/TestStep.h"
#include "support/TThreadInternet.h"
#include "users/TfrmLogin.h"
#include "users/TfrmRegLogin.h"
#include "util/Globals.h"
#include "util/IniFile.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <source_location>
#include <stdexcept>

// A control that a test looks for is not there. The test has already failed, naming the control;
// QtTest 6.4 also reports the exception as a failure and then ends the run with it, which
// RunShellTests turns into a failed exit.
class TMissingControl : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TShell
{
public:
    TShell()
    {
        Answers = std::make_shared<Dialogs::TScriptedHandler>();
        Dialogs::SetHandler(Answers);
        // The connectivity monitor takes the system's word and never probes a server on the
        // internet from a test; a test that wants a probe sets an address of its own.
        SetNetworkStateSource([] { return TNetworkState::Online; });
    }
    ~TShell()
    {
        Close();
        Dialogs::SetHandler(nullptr);
        SetNetworkStateSource({});
    }

    QString Program(const QString& aFile = QString()) const
    {
        return Folder.filePath(QStringLiteral("program/")) + aFile;
    }
    QString Documents() const { return Folder.filePath(QStringLiteral("documents")); }
    // Where the window keeps Log.log and Crash.ini, as an installed copy; empty: the program folder.
    QString StateFolder;

    // Writes aText into a file of the program folder before the start.
    void ProgramFile(const QString& aFile, const QByteArray& aText) const
    {
        QDir().mkpath(Program());
        QFile file(Program(aFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(aText);
    }

    QString ProgramText(const QString& aFile) const
    {
        QFile file(Program(aFile));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString IniValue(const QString& aFile, const QString& aSection, const QString& aKey) const
    {
        return TIniFile(Program(aFile)).ReadString(aSection, aKey, QStringLiteral("<none>"));
    }

    TfrmPrincipalNorvadel* Start()
    {
        QDir().mkpath(Program());
        QDir().mkpath(Documents());
        TStartConfig config;
        config.ProgramFolder = Program();
        config.StateFolder = StateFolder;
        config.DocumentsFolder = Documents();
        config.SplashDelay = 0;
        Window = std::make_unique<TfrmPrincipalNorvadel>(config);
        Window->show();
        return Window.get();
    }

    // Closes the window as the user would (the close sequence runs) and releases it.
    void Close()
    {
        if (!Window)
            return;
        Window->close();
        Window.reset();
    }

    // The control aName of the window; never null: without it the test fails at the caller's line.
    template <typename T>
    T* Find(const QString& aName, const std::source_location aWhere = std::source_location::current()) const
    {
        T* found = Window ? Window->findChild<T*>(aName) : nullptr;
        if (!found) {
            const QByteArray message =
                "no control " + aName.toUtf8() + " (" + T::staticMetaObject.className() + ") in the main window";
            QTest::qFail(message.constData(), aWhere.file_name(), int(aWhere.line()));
            throw TMissingControl(message.toStdString());
        }
        return found;
    }

    // Registers aName through the side bar's registration tab, as a new user does.
    void Register(const QString& aName, const QString& aPassword)
    {
        QVERIFY(frmLogin);
        QTest::keyClick(frmLogin->lblNaoRegistrado, Qt::Key_Space);
        QVERIFY(frmRegLogin);
        const auto box = [](const char* aControl) {
            return frmRegLogin->findChild<QLineEdit*>(QString::fromLatin1(aControl));
        };
        box("cxtxtdtNome")->setText(aName);
        box("cxtxtdtEmpresa")->setText(QStringLiteral("Loja"));
        box("cxtxtdtemail")->setText(QStringLiteral("a@exemplo"));
        box("cxtxtdtSenha")->setText(aPassword);
        box("cxtxtdtSenhaAgain")->setText(aPassword);
        box("cxtxtdtResposta")->setText(QStringLiteral("Tubarão"));
        frmRegLogin->findChild<QPushButton*>(QStringLiteral("btnRegistrar"))->click();
    }

    // Logs aName in through the side bar's login form.
    void LogIn(const QString& aName, const QString& aPassword)
    {
        Find<QLineEdit>(QStringLiteral("edtLoginName"))->setText(aName);
        Find<QLineEdit>(QStringLiteral("edtLoginSenha"))->setText(aPassword);
        Find<QPushButton>(QStringLiteral("btnLogar"))->click();
        QVERIFY(Logado);
        QCOMPARE(LoginName, aName);
    }

    // "Sair" on the login form.
    void LogOut()
    {
        Find<QPushButton>(QStringLiteral("btnLogar"))->click();
        QVERIFY(!Logado);
    }

    QTemporaryDir Folder;
    std::shared_ptr<Dialogs::TScriptedHandler> Answers;
    std::unique_ptr<TfrmPrincipalNorvadel> Window;
};

// QTest::qExec for the tests that use TShell::Find: a missing control ends the run as a failure
// (already reported) instead of aborting the program.
inline int RunShellTests(QObject& aTest, int aArgc, char** aArgv)
{
    try {
        return QTest::qExec(&aTest, aArgc, aArgv);
    } catch (const TMissingControl&) {
        return 1;
    }
}
