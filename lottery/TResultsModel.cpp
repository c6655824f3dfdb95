#include "lottery/TResultsModel.h"

#include "lottery/CheckRules.h"
#include "lottery/PrizeRun.h"
#include "lottery/TResultsFileWriter.h"
#include "util/Exceptions.h"
#include "util/TextCodec.h"
#include "util/TextUtils.h"

#include <QFile>

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>

namespace {
// Below this, the ordinary heap; above, whole pages of their own.
constexpr std::size_t kLargeBlock = std::size_t(4) << 20;

char AsciiLower(char aChar)
{
    return aChar >= 'A' && aChar <= 'Z' ? char(aChar - 'A' + 'a') : aChar;
}

// Equal texts when the case of A-Z is ignored (and of no other letter).
bool SameIgnoringAsciiCase(QByteArrayView aLeft, QByteArrayView aRight)
{
    if (aLeft.size() != aRight.size())
        return false;
    for (qsizetype i = 0; i < aLeft.size(); ++i)
        if (AsciiLower(aLeft[i]) != AsciiLower(aRight[i]))
            return false;
    return true;
}

bool SameIgnoringAsciiCase(const QString& aLeft, const QString& aRight)
{
    return SameIgnoringAsciiCase(QByteArrayView(aLeft.toUtf8()), QByteArrayView(aRight.toUtf8()));
}

// Bytes read from a file between two calls of the pump, and lines split or rows made.
constexpr qint64 kPumpBytes = qint64(8) << 20;
constexpr std::size_t kPumpLines = std::size_t(1) << 16;
} // namespace

void* LargeBlockAllocate(std::size_t aBytes)
{
#if defined(__linux__)
    if (aBytes >= kLargeBlock) {
        void* block = mmap(nullptr, aBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        madvise(block, aBytes, MADV_HUGEPAGE); // a hint: without huge pages the block still works
        return block;
    }
#endif
    return ::operator new(aBytes);
}

void LargeBlockFree(void* aBlock, std::size_t aBytes)
{
#if defined(__linux__)
    if (aBytes >= kLargeBlock) {
        munmap(aBlock, aBytes);
        return;
    }
#endif
    ::operator delete(aBlock);
}

QString TResultsModel::TextCell(const TRow& aRow, int aColumn) const
{
    const TTextBlock& block = FBlocks[aRow.Item];
    const QByteArrayView bytes = QByteArrayView(block.Bytes).sliced(qsizetype(aRow.Hits), aRow.Contest);
    const QString line = block.Utf8 ? QString::fromUtf8(bytes) : DecodeWin1252(bytes);
    const QString cell = line.section(u'\t', aColumn, aColumn);
    return cell == QLatin1String(kNoHitsText) ? QString() : cell;
}

QString TResultsModel::Cell(int aRow, int aColumn) const
{
    if (aRow < 0 || aRow >= RowCount() - 1 || aColumn < 0 || aColumn > 4)
        return QString();
    const TRow& row = At(aRow);
    switch (row.Kind) {
    case rkResult:
    case rkResultText: {
        const TCheckRun& run = *FRuns[row.Run];
        const TCheckRun::TContest& contest = run.Contests[row.Contest];
        switch (aColumn) {
        case 0:
            return contest.Number;
        case 1:
            return contest.Numbers;
        case 2:
            return run.Bets[row.Item].Text;
        case 3:
            return ResultHitsText(contest, run.Bets[row.Item].Text, row.Hits, row.Kind == rkResult);
        default:
            return LevelName(row.Count);
        }
    }
    case rkHeading: {
        const TCheckRun& run = *FRuns[row.Run];
        switch (aColumn) {
        case 0:
            return run.Contests[row.Contest].Number;
        case 1:
            return QStringLiteral("<- Concurso");
        case 2:
            return QStringLiteral("Grupo: ") + run.Groups[row.Item].Name;
        default:
            return QString();
        }
    }
    case rkTexts:
        return TextCell(row, aColumn);
    case rkBlank:
        break;
    }
    return QString();
}

TResultTexts TResultsModel::Row(int aRow) const
{
    TResultTexts texts;
    for (int c = 0; c < 5; ++c)
        texts[c] = Cell(aRow, c);
    return texts;
}

QString TResultsModel::PrizeCell(int aRow) const
{
    if (aRow < 0 || aRow >= RowCount() - 1)
        return QString();
    const TRow& row = At(aRow);
    if (row.Kind != rkResult)
        return QString();
    const TCheckRun& run = *FRuns[row.Run];
    const auto prize = ResultPrize(run.Contests[row.Contest], run.Bets[row.Item], row.Count);
    return prize ? PrizeShown(*prize) : QString();
}

int TResultsModel::HitCount(int aRow) const
{
    if (aRow < 0 || aRow >= RowCount() - 1)
        return -1;
    const TRow& row = At(aRow);
    return row.Kind == rkResult || row.Kind == rkResultText ? row.Count : -1;
}

void TResultsModel::Clear()
{
    // The runs stay: a run paused while the grid is cleared goes on adding rows that refer to
    // its index. Their texts are small next to the rows.
    FRows.clear();
    FRows.shrink_to_fit();
    FBlocks.clear();
}

bool TResultsModel::TextLevelIs(const TRow& aRow, const QString& aLevel, const QByteArray& aLevelUtf8) const
{
    const TTextBlock& block = FBlocks[aRow.Item];
    if (!block.Utf8)
        return SameIgnoringAsciiCase(TextCell(aRow, 4), aLevel);
    // The fifth cell of the line, up to a sixth if there is one; "None" reads empty.
    QByteArrayView line = QByteArrayView(block.Bytes).sliced(qsizetype(aRow.Hits), aRow.Contest);
    for (int tabs = 0; tabs < 4; ++tabs) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            return aLevelUtf8.isEmpty();
        line = line.sliced(tab + 1);
    }
    if (const qsizetype tab = line.indexOf('\t'); tab >= 0)
        line = line.first(tab);
    if (line == QByteArrayView(kNoHitsText))
        line = QByteArrayView();
    return SameIgnoringAsciiCase(line, QByteArrayView(aLevelUtf8));
}

