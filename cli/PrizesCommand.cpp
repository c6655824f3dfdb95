// norvadel-cli prizes: what groups of bets won and cost, from the operator's published prizes and
// the price table, as CSV.

#include "cli/CliCommon.h"
#include "lottery/BetRules.h"
#include "lottery/CheckRules.h"
#include "lottery/ContestFacts.h"
#include "lottery/PrizeRun.h"
#include "util/TextUtils.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

TCliCommand PrizesCommand()
{
    TCliCommand command;
    const QString synopsis = QStringLiteral(
        "prizes --contests ARQUIVO --bets ARQUIVO [--bets ARQUIVO ...] [--last N] [--summary] [--prices ARQUIVO]");
    command.Usages = {synopsis};
    command.Description =
        QStringLiteral("Mostra, em CSV, o que cada grupo de apostas (um por arquivo --bets) ganhou nos concursos: uma\n"
                       "linha por aposta e concurso que chega a um nível de prêmio (Quadra, Quina ou Sena), com as\n"
                       "colunas grupo,concurso,aposta,acertos,senas,quinas,quadras,premio. O prêmio vem dos valores\n"
                       "por ganhador que o operador publicou; fica vazio quando não é conhecido (concurso sem\n"
                       "prêmios guardados, ou nível sem ganhador naquele concurso). Com --summary, uma linha por\n"
                       "grupo e uma de total: grupo,apostas,concursos,gasto,ganho,saldo, com o gasto pela tabela de\n"
                       "preços na data de cada sorteio. Valores em reais com ponto e dois decimais.");
    command.Options = {
        QCommandLineOption(CliOption("contests"),
                           QStringLiteral("os concursos: um Concursos.inx, com os prêmios em\n"
                                          "Concursos-premios.tsv ao lado, ou a planilha de resultados (.xlsx)"),
                           QStringLiteral("ARQUIVO")),
        QCommandLineOption(CliOption("bets"),
                           QStringLiteral("um grupo de apostas, com o nome do arquivo: uma aposta por linha,\n"
                                          "de 6 a 20 números de 1 a 60 separados por \";\""),
                           QStringLiteral("ARQUIVO")),
        QCommandLineOption(CliOption("last"), QStringLiteral("só os N concursos mais novos (sem ela, todos)"),
                           QStringLiteral("N")),
        QCommandLineOption(CliOption("summary"), QStringLiteral("só o resumo por grupo: gasto, ganho e saldo")),
        QCommandLineOption(CliOption("prices"),
                           QStringLiteral("a tabela de preços da aposta simples (data;preço;fonte por linha);\n"
                                          "sem ela, a tabela que vem com o programa"),
                           QStringLiteral("ARQUIVO")),
    };
    command.Usage = QStringLiteral("uso: norvadel-cli ") + synopsis;
    command.MissingValue = QStringLiteral("falta o valor de %1 (") + command.Usage + u')';
    command.OptionsOnly = true;
    return command;
}

// A field of a CSV line, quoted when it holds a comma, a quote or a line break.
QString CsvField(const QString& aText)
{
    if (!aText.contains(u',') && !aText.contains(u'"') && !aText.contains(u'\n') && !aText.contains(u'\r'))
        return aText;
    QString quoted = aText;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString Money(const std::optional<TCents>& aCents)
{
    return aCents ? CentsPlain(*aCents) : QString();
}

TPriceTable PricesRead(const QString& aFileName)
{
    if (aFileName.isEmpty())
        return DefaultPriceTable();
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw CliError(
            QStringLiteral("não foi possível ler a tabela de preços: %1: %2").arg(aFileName, file.errorString()));
    TProblem<TPriceFault> problem;
    TPriceTable table = TPriceTable::Parse(QString::fromUtf8(file.readAll()).remove(u'\r'), &problem);
    if (problem)
        throw CliError(QStringLiteral("%1: %2").arg(aFileName, problem.Text));
    return table;
}

} // namespace

