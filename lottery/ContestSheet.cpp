#include "lottery/ContestSheet.h"

#include "lottery/ContestRules.h"
#include "util/Exceptions.h"

#include <QFile>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// A results sheet of the whole history is about 2 MB of XML; a part many times larger is not a
// results sheet but a compressed bomb, and is refused before it fills the memory.
constexpr zip_uint64_t kLargestPart = zip_uint64_t(64) << 20;
// The widest and longest sheet a spreadsheet may have (column XFD, row 1048576).
constexpr int kWidest = 16384;
constexpr int kLongest = 1048576;

const char* const kColumns[] = {"Concurso", "Bola1", "Bola2", "Bola3", "Bola4", "Bola5", "Bola6"};
const char* const kWinners = "Ganhadores 6 acertos";
const char* const kPrize = "Rateio 6 acertos";
// What else the operator's sheet says of a contest, kept beside the contests when asked for.
const char* const kFactColumns[] = {"Data do Sorteio", "Ganhadores 5 acertos", "Rateio 5 acertos",
                                    "Ganhadores 4 acertos", "Rateio 4 acertos"};

struct TZipClose
{
    void operator()(zip_t* aZip) const { zip_discard(aZip); }
};
struct TZipFileClose
{
    void operator()(zip_file_t* aFile) const { zip_fclose(aFile); }
};
using TZip = std::unique_ptr<zip_t, TZipClose>;
using TZipFile = std::unique_ptr<zip_file_t, TZipFileClose>;

class TSheetReader
{
public:
    explicit TSheetReader(const QString& aFileName, TContestFactsMap* aFacts) : FFileName(aFileName), FFacts(aFacts) {}
    // The spreadsheet held in aData (which must outlive the reader); aName stands for it in messages.
    TSheetReader(const QByteArray& aData, const QString& aName, TContestFactsMap* aFacts)
        : FFileName(aName), FData(&aData), FFacts(aFacts)
    {}

