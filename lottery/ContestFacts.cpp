#include "lottery/ContestFacts.h"

#include "util/SafeFile.h"

#include <QFile>

namespace {

const QString kNumber = QStringLiteral("Concurso");
const QString kDate = QStringLiteral("Data do Sorteio");
const QString kDateForm = QStringLiteral("dd/MM/yyyy");

// "Ganhadores 6 acertos", "Rateio 6 acertos", then 5 and 4 hits: by TPrizeLevel.
QString WinnersColumn(int aLevel)
{
    return QStringLiteral("Ganhadores %1 acertos").arg(6 - aLevel);
}

QString PrizeColumn(int aLevel)
{
    return QStringLiteral("Rateio %1 acertos").arg(6 - aLevel);
}

// The operator's money form: "R$39.158,92".
QString OperatorMoney(TCents aCents)
{
    return QStringLiteral("R$") + CentsShown(aCents).mid(3);
}

TContestFactsMap Refuse(TContestFactsMap aRead, TProblem<TFactsFault>* aProblem, TFactsFault aFault, int aLine,
                        const QString& aText)
{
    if (aProblem)
        *aProblem = {aFault, aText, aLine};
    return aRead;
}

} // namespace

QString ContestFactsFileName(const QString& aDataFolder)
{
    return aDataFolder + QStringLiteral("/Concursos-premios.tsv");
}

const QStringList& ContestFactsColumns()
{
    static const QStringList columns = [] {
        QStringList names{kNumber, kDate};
        for (int level = 0; level < kPrizeLevels; ++level)
            names << WinnersColumn(level) << PrizeColumn(level);
        return names;
    }();
    return columns;
}

TContestFactsMap ContestFactsParse(const QStringList& aLines, TProblem<TFactsFault>* aProblem)
{
    TContestFactsMap facts;
    if (aProblem)
        *aProblem = {};
    if (aLines.isEmpty() || aLines.first().trimmed().isEmpty())
        return Refuse(facts, aProblem, TFactsFault::NoHeading, 0,
                      QStringLiteral("Prêmios dos concursos: falta a linha de títulos das colunas."));
    QStringList heading = aLines.first().split(u'\t');
    for (QString& name : heading)
        name = name.trimmed();
    if (!heading.isEmpty() && heading.first().startsWith(QChar(0xFEFF)))
        heading.first().remove(0, 1);
    const int numberAt = int(heading.indexOf(kNumber));
    const int dateAt = int(heading.indexOf(kDate));
    std::array<int, kPrizeLevels> winnersAt{};
    std::array<int, kPrizeLevels> prizeAt{};
    int prizeColumns = 0;
    for (int level = 0; level < kPrizeLevels; ++level) {
        winnersAt[std::size_t(level)] = int(heading.indexOf(WinnersColumn(level)));
        prizeAt[std::size_t(level)] = int(heading.indexOf(PrizeColumn(level)));
        prizeColumns += (winnersAt[std::size_t(level)] >= 0) + (prizeAt[std::size_t(level)] >= 0);
    }
    for (const auto& [at, name] : {std::pair{numberAt, kNumber}, std::pair{dateAt, kDate}})
        if (at < 0)
            return Refuse(facts, aProblem, TFactsFault::MissingColumn, 0,
                          QStringLiteral("Prêmios dos concursos: falta a coluna \"%1\".").arg(name));
    if (prizeColumns != 0 && prizeColumns != 2 * kPrizeLevels)
        for (int level = 0; level < kPrizeLevels; ++level)
            for (const auto& [at, name] : {std::pair{winnersAt[std::size_t(level)], WinnersColumn(level)},
                                           std::pair{prizeAt[std::size_t(level)], PrizeColumn(level)}})
                if (at < 0)
                    return Refuse(facts, aProblem, TFactsFault::MissingColumn, 0,
                                  QStringLiteral("Prêmios dos concursos: falta a coluna \"%1\".").arg(name));

    for (int i = 1; i < aLines.size(); ++i) {
        if (aLines[i].trimmed().isEmpty())
            continue;
        const QStringList fields = aLines[i].split(u'\t');
        const auto field = [&](int aAt) { return aAt < fields.size() ? fields[aAt].trimmed() : QString(); };
        const auto lineFault = [&](TFactsFault aFault, const QString& aWhat) {
            return Refuse(facts, aProblem, aFault, i,
                          QStringLiteral("Prêmios dos concursos, linha %1: %2").arg(i + 1).arg(aWhat));
        };
        bool ok = false;
        const int number = field(numberAt).toInt(&ok);
        if (!ok || number < 1 || number > 99999)
            return lineFault(TFactsFault::Number,
                             QStringLiteral("\"%1\" não é um número de concurso.").arg(field(numberAt)));
        TContestFacts contest;
        if (!field(dateAt).isEmpty()) {
            contest.Date = QDate::fromString(field(dateAt), kDateForm);
            if (!contest.Date.isValid())
                return lineFault(TFactsFault::Date,
                                 QStringLiteral("\"%1\" não é uma data dd/mm/aaaa.").arg(field(dateAt)));
        }
        bool anyPrize = false;
        for (int level = 0; prizeColumns && level < kPrizeLevels; ++level)
            anyPrize = anyPrize || !field(winnersAt[std::size_t(level)]).isEmpty() ||
                       !field(prizeAt[std::size_t(level)]).isEmpty();
        for (int level = 0; anyPrize && level < kPrizeLevels; ++level) {
            TLevelFacts& levelFacts = contest.Levels[std::size_t(level)];
            const QString winners = field(winnersAt[std::size_t(level)]);
            levelFacts.Winners = winners.toInt(&ok);
            if (!ok || levelFacts.Winners < 0)
                return lineFault(TFactsFault::Winners,
                                 QStringLiteral("\"%1\" não é um número de ganhadores.").arg(winners));
            const QString prize = field(prizeAt[std::size_t(level)]);
            const std::optional<TCents> cents = CentsFromText(prize);
            if (!cents)
                return lineFault(TFactsFault::Prize, QStringLiteral("\"%1\" não é um valor em reais.").arg(prize));
            levelFacts.Prize = *cents;
        }
        contest.HasPrizes = anyPrize;
        facts[number] = contest;
    }
    return facts;
}

