#include "store/InxText.h"

#include "util/TextCodec.h"
#include "util/TextUtils.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {
const QString kNoneText = QStringLiteral("None");
const QString kNoticeSection = QStringLiteral("Obrix.Advertise");

// Put at the top of every saved file that does not hold the notice section yet.
const char* const kNotice[] = {
    "<Section=Obrix.Advertise>",
    "<Mult=PT-BR>",
    "   Não edite este arquivo diretamente, salvo se você seguir o padrão de",
    "armazenamento. Entenda, este arquivo armazena informações sobre objetos.",
    "   É um script criado pela Obrix para utilização interna.",
    "   A edição direta neste documento é de inteira responsabilidade do usuário.",
    "   Não nos responsabilizamos por perda de informação decorrente desta ação.",
    ".",
    ".",
    "Obrigado!",
    "</Mult>",
    "</Section>",
};

// The last line of every saved file; the reader skips it (it holds no "<").
const char* const kBanner = "Norvadel INX store 1.0 - dados estruturados da Obrix System BR";

// ---- progress -----------------------------------------------------------------------------

void Pump(const TInxProgress& aTo)
{
    if (aTo.Pump)
        aTo.Pump();
}

void Step(const TInxProgress& aTo, int aProgress, int aMax, const QString& aID)
{
    if (aTo.Step)
        aTo.Step(aProgress, aMax, aID);
    else
        Pump(aTo);
}

// ---- the type rules -------------------------------------------------------------------
//
// What a key's value reads as in another type:
//
//   as \ from  kStr                         kBool          kInt         kReal
//   kStr       the text                     "True"/"False" the number   InxFloatToStr
//   kBool      "True"/"False" (any case),   the value      not 0        not 0
//              else a number, not 0
//   kInt       a whole number               1 / 0          the value    rounded, ties to even,
//                                                                       in the range of int
//   kReal      InxTryStrToFloat             1 / 0          the value    the value
//
// A key without a value (kMemo, kRecord, kNone) reads as the text "None" and as no number.

bool TextToBool(const QString& aText, bool& aValue)
{
    if (aText.compare(u"True", Qt::CaseInsensitive) == 0) {
        aValue = true;
        return true;
    }
    if (aText.compare(u"False", Qt::CaseInsensitive) == 0) {
        aValue = false;
        return true;
    }
    int number = 0;
    if (TryStrToInt(aText, number)) {
        aValue = number != 0;
        return true;
    }
    double real = 0;
    if (InxTryStrToFloat(aText, real)) {
        aValue = real != 0;
        return true;
    }
    return false;
}

bool RealToInt(double aValue, int& aResult)
{
    const double rounded = std::nearbyint(aValue); // ties to even, as the platform's variants round
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max()))
        return false;
    aResult = static_cast<int>(rounded);
    return true;
}

bool AsBool(const TInxKey& aKey, bool& aValue)
{
    switch (aKey.Type) {
    case kStr:
        return TextToBool(aKey.Str, aValue);
    case kBool:
        aValue = aKey.Bool;
        return true;
    case kInt:
        aValue = aKey.Int != 0;
        return true;
    case kReal:
        aValue = aKey.Real != 0;
        return true;
    default:
        return false;
    }
}

bool AsInt(const TInxKey& aKey, int& aValue)
{
    switch (aKey.Type) {
    case kStr:
        return TryStrToInt(aKey.Str, aValue);
    case kBool:
        aValue = aKey.Bool ? 1 : 0;
        return true;
    case kInt:
        aValue = aKey.Int;
        return true;
    case kReal:
        return RealToInt(aKey.Real, aValue);
    default:
        return false;
    }
}

bool AsReal(const TInxKey& aKey, double& aValue)
{
    switch (aKey.Type) {
    case kStr:
        return InxTryStrToFloat(aKey.Str, aValue);
    case kBool:
        aValue = aKey.Bool ? 1 : 0;
        return true;
    case kInt:
        aValue = aKey.Int;
        return true;
    case kReal:
        aValue = aKey.Real;
        return true;
    default:
        return false;
    }
}

