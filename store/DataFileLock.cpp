#include "store/DataFileLock.h"

#include <QDir>

namespace {
std::chrono::milliseconds gWait{5000};
}

TDataFileLock::TDataFileLock(const QString& aFileName)
    : FFileName(aFileName), FLock(aFileName + QStringLiteral(".lock"))
{
    // Only a lock whose process is gone is stale: a live writer keeps its lock however long its
    // save takes (a large contests file on a slow disk).
    FLock.setStaleLockTime(std::chrono::milliseconds::zero());
    FLock.tryLock(gWait);
}

TDataFileLock::~TDataFileLock() = default; // QLockFile unlocks

QString TDataFileLock::Problem() const
{
    const QString name = QDir::toNativeSeparators(FFileName);
    switch (FLock.error()) {
    case QLockFile::NoError:
        return QString();
    case QLockFile::LockFailedError:
        return QStringLiteral("O arquivo \"%1\" está em uso por outra janela ou programa; tente de novo. "
                              "Nada foi gravado.")
            .arg(name);
    case QLockFile::PermissionError:
        return QStringLiteral("Não foi possível gravar o arquivo \"%1\": a pasta não permite criar o arquivo de "
                              "trava \"%2\". Nada foi gravado.")
            .arg(name, QDir::toNativeSeparators(FFileName + QStringLiteral(".lock")));
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("Não foi possível travar o arquivo \"%1\" para gravá-lo. Nada foi gravado.").arg(name);
}

QString TDataFileLock::Reason() const
{
    switch (FLock.error()) {
    case QLockFile::NoError:
        return QString();
    case QLockFile::LockFailedError:
        return QStringLiteral("o arquivo está em uso por outra janela ou programa; tente de novo");
    case QLockFile::PermissionError:
        return QStringLiteral("a pasta não permite criar o arquivo de trava \"%1\"")
            .arg(QDir::toNativeSeparators(FFileName + QStringLiteral(".lock")));
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("não foi possível travar o arquivo");
}

std::chrono::milliseconds TDataFileLock::Wait()
{
    return gWait;
}

void TDataFileLock::SetWait(std::chrono::milliseconds aWait)
{
    gWait = aWait;
}
