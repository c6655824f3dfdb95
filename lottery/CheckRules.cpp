#include "lottery/CheckRules.h"

#include "util/TextUtils.h"

#include <algorithm>

namespace {

// Token equality of CountHits: the same whole number, or the same text.
bool SameNumber(const QString& aDrawn, int aDrawnValue, bool aDrawnIsNumber, const QString& aBet)
{
    int value = 0;
    if (aDrawnIsNumber && TryStrToInt(aBet, value))
        return value == aDrawnValue;
    return aDrawn == aBet;
}

QStringList Tokens(const QString& aText)
{
    return aText.isEmpty() ? QStringList() : aText.split(u';');
}

} // namespace

QString LevelName(int aCount)
{
    switch (aCount) {
    case 1:
        return QStringLiteral("Sol");
    case 2:
        return QStringLiteral("Duque");
    case 3:
        return QStringLiteral("Terno");
    case 4:
        return QStringLiteral("Quadra");
    case 5:
        return QStringLiteral("Quina");
    case 6:
        return QStringLiteral("Sena");
    default:
        return QStringLiteral("None");
    }
}

QString CountHits(const QString& aDrawn, const QString& aBet)
{
    const QStringList drawn = Tokens(aDrawn);
    const QStringList bet = Tokens(aBet);
    QString hits;
    int count = 0;
    for (const QString& c : drawn) {
        if (c.isEmpty())
            continue; // an empty token is no number and hits nothing
        int value = 0;
        const bool isNumber = TryStrToInt(c, value);
        for (const QString& b : bet) {
            if (b.isEmpty() || !SameNumber(c, value, isNumber, b))
                continue;
            hits += c;
            hits += u';';
            ++count;
        }
    }
    if (hits.isEmpty())
        hits = QString::fromLatin1(kNoHitsText);
    else
        hits.chop(1);
    return hits + u'|' + QString::number(count) + u'|' + LevelName(count);
}

bool NumberMask(const QString& aNumbers, std::uint64_t& aMask)
{
    aMask = 0;
    if (aNumbers.isEmpty())
        return true;
    for (const QStringView token : QStringView(aNumbers).split(u';')) {
        int value = 0;
        if (!TryDigitsToInt(token, 2, value) && !TryStrToInt(token.toString(), value))
            return false;
        if (value < 1 || value > 60)
            return false;
        const std::uint64_t bit = std::uint64_t(1) << value;
        if (aMask & bit)
            return false;
        aMask |= bit;
    }
    return true;
}

bool GroupsReady(bool aGruposMarcados, bool aGruposManual, int aGrupos, int aCheckeds)
{
    if (aGruposMarcados)
        return aGrupos > 0 && aCheckeds > 0;
    if (aGruposManual)
        return aCheckeds > 0;
    return false;
}

QString ResultFileNameProblem(const QString& aName)
{
    if (aName.trimmed().isEmpty())
        return QStringLiteral("Escreva um nome para o arquivo de resultados.");
    if (aName == u"." || aName == u"..")
        return QStringLiteral("O nome \"%1\" não pode ser usado como nome de arquivo.").arg(aName);
    for (const QChar ch : aName) {
        if (ch == u'/' || ch == u'\\')
            return QStringLiteral("O nome do arquivo não pode conter o caractere \"%1\".").arg(ch);
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return QStringLiteral("O nome do arquivo não pode conter caracteres de controle.");
    }
    return QString();
}

namespace {
// The grid rows in aRows ordered newest first: by contest number, highest first, whatever their
// place in the grid (a contest typed by hand goes on top, and an import of older contests
// after it goes above it). Rows whose number cannot be read keep their order, after the others.
void NewestFirst(const std::vector<TContestRow>& aGridRows, std::vector<int>& aRows)
{
    const auto number = [&](int aRow) {
        int value = 0;
        return TryStrToInt(aGridRows[std::size_t(aRow)].Number.trimmed(), value) ? value : -1;
    };
    std::stable_sort(aRows.begin(), aRows.end(), [&](int aLeft, int aRight) { return number(aLeft) > number(aRight); });
}
} // namespace

TContestListFill ContestListFill(const std::vector<TContestRow>& aGridRows, bool aNovos, bool aUltimos,
                                 int aUltimosValue, const TContestListProgress& aProgress)
{
    TContestListFill fill;
    std::vector<int> rows;
    if (aNovos) {
        for (int r = 0; r < int(aGridRows.size()); ++r)
            if (aGridRows[r].Sorte == u"Novo")
                rows.push_back(r);
        if (rows.empty()) {
            fill.Message = QStringLiteral("Não há novos concursos cadastrados.");
            fill.Show = false;
            return fill;
        }
        NewestFirst(aGridRows, rows);
    } else if (aUltimos) {
        if (aGridRows.empty()) {
            fill.Message = QStringLiteral("Não há concursos lançados");
            fill.Show = false;
            return fill;
        }
        for (int r = 0; r < int(aGridRows.size()); ++r)
            rows.push_back(r);
        NewestFirst(aGridRows, rows);
        rows.resize(std::size_t(std::clamp(aUltimosValue, 0, int(rows.size()))));
    }
    const int maximum = int(rows.size());
    for (int i = 0; i < maximum; ++i) {
        const TContestRow& row = aGridRows[std::size_t(rows[std::size_t(i)])];
        if (aProgress && !aProgress(i + 1, maximum, row))
            break;
        fill.Log.append(row.Numbers);
        fill.Entries.push_back({row.Number, row.Numbers, Qt::Checked});
    }
    return fill;
}
