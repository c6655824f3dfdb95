#pragma once

// The INX text format: how a document is read from a file's bytes and written back, and the
// rules of the typed values in it. The document itself is store/InxDocument.h; TManager
// (store/TManager.h) loads, addresses and saves it.
//
// A saved file is Windows-1252 with CR LF line ends: a notice section first (unless the document
// has one), then every section in creation order, each as
//   <Section=name>  [<Comment=name> lines </Comment>]  keys  mults  headers  </Section>
// with headers shaped like sections, a key as
//   <Key=name>  type letter "|" value  </Key>
// and a mult as <Mult=name> lines </Mult>; a credit line without "<" ends the file.

#include "store/InxDocument.h"
#include "store/InxTypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// ---- values -----------------------------------------------------------------------------

// The text form of values in the file. Reals use the decimal comma, up to 15 significant
// digits, exponent form only when the decimal exponent is below -5 or at least 15.
QString InxFloatToStr(double aValue);
// Accepts what InxFloatToStr writes (optional sign, digits, optional ",digits", optional
// exponent), with surrounding blanks; false for anything else.
bool InxTryStrToFloat(const QString& aText, double& aValue);

// A key's value as a text read gives it: "True"/"False", the number, the string; "None" for a
// key without a value.
QString InxKeyText(const TInxKey& aKey);
// Converts aFrom's value to the type aTo into aOut's value members (its name is not touched).
// False, aOut unchanged, when the value has no form in that type (a string that is no number,
// a real out of the integer range, a key without a value read as a number). Converting to a
// type without a file form (kMemo, kRecord, kNone) gives a key without a value.
bool InxKeyConvert(const TInxKey& aFrom, TKeyType aTo, TInxKey& aOut);

// The value line a key is written with: type letter, "|", value, cut before a first "=" (the
// file form has no escaping); an empty line for keys without a file type.
QString InxValueLine(const TInxKey& aKey);
// The type letter of the file form ("S", "B", "I", "R"), or an empty text.
QString InxTypeLetter(TKeyType aType);

// The credit line that ends every saved file (no "<", so the reader skips it).
QString InxBannerLine();

// ---- reading and writing ----------------------------------------------------------------

// How a long read or write lets the window live and tells who follows it.
struct TInxProgress
{
    // Lets pending events in, then, when someone listens, reports (progress, maximum, text).
    TProgressEvent Step;
    // Lets pending events in only; called where a step would cost a report no one reads.
    void (*Pump)() = nullptr;
    // Someone listens: the per-line steps, which cost a text each, are made.
    bool Listening = false;
};

struct TInxReadResult
{
    // The bytes hold a byte-order mark and nothing else: no text was read.
    bool Empty = false;
    // Where the text could not be taken in (an element cut or without its end line, a value
    // that does not convert, text that is no element, no section), with the line number, for
    // the log; empty when the text was read whole.
    QString Damage;
};

// Reads a file's bytes into aDoc, which is empty. Bytes with a byte-order mark (UTF-8, UTF-16)
// are decoded first; others are Windows-1252, read in place. Reading never stops: element
// kinds go by precedence, names merge ignoring ASCII case, a later key or mult of a name
// replaces the earlier one's value (a key keeping its first type), a block without its end line
// keeps its lines up to the next element line, a last line that no line break ends gives no
// value or content, and whatever else cannot be read is dropped and named in Damage.
TInxReadResult InxRead(QByteArrayView aBytes, TInxDocument& aDoc, const TInxProgress& aProgress);

// The file text of aDoc, as described above; removed sections and headers are left out.
// aSizeHint (the size of the file last read or written) sizes the buffer.
QByteArray InxBuild(const TInxDocument& aDoc, qsizetype aSizeHint, const TInxProgress& aProgress);