    QStringList Lines();

private:
    [[noreturn]] void Fail(const QString& aReason) const
    {
        throw EInOutError(QStringLiteral("Não foi possível ler a planilha \"%1\": %2.").arg(FFileName, aReason));
    }
    bool Has(const QString& aPart) const
    {
        return zip_name_locate(FZip.get(), aPart.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }
    QByteArray Part(const QString& aPart) const;
    void XmlCheck(const QXmlStreamReader& aXml, const QString& aPart) const;
    QString SheetPart();
    void SharedStringsRead();
    void SheetRead(const QString& aPart);
    // Appends to aText the text of the element aXml stands on (<si>, <is>): its <t> pieces,
    // phonetic runs left out.
    void RunsText(QXmlStreamReader& aXml, const QString& aPart, QString& aText) const;
    // The value of the cell aXml stands on, as a field of a contest line, into aText; the reader
    // is left on the cell's end.
    void CellRead(QXmlStreamReader& aXml, const QString& aPart, QString& aText) const;

    void RowStart();
    void RowEnd(int aRow);
    void LineSet(int aRow, const QString& aLine);
    void FactsAdd();

    QString FFileName;
    const QByteArray* FData = nullptr;  // read from memory rather than from FFileName
    TContestFactsMap* FFacts = nullptr; // where the contests' dates and prizes go, when asked for
    std::vector<int> FFactsWanted;      // the columns of kFactColumns; -1 for one the sheet lacks
    TZip FZip;
    QStringList FShared;
    QStringList FLines;              // the import lines, by row number less one
    std::vector<int> FWanted;        // the columns of a contest line; empty until the heading
    std::vector<bool> FWantedColumn; // by column: whether FWanted holds it
    int FFirstRow = 0;               // the first row that holds anything, and its cells
    QStringList FFirstCells;
    // The cells of the row being read, by column: texts used again from row to row, so that a
    // cell costs no string of its own. A missing cell is an empty one.
    std::vector<QString> FCells;
    std::size_t FRowWidth = 0; // the columns of FCells the row being read has filled
};

// The 0-based column of a cell reference ("C5" is 2); -1 when it holds no column letters.
int ColumnOf(QStringView aReference)
{
    int column = 0;
    qsizetype letters = 0;
    for (const QChar ch : aReference) {
        const char16_t code = ch.unicode();
        const char16_t c = code >= u'a' && code <= u'z' ? code - 32 : code;
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c - u'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

// The 1-based row of a cell or row reference ("C5" and "5" give 5); 0 when it holds none.
int RowOf(QStringView aReference)
{
    qsizetype start = 0;
    while (start < aReference.size() && !(aReference[start] >= u'0' && aReference[start] <= u'9'))
        ++start;
    bool ok = false;
    const int row = aReference.sliced(start).toInt(&ok);
    return ok && row > 0 ? row : 0;
}

// A heading as the columns are matched: no blanks, ASCII letters in lower case.
QString HeadingKey(const QString& aText)
{
    QString key;
    for (const QChar ch : aText) {
        if (ch.isSpace())
            continue;
        key += ch.unicode() >= u'A' && ch.unicode() <= u'Z' ? QChar(ch.unicode() + 32) : ch;
    }
    return key;
}

// A number cell as the text import would hold it: whole numbers as written ("04", "004"), a
// whole number written as a decimal ("1216.0", "1.216E3") as its digits; anything else as it is.
QString NumberText(const QString& aValue)
{
    bool digits = !aValue.isEmpty();
    for (const QChar ch : aValue)
        digits = digits && ch >= u'0' && ch <= u'9';
    if (digits)
        return aValue;
    bool ok = false;
    const double value = aValue.toDouble(&ok);
    if (ok && std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return aValue;
}

// The element names the sheet reading looks for, compared without making a string per element.
// Names are compared without their namespace prefix, which producers choose freely.
template <std::size_t N> bool IsName(const QXmlStreamReader& aXml, const char (&aName)[N])
{
    return aXml.name() == QLatin1StringView(aName, N - 1);
}

enum class TCellType
{
    Number, // no type, "n" and the others: the value as a number is written
    Shared, // "s": the value indexes the shared strings
    Text,   // "str", "inlineStr", "e": the value is the text
};
TCellType CellTypeOf(QStringView aType)
{
    if (aType == QLatin1StringView("s"))
        return TCellType::Shared;
    if (aType == QLatin1StringView("inlineStr") || aType == QLatin1StringView("str") || aType == QLatin1StringView("e"))
        return TCellType::Text;
    return TCellType::Number;
}

// Appends to aText the text of the element aXml stands on and of the elements inside it, as
// QXmlStreamReader::readElementText(IncludeChildElements) gives it, but into a string used
// again; the reader is left on the element's end (or on an error).
void ElementText(QXmlStreamReader& aXml, QString& aText)
{
    for (int depth = 1; depth > 0 && !aXml.atEnd();) {
        switch (aXml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            aText.append(aXml.text());
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
}

// The columns of a heading row, by HeadingKey; the first of two equal headings counts.
std::map<QString, int> ColumnsOf(const QStringList& aCells)
{
    std::map<QString, int> columns;
    for (int c = 0; c < aCells.size(); ++c)
        columns.emplace(HeadingKey(aCells[c]), c);
    return columns;
}

// The first column a contest needs that aColumns lacks; nullptr when it has them all.
const char* MissingColumn(const std::map<QString, int>& aColumns)
{
    for (const char* title : kColumns)
        if (!aColumns.count(HeadingKey(QString::fromUtf8(title))))
            return title;
    return nullptr;
}

QByteArray TSheetReader::Part(const QString& aPart) const
{
    const QByteArray name = aPart.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(FZip.get(), name.constData(), ZIP_FL_NOCASE, &stat) != 0)
        Fail(QStringLiteral("falta a parte %1").arg(aPart));
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kLargestPart)
        Fail(QStringLiteral("a parte %1 é grande demais para uma planilha de resultados (%2 bytes)")
                 .arg(aPart)
                 .arg(stat.size));
    const TZipFile file(zip_fopen(FZip.get(), name.constData(), ZIP_FL_NOCASE));
    if (!file)
        Fail(
            QStringLiteral("a parte %1 não pode ser lida: %2").arg(aPart, QString::fromUtf8(zip_strerror(FZip.get()))));
    // Read straight into a block of the declared size; the declared size may lie, so the bytes
    // are counted as they come and the block grows, up to the limit, when more arrive.
    QByteArray bytes;
    bytes.resize(qsizetype((stat.valid & ZIP_STAT_SIZE) ? stat.size : 0) + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (zip_uint64_t(used) > kLargestPart)
                Fail(QStringLiteral("a parte %1 é grande demais para uma planilha de resultados").arg(aPart));
            bytes.resize(std::min<qsizetype>(std::max<qsizetype>(used * 2, 65536), qsizetype(kLargestPart) + 1));
        }
        const zip_int64_t read = zip_fread(file.get(), bytes.data() + used, zip_uint64_t(bytes.size() - used));
        if (read < 0)
            Fail(QStringLiteral("a parte %1 está danificada: %2")
                     .arg(aPart, QString::fromUtf8(zip_file_strerror(file.get()))));
        if (read == 0)
            break;
        used += qsizetype(read);
    }
    if (zip_uint64_t(used) > kLargestPart)
        Fail(QStringLiteral("a parte %1 é grande demais para uma planilha de resultados").arg(aPart));
    bytes.resize(used);
    return bytes;
}

void TSheetReader::XmlCheck(const QXmlStreamReader& aXml, const QString& aPart) const
{
    if (aXml.hasError())
        Fail(QStringLiteral("a parte %1 não é um XML válido (linha %2: %3)")
                 .arg(aPart)
                 .arg(aXml.lineNumber())
                 .arg(aXml.errorString()));
}

QString TSheetReader::SheetPart()
{
    // The first <sheet> of the workbook names its part through the workbook's relationships.
    const QString workbook = QStringLiteral("xl/workbook.xml");
    if (!Has(workbook))
        Fail(QStringLiteral("não é uma planilha do Excel (.xlsx): falta %1").arg(workbook));
    QString id;
    {
        QXmlStreamReader xml(Part(workbook));
        while (id.isEmpty() && !xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != u"sheet")
                continue;
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                    id = attribute.value().toString();
            if (id.isEmpty())
                id = QStringLiteral("?");
        }
        XmlCheck(xml, workbook);
    }
    if (id.isEmpty())
        Fail(QStringLiteral("a pasta de trabalho não tem nenhuma folha"));
    QString target;
    const QString relations = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (Has(relations)) {
        QXmlStreamReader xml(Part(relations));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Relationship" &&
                xml.attributes().value(QStringLiteral("Id")) == id)
                target = xml.attributes().value(QStringLiteral("Target")).toString();
        }
        XmlCheck(xml, relations);
    }
    if (target.isEmpty())
        return QStringLiteral("xl/worksheets/sheet1.xml");
    return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
}