// ---- reading --------------------------------------------------------------------------
//
// A file without a byte-order mark is read straight from its Windows-1252 bytes (mapped, not
// copied) and only names, values and content lines become strings; a file with a mark is
// decoded first and read as UTF-16 text. The same code walks both, through these views.

inline qsizetype IndexOf(QStringView aLine, char aChar, qsizetype aFrom = 0)
{
    return aLine.indexOf(QLatin1Char(aChar), aFrom);
}
inline qsizetype IndexOf(QByteArrayView aLine, char aChar, qsizetype aFrom = 0)
{
    return aLine.indexOf(aChar, aFrom);
}
inline bool StartsWith(QStringView aLine, QLatin1StringView aText)
{
    return aLine.startsWith(aText);
}
inline bool StartsWith(QByteArrayView aLine, QLatin1StringView aText)
{
    return aLine.startsWith(QByteArrayView(aText.data(), aText.size()));
}
inline bool Contains(QStringView aLine, QLatin1StringView aText)
{
    return aLine.contains(aText);
}
inline bool Contains(QByteArrayView aLine, QLatin1StringView aText)
{
    return aLine.contains(QByteArrayView(aText.data(), aText.size()));
}
// Only compared with ASCII characters, which both forms hold as such.
inline char16_t At(QStringView aLine, qsizetype aIndex)
{
    return aLine[aIndex].unicode();
}
inline char16_t At(QByteArrayView aLine, qsizetype aIndex)
{
    return static_cast<unsigned char>(aLine[aIndex]);
}
inline QString Text(QStringView aLine)
{
    return aLine.toString();
}
inline QString Text(QByteArrayView aLine)
{
    return DecodeWin1252(aLine);
}
inline QString Copy(QStringView aLine)
{
    return aLine.toString();
}
inline QByteArray Copy(QByteArrayView aLine)
{
    return aLine.toByteArray();
}

// A value line as read: type letter (any case), "|", the value up to a further "|". False
// when the value does not convert to the type; a line without a known type letter gives a
// key without a type.
template <class TView> bool ParseValueLine(TView aLine, TInxKey& aKey)
{
    aKey.Type = kNone;
    const qsizetype bar = IndexOf(aLine, '|');
    if (bar != 1)
        return true;
    const qsizetype bar2 = IndexOf(aLine, '|', bar + 1);
    QString value = Text(bar2 < 0 ? aLine.sliced(bar + 1) : aLine.sliced(bar + 1, bar2 - bar - 1));
    if (bar2 >= 0 && value.isEmpty())
        value = kNoneText;
    switch (At(aLine, 0)) {
    case u'S':
    case u's':
        aKey.Type = kStr;
        aKey.Str = value;
        return true;
    case u'B':
    case u'b':
        aKey.Type = kBool;
        aKey.Bool = value == u"1";
        return true;
    case u'I':
    case u'i':
        aKey.Type = kInt;
        return TryStrToInt(value, aKey.Int);
    case u'R':
    case u'r':
        aKey.Type = kReal;
        return InxTryStrToFloat(value, aKey.Real);
    default:
        return true;
    }
}

struct TLineKind
{
    TObjType Kind = oNone;
    bool EndsSection = false; // holds "</Section"
};

