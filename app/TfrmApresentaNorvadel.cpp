#include "app/TfrmApresentaNorvadel.h"

#include "app/Dialogs.h"
#include "app/TfrmAjuda.h"
#include "app/TFrameTop.h"
#include "app/TLinkLabel.h"
#include "app/TOneButtonRun.h"
#include "app/TResultsTableModel.h"
#include "app/TWorkScreens.h"
#include "lottery/TfrmLancaRes.h"
#include "app/TextBox.h"
#include "app/TfrmPrincipal.h"
#include "app/TfrmSobreNorvadel.h"
#include "lottery/TfrmCadAposta.h"
#include "lottery/OneButtonRules.h"
#include "lottery/TfrmConferencia.h"
#include "lottery/TfrmConfigEspec.h"
#include "support/TMyException.h"
#include "util/Clock.h"
#include "util/Globals.h"
#include "util/ProgramFolders.h"
#include "util/VersionInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

QPointer<TfrmApresentaNorvadel> frmApresentaNorvadel;

TfrmApresentaNorvadel::TfrmApresentaNorvadel(QWidget* aParent) : TfrmApresenta(aParent)
{
    Ui::TfrmApresentaNorvadel::setupUi(ClientArea());
    setObjectName(QStringLiteral("frmApresentaNorvadel"));
    resize(916, 491);
    FrameTop1->Titulo->setText(QStringLiteral("Obrix System BR - Apresentação"));
    // The version comes from the base screen: top right, beside the one button.
    layApresentaTop->addWidget(LblVersao, 0, Qt::AlignTop);
    for (QLabel* step : {jvLbl1, jvLbl2, jvLbl3}) {
        auto* shadow = new QGraphicsDropShadowEffect(step);
        shadow->setOffset(2, 2);
        shadow->setBlurRadius(3);
        shadow->setColor(QColor(0, 0, 0, 90));
        step->setGraphicsEffect(shadow);
    }

    FAcertos = new TResultsTableModel(this);
    FAcertos->HeadingWrite();
    advstrngrdAcertos->setModel(FAcertos);
    const int widths[5] = {71, 122, 242, 154, 141};
    for (int column = 0; column < 5; ++column)
        advstrngrdAcertos->setColumnWidth(column, widths[column]);

    TOneButtonRun::TLinks links;
    links.News = [this](const QString& aMessage) { News(aMessage); };
    links.CadApostaOpen = [this] { btnCadApostaClick(); };
    links.LancaResOpen = [this] { btnLancaConcursoClick(); };
    links.ConferenciaOpen = [this] { btnConferenciaClick(); };
    FOneButton = new TOneButtonRun(this, std::move(links));

    connect(btnCadAposta, &QPushButton::clicked, this, &TfrmApresentaNorvadel::btnCadApostaClick);
    connect(btnLancaConcurso, &QPushButton::clicked, this, &TfrmApresentaNorvadel::btnLancaConcursoClick);
    connect(btnConferencia, &QPushButton::clicked, this, &TfrmApresentaNorvadel::btnConferenciaClick);
    connect(btnEstatisticas, &QPushButton::clicked, this, &TfrmApresentaNorvadel::btnEstatisticasClick);
    connect(btnPainelDeControle, &QPushButton::clicked, this, &TfrmApresentaNorvadel::btnPainelDeControleClick);
    connect(btnOneButton, &QPushButton::clicked, this, &TfrmApresentaNorvadel::btnOneButtonClick);
    connect(lbl2, &TLinkLabel::clicked, this, &TfrmApresentaNorvadel::lbl2Click);
    connect(lbl3, &TLinkLabel::clicked, this, &TfrmApresentaNorvadel::lbl3Click);
}

QString TfrmApresentaNorvadel::LoginMessage()
{
    return QStringLiteral("Você não está logado. Por favor acesse o painel de utilidades e faça o login. Obrigado!");
}

void TfrmApresentaNorvadel::News(const QString& aMessage)
{
    insLog(cxMemoNoticias, aMessage);
}

void TfrmApresentaNorvadel::Inicializa()
{
    if (FAutoAsked)
        return;
    FAutoAsked = true;
    if (!frmConfigEspec || !frmConfigEspec->chkAoIniciar->isChecked())
        return;
    // After the rest of the logon reaction: the bet groups screen takes the new user's file first.
    QTimer::singleShot(0, this, &TfrmApresentaNorvadel::OneButtonAuto);
}