void TSheetReader::RunsText(QXmlStreamReader& aXml, const QString& aPart, QString& aText) const
{
    // Rich text holds its pieces in runs (<r><rPr/><t>…</t></r>), which are entered.
    for (int depth = 1; depth > 0 && !aXml.atEnd();) {
        aXml.readNext();
        if (aXml.isStartElement()) {
            if (IsName(aXml, "t"))
                ElementText(aXml, aText);
            else if (IsName(aXml, "rPh"))
                aXml.skipCurrentElement(); // the reading of the text, not the text
            else
                ++depth;
        } else if (aXml.isEndElement()) {
            --depth;
        }
    }
    XmlCheck(aXml, aPart);
}

void TSheetReader::SharedStringsRead()
{
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    if (!Has(part))
        return;
    FShared.clear();
    QXmlStreamReader xml(Part(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && IsName(xml, "si")) {
            QString text;
            RunsText(xml, part, text);
            FShared.append(text);
        }
    }
    XmlCheck(xml, part);
}

void TSheetReader::CellRead(QXmlStreamReader& aXml, const QString& aPart, QString& aText) const
{
    const TCellType type = CellTypeOf(aXml.attributes().value(QLatin1StringView("t")));
    aText.resize(0); // keeps the room the column's earlier cells took
    bool inlineText = false;
    while (!aXml.atEnd()) {
        aXml.readNext();
        if (aXml.isStartElement()) {
            if (IsName(aXml, "v")) {
                aText.resize(0);
                ElementText(aXml, aText);
            } else if (IsName(aXml, "is")) {
                aText.resize(0);
                RunsText(aXml, aPart, aText);
                inlineText = true;
            } else {
                aXml.skipCurrentElement(); // a formula, an extension
            }
        } else if (aXml.isEndElement()) {
            break;
        }
    }
    XmlCheck(aXml, aPart);
    if (type == TCellType::Shared) {
        bool ok = false;
        const int index = QStringView(aText).trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= FShared.size())
            Fail(QStringLiteral("uma célula da folha aponta para um texto compartilhado que não existe (%1)")
                     .arg(aText));
        aText = FShared[index];
    } else if (type != TCellType::Text && !inlineText) {
        if (!aText.isEmpty() && (aText.front().isSpace() || aText.back().isSpace()))
            aText = aText.trimmed();
        aText = NumberText(aText); // digits alone, as almost every number cell is, stay the same string
    }
    // A cell becomes a field of a tab-separated line.
    const auto breaks = [](QChar aChar) { return aChar == u'\t' || aChar == u'\r' || aChar == u'\n'; };
    if (std::any_of(aText.cbegin(), aText.cend(), breaks))
        std::replace_if(aText.begin(), aText.end(), breaks, QChar(u' '));
}

