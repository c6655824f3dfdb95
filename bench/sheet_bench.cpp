// sheet_bench: importing the operator's results spreadsheet against importing the same contests
// from the text import file, each into an empty grid and then saved as Concursos.inx.
//
//   sheet_bench [--runs N]
//
// Files: tests/data/xlsx/history.xlsx and tests/data/megasena-history.tsv (the whole history,
// 3,047 contests). Each figure is the median of N runs (default 7), in ms. The spreadsheet's read
// is split into unzipping its parts (libzip alone) and reading their XML (the rest).

#include "lottery/ContestRules.h"
#include "lottery/ContestSheet.h"
#include "lottery/TContestStore.h"
#include "store/TManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct TTimes
{
    double Read = 0;   // the file into import lines
    double Import = 0; // the lines into the grid
    double Save = 0;   // the grid into Concursos.inx
    int Added = 0;
};

TTimes ImportOnce(const QString& aFile, const QString& aStore)
{
    TTimes times;
    QElapsedTimer timer;
    timer.start();
    const QStringList lines = ContestImportFileRead(aFile);
    times.Read = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    TContestGrid grid;
    times.Added = ContestImportRun(lines, grid).Added;
    times.Import = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    QFile::remove(aStore);
    TManager store(aStore, true);
    store.setiSaveOnFree(false);
    ContestsSave(store, grid);
    store.Save(aStore);
    times.Save = double(timer.nsecsElapsed()) / 1e6;
    return times;
}

double Median(std::vector<double> aValues)
{
    std::sort(aValues.begin(), aValues.end());
    return aValues[aValues.size() / 2];
}

// Unzipping every part of the spreadsheet aFile, as its read does before the XML, in ms.
double UnzipOnce(const QString& aFile)
{
    QElapsedTimer timer;
    timer.start();
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(aFile).constData(), ZIP_RDONLY, &error);
    if (!zip) {
        std::fprintf(stderr, "sheet_bench: cannot open %s\n", qPrintable(aFile));
        return 0;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (file) {
            zip_fread(file, bytes.data(), stat.size);
            zip_fclose(file);
        }
    }
    zip_discard(zip);
    return double(timer.nsecsElapsed()) / 1e6;
}

TTimes MedianOf(const QString& aFile, const QString& aStore, int aRuns)
{
    std::vector<double> read, import, save;
    int added = 0;
    for (int r = 0; r < aRuns; ++r) {
        const TTimes t = ImportOnce(aFile, aStore);
        read.push_back(t.Read);
        import.push_back(t.Import);
        save.push_back(t.Save);
        added = t.Added;
    }
    return {Median(read), Median(import), Median(save), added};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size())
        runs = std::max(1, args[i + 1].toInt());
    const QString data = QStringLiteral(NORVADEL_SOURCE_DIR "/tests/data/");
    QTemporaryDir temp;
    const QString book = data + QStringLiteral("xlsx/history.xlsx");
    const TTimes sheet = MedianOf(book, temp.filePath("sheet.inx"), runs);
    const TTimes text = MedianOf(data + QStringLiteral("megasena-history.tsv"), temp.filePath("text.inx"), runs);
    std::vector<double> unzips;
    for (int r = 0; r < runs; ++r)
        unzips.push_back(UnzipOnce(book));
    const double unzip = Median(unzips);
    std::printf("Contest import, whole history, median of %d runs, ms\n", runs);
    std::printf("%-28s %9s %8s %8s %8s %8s\n", "file", "contests", "read", "import", "save", "total");
    for (const auto& [name, t] :
         {std::pair{"history.xlsx (spreadsheet)", sheet}, std::pair{"history.tsv (text)", text}})
        std::printf("%-28s %9d %8.1f %8.1f %8.1f %8.1f\n", name, t.Added, t.Read, t.Import, t.Save,
                    t.Read + t.Import + t.Save);
    std::printf("%-28s %9s %8.1f\n", "  xlsx: unzipping its parts", "", unzip);
    std::printf("%-28s %9s %8.1f\n", "  xlsx: reading its XML", "", sheet.Read - unzip);
    const double ratio = (sheet.Read + sheet.Import + sheet.Save) / (text.Read + text.Import + text.Save);
    // The spreadsheet is downloaded, untrusted input: it has one reader, QXmlStreamReader, and its
    // cost over the text import is shown here rather than held to the old 2 x of a hand-made one.
    std::printf("spreadsheet / text: %.2f x (XML read by QXmlStreamReader alone)\n", ratio);
    return 0;
}
