#include "ziparchive.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QString libzipError(zip_t* za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

// Whether libzip's error comes from writing the archive (its temporary file, the writes, the
// final rename) rather than from reading the packed file, and the errno behind it.
ArchiveWriteError writeErrorOf(zip_error_t* ze)
{
    switch (zip_error_code_zip(ze)) {
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE:
        return {true, zip_error_system_type(ze) == ZIP_ET_SYS ? zip_error_code_system(ze) : 0};
    default:
        return {};
    }
}

// A name in the target folder that nothing uses yet; the leading dot keeps a half-written
// archive out of the user's sight while it grows.
QString temporaryNameFor(const QString& zipPath)
{
    const QFileInfo target(zipPath);
    for (;;) {
        const QString candidate = target.dir().filePath(
            QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// The temporary archive and whatever libzip kept beside it under the same name (it writes
// "<name>.XXXXXX" and renames it): after a failure nothing of them may stay.
void removeTemporary(const QString& temp)
{
    QFile::remove(temp);
    const QFileInfo t(temp);
    const QDir dir = t.dir();
    for (const QString& name : dir.entryList({t.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
}

} // namespace

bool zipOneFile(const QString& zipPath, const QString& filePath, const QString& entryName, QString* error,
                ArchiveWriteError* writeError)
{
    if (writeError)
        *writeError = {};
    if (QFileInfo::exists(zipPath))
        return fail(error, QStringLiteral("%1 already exists").arg(zipPath));
    const QFileInfo source(filePath);
    if (!source.isFile() || !source.isReadable())
        return fail(error, QStringLiteral("%1 cannot be read").arg(filePath));

    const QString temp = temporaryNameFor(zipPath);
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        const QString why = QString::fromLocal8Bit(zip_error_strerror(&ze));
        // Nothing is read before the archive is closed: this is the archive's side.
        if (writeError)
            *writeError = {true, zip_error_system_type(&ze) == ZIP_ET_SYS ? zip_error_code_system(&ze) : 0};
        zip_error_fini(&ze);
        return fail(error, QStringLiteral("%1: %2").arg(temp, why));
    }

    // A file source: libzip reads the file itself when the archive is closed, so nothing of
    // ours has to outlive this function.
    zip_source_t* src = zip_source_file(za, QFile::encodeName(filePath).constData(), 0, -1);
    if (!src) {
        const QString why = libzipError(za);
        zip_discard(za);
        removeTemporary(temp);
        return fail(error, QStringLiteral("%1: %2").arg(filePath, why));
    }
    if (zip_file_add(za, entryName.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
        const QString why = libzipError(za);
        zip_source_free(src);
        zip_discard(za);
        removeTemporary(temp);
        return fail(error, QStringLiteral("%1: %2").arg(entryName, why));
    }
    if (zip_close(za) != 0) {
        const QString why = libzipError(za);
        if (writeError)
            *writeError = writeErrorOf(zip_get_error(za));
        zip_discard(za);
        removeTemporary(temp);
        return fail(error, QStringLiteral("%1: %2").arg(temp, why));
    }
    // QFile::rename never replaces an existing file, so an archive made meanwhile under the
    // same name survives.
    errno = 0;
    if (!QFile::rename(temp, zipPath)) {
        if (writeError)
            *writeError = {true, errno};
        removeTemporary(temp);
        return fail(error, QStringLiteral("%1 could not be renamed to %2").arg(temp, zipPath));
    }
    return true;
}
