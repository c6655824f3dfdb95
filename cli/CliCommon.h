#pragma once

// What every norvadel-cli command shares: usage errors and file errors end the command with
// one clear line on stderr and exit status 2.

#include "lottery/ContestFacts.h"
#include "lottery/TCheckEngine.h"
#include "lottery/TContestGrid.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

constexpr int kExitOk = 0;
constexpr int kExitError = 2;

// Thrown by a command to stop with one line on stderr and exit status 2.
class CliError : public std::runtime_error
{
public:
    explicit CliError(const QString& aMessage) : std::runtime_error(aMessage.toStdString()), FMessage(aMessage) {}
    // The whole message: a line quoted from a file may hold a NUL character, where what() ends.
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// A command's options and help, for QCommandLineParser.
struct TCliCommand
{
    QStringList Usages;                // the forms of the command, after "norvadel-cli "
    QString Description;               // what it does; lines of at most 100 columns
    QList<QCommandLineOption> Options; // -h, --help comes on its own
    QString Usage;                     // the short usage that closes its errors ("uso: ...")
    QString MissingValue;              // the error of an option without its value; %1 is the option
    // Whether the first argument that is no option ends the options (a text that starts with "-"
    // then needs no "--" before it).
    bool OptionsEndAtArgument = false;
    // Whether every argument is an option: anything else is refused as unknown.
    bool OptionsOnly = false;
};

// The help of aCommand, as "norvadel-cli COMMAND --help" prints it.
QString CommandHelp(const TCliCommand& aCommand);

// Parses aArgs (the arguments after the command's name) into aParser. Returns false when --help
// was asked, after printing the help: the command then ends with exit status 0. An unknown option,
// an option without its value, or an argument to a command of options only throws CliError.
bool CommandParse(QCommandLineParser& aParser, const TCliCommand& aCommand, const QStringList& aArgs);

// Writes the whole text, NUL characters included.
void PrintOut(const QString& aText);
void PrintErr(const QString& aText);

// The contests of a --contests file, and what is known of them beyond the drawn numbers.
struct TCliContests
{
    TContestGrid Grid;
    TContestFactsMap Facts;
};

// A contests file is a Concursos.inx when its name ends with ".inx" (its facts are read from
// Concursos-premios.tsv beside it), else an import file or the operator's spreadsheet. A file
// that cannot be read throws CliError; a damaged one is read as far as it goes, and said so.
TCliContests CliContestsRead(const QString& aFileName);

// The option aName ("contests") as QCommandLineParser names it.
inline QString CliOption(const char* aName)
{
    return QString::fromLatin1(aName);
}

// The value of --last, the newest N contests; every contest when the option is not given.
int CliLastParse(const QCommandLineParser& aParser);

// The groups of the --bets files, one per file, named after it. A bad name, a name given twice or a
// missing file throws CliError; lines that are no bets are told on stderr with their numbers.
std::vector<TBetGroup> CliBetGroupsRead(const QStringList& aFiles);

// Each command takes the arguments after its own name.
int RunInx(const QStringList& aArgs);
int RunCrypt(const QStringList& aArgs);
int RunCheck(const QStringList& aArgs);
int RunImport(const QStringList& aArgs);
int RunPrizes(const QStringList& aArgs);
int RunStats(const QStringList& aArgs);
