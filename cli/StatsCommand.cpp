// norvadel-cli stats: how often each number was drawn and how long it has been and was at most
// away, over the contests of a file, as CSV.

#include "cli/CliCommon.h"
#include "lottery/NumberStats.h"

#include <cstdio>

namespace {

TCliCommand StatsCommand()
{
    TCliCommand command;
    const QString synopsis = QStringLiteral("stats --contests ARQUIVO [--last N]");
    command.Usages = {synopsis};
    command.Description =
        QStringLiteral("Mostra, em CSV, as estatísticas de cada número de 1 a 60 nos concursos, com as colunas\n"
                       "numero,vezes,atraso,maior_atraso: quantas vezes foi sorteado; o atraso, quantos concursos\n"
                       "vieram depois do último que o sorteou (0 quando o mais novo o sorteou; todos, quando\n"
                       "nenhum); e o maior atraso, a maior sequência de concursos seguidos sem ele, contando a de\n"
                       "antes do primeiro sorteio e a de depois do último.");
    command.Options = {
        QCommandLineOption(CliOption("contests"),
                           QStringLiteral("os concursos: um Concursos.inx, um arquivo de importação\n"
                                          "ou a planilha de resultados (.xlsx)"),
                           QStringLiteral("ARQUIVO")),
        QCommandLineOption(CliOption("last"), QStringLiteral("só os N concursos mais novos (sem ela, todos)"),
                           QStringLiteral("N")),
    };
    command.Usage = QStringLiteral("uso: norvadel-cli ") + synopsis;
    command.MissingValue = QStringLiteral("falta o valor de %1 (") + command.Usage + u')';
    command.OptionsOnly = true;
    return command;
}

} // namespace

int RunStats(const QStringList& aArgs)
{
    const TCliCommand command = StatsCommand();
    QCommandLineParser parser;
    if (!CommandParse(parser, command, aArgs))
        return kExitOk;
    const QString contestsFile = parser.value(CliOption("contests"));
    if (contestsFile.isEmpty())
        throw CliError(command.Usage);
    const int last = CliLastParse(parser);

    const TCliContests read = CliContestsRead(contestsFile);
    const std::vector<TStatsContest> contests = StatsContestsFrom(read.Grid.Rows(), read.Facts);
    if (contests.empty())
        throw CliError(QStringLiteral("%1: nenhum concurso com seis números sorteados").arg(contestsFile));
    TStatsRange range;
    range.Kind = TStatsRangeKind::Last;
    range.Last = last;
    const QByteArray out = NumberStatsCsv(NumberStatsOf(StatsRangeSelect(contests, range)));
    if (std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout) != std::size_t(out.size()) ||
        std::fflush(stdout) != 0)
        throw CliError(QStringLiteral("não foi possível escrever na saída padrão"));
    return kExitOk;
}
