#pragma once

// The contests' facts beyond the four columns of Concursos.inx: the draw date and the winners and
// prize per winner of the Sena, the Quina and the Quadra, as the operator publishes them. They are
// kept beside Concursos.inx in Concursos-premios.tsv, whose layout is the operator's own: a
// heading line with the spreadsheet's column names ("Concurso", "Data do Sorteio", "Ganhadores 6
// acertos", "Rateio 6 acertos", ... "Rateio 4 acertos"), one contest per line, tab-separated,
// values as the operator writes them ("11/03/1996", "R$39.158,92"), UTF-8 with LF. Reading goes
// by column name, so the operator's own export (with the Bola columns and more) reads as well.
//
// A contest typed by hand or read from the text import has no facts; it may be given them later
// (the date alone, or the date and the prizes).

#include "lottery/PrizeRules.h"
#include "store/InxDamage.h"
#include "util/Problem.h"

#include <QString>
#include <QStringList>

#include <map>

// By contest number.
using TContestFactsMap = std::map<int, TContestFacts>;

enum class TFactsFault
{
    None,
    NoHeading,
    MissingColumn,
    Number,
    Date,
    Winners,
    Prize,
    Unreadable,
    Unwritable,
    NotKept // a damaged file whose old bytes could not be kept beside it
};

// DataFolder/Concursos-premios.tsv
QString ContestFactsFileName(const QString& aDataFolder);

// The operator's column names, in the file's order.
const QStringList& ContestFactsColumns();

// Reads aLines (the heading first). Columns are found by name ("Concurso" and "Data do Sorteio"
// are needed; the six prize columns come together or not at all). A line at fault stops the
// reading: the facts read before it are kept and the problem names the line (Where, from 0).
TContestFactsMap ContestFactsParse(const QStringList& aLines, TProblem<TFactsFault>* aProblem = nullptr);
// The file's text for aFacts, ascending by contest.
QByteArray ContestFactsText(const TContestFactsMap& aFacts);

// The file aFileName; a missing file is no fault (no contest has facts yet).
TContestFactsMap ContestFactsRead(const QString& aFileName, TProblem<TFactsFault>* aProblem = nullptr);
// Writes aFacts into aFileName at once (a temporary file renamed over it). The caller holds the
// lock of Concursos.inx, as for every change of the contests.
TProblem<TFactsFault> ContestFactsWrite(const QString& aFileName, const TContestFactsMap& aFacts);

// The facts of aAdded laid over those of aStored (a contest in both takes aAdded's; a date alone
// does not wipe known prizes).
void ContestFactsMerge(TContestFactsMap& aStored, const TContestFactsMap& aAdded);

// The facts file as a screen or an import meets it.
struct TFactsFile
{
    TContestFactsMap Facts; // what the file holds now, as far as it could be read
    TDamageNotice Damage;   // the file was damaged: where its old bytes are kept, what to tell and to log
    // Unreadable: nothing could be read. NotKept: the file is damaged and its old bytes could not
    // be kept beside it (Text says so). Unwritable: ContestFactsAdd could not write it.
    TProblem<TFactsFault> Problem;
};

// Reads aFileName as a screen opens it: a damaged file is kept byte for byte beside it
// (DamagedFileKeep, which makes one copy however often the same bytes are met) and what could be
// read is returned with the notice.
TFactsFile ContestFactsLoad(const QString& aFileName);

// Every import that reads facts keeps them this way, from the command line or the results screen.
// The caller holds the lock of Concursos.inx. Loads aFileName as it is now (another writer's facts
// stay), lays aAdded over it (ContestFactsMerge) and writes it at once. A damaged file is rewritten
// with what could be read and aAdded once its old bytes are kept; when they cannot be, or the file
// cannot be read, nothing is written (Problem). Facts that change nothing leave the file untouched.
TFactsFile ContestFactsAdd(const QString& aFileName, const TContestFactsMap& aAdded);
