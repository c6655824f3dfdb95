#pragma once

// TDataFileLock: the lock that every rewrite of a shared data file (Concursos.inx, Apostas.inx,
// Logins.inx) holds while it reads the file as it is now, applies its change and saves it. Two
// windows, or a window and norvadel-cli, then never write over each other's changes.
//
// The lock is a QLockFile beside the file (aFileName + ".lock"). A lock left by a process that
// no longer runs is taken over; one held by a running process is waited for (Wait), and a
// writer that cannot have it in that time writes nothing and says so (Problem).

#include <QLockFile>
#include <QString>

#include <chrono>

class TDataFileLock
{
public:
    // Waits up to Wait() for the lock on aFileName.
    explicit TDataFileLock(const QString& aFileName);
    ~TDataFileLock();
    TDataFileLock(const TDataFileLock&) = delete;
    TDataFileLock& operator=(const TDataFileLock&) = delete;

    bool Locked() const { return FLock.isLocked(); }
    // For the user when the lock could not be had: which file and why; nothing was written.
    QString Problem() const;
    // Why, as a clause that follows a message naming the file ("...: <Reason>.").
    QString Reason() const;

    // How long a writer waits for a lock another one holds (5 seconds; tests shorten it).
    static std::chrono::milliseconds Wait();
    static void SetWait(std::chrono::milliseconds aWait);

private:
    QString FFileName;
    QLockFile FLock;
};
