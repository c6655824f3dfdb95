#include "support/TfrmBasicConfig.h"

#include "app/Dialogs.h"
#include "app/TextBox.h"
#include "app/TfrmPrincipal.h"
#include "support/TMyException.h"
#include "util/Globals.h"
#include "util/IniFile.h"

#include <QFileInfo>

QPointer<TfrmBasicConfig> frmBasicConfig;

namespace {
const QString kSection = QStringLiteral("BasicConfig");
}

TfrmBasicConfig::TfrmBasicConfig(QWidget* aParent) : QWidget(aParent)
{
    setObjectName(QStringLiteral("frmBasicConfig"));
    setWindowTitle(QStringLiteral("Configuração Básica"));
    Ui::TfrmBasicConfig::setupUi(this);
    FSSenhaItems->setId(rbSSenha0, ssBasic);
    FSSenhaItems->setId(rbSSenha1, ssBD);
    FSSenhaItems->setId(rbSSenha2, ssNone);

    connect(btn1, &QPushButton::clicked, this, &TfrmBasicConfig::btn1Click);
    connect(cxButton6, &QPushButton::clicked, this, &TfrmBasicConfig::cxButton6Click);
    connect(lblbackground, &TLinkLabel::clicked, this, &TfrmBasicConfig::lblbackgroundClick);
    connect(lblPersonalFolder, &TLinkLabel::clicked, this, &TfrmBasicConfig::lblPersonalFolderClick);

    FIniFileName = ExeFolder + QStringLiteral("BasicConfig.ini");
    FIni = std::make_unique<TIniFile>(FIniFileName);
    edtPathBasicBG->setText(FIni->ReadString(kSection, QStringLiteral("BGPath"), QString()));
    edtDocumentFolder->setText(FIni->ReadString(kSection, QStringLiteral("DocPath"), QString()));
    FImagem = edtPathBasicBG->text();
    FFolder = edtDocumentFolder->text();
    SetiSSenha(FIni->ReadInteger(kSection, QStringLiteral("SSenha"), ssNone));
    FOlderFolder = edtDocumentFolder->text();
}

TfrmBasicConfig::~TfrmBasicConfig()
{
    try {
        IniWrite();
    } catch (const std::exception& e) {
        LogErrorMessage(TMyException::ExceptionText(e));
    }
}

void TfrmBasicConfig::SetiImagem(const QString& aValue)
{
    FImagem = aValue;
    edtPathBasicBG->setText(aValue);
}

void TfrmBasicConfig::SetiFolder(const QString& aValue)
{
    FFolder = aValue;
    edtDocumentFolder->setText(aValue);
}

void TfrmBasicConfig::SetiSSenha(int aValue)
{
    if (aValue < ssBasic || aValue > ssNone)
        return;
    FSSenha = TSSenha(aValue);
    FSSenhaItems->button(aValue)->setChecked(true);
}

void TfrmBasicConfig::IniWrite()
{
    FIni->WriteString(kSection, QStringLiteral("BGPath"), edtPathBasicBG->text());
    FIni->WriteString(kSection, QStringLiteral("DocPath"), edtDocumentFolder->text());
    FIni->WriteInteger(kSection, QStringLiteral("SSenha"), FSSenhaItems->checkedId());
}

void TfrmBasicConfig::SetBackground()
{
    const QString path = edtPathBasicBG->text();
    TfrmPrincipal* principal = MainWindowOf(this);
    if (principal && !path.isEmpty() && QFileInfo(path).isFile())
        principal->SetBackgroundImage(path);
}

void TfrmBasicConfig::IncLog(const QString& aLog)
{
    insLog(cxRichInformacoes, aLog);
}

void TfrmBasicConfig::btn1Click()
{
    IniWrite();
    SetBackground();
    if (edtDocumentFolder->text() != FOlderFolder)
        Dialogs::Message(this, QStringLiteral("É necessário reiniciar a aplicação para as alterações terem efeito."));
}

void TfrmBasicConfig::cxButton6Click()
{
    if (iAvancado)
        iAvancado(this);
}

void TfrmBasicConfig::lblbackgroundClick()
{
    // Where the current picture lies; without one (or when its folder is gone), the documents folder.
    const QString current = edtPathBasicBG->text();
    const QString pictureFolder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString folder =
        !pictureFolder.isEmpty() && QFileInfo(pictureFolder).isDir() ? pictureFolder : edtDocumentFolder->text();
    const QString file = Dialogs::OpenFile(this, QStringLiteral("Imagem de fundo"),
                                           QStringLiteral("Imagens JPG (*.jpg)"), QStringLiteral("jpg"), folder);
    if (!file.isEmpty())
        edtPathBasicBG->setText(file);
}

void TfrmBasicConfig::lblPersonalFolderClick()
{
    const QString folder = Dialogs::Folder(this, QStringLiteral("Pasta de documentos"), edtDocumentFolder->text());
    if (!folder.isEmpty())
        edtDocumentFolder->setText(folder);
}
