/*
 * Counts prizes, prices bets and converts money between text and centavos. PrizeCounts turns a
 * bet's size and hits into counts per level, and BetPrize prices those counts against a contest's
 * published facts. CentsFromText reads amounts and CentsPlain and CentsShown write them.
 * TPriceTable::Parse reads the table's text into entries sorted by date, PriceAt picks the one in
 * force on a date, and BetCost multiplies it by the number of six-number bets a bet holds. The
 * shipped table is read from the program's Qt resources.
 */
#include "lottery/PrizeRules.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

qint64 Choose(int aN, int aK)
{
    if (aK < 0 || aN < 0 || aK > aN)
        return 0;
    // C(n,k) equals C(n,n−k), so the loop runs the shorter way: C(8,6) becomes C(8,2), giving
    // 1·7/1 = 7, then 7·8/2 = 28.
    aK = std::min(aK, aN - aK);
    qint64 result = 1;
    // Each partial product is itself a binomial coefficient, so the division is exact.
    for (int i = 1; i <= aK; ++i)
        result = result * (aN - aK + i) / i;
    return result;
}

qint64 TPrizeCounts::Of(TPrizeLevel aLevel) const
{
    switch (aLevel) {
    case TPrizeLevel::Sena:
        return Senas;
    case TPrizeLevel::Quina:
        return Quinas;
    case TPrizeLevel::Quadra:
        return Quadras;
    }
    // Reached only for a value outside the three enumerators.
    return 0;
}

TPrizeCounts PrizeCounts(int aNumbers, int aHits)
{
    TPrizeCounts counts;
    // For 8 numbers with 5 drawn: misses 3, senas C(5,6) = 0, quinas 1·3 = 3, quadras 5·3 = 15.
    const int misses = aNumbers - aHits;
    counts.Senas = Choose(aHits, 6);
    counts.Quinas = Choose(aHits, 5) * Choose(misses, 1);
    counts.Quadras = Choose(aHits, 4) * Choose(misses, 2);
    return counts;
}

std::optional<TCents> BetPrize(const TPrizeCounts& aCounts, const TContestFacts* aFacts)
{
    // Checked before the facts, so a bet that reached nothing is a known zero even when the
    // contest has no facts.
    if (!aCounts.Any())
        return TCents(0);
    if (!aFacts || !aFacts->HasPrizes)
        return std::nullopt;
    TCents total = 0;
    for (const TPrizeLevel level : {TPrizeLevel::Sena, TPrizeLevel::Quina, TPrizeLevel::Quadra}) {
        const qint64 count = aCounts.Of(level);
        // A level the bet does not reach is skipped, so that level having no winner does not make
        // the prize unknown.
        if (count == 0)
            continue;
        const TLevelFacts& facts = aFacts->Level(level);
        // One unknown level makes the whole prize unknown rather than a partial sum.
        if (facts.Winners <= 0)
            return std::nullopt;
        total += count * facts.Prize;
    }
    return total;
}

std::optional<TCents> CentsFromText(const QString& aText)
{
    QString text = aText.trimmed();
    if (text.startsWith(QStringLiteral("R$")))
        text = text.mid(2).trimmed();
    static const QRegularExpression pointDecimal(QStringLiteral("^([0-9]+)\\.([0-9]{1,2})$"));
    static const QRegularExpression brazilian(
        QStringLiteral("^([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]+)(?:,([0-9]{1,2}))?$"));
    QString whole;
    QString fraction;
    // The point form is tried first and needs one or two digits after the point, so "6.5" is 650
    // centavos while "1.234" fails it and is read by the Brazilian form as 123400.
    if (const auto match = pointDecimal.match(text); match.hasMatch()) {
        whole = match.captured(1);
        fraction = match.captured(2);
    } else if (const auto brMatch = brazilian.match(text); brMatch.hasMatch()) {
        // Thousands separators are dropped: "39.158" becomes "39158".
        whole = brMatch.captured(1).remove(u'.');
        fraction = brMatch.captured(2);
    } else {
        return std::nullopt;
    }
    // More than a trillion reais is no price or prize; it would also overflow the sums.
    if (whole.size() > 13)
        return std::nullopt;
    const TCents reais = whole.toLongLong();
    // A single fraction digit is padded on the right: "5" becomes "50".
    const TCents centavos =
        fraction.isEmpty() ? 0 : (fraction + QStringLiteral("0").repeated(2 - int(fraction.size()))).toLongLong();
    // Neither pattern admits a sign, so the result is never negative.
    return reais * 100 + centavos;
}

QString CentsPlain(TCents aCents)
{
    const QString sign = aCents < 0 ? QStringLiteral("-") : QString();
    const TCents value = aCents < 0 ? -aCents : aCents;
    // The sign is written apart from the magnitude so the centavos keep two digits: −5 is "-0.05".
    return sign + QString::number(value / 100) + u'.' + QStringLiteral("%1").arg(value % 100, 2, 10, QChar(u'0'));
}

