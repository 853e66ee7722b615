#include "Gzip.h"

#include "BackupError.h"

#include <QFileInfo>
#include <QIODevice>
#include <zlib.h>

namespace backup {

namespace {
const QString kDamaged = QStringLiteral(
    "A mentésfájl sérült vagy csonka (a tömörített adat megszakad), ezért nem tölthető vissza.");
}

struct GzipReader::Impl {
    gzFile file = nullptr;
    qint64 size = 0;
};

GzipReader::GzipReader(const QString& path) : d(std::make_unique<Impl>()) {
    d->size = QFileInfo(path).size();
    d->file = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!d->file)
        throw BackupError(QStringLiteral("A fájl nem nyitható meg: %1").arg(path));
    gzbuffer(d->file, 256 * 1024);
}

GzipReader::~GzipReader() {
    if (d->file)
        gzclose(d->file);
}

QByteArray GzipReader::read(qsizetype max) {
    QByteArray out(max, Qt::Uninitialized);
    const int n = gzread(d->file, out.data(), unsigned(max));
    int error = Z_OK;
    gzerror(d->file, &error);
    if (n < 0 || (error != Z_OK && error != Z_STREAM_END)) {
        if (error == Z_ERRNO)
            throw BackupError(QStringLiteral("A mentésfájl nem olvasható."));
        throw BackupError(kDamaged);
    }
    out.truncate(n);
    return out;
}

double GzipReader::fraction() const {
    if (d->size <= 0)
        return 1.0;
    const z_off_t offset = gzoffset(d->file);
    return offset < 0 ? 0.0 : qMin(1.0, double(offset) / double(d->size));
}

struct GzipWriter::Impl {
    QIODevice* device = nullptr;
    z_stream stream{};
    QByteArray buffer = QByteArray(256 * 1024, Qt::Uninitialized);

    void drain(int flush) {
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            const qint64 produced = buffer.size() - qint64(stream.avail_out);
            if (produced > 0 && device->write(buffer.constData(), produced) != produced)
                throw BackupError(
                    QStringLiteral("A mentésfájl nem írható: %1").arg(device->errorString()));
        } while (stream.avail_out == 0);
    }
};

GzipWriter::GzipWriter(QIODevice& device, Level level) : d(std::make_unique<Impl>()) {
    d->device = &device;
    // 15 + 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&d->stream, level == Level::Fastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION,
                     Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw BackupError(QStringLiteral("Nincs elég memória a tömörítéshez."));
}

GzipWriter::~GzipWriter() {
    deflateEnd(&d->stream);
}

void GzipWriter::write(const char* data, qsizetype size) {
    d->stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    d->stream.avail_in = uInt(size);
    d->drain(Z_NO_FLUSH);
}

void GzipWriter::finish() {
    d->stream.next_in = nullptr;
    d->stream.avail_in = 0;
    d->drain(Z_FINISH);
}

} // namespace backup
