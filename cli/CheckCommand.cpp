// norvadel-cli check and import: the checking screen's run and the results screen's import
// without the window.

#include "cli/CliCommon.h"
#include "lottery/BetRules.h"
#include "lottery/CheckRules.h"
#include "lottery/ContestFacts.h"
#include "lottery/ContestRules.h"
#include "lottery/ContestSheet.h"
#include "lottery/TCheckEngine.h"
#include "lottery/TContestStore.h"
#include "lottery/TResultsFileWriter.h"
#include "store/DataFileLock.h"
#include "store/InxDamage.h"
#include "store/TManager.h"
#include "util/Exceptions.h"
#include "util/TextUtils.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdio>
#include <cstdint>
#include <limits>

namespace {

std::array<bool, 6> LevelsParse(const QString& aText)
{
    std::array<bool, 6> levels{};
    const QStringList items = aText.split(u',');
    for (const QString& item : items) {
        int level = 0;
        if (!TryStrToInt(item.trimmed(), level) || level < 1 || level > 6)
            throw CliError(
                QStringLiteral("nível inválido em --levels: \"%1\" (use números de 1 a 6, como 4,5,6)").arg(item));
        levels[level - 1] = true;
    }
    return levels;
}

TCliCommand CheckCommand()
{
    TCliCommand command;
    const QString synopsis = QStringLiteral(
        "check --contests ARQUIVO [--last N] --bets ARQUIVO [--bets ARQUIVO ...] --out NOME.Result [--levels 4,5,6]");
    command.Usages = {synopsis};
    command.Description = QStringLiteral(
        "Confere os grupos de apostas (um por arquivo --bets) contra os concursos e grava o arquivo de\n"
        "resultados como a tela de conferência o salva. Mostra quantas linhas de resultado há por nível\n"
        "de acerto e as linhas de resumo dos níveis escolhidos. As linhas de um arquivo de apostas que\n"
        "não são apostas válidas são mostradas na saída de erros com o número da linha.");
    command.Options = {
        QCommandLineOption(CliOption("contests"),
                           QStringLiteral("os concursos: um Concursos.inx, um arquivo de importação\n"
                                          "(separado por tabulações) ou a planilha de resultados (.xlsx)"),
                           QStringLiteral("ARQUIVO")),
        QCommandLineOption(CliOption("last"), QStringLiteral("só os N concursos mais novos (sem ela, todos)"),
                           QStringLiteral("N")),
        QCommandLineOption(CliOption("bets"),
                           QStringLiteral("um grupo de apostas, com o nome do arquivo: uma aposta por linha,\n"
                                          "de 6 a 20 números de 1 a 60 separados por \";\""),
                           QStringLiteral("ARQUIVO")),
        QCommandLineOption(CliOption("out"), QStringLiteral("o arquivo de resultados a gravar"),
                           QStringLiteral("NOME.Result")),
        QCommandLineOption(CliOption("levels"),
                           QStringLiteral("os níveis de acerto do resumo, de 1 (Sol) a 6 (Sena);\n"
                                          "sem ela, 4,5,6 (Quadra, Quina e Sena)"),
                           QStringLiteral("4,5,6")),
    };
    command.Usage = QStringLiteral("uso: norvadel-cli ") + synopsis;
    command.MissingValue = QStringLiteral("falta o valor de %1 (") + command.Usage + u')';
    command.OptionsOnly = true;
    return command;
}

TCliCommand ImportCommand()
{
    TCliCommand command;
    command.Usages = {QStringLiteral("import ARQUIVO --data-folder PASTA")};
    command.Description = QStringLiteral(
        "Acrescenta os concursos de um arquivo de importação ou da planilha de resultados (.xlsx) a\n"
        "PASTA/Concursos.inx, como a importação da tela de resultados, e diz quantos foram acrescentados\n"
        "e quantos ignorados. Um arquivo do qual nenhum concurso pode ser lido não muda nada e é um erro.\n"
        "Enquanto outra janela ou outro comando grava o Concursos.inx, a importação espera até 5 segundos;\n"
        "depois disso não grava nada e termina com erro, dizendo que o arquivo está em uso.");
    command.Options = {QCommandLineOption(CliOption("data-folder"),
                                          QStringLiteral("a pasta de dados que tem (ou terá) o Concursos.inx"),
                                          QStringLiteral("PASTA"))};
    command.Usage = QStringLiteral("uso: norvadel-cli import ARQUIVO --data-folder PASTA");
    command.MissingValue = QStringLiteral("falta o valor de %1 (") + command.Usage + u')';
    return command;
}

} // namespace

