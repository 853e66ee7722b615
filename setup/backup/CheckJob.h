// Reads a backup file through to its end before anything is restored from it: a complete dump of
// the register (all eight tables, the closing line) with the date it was made and its rows.
#pragma once

#include "DumpScanner.h"
#include "Job.h"

#include <memory>

namespace backup {

class GzipReader;

class CheckJob : public Job {
    Q_OBJECT
public:
    explicit CheckJob(const QString& file, QObject* parent = nullptr);
    ~CheckJob() override;

    void cancel() override;
    // Once done: rows per table and when the backup was made (the file's time when the dump
    // does not say).
    const DumpSummary& summary() const { return m_summary; }

protected:
    void begin() override;

private:
    void step();

    QString m_file;
    std::unique_ptr<GzipReader> m_reader;
    DumpScanner m_scanner;
    DumpSummary m_summary;
};

} // namespace backup

namespace backup {

// "2024.05.03. 17:15": when a backup was made, as the operator reads it.
QString madeAt(const DumpSummary& summary);
// The Yes/No question before a restore: the backup's date and its lots, owners, shares and
// payments.
QString restoreQuestion(const DumpSummary& summary);

} // namespace backup
