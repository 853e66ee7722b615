/*
 * Reads a gzip backup in slices on the event loop and feeds the text to a DumpScanner, which
 * throws BackupError on anything that is not a whole register dump. begin checks the file and
 * schedules the first step; each step reads one slice, reports progress and schedules itself again
 * until the reader returns nothing, then takes the scanner's summary. The wording helpers turn a
 * checked summary into text for the operator.
 */
#include "CheckJob.h"

#include "BackupError.h"
#include "Gzip.h"

#include <QFileInfo>
#include <QTimer>

namespace backup {

namespace {
// Text read per turn of the event loop: a few milliseconds of work.
constexpr qsizetype kSlice = 2 * 1024 * 1024;
} // namespace

CheckJob::CheckJob(const QString& file, QObject* parent) : m_file(file) {
    setParent(parent);
}

CheckJob::~CheckJob() = default;

void CheckJob::begin() {
    setPhase(QStringLiteral("A mentés ellenőrzése: %1").arg(QFileInfo(m_file).fileName()));
    const QFileInfo info(m_file);
    // A missing file, or a folder in its place, fails the job from begin.
    if (!info.isFile())
        throw BackupError(QStringLiteral("A fájl nem található: %1").arg(m_file));
    m_reader = std::make_unique<GzipReader>(m_file);
    // Each slice runs on its own turn of the event loop, so the interface keeps responding during
    // a long check.
    QTimer::singleShot(0, this, &CheckJob::step);
}

void CheckJob::step() {
    if (outcome() != Outcome::Running)
        return;
    try {
        const QByteArray text = m_reader->read(kSlice);
        // Empty text means the end of the decompressed data; finish then checks the closing line
        // and that every table is there.
        if (!text.isEmpty()) {
            m_scanner.feed(text.constData(), text.size());
            setProgress(int(m_reader->fraction() * 100));
            QTimer::singleShot(0, this, &CheckJob::step);
            return;
        }
        m_summary = m_scanner.finish();
    } catch (const BackupError& e) {
        // The reader is released before finishing so the file is closed on failure as well.
        m_reader.reset();
        finish(Outcome::Failed, e.message());
        return;
    }
    m_reader.reset();
    // A closing line whose time does not parse leaves completedAt invalid; the file's modification
    // time is used instead.
    if (!m_summary.completedAt.isValid())
        m_summary.completedAt = QFileInfo(m_file).lastModified();
    finish(Outcome::Done);
}

void CheckJob::cancel() {
    // After finish the next queued step sees an outcome other than Running and returns, which ends
    // the chain of steps.
    m_reader.reset();
    finish(Outcome::Cancelled, QStringLiteral("Az ellenőrzés megszakítva."));
}

} // namespace backup

#include "conv/Conventions.h"

namespace backup {

QString madeAt(const DumpSummary& summary) {
    return summary.completedAt.toString(QStringLiteral("yyyy.MM.dd. HH:mm"));
}

QString restoreQuestion(const DumpSummary& summary) {
    const auto rows = [&summary](const char* table) {
        // Row counts shown as whole numbers in the program's number format.
        return conv::displayNumber(double(summary.rowsOf(QLatin1String(table))), 0);
    };
    // The tables hrsz, tulaj, hanyad and kifiz fill the four counts in that order.
    return QStringLiteral("Visszatölti a %1 időpontban készült mentést?\n\n"
                          "A mentésben %2 helyrajzi szám, %3 tulajdonos, %4 hányad és %5 "
                          "kifizetés van.\n\n"
                          "A jelenlegi adatok helyére a mentés adatai kerülnek. Előtte a "
                          "jelenlegi adatokról automatikus mentés készül.")
        .arg(madeAt(summary), rows("hrsz"), rows("tulaj"), rows("hanyad"), rows("kifiz"));
}

} // namespace backup
