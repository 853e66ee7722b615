/*
 * Wraps zlib for the two ways a backup is read as gzip. GzipReader opens a file through zlib's gz
 * file layer, which also passes an uncompressed file through unchanged, and hands it out in
 * slices; it estimates progress by comparing the compressed offset with the file size taken at
 * opening. GzipInflater keeps one z_stream across calls and returns whatever text each arbitrary
 * chunk of input yields. Both turn zlib failures into BackupError, so callers deal with one
 * exception type.
 */
#include "Gzip.h"

#include "BackupError.h"

#include <QFileInfo>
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
    // The size is taken once here and only serves fraction(); a size of 0 makes fraction() report
    // 1.0 straight away.
    d->size = QFileInfo(path).size();
    d->file = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!d->file)
        throw BackupError(QStringLiteral("A fájl nem nyitható meg: %1").arg(path));
    // zlib accepts a buffer size only before the first read, so this has to follow gzopen at once.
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
    // A cut-off stream does not always make gzread return -1: it can return the bytes it got while
    // gzerror reports an error, so both checks are needed.
    if (n < 0 || (error != Z_OK && error != Z_STREAM_END)) {
        if (error == Z_ERRNO)
            throw BackupError(QStringLiteral("A mentésfájl nem olvasható."));
        throw BackupError(kDamaged);
    }
    // n can be below max; a result of 0 gives the empty array that tells the caller the end has
    // been reached.
    out.truncate(n);
    return out;
}

double GzipReader::fraction() const {
    if (d->size <= 0)
        return 1.0;
    const z_off_t offset = gzoffset(d->file);
    // For example, 30 MB consumed of a 120 MB file gives 0.25; zlib's read-ahead can push the
    // offset past the true position, hence the cap at 1.0.
    return offset < 0 ? 0.0 : qMin(1.0, double(offset) / double(d->size));
}

struct GzipInflater::Impl {
    z_stream stream{};
    bool finished = false;
};

GzipInflater::GzipInflater() : d(std::make_unique<Impl>()) {
    // A window of 15 plus 16 selects the largest window and accepts only the gzip wrapper, with
    // its trailing checksum.
    if (inflateInit2(&d->stream, 15 + 16) != Z_OK)
        throw BackupError(QStringLiteral("Nincs elég memória a kitömörítéshez."));
}

GzipInflater::~GzipInflater() {
    inflateEnd(&d->stream);
}

QByteArray GzipInflater::inflate(const char* data, qsizetype size) {
    QByteArray out;
    d->stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    // next_in points into the caller's buffer for this call only, so the loop must use up all
    // input before it returns.
    d->stream.avail_in = uInt(size);
    char buffer[256 * 1024];
    while (!d->finished) {
        d->stream.next_out = reinterpret_cast<Bytef*>(buffer);
        d->stream.avail_out = sizeof buffer;
        // With a fresh output buffer, Z_BUF_ERROR can only mean that no input is left, which is
        // not a failure here.
        const int rc = ::inflate(&d->stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
            throw BackupError(QStringLiteral("A tömörített mentés hibás."));
        out.append(buffer, qsizetype(sizeof buffer - d->stream.avail_out));
        if (rc == Z_STREAM_END)
            d->finished = true;
        else if (rc == Z_BUF_ERROR || (d->stream.avail_in == 0 && d->stream.avail_out != 0))
            break; // all input taken, all output given
    }
    if (d->finished && d->stream.avail_in > 0) // anything after the end belongs to no backup
        throw BackupError(QStringLiteral("A tömörített mentés hibás."));
    return out;
}

bool GzipInflater::finished() const {
    return d->finished;
}

} // namespace backup
