#pragma once

// TOneButtonRun: what "Um botão faz tudo" does for a logged-in player. It fetches the new contests
// as "Baixar resultados" does (the results screen's own download and import), then checks the
// groups and contests that the group box "Um botão faz tudo configuração" of the specific settings
// chooses on the checking screen, and raises a desktop alert naming the best result and, when the
// contest's prizes are known, what it paid. With "Sempre escolher manualmente" it stops at the
// checking screen, its contest list filled, for the player to choose. A download that fails is
// told and the contests already held are checked. Every step is told in the welcome screen's
// news area.
//
// The screens are opened through the welcome screen's own buttons (the links), so that they are
// docked and listed in the session as when the player opens them.

#include <QObject>
#include <QString>

#include <functional>

struct TContestImport;

class TOneButtonRun : public QObject
{
    Q_OBJECT
public:
    struct TLinks
    {
        std::function<void(const QString&)> News; // puts a line on top of the news area
        std::function<void()> CadApostaOpen;
        std::function<void()> LancaResOpen;
        std::function<void()> ConferenciaOpen;
    };

    // aOwner: the welcome screen; the alert shows over its window.
    TOneButtonRun(QWidget* aOwner, TLinks aLinks);

    // Starts a run; a press while one goes on is told and ignored.
    void Start();
    bool Running() const { return FRunning; }

Q_SIGNALS:
    // The run has ended, whatever happened (the tests wait for it).
    void Finished();

private:
    // Runs aStep; when it throws, the run ends before the exception goes on.
    void Guarded(const std::function<void()>& aStep);
    void Download();
    void Downloaded(const TContestImport& aImport);
    void Check();
    void Checked();
    void End(const QString& aNews = QString());

    QWidget* FOwner;
    TLinks FLinks;
    bool FRunning = false;
    int FRowsBefore = 0; // rows of the results grid before the check
    QMetaObject::Connection FWaiting;
    QMetaObject::Connection FGone;
};