int RunPrizes(const QStringList& aArgs)
{
    const TCliCommand command = PrizesCommand();
    const QString& usage = command.Usage;
    QCommandLineParser parser;
    if (!CommandParse(parser, command, aArgs))
        return kExitOk;
    const QString contestsFile = parser.value(CliOption("contests"));
    const QStringList betFiles = parser.values(CliOption("bets"));
    if (contestsFile.isEmpty() || betFiles.isEmpty())
        throw CliError(usage);
    const int last = CliLastParse(parser);
    const TPriceTable prices = PricesRead(parser.value(CliOption("prices")));

    // The groups first: a bad bet file should not wait for the contests to load.
    std::vector<TPrizeGroup> groups;
    for (const TBetGroup& betGroup : CliBetGroupsRead(betFiles)) {
        TPrizeGroup group{betGroup.Name, {}};
        for (const QString& bet : betGroup.Bets) {
            TPrizeBet prizeBet;
            if (PrizeBetFrom(bet, prizeBet))
                group.Bets.push_back(prizeBet);
        }
        groups.push_back(std::move(group));
    }

    const TCliContests read = CliContestsRead(contestsFile);
    const TContestListFill list = ContestListFill(read.Grid.Rows(), false, true, last);
    if (!list.Message.isEmpty())
        throw CliError(QStringLiteral("%1: %2").arg(contestsFile, list.Message));
    std::vector<TPrizeContest> contests;
    for (const TContestEntry& entry : list.Entries) {
        TPrizeContest contest;
        contest.Number = entry.Description.toInt();
        if (!NumberMask(entry.ShortDescription, contest.Mask))
            continue;
        if (const auto facts = read.Facts.find(contest.Number); facts != read.Facts.end())
            contest.Facts = &facts->second;
        contests.push_back(contest);
    }
    std::sort(contests.begin(), contests.end(),
              [](const TPrizeContest& a, const TPrizeContest& b) { return a.Number < b.Number; });

    const bool summaryOnly = parser.isSet(CliOption("summary"));
    // Tens of thousands of rows: each group's name and each bet's numbers are made once, and the
    // rows are written as bytes.
    std::vector<QByteArray> names;
    std::vector<std::vector<QByteArray>> betTexts;
    for (const TPrizeGroup& group : groups) {
        names.push_back(CsvField(group.Name).toUtf8());
        betTexts.emplace_back();
        for (const TPrizeBet& bet : group.Bets)
            betTexts.back().push_back(PrizeBetText(bet.Mask).toLatin1());
    }
    QByteArray out;
    if (!summaryOnly)
        out = "grupo,concurso,aposta,acertos,senas,quinas,quadras,premio\n";
    const std::vector<TPrizeSummary> summaries = PrizeRun(groups, contests, prices, [&](const TPrizeHit& aHit) {
        if (summaryOnly)
            return;
        out += names[std::size_t(aHit.Group)];
        out += ',';
        out += QByteArray::number(contests[std::size_t(aHit.Contest)].Number);
        out += ',';
        out += betTexts[std::size_t(aHit.Group)][std::size_t(aHit.Bet)];
        for (const qint64 value : {qint64(aHit.Hits), aHit.Counts.Senas, aHit.Counts.Quinas, aHit.Counts.Quadras}) {
            out += ',';
            out += QByteArray::number(value);
        }
        out += ',';
        out += Money(aHit.Prize).toLatin1();
        out += '\n';
    });
    if (summaryOnly) {
        QString text = QStringLiteral("grupo,apostas,concursos,gasto,ganho,saldo\n");
        for (std::size_t i = 0; i < summaries.size(); ++i) {
            const TPrizeSummary& summary = summaries[i];
            text += QStringList{i < groups.size() ? CsvField(groups[i].Name) : QStringLiteral("Total"),
                                QString::number(summary.Bets),
                                QString::number(summary.Contests),
                                Money(summary.Spent),
                                Money(summary.Won),
                                Money(summary.Balance())}
                        .join(u',') +
                    u'\n';
        }
        out = text.toUtf8();
    }
    if (std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout) != std::size_t(out.size()) ||
        std::fflush(stdout) != 0)
        throw CliError(QStringLiteral("não foi possível escrever na saída padrão"));
    return kExitOk;
}
