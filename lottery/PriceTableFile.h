#pragma once

// The price table in force. The player may keep a copy of their own, precos-aposta.txt in the
// program folder beside ConfigEspec.ini (edited in the specific settings); when it is there and
// reads as a table with at least one price it is the one in force, else the table shipped with the
// program is. The file is the table's text as the player wrote it, comments and all, UTF-8.

#include "lottery/PrizeRules.h"
#include "util/Problem.h"

#include <QString>

// aProgramFolder/precos-aposta.txt
QString PriceTableFileName(const QString& aProgramFolder);

struct TPriceTableInForce
{
    TPriceTable Table;
    // The text to edit: the player's file as it stands when there is one that can be read (even at
    // fault, so that the fault can be mended), else the shipped text.
    QString Text;
    bool Own = false; // the player's copy is in force
    // The player's copy could not be read or is at fault: the shipped table is in force. The text
    // names the file and, for a fault, the line.
    TProblem<TPriceFault> Problem;
};

TPriceTableInForce PriceTableInForce(const QString& aProgramFolder);

// Whether aText reads as a table the player may keep: Parse's fault (naming the line), or Empty.
TProblem<TPriceFault> PriceTableTextProblem(const QString& aText);

// Keeps aText as the player's copy (written at once: a temporary file renamed over it) when
// PriceTableTextProblem finds nothing; else, or when it cannot be written, nothing is written and
// the problem says why. The shipped text itself removes the player's copy instead, so that the
// table that comes with the program, updated with it, is in force again.
TProblem<TPriceFault> PriceTableSave(const QString& aProgramFolder, const QString& aText);