// The kind of a line by the first of the element texts it holds anywhere, in this order of
// precedence: "<Point", "<--H ", "<--K ", "<Key", "<Comment", "<Mult", "<Header", "<Section".
// One pass over the line's "<" characters.
template <class TView> TLineKind Classify(TView aLine)
{
    static constexpr TObjType kByRank[] = {oPoint, oHeaderPoint, oKeyPoint, oKey, oComment,
                                           oMult,  oHeader,      oSection,  oNone};
    int rank = 8;
    TLineKind result;
    for (qsizetype at = IndexOf(aLine, '<'); at >= 0; at = IndexOf(aLine, '<', at + 1)) {
        const TView rest = aLine.sliced(at + 1);
        if (rest.isEmpty())
            break;
        int found = 8;
        switch (At(rest, 0)) {
        case u'P':
            found = StartsWith(rest, QLatin1StringView("Point")) ? 0 : 8;
            break;
        case u'-':
            found = StartsWith(rest, QLatin1StringView("--H "))   ? 1
                    : StartsWith(rest, QLatin1StringView("--K ")) ? 2
                                                                  : 8;
            break;
        case u'K':
            found = StartsWith(rest, QLatin1StringView("Key")) ? 3 : 8;
            break;
        case u'C':
            found = StartsWith(rest, QLatin1StringView("Comment")) ? 4 : 8;
            break;
        case u'M':
            found = StartsWith(rest, QLatin1StringView("Mult")) ? 5 : 8;
            break;
        case u'H':
            found = StartsWith(rest, QLatin1StringView("Header")) ? 6 : 8;
            break;
        case u'S':
            found = StartsWith(rest, QLatin1StringView("Section")) ? 7 : 8;
            break;
        case u'/':
            if (StartsWith(rest, QLatin1StringView("/Section")))
                result.EndsSection = true;
            break;
        default:
            break;
        }
        rank = std::min(rank, found);
    }
    result.Kind = kByRank[rank];
    return result;
}

// The text between the first "=" and the next "=" (or the end), less its last character
// (the ">" of a well-formed start line). Without "=", the whole line less its last character.
template <class TView> TView NameOf(TView aLine)
{
    const qsizetype first = IndexOf(aLine, '=');
    if (first < 0)
        return aLine.first(std::max<qsizetype>(aLine.size() - 1, 0));
    const qsizetype next = IndexOf(aLine, '=', first + 1);
    const qsizetype length = (next < 0 ? aLine.size() : next) - first - 1;
    return length <= 1 ? TView() : aLine.sliced(first + 1, length - 1);
}

// Walks the lines of a text as views, split like SplitLines (CR LF, lone CR, lone LF; a final
// break adds no empty line) without copying them: most lines of a file are tags and value
// lines that are read in place.
template <class TView> class TLineCursor
{
public:
    TLineCursor(const typename TView::storage_type* aData, qsizetype aSize) : FData(aData), FSize(aSize) {}
    bool Next(TView& aLine)
    {
        if (FPos >= FSize)
            return false;
        qsizetype i = FPos;
        while (i < FSize && FData[i] != '\r' && FData[i] != '\n')
            ++i;
        aLine = TView(FData + FPos, i - FPos);
        if (i < FSize && FData[i] == '\r' && i + 1 < FSize && FData[i + 1] == '\n')
            ++i;
        FPos = i + 1;
        return true;
    }
    // The line just read is the last one and no line break ends it: the file was cut in it.
    bool Cut() const { return FPos > FSize; }
    int Count() const
    {
        TLineCursor copy(FData, FSize);
        int count = 0;
        TView line;
        while (copy.Next(line))
            ++count;
        return count;
    }

private:
    const typename TView::storage_type* FData;
    qsizetype FSize;
    qsizetype FPos = 0;
};

// Key and mult names repeat from header to header (every contest has the same four keys):
// a small direct-mapped cache lets them share one string.
template <class TView> class TNameCache
{
public:
    QString Get(TView aName)
    {
        TSlot& slot = FSlots[qHash(aName) & 255];
        if (!slot.Used || TView(slot.Key) != aName) {
            slot.Key = Copy(aName);
            slot.Text = Text(aName);
            slot.Used = true;
        }
        return slot.Text;
    }

private:
    struct TSlot
    {
        decltype(Copy(TView())) Key;
        QString Text;
        bool Used = false;
    };
    TSlot FSlots[256];
};

