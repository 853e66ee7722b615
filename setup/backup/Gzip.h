// gzip files read and written in slices: the compressed backup file.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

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

// Compresses text into a device in gzip format: gzip's own default level, or its fastest.
class GzipWriter {
public:
    enum class Level { Default, Fastest };
    explicit GzipWriter(QIODevice& device, Level level = Level::Default);
    ~GzipWriter();
    GzipWriter(const GzipWriter&) = delete;
    GzipWriter& operator=(const GzipWriter&) = delete;

    void write(const char* data, qsizetype size); // throws BackupError when the device fails
    void finish();                                // writes the end of the stream

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace backup