void TSheetReader::SheetRead(const QString& aPart)
{
    FLines.clear();
    FWanted.clear();
    FWantedColumn.clear();
    FFirstRow = 0;
    FRowWidth = 0;
    int row = 0;
    int column = -1;
    bool inRow = false;
    QXmlStreamReader xml(Part(aPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (inRow && IsName(xml, "row")) {
                RowEnd(row);
                inRow = false;
            }
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (IsName(xml, "row")) {
            const int given = RowOf(xml.attributes().value(QLatin1StringView("r")));
            row = given > 0 ? given : row + 1;
            if (row > kLongest)
                Fail(QStringLiteral("a folha tem linhas demais"));
            column = -1;
            RowStart();
            inRow = true;
        } else if (IsName(xml, "c") && inRow) {
            const int given = ColumnOf(xml.attributes().value(QLatin1StringView("r")));
            column = given >= 0 ? given : column + 1;
            if (column >= kWidest)
                Fail(QStringLiteral("a linha %1 da folha tem colunas demais").arg(row));
            const std::size_t at = std::size_t(column);
            // Below the heading only the columns that make a contest are read.
            if (!FWanted.empty() && (at >= FWantedColumn.size() || !FWantedColumn[at])) {
                xml.skipCurrentElement();
                continue;
            }
            if (FCells.size() <= at)
                FCells.resize(at + 1);
            FRowWidth = std::max(FRowWidth, at + 1);
            CellRead(xml, aPart, FCells[at]);
        } else if (!IsName(xml, "worksheet") && !IsName(xml, "sheetData")) {
            xml.skipCurrentElement(); // the sheet's views, columns, merged cells, ...
        }
    }
    XmlCheck(xml, aPart);
}

void TSheetReader::RowStart()
{
    for (std::size_t c = 0; c < FRowWidth; ++c)
        FCells[c].resize(0);
    FRowWidth = 0;
}

void TSheetReader::RowEnd(int aRow)
{
    if (FWanted.empty()) {
        const QStringList texts(FCells.begin(), FCells.begin() + qsizetype(FRowWidth));
        // The heading: the first row that names every column needed (a title may stand above
        // it). When no row does, the first row that holds anything says which column is missing.
        if (texts.join(QString()).trimmed().isEmpty())
            return;
        if (FFirstRow == 0) {
            FFirstRow = aRow;
            FFirstCells = texts;
        }
        const std::map<QString, int> columns = ColumnsOf(texts);
        if (MissingColumn(columns))
            return;
        for (const char* title : kColumns)
            FWanted.push_back(columns.at(HeadingKey(QString::fromUtf8(title))));
        for (const char* title : {kWinners, kPrize}) {
            const auto found = columns.find(HeadingKey(QString::fromUtf8(title)));
            FWanted.push_back(found == columns.end() ? -1 : found->second);
        }
        if (FFacts)
            for (const char* title : kFactColumns) {
                const auto found = columns.find(HeadingKey(QString::fromUtf8(title)));
                FFactsWanted.push_back(found == columns.end() ? -1 : found->second);
            }
        std::vector<int> read = FWanted;
        read.insert(read.end(), FFactsWanted.begin(), FFactsWanted.end());
        for (const int c : read)
            if (c >= 0) {
                if (FWantedColumn.size() <= std::size_t(c))
                    FWantedColumn.resize(std::size_t(c) + 1, false);
                FWantedColumn[std::size_t(c)] = true;
            }
        QStringList titles;
        for (const char* title : kColumns)
            titles.append(QString::fromUtf8(title));
        titles << QString::fromUtf8(kWinners) << QString::fromUtf8(kPrize);
        LineSet(aRow, titles.join(u'\t'));
        return;
    }
    // One line per row, at the row's own place: the import names a bad line by its number. The
    // fields are measured first, so that the line is one block written in place.
    QVarLengthArray<QStringView, 9> fields;
    qsizetype length = qsizetype(FWanted.size()) - 1;
    for (const int c : FWanted) {
        const QStringView field =
            c >= 0 && std::size_t(c) < FRowWidth ? QStringView(FCells[std::size_t(c)]).trimmed() : QStringView();
        length += field.size();
        fields.append(field);
    }
    if (length == qsizetype(FWanted.size()) - 1)
        return; // an empty row
    if (FFacts)
        FactsAdd();
    QString line(length, Qt::Uninitialized);
    QChar* out = line.data();
    for (qsizetype f = 0; f < fields.size(); ++f) {
        if (f > 0)
            *out++ = u'\t';
        out = std::copy(fields[f].begin(), fields[f].end(), out);
    }
    LineSet(aRow, line);
}

namespace {

// A date cell: "dd/mm/yyyy" as the operator writes it, or the sheet's serial day number.
QDate SheetDate(const QString& aText)
{
    QDate date = QDate::fromString(aText, QStringLiteral("dd/MM/yyyy"));
    bool ok = false;
    const double serial = aText.toDouble(&ok);
    if (!date.isValid() && ok && serial > 0 && serial < 1e6)
        date = QDate(1899, 12, 30).addDays(qint64(serial));
    return date;
}

// A money cell: "R$39.158,92" as the operator writes it, or a number of reais.
std::optional<TCents> SheetMoney(const QString& aText)
{
    if (const std::optional<TCents> cents = CentsFromText(aText))
        return cents;
    bool ok = false;
    const double value = aText.toDouble(&ok);
    if (!ok || !(value >= 0) || value > 1e13)
        return std::nullopt;
    return TCents(std::llround(value * 100));
}

} // namespace

void TSheetReader::FactsAdd()
{
    const auto cell = [this](int aColumn) {
        return aColumn >= 0 && std::size_t(aColumn) < FRowWidth ? FCells[std::size_t(aColumn)].trimmed() : QString();
    };
    bool ok = false;
    const int number = cell(FWanted[0]).toInt(&ok);
    if (!ok || number < 1)
        return; // the import names what is wrong with the row
    TContestFacts facts;
    facts.Date = SheetDate(cell(FFactsWanted[0]));
    // The prizes count only when the sheet has all six columns and every one reads.
    const int winnersAt[] = {FWanted[7], FFactsWanted[1], FFactsWanted[3]};
    const int prizeAt[] = {FWanted[8], FFactsWanted[2], FFactsWanted[4]};
    facts.HasPrizes = true;
    for (std::size_t level = 0; level < facts.Levels.size(); ++level) {
        const int winners = cell(winnersAt[level]).toInt(&ok);
        const std::optional<TCents> prize = SheetMoney(cell(prizeAt[level]));
        if (winnersAt[level] < 0 || prizeAt[level] < 0 || !ok || winners < 0 || !prize) {
            facts.HasPrizes = false;
            break;
        }
        facts.Levels[level] = {winners, *prize};
    }
    if (facts.Date.isValid() || facts.HasPrizes)
        (*FFacts)[number] = facts;
}

void TSheetReader::LineSet(int aRow, const QString& aLine)
{
    if (FLines.size() < aRow)
        FLines.resize(aRow);
    FLines[aRow - 1] = aLine;
}

QStringList TSheetReader::Lines()
{
    int error = 0;
    if (FData) {
        zip_error_t opening;
        zip_error_init(&opening);
        zip_source_t* source = zip_source_buffer_create(FData->constData(), zip_uint64_t(FData->size()), 0, &opening);
        if (source) {
            FZip.reset(zip_open_from_source(source, ZIP_RDONLY, &opening));
            if (!FZip)
                zip_source_free(source);
        }
        error = zip_error_code_zip(&opening);
        zip_error_fini(&opening);
    } else {
        const QByteArray name = QFile::encodeName(FFileName);
        FZip.reset(zip_open(name.constData(), ZIP_RDONLY, &error));
    }
    if (!FZip) {
        if (error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS)
            Fail(QStringLiteral("não é uma planilha do Excel (.xlsx)"));
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const QString text = QString::fromUtf8(zip_error_strerror(&reason));
        zip_error_fini(&reason);
        Fail(text);
    }
    const QString sheet = SheetPart();
    SharedStringsRead();
    SheetRead(sheet);
    if (FFirstRow == 0)
        Fail(QStringLiteral("a folha está vazia"));
    if (FWanted.empty())
        Fail(QStringLiteral("falta a coluna \"%1\" no cabeçalho (linha %2)")
                 .arg(QString::fromUtf8(MissingColumn(ColumnsOf(FFirstCells))))
                 .arg(FFirstRow));
    return FLines;
}

} // namespace

bool IsContestSheet(const QString& aFileName)
{
    return aFileName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

QStringList ContestSheetRead(const QString& aFileName, TContestFactsMap* aFacts)
{
    if (!QFile::exists(aFileName))
        throw EInOutError(
            QStringLiteral("Não foi possível ler a planilha \"%1\": o arquivo não existe.").arg(aFileName));
    TSheetReader reader(aFileName, aFacts);
    return reader.Lines();
}

QStringList ContestSheetRead(const QByteArray& aData, const QString& aName, TContestFactsMap* aFacts)
{
    TSheetReader reader(aData, aName, aFacts);
    return reader.Lines();
}

QStringList ContestImportFileRead(const QString& aFileName, TContestFactsMap* aFacts)
{
    return IsContestSheet(aFileName) ? ContestSheetRead(aFileName, aFacts) : ContestFileRead(aFileName);
}