// Nothing but blanks and tabs.
template <class TView> bool Blank(TView aLine)
{
    for (qsizetype i = 0; i < aLine.size(); ++i)
        if (At(aLine, i) != u' ' && At(aLine, i) != u'\t')
            return false;
    return true;
}

// A line that starts or ends an element: where a block whose end line never came stops.
template <class TView> bool TagLine(TView aLine)
{
    return IndexOf(aLine, '<') >= 0 && (Classify(aLine).Kind != oNone || Contains(aLine, QLatin1StringView("</")));
}

// What a load could not take in from the file: the first place where something was lost, for
// the log. Saving the document would drop it from the file.
class TParseDamage
{
public:
    void Note(int aIndex, const QString& aWhat)
    {
        if (FReason.isEmpty())
            FReason = QStringLiteral("linha %1: %2").arg(aIndex + 1).arg(aWhat);
    }
    const QString& Reason() const { return FReason; }

private:
    QString FReason;
};

// Reads the lines into aDoc (the rules of the file format: element kinds by precedence, names
// merged ignoring ASCII case, broken elements dropped, reading never stops). A block whose end
// line never comes keeps its lines up to the next element line, and reading goes on there; a
// last line that no line break ends was cut and gives no value or content. What could not be
// read goes to aDamage. Each line is a step when someone listens, a pump otherwise.
template <class TView>
void ParseInx(TInxDocument& aDoc, TLineCursor<TView>& aLines, int aCount, const TInxProgress& aProgress,
              TParseDamage& aDamage)
{
    TNameCache<TView> names;
    TInxSection* section = nullptr;
    TInxHeader* header = nullptr;
    bool sectionOpen = false; // a section start line came and its end line did not yet
    bool headerOpen = false;
    int stray = 0; // lines that are no element, no end line and not blank
    int firstStray = -1;
    int lastStray = -1;
    int lastText = -1; // the last line that is not blank
    bool lastStrayTag = false;
    const int last = aCount - 1;
    const QString wait = QStringLiteral("Wait, Please!");
    auto lineReport = [&](int aIndex) {
        if (aProgress.Listening)
            Step(aProgress, aIndex, last, QStringLiteral("-> ") + QString::number(aIndex));
        else
            Pump(aProgress);
    };

    int i = 0; // index of the line in hand
    TView line;
    bool haveLine = aLines.Next(line);
    bool again = false; // the line in hand is handled once more (it ended a block without end line)
    while (haveLine) {
        const int start = i;
        lineReport(i);
        const TLineKind kind = Classify(line);
        bool created = false;
        TInxContainer* container = header ? static_cast<TInxContainer*>(header) : section;
        if (kind.Kind != oNone && kind.Kind != oSection && !container)
            aDamage.Note(i, QStringLiteral("elemento fora de uma seção"));
        switch (kind.Kind) {
        case oSection:
            if (headerOpen || sectionOpen)
                aDamage.Note(i, QStringLiteral("a seção anterior não tem linha de fim"));
            section = &aDoc.EnsureSection(Text(NameOf(line)), created);
            header = nullptr;
            sectionOpen = true;
            headerOpen = false;
            lastText = i;
            break;
        case oHeader:
            if (headerOpen)
                aDamage.Note(i, QStringLiteral("o header anterior não tem linha de fim"));
            if (section) {
                header = &aDoc.EnsureHeader(*section, Text(NameOf(line)), created);
                headerOpen = true;
            }
            lastText = i;
            break;
        case oKey: {
            lastText = i;
            if (!container)
                break;
            TView valueLine;
            if (!aLines.Next(valueLine)) { // a key start on the last line is left out
                aDamage.Note(i, QStringLiteral("chave sem valor"));
                break;
            }
            ++i;
            lastText = i;
            if (aLines.Cut()) {
                aDamage.Note(i, QStringLiteral("valor cortado no fim do arquivo"));
                break;
            }
            TInxKey parsed;
            if (!ParseValueLine(valueLine, parsed)) {
                aDamage.Note(i, QStringLiteral("valor que não se converte ao tipo da chave"));
            } else {
                const QString name = names.Get(NameOf(line));
                const int index = aDoc.FindKey(*container, name);
                if (index < 0)
                    InxKeyConvert(parsed, parsed.Type, aDoc.AddKey(*container, name));
                else
                    InxKeyConvert(parsed, container->Keys[index].Type, container->Keys[index]);
            }
            break;
        }
        case oMult:
        case oComment: {
            lastText = i;
            if (!container)
                break;
            const QLatin1StringView endText(kind.Kind == oMult ? "</Mult" : "</Comment");
            const TView startLine = line;
            const TLineCursor<TView> contentStart = aLines;
            const int startIndex = i;
            QStringList content;
            bool closed = false;
            while (aLines.Next(line)) {
                ++i;
                if (Contains(line, endText)) {
                    closed = true;
                    break;
                }
                lineReport(i);
                content.append(Text(line));
            }
            lastText = i;
            if (!closed) {
                // The end line never came (a cut file, a damaged end line): the block keeps its
                // lines up to the next element line, which is then read as such; a last line
                // that the cut went through is no content.
                aDamage.Note(startIndex, QStringLiteral("bloco sem linha de fim"));
                aLines = contentStart;
                i = startIndex;
                content.clear();
                while (aLines.Next(line)) {
                    ++i;
                    if (TagLine(line)) {
                        again = true;
                        break;
                    }
                    if (aLines.Cut())
                        break;
                    content.append(Text(line));
                }
                if (!again)
                    lastText = i;
            }
            if (kind.Kind == oMult) {
                const QString name = names.Get(NameOf(startLine));
                const int index = aDoc.FindMult(*container, name);
                TInxBlock& mult = index < 0 ? aDoc.AddMult(*container, name) : container->Mults[index];
                mult.Lines = std::move(content);
            } else if (!container->HasComment) {
                container->HasComment = true;
                container->Comment.Name = Text(NameOf(startLine));
                container->Comment.Lines = std::move(content);
            } else {
                aDamage.Note(startIndex, QStringLiteral("segundo comentário"));
            }
            break;
        }
        case oKeyPoint:
        case oHeaderPoint:
        case oPoint: // a marker's two tag lines
            lastText = i;
            if (aLines.Next(line))
                ++i;
            break;
        default:
            if (kind.EndsSection) {
                header = nullptr;
                sectionOpen = false;
                headerOpen = false;
                lastText = i;
            } else if (StartsWith(line, QLatin1StringView("</"))) {
                if (StartsWith(line, QLatin1StringView("</Header")))
                    headerOpen = false;
                lastText = i;
            } else if (!Blank(line)) {
                // Text that is no element: the banner, as the last line, or damage.
                if (stray++ == 0)
                    firstStray = i;
                lastStray = i;
                lastText = i;
                lastStrayTag = IndexOf(line, '<') >= 0;
            }
            break;
        }
        if (aProgress.Listening)
            Step(aProgress, start, 100, wait);
        if (again) {
            again = false;
            continue;
        }
        haveLine = aLines.Next(line);
        ++i;
    }
    const bool bannerLast = stray > 0 && lastStray == lastText && !lastStrayTag;
    if (stray > (bannerLast ? 1 : 0))
        aDamage.Note(firstStray, QStringLiteral("texto que não é elemento"));
    if (sectionOpen || headerOpen)
        aDamage.Note(i - 1, QStringLiteral("o arquivo termina dentro de uma seção"));
    if (!aDoc.HasSections() && lastText >= 0)
        aDamage.Note(0, QStringLiteral("nenhuma seção"));
}

