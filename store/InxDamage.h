#pragma once

// A data file that a load found damaged is kept as it was, beside it, before anything can write
// over it; the user is told which file, what was recovered and where the copy is.

#include <QString>

struct TDamageNotice
{
    QString Copy;    // the copy's file name; empty when none could be made
    QString Message; // for the user
    QString Log;     // for the log: the message and what the load met
};

// Keeps a byte-for-byte copy of aFileName beside it, named aFileName + ".danificado-" + the
// program's clock as yyyy-MM-dd-HHmm (owner-only: the file may hold secrets). A copy already
// there with the same bytes is used again, so that opening a damaged file again and again keeps
// one copy. aRecovered says what was read (e.g. "3 grupos com 7 apostas"); aReason is what the
// load met, for the log.
TDamageNotice DamagedFileKeep(const QString& aFileName, const QString& aRecovered, const QString& aReason);

// "1 aposta", "7 apostas": aCount and the singular or the plural.
QString CountText(qsizetype aCount, const QString& aSingular, const QString& aPlural);
