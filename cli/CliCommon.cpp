#include "cli/CliCommon.h"

#include "lottery/BetRules.h"
#include "lottery/ContestRules.h"
#include "lottery/ContestSheet.h"
#include "lottery/TContestStore.h"
#include "store/TManager.h"
#include "util/TextUtils.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <cstdio>

namespace {

void Print(const QString& aText, std::FILE* aStream)
{
    const QByteArray bytes = aText.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), aStream);
}

QCommandLineOption HelpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("mostra esta ajuda"));
}

// "-h, --help" or "--contests ARQUIVO", as the help lists an option.
QString OptionTitle(const QCommandLineOption& aOption)
{
    QStringList names;
    for (const QString& name : aOption.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString title = names.join(QStringLiteral(", "));
    if (!aOption.valueName().isEmpty())
        title += u' ' + aOption.valueName();
    return title;
}

// An option as it was typed, from the name the parser gives back without its dashes.
QString OptionAsTyped(const QString& aName)
{
    return (aName.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + aName;
}

} // namespace

QString CommandHelp(const TCliCommand& aCommand)
{
    QString help;
    for (qsizetype i = 0; i < aCommand.Usages.size(); ++i)
        help += (i == 0 ? QStringLiteral("Uso: ") : QStringLiteral("     ")) + QStringLiteral("norvadel-cli ") +
                aCommand.Usages[i] + u'\n';
    help += u'\n' + aCommand.Description + u'\n';

    QList<QCommandLineOption> options = aCommand.Options;
    options.append(HelpOption());
    qsizetype width = 0;
    for (const QCommandLineOption& option : std::as_const(options))
        width = std::max(width, OptionTitle(option).size());
    help += QStringLiteral("\nOpções:\n");
    for (const QCommandLineOption& option : std::as_const(options)) {
        const QStringList lines = option.description().split(u'\n');
        help += QStringLiteral("  ") + OptionTitle(option).leftJustified(width + 2) + lines.first() + u'\n';
        for (const QString& line : lines.mid(1))
            help += QString(width + 4, u' ') + line + u'\n';
    }
    return help;
}

bool CommandParse(QCommandLineParser& aParser, const TCliCommand& aCommand, const QStringList& aArgs)
{
    const QCommandLineOption help = HelpOption();
    aParser.addOptions(aCommand.Options);
    aParser.addOption(help);
    if (aCommand.OptionsEndAtArgument)
        aParser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // The parser skips the first argument, the program's name.
    const bool parsed = aParser.parse(QStringList{QStringLiteral("norvadel-cli")} + aArgs);
    if (aParser.isSet(help)) {
        PrintOut(CommandHelp(aCommand));
        return false;
    }
    if (parsed && aCommand.OptionsOnly && !aParser.positionalArguments().isEmpty())
        throw CliError(QStringLiteral("argumento desconhecido: %1 (%2)")
                           .arg(aParser.positionalArguments().first(), aCommand.Usage));
    if (parsed)
        return true;
    const QStringList unknown = aParser.unknownOptionNames();
    if (!unknown.isEmpty())
        throw CliError(
            QStringLiteral("argumento desconhecido: %1 (%2)").arg(OptionAsTyped(unknown.first()), aCommand.Usage));
    // The parser takes whatever follows an option as its value: only the last argument can miss it.
    if (!aArgs.isEmpty() && aArgs.last().startsWith(u'-'))
        throw CliError(aCommand.MissingValue.arg(aArgs.last()));
    throw CliError(QStringLiteral("argumento inválido: %1 (%2)").arg(aParser.errorText(), aCommand.Usage));
}

void PrintOut(const QString& aText)
{
    Print(aText, stdout);
}

void PrintErr(const QString& aText)
{
    Print(aText, stderr);
}

TCliContests CliContestsRead(const QString& aFileName)
{
    const QFileInfo info(aFileName);
    if (!info.isFile())
        throw CliError(QStringLiteral("arquivo de concursos não encontrado: %1").arg(aFileName));
    TCliContests contests;
    if (aFileName.endsWith(QStringLiteral(".inx"), Qt::CaseInsensitive)) {
        TManager store(aFileName, true);
        store.setiSaveOnFree(false); // reading must not rewrite the user's file
        if (store.Status().HasStatus(stFileLoadFail))
            throw CliError(QStringLiteral("não foi possível ler o arquivo de concursos: %1: %2")
                               .arg(aFileName, store.ErrorString()));
        int incomplete = 0;
        ContestsLoad(store, contests.Grid, &incomplete);
        if (const TDamageNotice damage = ContestsLoadProblem(store, incomplete, contests.Grid.RowCount());
            !damage.Message.isEmpty())
            PrintErr(damage.Message);
        TProblem<TFactsFault> problem;
        contests.Facts = ContestFactsRead(ContestFactsFileName(info.absolutePath()), &problem);
        if (problem)
            PrintErr(QStringLiteral("norvadel-cli: %1\n").arg(problem.Text));
        return contests;
    }
    const TContestImport import = ContestImportRun(ContestImportFileRead(aFileName, &contests.Facts), contests.Grid);
    if (!import.Error.isEmpty())
        throw CliError(QStringLiteral("%1: %2").arg(aFileName, import.Error));
    return contests;
}

int CliLastParse(const QCommandLineParser& aParser)
{
    int last = std::numeric_limits<int>::max();
    if (aParser.isSet(CliOption("last"))) {
        const QString value = aParser.value(CliOption("last"));
        if (!TryStrToInt(value, last) || last < 0)
            throw CliError(QStringLiteral("valor inválido em --last: \"%1\" (use um número inteiro)").arg(value));
    }
    return last;
}

std::vector<TBetGroup> CliBetGroupsRead(const QStringList& aFiles)
{
    std::vector<TBetGroup> groups;
    for (const QString& betFile : aFiles) {
        const QString name = GroupNameFromFile(betFile);
        if (const QString problem = GroupNameProblem(name); !problem.isEmpty())
            throw CliError(QStringLiteral("%1: %2").arg(betFile, problem));
        for (const TBetGroup& group : groups)
            if (group.Name.compare(name, Qt::CaseInsensitive) == 0)
                throw CliError(QStringLiteral("%1: o grupo \"%2\" já foi dado por outro arquivo").arg(betFile, name));
        if (!QFileInfo(betFile).isFile())
            throw CliError(QStringLiteral("arquivo de apostas não encontrado: %1").arg(betFile));
        const TBetLines lines = BetLinesCheck(BetFileRead(betFile));
        for (const QString& line : BetRejectionLines(lines.Rejected))
            PrintErr(QStringLiteral("norvadel-cli: %1: %2 (recusada)\n").arg(betFile, line));
        groups.push_back({name, lines.Accepted});
    }
    return groups;
}