// ---- writing --------------------------------------------------------------------------

// Appends Windows-1252 lines ended by CR LF into one growing buffer; the spare room is cut
// off by Take.
class TInxWriter
{
public:
    explicit TInxWriter(qsizetype aReserve) { FOut.resize(std::max<qsizetype>(aReserve, 4096)); }
    void Ascii(const char* aText) { Raw(aText, qsizetype(std::strlen(aText))); }
    void Raw(const char* aText, qsizetype aSize)
    {
        char* dst = Room(aSize);
        std::memcpy(dst, aText, size_t(aSize));
        FUsed += aSize;
    }
    void Text(QStringView aText)
    {
        char* const begin = Room(aText.size());
        char* dst = begin;
        for (qsizetype i = 0, n = aText.size(); i < n; ++i) {
            const char16_t c = aText[i].unicode();
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
                *dst++ = static_cast<char>(c);
            } else {
                // A character outside the basic plane (two UTF-16 units) is one "?", as in the codec.
                const qsizetype units = QChar::isHighSurrogate(c) && i + 1 < n && aText[i + 1].isLowSurrogate() ? 2 : 1;
                *dst++ = EncodeWin1252(aText.sliced(i, units)).at(0);
                i += units - 1;
            }
        }
        FUsed += dst - begin;
    }
    void EndLine() { Raw("\r\n", 2); }
    void Line(QStringView aText)
    {
        Text(aText);
        EndLine();
    }
    void Tag(const char* aOpen, QStringView aName)
    {
        Ascii(aOpen);
        Text(aName);
        Raw(">\r\n", 3);
    }
    QByteArray Take()
    {
        FOut.truncate(FUsed);
        return std::move(FOut);
    }

