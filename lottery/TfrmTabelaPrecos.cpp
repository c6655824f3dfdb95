#include "lottery/TfrmTabelaPrecos.h"

#include "app/Dialogs.h"
#include "support/TMyException.h"
#include "util/Globals.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

TPriceTableInForce PriceTableOfProgram(QWidget* aParent)
{
    TPriceTableInForce inForce = PriceTableInForce(ExeFolder);
    // Every screen that needs the table asks for it: the player hears of a fault once, not each time.
    static QStringList told;
    if (inForce.Problem && !told.contains(inForce.Problem.Text)) {
        told.append(inForce.Problem.Text);
        LogErrorMessage(inForce.Problem.Text);
        Dialogs::Message(aParent, inForce.Problem.Text);
    }
    return inForce;
}

TfrmTabelaPrecos::TfrmTabelaPrecos(const QString& aProgramFolder, QWidget* aParent)
    : TfrmBaseDLG(aParent), FProgramFolder(aProgramFolder)
{
    setObjectName(QStringLiteral("frmTabelaPrecos"));
    setWindowTitle(QStringLiteral("Tabela de preços"));
    setAccessibleName(windowTitle());
    set_iProject(QApplication::applicationName());
    set_iVersion(QStringLiteral("Preço da aposta"));
    set_iTitle(QStringLiteral("Tabela de preços"));

    Ui::TfrmTabelaPrecos::setupUi(Content());
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmTabelaPrecos::btnSalvarClick);
    connect(btnRestaurarPadrao, &QPushButton::clicked, this, &TfrmTabelaPrecos::btnRestaurarPadraoClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QWidget::close);
    mmoPrecos->setPlainText(PriceTableInForce(FProgramFolder).Text);
}

void TfrmTabelaPrecos::btnSalvarClick()
{
    const TProblem<TPriceFault> problem = PriceTableSave(FProgramFolder, mmoPrecos->toPlainText());
    if (problem) {
        if (problem.Reason == TPriceFault::Unwritable)
            LogErrorMessage(problem.Text);
        Dialogs::Message(this, problem.Text);
        // The line at fault, ready to be mended.
        if (const QTextBlock line = mmoPrecos->document()->findBlockByNumber(problem.Where); line.isValid()) {
            QTextCursor cursor(line);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            mmoPrecos->setTextCursor(cursor);
        }
        mmoPrecos->setFocus();
        return;
    }
    FSaved = true;
    close();
}

void TfrmTabelaPrecos::btnRestaurarPadraoClick()
{
    mmoPrecos->setPlainText(DefaultPriceTableText());
    mmoPrecos->setFocus();
}
