#pragma once

// One Norvadel window per account of the computer. Two windows on the same home would each keep
// their own copy of the data files and of the settings; the first start holds a lock and listens
// on a local socket, both in the user's runtime folder and named after the user id and the home
// folder, and a later start asks it to bring its window to the front and ends, touching nothing.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

class TSingleInstance : public QObject
{
    Q_OBJECT
public:
    // aName names the lock and the socket; InstanceName() gives the program's.
    explicit TSingleInstance(const QString& aName, QObject* aParent = nullptr);
    ~TSingleInstance() override;

    // The user id and the home folder of this process, as a file name.
    static QString InstanceName();

    // No other start of the program runs for this name (or the lock could not be made at all,
    // and the program runs unguarded rather than not at all).
    bool Primary() const { return FPrimary; }
    // In a later start: asks the running one to show its window. True when it answered. When
    // the running one ended meanwhile, this start becomes the primary one (Primary() turns true).
    bool HandOver();

Q_SIGNALS:
    // In the first start: a later one asked for the window.
    void ShowRequested();

private:
    // Becomes the primary start (the lock is held): listens for later starts.
    void Listen();
    void Accept();

    QString FSocketName;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer* FServer = nullptr;
    bool FPrimary = false;
};