int TResultsModel::LevelFind(const QString& aLevel, int aFrom, bool aDown) const
{
    const int rows = RowCount();
    // Which hit counts carry the level's name: one test per result row.
    std::array<bool, 256> counts{};
    for (int n = 0; n < 256; ++n)
        counts[std::size_t(n)] = SameIgnoringAsciiCase(LevelName(n), aLevel);
    const bool empty = aLevel.isEmpty(); // headings, blank rows and the bottom row
    const QByteArray levelUtf8 = aLevel.toUtf8();
    const auto matches = [&](int aRow) {
        if (aRow == rows - 1)
            return empty;
        const TRow& row = At(aRow);
        switch (row.Kind) {
        case rkResult:
        case rkResultText:
            return counts[row.Count];
        case rkTexts:
            return TextLevelIs(row, aLevel, levelUtf8);
        case rkHeading:
        case rkBlank:
            break;
        }
        return empty;
    };
    if (aDown) {
        for (int r = std::max(aFrom, 0); r < rows; ++r)
            if (matches(r))
                return r;
    } else {
        for (int r = std::min(aFrom, rows - 1); r >= 0; --r)
            if (matches(r))
                return r;
    }
    return -1;
}

void TResultsModel::TextRowPush(std::uint32_t aBlock, qsizetype aOffset, qsizetype aLength)
{
    FRows.push_back({std::uint64_t(aOffset), std::uint32_t(aLength), aBlock, 0, rkTexts, 0});
}

void TResultsModel::ResultRowInsert(const TResultTexts& aTexts, bool aGroupHeading)
{
    // The cells are kept as one line of a results file, so a tab inside a text would split it;
    // the program's texts hold none.
    const QByteArray line = ResultLine(aTexts);
    FBlocks.push_back({line, true});
    TextRowPush(std::uint32_t(FBlocks.size() - 1), 0, line.size());
    if (aGroupHeading)
        FRows.push_back({0, 0, 0, 0, rkBlank, 0});
}

std::uint32_t TResultsModel::RunAdd(std::shared_ptr<const TCheckRun> aRun)
{
    FRuns.push_back(std::move(aRun));
    return std::uint32_t(FRuns.size() - 1);
}