int RunCheck(const QStringList& aArgs)
{
    const TCliCommand command = CheckCommand();
    const QString& usage = command.Usage;
    QCommandLineParser parser;
    if (!CommandParse(parser, command, aArgs))
        return kExitOk;
    const QString contestsFile = parser.value(CliOption("contests"));
    const QString outFile = parser.value(CliOption("out"));
    const QStringList betFiles = parser.values(CliOption("bets"));
    const int last = CliLastParse(parser);
    std::array<bool, 6> levels{false, false, false, true, true, true};
    if (parser.isSet(CliOption("levels")))
        levels = LevelsParse(parser.value(CliOption("levels")));
    if (contestsFile.isEmpty() || betFiles.isEmpty() || outFile.isEmpty())
        throw CliError(usage);

    // The groups first: a bad bet file should not wait for the contests to load.
    const std::vector<TBetGroup> groups = CliBetGroupsRead(betFiles);

    const TContestGrid grid = CliContestsRead(contestsFile).Grid;
    const TContestListFill list = ContestListFill(grid.Rows(), false, true, last);
    if (!list.Message.isEmpty())
        throw CliError(QStringLiteral("%1: %2").arg(contestsFile, list.Message));

    // Nobody looks at the rows: they go straight to the file, in the order the checking screen's
    // grid would hold them after this run on an empty grid.
    TResultsModel results;
    TResultsModel summary;
    TCheckEngine engine;
    engine.Start(list.Entries, groups, levels, results, &summary);
    std::array<std::int64_t, 7> perLevel{};
    engine.ResultsFileRun(outFile, perLevel);

    QString out = QStringLiteral("Linhas de resultado por nível:\n");
    for (int n = 0; n <= 6; ++n)
        out += QStringLiteral("%1\t%2\n").arg(LevelName(n)).arg(perLevel[n]);
    QStringList names;
    for (int n = 1; n <= 6; ++n)
        if (levels[std::size_t(n - 1)])
            names.append(LevelName(n));
    out += QStringLiteral("Resumo (%1): %2 linhas\n").arg(names.join(QStringLiteral(", "))).arg(summary.RowCount() - 1);
    // The summary rows can be many thousands: written as the results file writes its lines.
    std::fflush(stdout);
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw CliError(QStringLiteral("não foi possível escrever na saída padrão"));
    const QByteArray head = out.toUtf8();
    output.write(head);
    TResultsFileWriter rows(output, "\n");
    summary.RowsWrite(rows);
    rows.Commit();
    return kExitOk;
}

int RunImport(const QStringList& aArgs)
{
    const TCliCommand command = ImportCommand();
    const QString& usage = command.Usage;
    QCommandLineParser parser;
    if (!CommandParse(parser, command, aArgs))
        return kExitOk;
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        throw CliError(QStringLiteral("argumento desconhecido: %1 (%2)").arg(files[1], usage));
    const QString importFile = files.value(0);
    const QString dataFolder = parser.value(CliOption("data-folder"));
    if (importFile.isEmpty() || dataFolder.isEmpty())
        throw CliError(usage);
    if (!QFileInfo(dataFolder).isDir())
        throw CliError(QStringLiteral("pasta de dados não encontrada: %1").arg(dataFolder));
    if (!QFileInfo(importFile).isFile())
        throw CliError(QStringLiteral("arquivo de concursos não encontrado: %1").arg(importFile));
    TContestFactsMap facts;
    const QStringList lines = ContestImportFileRead(importFile, &facts);

    const QString storeFile = ContestsFileName(dataFolder);
    // Held from the read to the save: the contests go into the file as it is then, and a window
    // or another import that writes it meanwhile waits instead of writing over them.
    const TDataFileLock lock(storeFile);
    if (!lock.Locked())
        throw CliError(lock.Problem());
    TManager store(storeFile, true);
    store.setiSaveOnFree(false);
    if (store.Status().HasStatus(stFileLoadFail))
        throw CliError(
            QStringLiteral("não foi possível ler o arquivo de concursos: %1: %2").arg(storeFile, store.ErrorString()));
    TContestGrid grid;
    int incomplete = 0;
    ContestsLoad(store, grid, &incomplete);
    // Told, and the file as it was kept beside it, before the import can write over it.
    if (const TDamageNotice damage = ContestsLoadProblem(store, incomplete, grid.RowCount()); !damage.Message.isEmpty())
        PrintErr(damage.Message);
    const TContestImport import = ContestImportRun(lines, grid);
    // The contests read before a bad line are kept, as the results screen keeps them; a file
    // that added nothing leaves the contests file as it was.
    if (import.Added > 0) {
        ContestsSave(store, grid);
        store.Save(storeFile);
        if (store.Status().HasStatus(stFileSaveFail))
            throw CliError(QStringLiteral("não foi possível gravar o arquivo de concursos: %1: %2")
                               .arg(storeFile, store.ErrorString()));
    }
    // The spreadsheet's dates and prizes go beside the contests, under the same lock.
    if (!facts.empty()) {
        const TFactsFile added = ContestFactsAdd(ContestFactsFileName(dataFolder), facts);
        if (!added.Damage.Log.isEmpty())
            PrintErr(QStringLiteral("norvadel-cli: ") + added.Damage.Log + u'\n');
        if (added.Problem)
            throw CliError(added.Problem.Text);
    }
    if (import.Log.isEmpty())
        throw CliError(QStringLiteral("%1: %2").arg(importFile, import.Error));
    PrintOut(QStringLiteral("%1 concursos adicionados, %2 ignorados (já existiam). Próximo concurso: %3\n")
                 .arg(import.Added)
                 .arg(import.Skipped)
                 .arg(PadLike(grid.NextNumber(), 99999)));
    if (!import.Error.isEmpty())
        throw CliError(QStringLiteral("%1: %2").arg(importFile, import.Error));
    return kExitOk;
}