QByteArray ContestFactsText(const TContestFactsMap& aFacts)
{
    QString text = ContestFactsColumns().join(u'\t') + u'\n';
    for (const auto& [number, contest] : aFacts) {
        QStringList fields{QString::number(number), contest.Date.toString(kDateForm)};
        for (const TLevelFacts& level : contest.Levels) {
            if (contest.HasPrizes)
                fields << QString::number(level.Winners) << OperatorMoney(level.Prize);
            else
                fields << QString() << QString();
        }
        text += fields.join(u'\t') + u'\n';
    }
    return text.toUtf8();
}

TContestFactsMap ContestFactsRead(const QString& aFileName, TProblem<TFactsFault>* aProblem)
{
    if (aProblem)
        *aProblem = {};
    QFile file(aFileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return Refuse({}, aProblem, TFactsFault::Unreadable, -1,
                      QStringLiteral("Não foi possível ler %1: %2.").arg(aFileName, file.errorString()));
    QString text = QString::fromUtf8(file.readAll());
    text.remove(u'\r');
    return ContestFactsParse(text.split(u'\n'), aProblem);
}

TProblem<TFactsFault> ContestFactsWrite(const QString& aFileName, const TContestFactsMap& aFacts)
{
    QString error;
    if (!WriteFileAtomic(aFileName, ContestFactsText(aFacts), &error))
        return {TFactsFault::Unwritable, QStringLiteral("Não foi possível gravar %1: %2.").arg(aFileName, error)};
    return {};
}

void ContestFactsMerge(TContestFactsMap& aStored, const TContestFactsMap& aAdded)
{
    for (const auto& [number, added] : aAdded) {
        auto stored = aStored.find(number);
        if (stored == aStored.end()) {
            aStored.emplace(number, added);
            continue;
        }
        if (added.Date.isValid())
            stored->second.Date = added.Date;
        if (added.HasPrizes) {
            stored->second.HasPrizes = true;
            stored->second.Levels = added.Levels;
        }
    }
}

TFactsFile ContestFactsLoad(const QString& aFileName)
{
    TFactsFile result;
    TProblem<TFactsFault> problem;
    result.Facts = ContestFactsRead(aFileName, &problem);
    if (!problem || problem.Reason == TFactsFault::Unreadable) {
        result.Problem = problem;
        return result;
    }
    const TDamageNotice damage = DamagedFileKeep(
        aFileName, CountText(qsizetype(result.Facts.size()), QStringLiteral("concurso"), QStringLiteral("concursos")),
        problem.Text);
    if (damage.Copy.isEmpty())
        result.Problem = {TFactsFault::NotKept, damage.Message};
    else
        result.Damage = damage;
    return result;
}

TFactsFile ContestFactsAdd(const QString& aFileName, const TContestFactsMap& aAdded)
{
    TFactsFile result = ContestFactsLoad(aFileName);
    if (result.Problem)
        return result;
    TContestFactsMap merged = result.Facts;
    ContestFactsMerge(merged, aAdded);
    // A damaged file is rewritten even when no fact is new: what could not be read goes.
    if (result.Damage.Copy.isEmpty() && QFile::exists(aFileName) &&
        ContestFactsText(merged) == ContestFactsText(result.Facts))
        return result;
    result.Problem = ContestFactsWrite(aFileName, merged);
    if (!result.Problem)
        result.Facts = std::move(merged);
    return result;
}