void TResultsModel::RowsWrite(TResultsFileWriter& aOut) const
{
    for (const auto& run : FRuns)
        aOut.RunAdd(*run);
    for (std::size_t i = FRows.size(); i-- > 0;) {
        const TRow& row = FRows[i];
        switch (row.Kind) {
        case rkResult:
        case rkResultText:
            aOut.Result(row.Run, row.Contest, row.Item, row.Hits, row.Count, row.Kind == rkResult);
            break;
        case rkHeading:
            aOut.Heading(row.Run, row.Contest, row.Item);
            break;
        case rkBlank:
            aOut.Blank();
            break;
        case rkTexts:
            aOut.Texts(Row(int(FRows.size() - 1 - i)));
            break;
        }
    }
}

void TResultsModel::ResultsFileSave(const QString& aFileName) const
{
    TResultsFileWriter out(aFileName);
    RowsWrite(out);
    out.Blank(); // the grid's own empty bottom row
    out.Commit();
}

void TResultsModel::ResultsFileLoad(const QString& aFileName, const std::function<void()>& aPump,
                                    const std::function<void()>& aRead)
{
    Clear();
    const auto pump = [&aPump] {
        if (aPump)
            aPump();
    };
    QFile file(aFileName);
    const auto fail = [&] {
        throw EInOutError(
            QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(aFileName, file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly))
        fail();
    TTextBlock block;
    // Read in pieces, so that the window repaints while a results file of some hundred
    // megabytes comes in.
    const qint64 fileSize = file.size();
    if (fileSize > 0 && !file.isSequential()) {
        block.Bytes.resize(fileSize);
        qint64 done = 0;
        while (done < fileSize) {
            const qint64 read = file.read(block.Bytes.data() + done, std::min(kPumpBytes, fileSize - done));
            if (read < 0)
                fail();
            if (read == 0)
                break;
            done += read;
            pump();
        }
        block.Bytes.truncate(done);
    }
    const QByteArray rest = file.readAll(); // a file that grew, or one of unknown size
    if (file.error() != QFileDevice::NoError)
        fail();
    block.Bytes += rest;
    file.close();
    if (block.Bytes.startsWith("\xFF\xFE") || block.Bytes.startsWith("\xFE\xFF"))
        block.Bytes = DecodeText(block.Bytes).toUtf8();
    else if (block.Bytes.startsWith("\xEF\xBB\xBF"))
        block.Bytes.remove(0, 3);
    else {
        // UTF-8 when the whole file is valid UTF-8, else Windows-1252. Checked a piece at a
        // time, each ending after a line feed, where no character can be cut in two.
        const QByteArrayView all(block.Bytes);
        qsizetype from = 0;
        while (block.Utf8 && from < all.size()) {
            qsizetype to = std::min(all.size(), from + qsizetype(kPumpBytes));
            if (to < all.size()) {
                const qsizetype feed = all.indexOf('\n', to);
                to = feed < 0 ? all.size() : feed + 1;
            }
            block.Utf8 = all.sliced(from, to - from).isValidUtf8();
            from = to;
            pump();
        }
    }
    if (aRead)
        aRead();
    // Lines end at CR LF, lone CR or lone LF; a final line break adds no empty line. The lines
    // are counted first, then each becomes its row in place (rows are kept bottom first), so that
    // no list of millions of lines is made on the way.
    FBlocks.push_back(std::move(block));
    const auto blockIndex = std::uint32_t(FBlocks.size() - 1);
    const char* const data = FBlocks.back().Bytes.constData();
    const qsizetype size = FBlocks.back().Bytes.size();
    const auto eachLine = [&](const auto& aLine) {
        qsizetype start = 0;
        std::size_t count = 0;
        for (qsizetype i = 0; i < size; ++i) {
            if (data[i] != '\r' && data[i] != '\n')
                continue;
            aLine(count++, start, i - start);
            if ((count & (kPumpLines - 1)) == 0)
                pump();
            if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        if (start < size)
            aLine(count++, start, size - start);
        return count;
    };
    const std::size_t lines = eachLine([](std::size_t, qsizetype, qsizetype) {});
    FRows.resize(lines);
    eachLine([&](std::size_t aLine, qsizetype aStart, qsizetype aLength) {
        FRows[lines - 1 - aLine] = {std::uint64_t(aStart), std::uint32_t(aLength), blockIndex, 0, rkTexts, 0};
    });
}
