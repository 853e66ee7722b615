// Prepares a 20 000-row report (one line per row, page header, page footer, summary) and writes it
// to PDF. Prints the wall time of each step and the peak resident memory.
#include "conv/Conventions.h"
#include "report/Preparer.h"
#include "report/Renderer.h"
#include "report/TemplateParser.h"
#include "report/Variables.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int rowCount = 20000;

// The report template, parsed in main under the name bench.frf: a page header, a master band
// walked over frDBDataSet12, a summary and a page footer. Its ZTable4 and ZQ70 fields are answered
// by Payments::fieldText, and v_nap comes from the variables set in main.
const char* const templateText = R"frf(
[Page]
margins = 15 10 10 10
font = Arial,9

[PageHeader height=30]
text x=0 y=0 w=185 h=7 align=center font=Arial,14,bold "Haszonbérleti szerzödés"
text x=0 y=8 w=185 font=Arial,10,bold "[ZTable4."bNev"]"
text x=0 y=13 w=120 "Adószáma: [ZTable4."bAdoszam"]"
text x=135 y=13 w=50 align=right "[PAGE#].lap"
text x=0 y=19 w=185 h=6 align=center font=Arial,12,bold "[v_nap] napi pénztár kiadási jelentés"
line x=0 y=26 w=185 width=0.3
text x=0 y=26.5 w=25 font=Arial,9,bold "Bizonylat"
text x=25 y=26.5 w=55 font=Arial,9,bold "Név"
text x=80 y=26.5 w=22 font=Arial,9,bold "Dátum"
text x=102 y=26.5 w=53 font=Arial,9,bold "Szöveg"
text x=155 y=26.5 w=30 align=right font=Arial,9,bold "Kifizetés (Ft)"

[MasterData dataset=frDBDataSet12 height=4.5]
text x=0 y=0.3 w=25 "KI [ZQ70."kBizszam"]"
text x=25 y=0.3 w=55 "[ZQ70."jNeve"]"
text x=80 y=0.3 w=22 "[ZQ70."kDatum"]"
text x=102 y=0.3 w=53 "[ZQ70."kSzoveg"]"
text x=155 y=0.3 w=30 align=right "[ZQ70."kKiFt"|0]"

[Summary height=12]
line x=0 y=1 w=185 width=0.3
text x=0 y=3 w=150 font=Arial,9,bold "Tételek száma: [COUNT]"
text x=135 y=3 w=50 align=right font=Arial,9,bold "[SUM(ZQ70."kKiFt")|0] Ft"

[PageFooter height=6]
line x=0 y=0 w=185
text x=0 y=1 w=120 font=Arial,8 "Készült: [DATE] [TIME]"
text x=135 y=1 w=50 align=right font=Arial,8 "[PAGE#].lap"
)frf";

