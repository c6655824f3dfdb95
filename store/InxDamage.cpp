#include "store/InxDamage.h"

#include "util/Clock.h"
#include "util/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray ReadAll(const QString& aFileName, QString* aError)
{
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *aError = file.errorString();
        return QByteArray();
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        *aError = file.errorString();
    return bytes;
}

// The copy of aBytes kept beside aFileName, made now unless one with the same bytes is there.
QString CopyKeep(const QString& aFileName, const QByteArray& aBytes, QString* aError)
{
    const QFileInfo info(aFileName);
    const QDir folder = info.absoluteDir();
    const QString prefix = info.fileName() + QStringLiteral(".danificado-");
    for (const QString& name : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name)) {
        const QString existing = folder.filePath(name);
        QString ignored;
        if (QFileInfo(existing).size() == aBytes.size() && ReadAll(existing, &ignored) == aBytes)
            return existing;
    }
    const QString stamp = Now().toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    QString copy = folder.filePath(prefix + stamp);
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = folder.filePath(prefix + stamp + QLatin1Char('-') + QString::number(n));
    if (!WriteFileAtomic(copy, aBytes, aError, TFileAccess::OwnerOnly))
        return QString();
    return copy;
}

} // namespace

QString CountText(qsizetype aCount, const QString& aSingular, const QString& aPlural)
{
    return QStringLiteral("%1 %2").arg(aCount).arg(aCount == 1 ? aSingular : aPlural);
}

TDamageNotice DamagedFileKeep(const QString& aFileName, const QString& aRecovered, const QString& aReason)
{
    TDamageNotice notice;
    QString error;
    const QByteArray bytes = ReadAll(aFileName, &error);
    if (error.isEmpty())
        notice.Copy = CopyKeep(aFileName, bytes, &error);
    QString text = QStringLiteral("O arquivo \"%1\" está danificado. Foi possível recuperar %2; o que não pôde ser "
                                  "lido ficou de fora.")
                       .arg(QDir::toNativeSeparators(aFileName), aRecovered);
    if (!notice.Copy.isEmpty())
        text += QStringLiteral(" Uma cópia do arquivo como estava foi guardada em \"%1\".")
                    .arg(QDir::toNativeSeparators(notice.Copy));
    else
        text += QStringLiteral(" Não foi possível guardar uma cópia do arquivo como estava (%1).").arg(error);
    notice.Message = text;
    notice.Log = text + QStringLiteral(" Detalhe: %1.").arg(aReason);
    return notice;
}