private:
    char* Room(qsizetype aSize)
    {
        if (FUsed + aSize > FOut.size())
            FOut.resize(std::max(FOut.size() * 2, FUsed + aSize));
        return FOut.data() + FUsed;
    }

    QByteArray FOut;
    qsizetype FUsed = 0;
};
} // namespace

QString InxFloatToStr(double aValue)
{
    if (std::isnan(aValue))
        return QStringLiteral("NAN");
    if (std::isinf(aValue))
        return aValue < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (aValue == 0)
        return QStringLiteral("0");
    // 15 significant digits, rounded once; then placed by the decimal exponent.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", aValue);
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    QByteArray digits;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.append(*p);
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    QByteArray out;
    if (negative)
        out.append('-');
    if (exponent < -5 || exponent >= 15) {
        out.append(digits[0]);
        if (digits.size() > 1) {
            out.append(',');
            out.append(digits.mid(1));
        }
        out.append('E');
        out.append(QByteArray::number(exponent));
    } else if (exponent < 0) {
        out.append("0,");
        out.append(QByteArray(-exponent - 1, '0'));
        out.append(digits);
    } else {
        const int intDigits = exponent + 1;
        if (digits.size() <= intDigits) {
            out.append(digits);
            out.append(QByteArray(intDigits - digits.size(), '0'));
        } else {
            out.append(digits.left(intDigits));
            out.append(',');
            out.append(digits.mid(intDigits));
        }
    }
    return QString::fromLatin1(out);
}