// Payments generated in memory, walked as frDBDataSet12 over ZQ70.
class Payments : public report::Environment, public report::DataSet {
public:
    // Every row is built here, before any timer starts, so the timings leave out generation and
    // the memory baseline already holds the rows. Row i=30 gets number 1030, the third of the four
    // names (30 % 4 = 2), date 2024.03.03 (1 + 30 % 28 = 3, padded to two digits) and amount 1000
    // + 1110 % 90000 = 2110.
    Payments() {
        const QStringList names = {QStringLiteral("Kovács Ödön"), QStringLiteral("Szűcs Éva"),
                                   QStringLiteral("Őri Árpád"), QStringLiteral("Űrös Ilona")};
        rows_.reserve(rowCount);
        for (int i = 0; i < rowCount; ++i)
            rows_.push_back({QString::number(1000 + i), names.at(i % names.size()),
                             QStringLiteral("2024.03.%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                             QStringLiteral("Bérleti díj %1").arg(2000 + i % 24),
                             QString::number(1000 + (i * 37) % 90000)});
    }
    // Template variables are looked up in the public variables member, which main fills before
    // preparing.
    QVariant variable(const QString& name) const override { return variables.value(name); }
    report::Variables variables;

    void first() override { row_ = 0; }
    void next() override { ++row_; }
    // The walk ends once the cursor passes the last row; with no rows, eof is true right after
    // first.
    bool eof() const override { return row_ >= rows_.size(); }
    // Only the dataset name used by the master band resolves to this object; any other name gives
    // nullptr.
    report::DataSet* dataSet(const QString& name) override {
        return name == QLatin1String("frDBDataSet12") ? this : nullptr;
    }
    // ZTable4 gives two fixed values, and ZQ70 gives the current row's column, found by the
    // field's position in fields. Any other component or field gives nullopt. Once eof holds it
    // returns an empty string, so a read after the walk never indexes past rows_.
    std::optional<QString> fieldText(const QString& component, const QString& field) override {
        if (component == QLatin1String("ZTable4")) {
            if (field == QLatin1String("bNev"))
                return QStringLiteral("Őrségi Vadásztársaság");
            if (field == QLatin1String("bAdoszam"))
                return QStringLiteral("12345678-1-18");
            return std::nullopt;
        }
        if (component != QLatin1String("ZQ70"))
            return std::nullopt;
        // The order matches the five columns pushed in the constructor: kBizszam is column 0 and
        // kKiFt is column 4.
        static const QStringList fields = {"kBizszam", "jNeve", "kDatum", "kSzoveg", "kKiFt"};
        const int column = fields.indexOf(field);
        if (column < 0)
            return std::nullopt;
        return eof() ? QString() : rows_.at(row_).at(column);
    }

private:
    std::vector<QStringList> rows_;
    // The cursor is reset by first and advanced by next, and fieldText reads it only after
    // checking eof.
    std::size_t row_ = 0;
};

// ru_maxrss is the peak resident size in kilobytes on Linux, so dividing by 1024 gives megabytes.
// Being a peak, it never falls between calls.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen is only a default; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    conv::installProcessWide();
    // The temporary directory and the PDF inside it are removed when dir is destroyed at the end
    // of main; a path given as the first argument keeps the file.
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : dir.filePath(QStringLiteral("bench_report.pdf"));

    Payments payments;
    payments.variables.set(QStringLiteral("v_nap"), QStringLiteral("2024.03.01"));
    // This is taken after the rows exist, so the later peak shows what preparing and rendering add
    // on top of it.
    const double baseline = peakMegabytes();

    QElapsedTimer total;
    total.start();
    // Parsing counts toward the total but falls outside both step timers.
    const report::Template tmpl =
        report::TemplateParser::parse(QString::fromUtf8(templateText), QStringLiteral("bench.frf"));
    QElapsedTimer step;
    step.start();
    const report::Prepared prepared = report::Preparer(tmpl, payments).run();
    // restart returns the preparation time and at the same moment starts timing the PDF write.
    const qint64 prepareMs = step.restart();
    report::Renderer(prepared).writePdf(path);
    const qint64 pdfMs = step.elapsed();
    const qint64 totalMs = total.elapsed();

    std::printf("report rows:          %d\n", rowCount);
    std::printf("pages:                %d\n", prepared.pageCount());
    std::printf("prepare:              %lld ms\n", static_cast<long long>(prepareMs));
    std::printf("write PDF:            %lld ms\n", static_cast<long long>(pdfMs));
    std::printf("total wall time:      %lld ms (target < 5000 ms)\n",
                static_cast<long long>(totalMs));
    // The file size is read while dir still exists, before main returns and the directory is
    // removed.
    std::printf("PDF size:             %.1f MB\n", QFileInfo(path).size() / 1048576.0);
    std::printf("peak memory (maxrss): %.1f MB (target < 300 MB; %.1f MB before preparing)\n",
                peakMegabytes(), baseline);
    return 0;
}
