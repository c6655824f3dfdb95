#pragma once

// A user's bet groups in Apostas.inx: section "Grupos de apostas", one header per group in
// creation order, its bets in the mult "Apostas", each line enciphered with FirstWord of the
// login name; the marked groups in the mult "GrupoSel" of header "Selecionados" of the section
// "Grupos de apostasSel" (not enciphered). Every change is written to the file at once, under
// the file's lock (store/DataFileLock.h) and into the file as it is then: a group another window
// or program stored since this store read the file is read first and kept. Only a change writes
// the file: a store that was only read leaves it untouched.

#include "lottery/BetRules.h"
#include "store/InxDamage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TManager;

struct TGroupStore
{
    QString Name;         // the group as listed (an existing group keeps its spelling)
    int Stored = 0;       // bets written
    bool Written = false; // false when every line was refused: the group is as it was (or absent)
    std::vector<TBetRejection> Rejected;
    // For the user: how many bets were stored and which lines were refused, and why.
    QString Message;
};

class TBetStore
{
public:
    // Opens aUserFolder/Apostas.inx (a missing file is an empty store).
    TBetStore(const QString& aUserFolder, const QString& aLoginName);
    ~TBetStore(); // writes nothing: every change was saved when it was made
    TBetStore(const TBetStore&) = delete;
    TBetStore& operator=(const TBetStore&) = delete;

    const QString& FileName() const { return FFileName; }
    // For the user, when the file exists but could not be read: which file and why. Such a file
    // is never written over (every write then throws EInOutError), so nothing in it is lost.
    // When the file was damaged: which file, how many groups and bets were recovered and where
    // the copy of the file as it was is kept (made before anything could write over it).
    // Empty when the file was read whole or did not exist.
    QString LoadProblem() const;
    // The same for the log, with what the load met in the file.
    QString LoadProblemLog() const;
    const QString& AddKey() const { return FAddKey; }

    // The group names in stored order.
    QStringList Groups() const;
    // The stored spelling of a group name (names match ignoring the case of A to Z); empty
    // when there is no such group.
    QString GroupFind(const QString& aName) const;
    // The bets of a group, deciphered, in stored order; empty for a group that does not
    // exist (which is not created). Throws EConvertError for a line that is not cipher text.
    QStringList Bets(const QString& aGroup);

    // Stores the lines of the text box as group aName: the lines that pass the bet rules, in
    // their stored form, replace the group's bets (a new group goes to the end); without lines
    // the group is stored without bets. When every line is refused, nothing is written: lines
    // that are all mistakes never empty a group nor make an empty one. Throws Exception with the
    // reason when the name is refused (GroupNameProblem).
    TGroupStore GroupStore(const QString& aName, const QStringList& aLines);
    // Replaces a group's bets as they are (after bets were removed from the bet list).
    void BetsWrite(const QString& aGroup, const QStringList& aBets);
    void GroupsRemove(const QStringList& aNames);

    // The stored marks, as written (a mark may name a group that no longer exists).
    QStringList MarksRead();
    void MarksSave(const QStringList& aNames);

    // The writes above and MarksSave throw EInOutError when the file cannot be written (the
    // change is then dropped and the store read again, so that it holds what the file holds) or
    // when another window or program holds its lock longer than TDataFileLock waits (nothing
    // changed then).

    static QString Section() { return QStringLiteral("Grupos de apostas"); }
    static QString MarksSection() { return Section() + QStringLiteral("Sel"); }

private:
    // Under the file's lock: reads the file again when another writer changed it, applies
    // aChange and saves.
    void StoreChange(const std::function<void(TManager&)>& aChange);
    // Reads the file into a new store, which then replaces the open one without saving it. The
    // open store stays usable until then: reading lets events in.
    void StoreReload();
    void StoreSave();

    QString FFileName;
    QString FAddKey;
    std::unique_ptr<TManager> FApostas;
    TDamageNotice FDamage; // what the load met, until a change rewrites the file
};
