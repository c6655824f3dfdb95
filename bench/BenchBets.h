#pragma once

// The bets every benchmark of a check uses: 1,000 seeded random bets of 6 to aMaxNumbers (15, or
// 20 for the prizes) numbers, 100 per group, written as the bet files grupo01.txt ...
// grupo10.txt into aFolder (what norvadel-cli check reads, one group per file). The same seed
// gives the same bets in every benchmark.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

// The files' paths; empty when one could not be written.
inline QStringList BenchBetFilesWrite(const QString& aFolder, int aMaxNumbers = 15)
{
    std::mt19937 random(20260311);
    QStringList files;
    for (int g = 1; g <= 10; ++g) {
        QByteArray text;
        for (int b = 0; b < 100; ++b) {
            std::vector<int> numbers(60);
            for (int n = 0; n < 60; ++n)
                numbers[n] = n + 1;
            std::shuffle(numbers.begin(), numbers.end(), random);
            const int count = std::uniform_int_distribution<int>(6, aMaxNumbers)(random);
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    text += ';';
                text += QByteArray::number(numbers[i]).rightJustified(2, '0');
            }
            text += "\n";
        }
        const QString name = QDir(aFolder).filePath(QStringLiteral("grupo%1.txt").arg(g, 2, 10, QChar(u'0')));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return {};
        files.append(name);
    }
    return files;
}