bool InxTryStrToFloat(const QString& aText, double& aValue)
{
    const QString text = aText.trimmed();
    QByteArray ascii;
    ascii.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto at = [&](qsizetype k) { return k < n ? text[k].unicode() : char16_t(0); };
    if (at(i) == u'+' || at(i) == u'-')
        ascii.append(char(text[i++].unicode()));
    int mantissaDigits = 0;
    while (at(i) >= u'0' && at(i) <= u'9') {
        ascii.append(char(text[i++].unicode()));
        ++mantissaDigits;
    }
    if (at(i) == u',') {
        ascii.append('.');
        ++i;
        while (at(i) >= u'0' && at(i) <= u'9') {
            ascii.append(char(text[i++].unicode()));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (at(i) == u'E' || at(i) == u'e') {
        ascii.append('e');
        ++i;
        if (at(i) == u'+' || at(i) == u'-')
            ascii.append(char(text[i++].unicode()));
        int exponentDigits = 0;
        while (at(i) >= u'0' && at(i) <= u'9') {
            ascii.append(char(text[i++].unicode()));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    char* end = nullptr;
    const double value = std::strtod(ascii.constData(), &end);
    if (end != ascii.constData() + ascii.size() || std::isinf(value))
        return false;
    aValue = value;
    return true;
}

QString InxBannerLine()
{
    return QString::fromLatin1(kBanner);
}

QString InxTypeLetter(TKeyType aType)
{
    switch (aType) {
    case kStr:
        return QStringLiteral("S");
    case kBool:
        return QStringLiteral("B");
    case kInt:
        return QStringLiteral("I");
    case kReal:
        return QStringLiteral("R");
    default:
        return QString();
    }
}

QString InxValueLine(const TInxKey& aKey)
{
    QString body;
    switch (aKey.Type) {
    case kStr:
        body = QStringLiteral("S|") + aKey.Str;
        break;
    case kBool:
        body = aKey.Bool ? QStringLiteral("B|1") : QStringLiteral("B|0");
        break;
    case kInt:
        body = QStringLiteral("I|") + QString::number(aKey.Int);
        break;
    case kReal:
        body = QStringLiteral("R|") + InxFloatToStr(aKey.Real);
        break;
    default:
        return QString();
    }
    // The key's line is name "=" body; the file takes what lies between its first two "=".
    const qsizetype inName = aKey.Name.indexOf(u'=');
    if (inName >= 0) {
        const QString rest = aKey.Name.mid(inName + 1);
        return rest.left(rest.indexOf(u'=') < 0 ? rest.size() : rest.indexOf(u'='));
    }
    const qsizetype cut = body.indexOf(u'=');
    return cut < 0 ? body : body.left(cut);
}

QString InxKeyText(const TInxKey& aKey)
{
    switch (aKey.Type) {
    case kStr:
        return aKey.Str;
    case kBool:
        return aKey.Bool ? QStringLiteral("True") : QStringLiteral("False");
    case kInt:
        return QString::number(aKey.Int);
    case kReal:
        return InxFloatToStr(aKey.Real);
    default:
        return kNoneText;
    }
}

bool InxKeyConvert(const TInxKey& aFrom, TKeyType aTo, TInxKey& aOut)
{
    TInxKey value;
    value.Type = aTo;
    bool converted = true;
    switch (aTo) {
    case kStr:
        value.Str = InxKeyText(aFrom);
        break;
    case kBool:
        converted = AsBool(aFrom, value.Bool);
        break;
    case kInt:
        converted = AsInt(aFrom, value.Int);
        break;
    case kReal:
        converted = AsReal(aFrom, value.Real);
        break;
    default:
        break; // no file form, no value
    }
    if (!converted)
        return false;
    aOut.Type = value.Type;
    aOut.Str = std::move(value.Str);
    aOut.Bool = value.Bool;
    aOut.Int = value.Int;
    aOut.Real = value.Real;
    return true;
}

TInxReadResult InxRead(QByteArrayView aBytes, TInxDocument& aDoc, const TInxProgress& aProgress)
{
    TInxReadResult result;
    auto parse = [&](auto& aLines) {
        int count = -1; // known only when someone listens
        if (aProgress.Listening) {
            count = aLines.Count();
            const QString id = QStringLiteral("INI");
            for (int i = 0; i < count; ++i)
                Step(aProgress, i, count - 1, id);
        } else {
            Pump(aProgress);
        }
        TParseDamage damage;
        ParseInx(aDoc, aLines, count, aProgress, damage);
        result.Damage = damage.Reason();
    };
    const bool marked =
        aBytes.startsWith("\xEF\xBB\xBF") || aBytes.startsWith("\xFF\xFE") || aBytes.startsWith("\xFE\xFF");
    if (marked) {
        const QString text = DecodeAnsiWithBom(aBytes.toByteArray());
        if (text.isEmpty()) { // a byte-order mark alone: an empty file
            result.Empty = true;
            return result;
        }
        TLineCursor<QStringView> lines(QStringView(text).utf16(), text.size());
        parse(lines);
    } else {
        TLineCursor<QByteArrayView> lines(aBytes.data(), aBytes.size());
        parse(lines);
    }
    return result;
}

QByteArray InxBuild(const TInxDocument& aDoc, qsizetype aSizeHint, const TInxProgress& aProgress)
{
    const bool listening = aProgress.Listening;
    qsizetype estimate = 4096;
    int listed = 0;
    for (const auto& section : aDoc.Sections()) {
        if (section->Removed)
            continue;
        ++listed;
        estimate += 64 + 48 * qsizetype(section->Keys.size()) + 64 * qsizetype(section->Headers.size());
    }
    TInxWriter out(std::max(estimate, aSizeHint + aSizeHint / 8));

    if (!aDoc.FindSection(kNoticeSection)) {
        for (const char* line : kNotice) {
            out.Text(QString::fromUtf8(line));
            out.EndLine();
        }
    }

    auto writeBlock = [&](const char* aKind, const TInxBlock& aBlock) {
        out.Ascii("<");
        out.Ascii(aKind);
        out.Ascii("=");
        out.Text(aBlock.Name);
        out.Ascii(">\r\n");
        const int lineCount = int(aBlock.Lines.size());
        for (int i = 0; i < lineCount; ++i) {
            if (aBlock.Reporting && listening)
                Step(aProgress, i, lineCount - 1, aBlock.Lines[i]);
            out.Line(aBlock.Lines[i]);
        }
        if (aBlock.Reporting)
            Pump(aProgress);
        out.Ascii("</");
        out.Ascii(aKind);
        out.Ascii(">\r\n");
    };
    auto writeKeys = [&](const TInxContainer& aContainer) {
        for (const TInxKey& key : aContainer.Keys) {
            out.Tag("<Key=", key.Name);
            if (key.Type == kStr && !key.Name.contains(u'=')) { // the common case, without a copy
                const qsizetype cut = key.Str.indexOf(u'=');
                out.Ascii("S|");
                out.Line(cut < 0 ? QStringView(key.Str) : QStringView(key.Str).first(cut));
            } else {
                out.Line(InxValueLine(key));
            }
            out.Ascii("</Key>\r\n");
        }
    };
    auto writeMults = [&](const TInxContainer& aContainer) {
        for (const TInxBlock& mult : aContainer.Mults)
            writeBlock("Mult", mult);
    };
    // Elements created through the store (not loaded) report their progress.
    auto step = [&](const TInxContainer& aContainer, int aStep) {
        if (aContainer.Reporting)
            Step(aProgress, aStep, 100, aContainer.Name);
    };

    int index = 0;
    for (const auto& sectionPtr : aDoc.Sections()) {
        const TInxSection& section = *sectionPtr;
        if (section.Removed)
            continue;
        if (listening)
            Step(aProgress, index, listed - 1, QStringLiteral("Seção --> ") + section.Name);
        else
            Pump(aProgress);
        ++index;
        out.Tag("<Section=", section.Name);
        if (section.HasComment)
            writeBlock("Comment", section.Comment);
        writeKeys(section);
        step(section, 25);
        writeMults(section);
        step(section, 50);
        for (const auto& headerPtr : section.Headers) {
            const TInxHeader& header = *headerPtr;
            if (header.Removed)
                continue;
            out.Tag("<Header=", header.Name);
            if (header.HasComment)
                writeBlock("Comment", header.Comment);
            step(header, 25);
            writeKeys(header);
            step(header, 50);
            writeMults(header);
            step(header, 75);
            out.Ascii("</Header>\r\n");
        }
        step(section, 75);
        out.Ascii("</Section>\r\n");
    }
    out.Ascii(kBanner);
    out.EndLine();
    return out.Take();
}