void TfrmApresentaNorvadel::OneButtonAuto()
{
    if (!Logado)
        return;
    const TNewestDraw newest = NewestDraw(DataFolder);
    if (!newest.Date.isValid()) {
        LogErrorMessage(QStringLiteral("Um botão faz tudo ao iniciar: nada feito, pois %1.").arg(newest.Why));
        return;
    }
    if (!DrawSince(newest.Date, Now()))
        return;
    News(QStringLiteral("Houve sorteio depois do concurso %1 (%2).")
             .arg(newest.Contest)
             .arg(newest.Date.toString(QStringLiteral("dd/MM/yyyy"))));
    FOneButton->Start();
}

void TfrmApresentaNorvadel::Clear()
{
    FrameTop1->Titulo->setText(QStringLiteral("Obrix System BR - Apresentação"));
    // The summary's rows belong to the user who leaves; its column titles stay.
    FAcertos->CellsClear();
    FAcertos->HeadingWrite();
    cxMemoNoticias->clear();
}

void TfrmApresentaNorvadel::FormClose()
{
    // The bet groups (frmCadAposta) and contests (frmLancaRes) screens are asked to close here,
    // each when it exists; a check still under way ends first.
    if (frmConferencia)
        frmConferencia->RunStop();
    if (frmLancaRes)
        frmLancaRes->CloseForm();
    if (frmCadAposta)
        frmCadAposta->CloseForm();
}

void TfrmApresentaNorvadel::WorkScreenOpen(const QString& aButton)
{
    if (!Logado) {
        News(LoginMessage());
        return;
    }
    const TWorkScreen* work = FindWorkScreen(aButton);
    TfrmPrincipal* principal = MainWindowOf(this);
    if (!work || !principal) {
        News(QStringLiteral("Não implementado nesta versão"));
        return;
    }
    // Screens are made and filled while the window goes on answering (progress dialogs): a second
    // press meanwhile waits for nothing and makes no second screen.
    if (FOpening.contains(aButton))
        return;
    FOpening.insert(aButton);
    const auto opened = qScopeGuard([this, aButton] { FOpening.remove(aButton); });
    TfrmBasic* screen = work->Instance(this);
    principal->OpenScreen(screen, QStringLiteral("Principal"), QStringLiteral("Sessão Principal"), work->Caption,
                          work->Hint, true, false);
    if (work->StaysShown)
        screen->setVisible(work->StaysShown(screen));
}

void TfrmApresentaNorvadel::btnCadApostaClick()
{
    WorkScreenOpen(QStringLiteral("btnCadAposta"));
}

void TfrmApresentaNorvadel::btnLancaConcursoClick()
{
    WorkScreenOpen(QStringLiteral("btnLancaConcurso"));
}

void TfrmApresentaNorvadel::btnConferenciaClick()
{
    WorkScreenOpen(QStringLiteral("btnConferencia"));
}

void TfrmApresentaNorvadel::btnEstatisticasClick()
{
    WorkScreenOpen(QStringLiteral("btnEstatisticas"));
}

void TfrmApresentaNorvadel::btnPainelDeControleClick()
{
    if (!Logado) {
        News(LoginMessage());
        return;
    }
    if (TfrmPrincipal* principal = MainWindowOf(this))
        principal->dockControlPanel();
}

void TfrmApresentaNorvadel::btnOneButtonClick()
{
    if (!Logado) {
        News(LoginMessage());
        return;
    }
    FOneButton->Start();
}

void TfrmApresentaNorvadel::lbl2Click()
{
    if (!frmSobreNorvadel)
        frmSobreNorvadel = new TfrmSobreNorvadel(this);
    frmSobreNorvadel->set_iProject(QApplication::applicationName());
    frmSobreNorvadel->set_iVersion(GetVersionValue(QStringLiteral("FileVersion"), VersionInfo));
    frmSobreNorvadel->set_iTitle(QApplication::applicationName());
    frmSobreNorvadel->exec();
}

void TfrmApresentaNorvadel::lbl3Click()
{
    // The help is the file "Norvadel.chm" when the program folder holds one, opened by the
    // desktop; otherwise the user guide ajuda/index.html, beside the executable or in the installed
    // data folder, shown in the program's own help window (no browser needed).
    const QString guide = QStringLiteral("ajuda/index.html");
    const QString chm = ExeFolder + QStringLiteral("Norvadel.chm");
    if (QFileInfo::exists(chm)) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(chm)))
            Dialogs::Message(this, QStringLiteral("Não foi possível abrir a ajuda: ") + chm);
        return;
    }
    const QString help = ResourceFind(ResourceFolders, guide);
    if (help.isEmpty()) {
        const QString expected = QDir(ResourceFolders.value(0, ExeFolder)).filePath(guide);
        Dialogs::Message(this, QStringLiteral("Arquivo de ajuda não encontrado: ") + expected);
        return;
    }
    TfrmAjuda::Show(this, help);
}