QString CentsShown(TCents aCents)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    const TCents value = aCents < 0 ? -aCents : aCents;
    // The Brazilian locale groups thousands with a point: 123450 is "R$ 1.234,50".
    return (aCents < 0 ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + brazil.toString(value / 100) + u',' +
           QStringLiteral("%1").arg(value % 100, 2, 10, QChar(u'0'));
}

TPriceTable::TPriceTable(std::vector<TPriceEntry> aEntries) : FEntries(std::move(aEntries))
{
    // PriceAt's binary search depends on this ascending order.
    std::sort(FEntries.begin(), FEntries.end(),
              [](const TPriceEntry& a, const TPriceEntry& b) { return a.From < b.From; });
}

TPriceTable TPriceTable::Parse(const QString& aText, TProblem<TPriceFault>* aProblem)
{
    // The message counts lines from 1 while Where keeps the 0-based index; any fault returns an
    // empty table.
    const auto refuse = [&](TPriceFault aFault, int aLine, const QString& aWhat) {
        if (aProblem)
            *aProblem = {aFault, QStringLiteral("Tabela de preços, linha %1: %2").arg(aLine + 1).arg(aWhat), aLine};
        return TPriceTable();
    };
    std::vector<TPriceEntry> entries;
    const QStringList lines = aText.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Fields past the second are joined back as the source, so a source may hold ';'.
        const QStringList fields = line.split(u';');
        if (fields.size() < 2)
            return refuse(TPriceFault::Layout, i, QStringLiteral("escreva data;preço;fonte."));
        const QDate from = QDate::fromString(fields[0].trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!from.isValid())
            return refuse(TPriceFault::Date, i,
                          QStringLiteral("\"%1\" não é uma data dd/mm/aaaa.").arg(fields[0].trimmed()));
        const std::optional<TCents> price = CentsFromText(fields[1]);
        // A zero price is refused along with unreadable ones.
        if (!price || *price <= 0)
            return refuse(TPriceFault::Price, i,
                          QStringLiteral("\"%1\" não é um preço em reais.").arg(fields[1].trimmed()));
        for (const TPriceEntry& entry : entries)
            if (entry.From == from)
                return refuse(TPriceFault::Repeated, i,
                              QStringLiteral("a data %1 já tem um preço.").arg(fields[0].trimmed()));
        entries.push_back({from, *price, fields.mid(2).join(u';').trimmed()});
    }
    // Text with no entries parses without a fault here.
    if (aProblem)
        *aProblem = {};
    return TPriceTable(std::move(entries));
}

QString TPriceTable::Text() const
{
    QString text = QStringLiteral("# Preço da aposta simples (6 números) a partir da data: data;preço;fonte\n");
    for (const TPriceEntry& entry : FEntries) {
        // Drops "R$ " to leave "1.234,50", a form CentsFromText reads back.
        QString price = CentsShown(entry.Price).mid(3);
        text += entry.From.toString(QStringLiteral("dd/MM/yyyy")) + u';' + price + u';' + entry.Source + u'\n';
    }
    return text;
}

std::optional<TCents> TPriceTable::PriceAt(const QDate& aDate) const
{
    if (!aDate.isValid())
        return std::nullopt;
    const auto after =
        std::upper_bound(FEntries.begin(), FEntries.end(), aDate,
                         [](const QDate& aDay, const TPriceEntry& aEntry) { return aDay < aEntry.From; });
    // With entries from 01/01/2020 and 01/06/2023, a date of 01/06/2023 takes the second price;
    // any date before 01/01/2020 lands here and has none.
    if (after == FEntries.begin())
        return std::nullopt;
    return std::prev(after)->Price;
}

std::optional<TCents> TPriceTable::BetCost(int aNumbers, const QDate& aDate) const
{
    const std::optional<TCents> price = PriceAt(aDate);
    if (!price)
        return std::nullopt;
    // A bet of 7 numbers costs 7 prices; below 6 numbers Choose gives 0.
    return Choose(aNumbers, 6) * *price;
}

// Resources of a static library are registered by hand, outside any namespace.
static void PriceResourceInit()
{
    Q_INIT_RESOURCE(lottery);
}

QString DefaultPriceTableText()
{
    PriceResourceInit();
    QFile file(QStringLiteral(":/lottery/precos-aposta.txt"));
    // An unopenable resource yields empty text, which parses as an empty table.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).remove(u'\r');
}

TPriceTable DefaultPriceTable()
{
    // No problem pointer is passed, so a fault in the shipped text gives an empty table silently.
    return TPriceTable::Parse(DefaultPriceTableText());
}
