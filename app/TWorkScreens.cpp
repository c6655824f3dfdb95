#include "app/TWorkScreens.h"

#include "app/TfrmApresentaNorvadel.h"
#include "lottery/TfrmCadAposta.h"
#include "lottery/TfrmConferencia.h"
#include "lottery/TfrmEstatisticas.h"
#include "lottery/TfrmLancaRes.h"

#include <vector>

namespace {
std::vector<TWorkScreen>& Table()
{
    static std::vector<TWorkScreen> table{
        {QStringLiteral("btnCadAposta"),
         QStringLiteral("Cadastro de apostas"),
         QStringLiteral("Cadastro de apostas"),
         [](QWidget* aOwner) -> TfrmBasic* {
             if (!frmCadAposta)
                 frmCadAposta = new TfrmCadAposta(aOwner);
             return frmCadAposta;
         },
         {}},
        {QStringLiteral("btnLancaConcurso"),
         QStringLiteral("Lança Concurso"),
         QStringLiteral("Cadastro de concursos"),
         [](QWidget* aOwner) -> TfrmBasic* {
             if (!frmLancaRes)
                 frmLancaRes = new TfrmLancaRes(aOwner);
             return frmLancaRes;
         },
         {}},
        {QStringLiteral("btnConferencia"), QStringLiteral("Conferência"), QStringLiteral("Conferência de resultados"),
         [](QWidget* aOwner) -> TfrmBasic* {
             if (!frmConferencia) {
                 // The checking opens the other two screens as the welcome screen's buttons do,
                 // and copies its summary rows into the welcome screen's grid.
                 TfrmConferencia::TLinks links;
                 if (frmApresentaNorvadel) {
                     QPointer<TfrmApresentaNorvadel> welcome = frmApresentaNorvadel;
                     links.Summary = welcome->Acertos();
                     links.CadApostaOpen = [welcome] {
                         if (welcome)
                             welcome->btnCadApostaClick();
                     };
                     links.LancaResOpen = [welcome] {
                         if (welcome)
                             welcome->btnLancaConcursoClick();
                     };
                 }
                 frmConferencia = new TfrmConferencia(aOwner, std::move(links));
             } else if (!frmConferencia->iShow()) {
                 // It could not proceed when last opened (no group marked yet, no contest, a
                 // logout since): it looks again now.
                 frmConferencia->ScreenReload();
             }
             return frmConferencia;
         },
         [](TfrmBasic* aScreen) {
             const auto* screen = qobject_cast<TfrmConferencia*>(aScreen);
             return !screen || screen->iShow();
         }},
        {QStringLiteral("btnEstatisticas"),
         QStringLiteral("Estatísticas"),
         QStringLiteral("Estatísticas dos números sorteados"),
         [](QWidget* aOwner) -> TfrmBasic* {
             if (!frmEstatisticas)
                 frmEstatisticas = new TfrmEstatisticas(aOwner);
             return frmEstatisticas;
         },
         {}},
    };
    return table;
}
} // namespace

const TWorkScreen* FindWorkScreen(const QString& aButton)
{
    for (const TWorkScreen& screen : Table())
        if (screen.Button == aButton && screen.Instance)
            return &screen;
    return nullptr;
}

void RegisterWorkScreen(const TWorkScreen& aScreen)
{
    for (TWorkScreen& screen : Table()) {
        if (screen.Button == aScreen.Button) {
            screen = aScreen;
            return;
        }
    }
    Table().push_back(aScreen);
}
