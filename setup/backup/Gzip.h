// Reading gzip: a backup file in slices, and what gzip writes as it comes.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace backup {

// Reads a gzip file (a plain file reads as it is). Throws BackupError on a read error or a
// damaged or cut-off compressed stream.
class GzipReader {
public:
    explicit GzipReader(const QString& path);
    ~GzipReader();
    GzipReader(const GzipReader&) = delete;
    GzipReader& operator=(const GzipReader&) = delete;

    // Up to max bytes of text; empty at the end.
    QByteArray read(qsizetype max);
    // How much of the file has been read, 0..1.
    double fraction() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Decompresses a gzip stream as it arrives, to read what a compressor wrote.
class GzipInflater {
public:
    GzipInflater();
    ~GzipInflater();
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;

    // The text of the next compressed bytes; throws BackupError for a damaged stream.
    QByteArray inflate(const char* data, qsizetype size);
    // True once the stream's end (with its checksum) has been read.
    bool finished() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace backup
