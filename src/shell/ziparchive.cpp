#include "ziparchive.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

} // namespace

bool zipOneFile(const QString& zipPath, const QString& filePath, const QString& entryName, QString* error)
{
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
        zip_error_fini(&ze);
        return fail(error, QStringLiteral("%1: %2").arg(temp, why));
    }

    // A file source: libzip reads the file itself when the archive is closed, so nothing of
    // ours has to outlive this function.
    zip_source_t* src = zip_source_file(za, QFile::encodeName(filePath).constData(), 0, -1);
    if (!src) {
        const QString why = libzipError(za);
        zip_discard(za);
        QFile::remove(temp);
        return fail(error, QStringLiteral("%1: %2").arg(filePath, why));
    }
    if (zip_file_add(za, entryName.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
        const QString why = libzipError(za);
        zip_source_free(src);
        zip_discard(za);
        QFile::remove(temp);
        return fail(error, QStringLiteral("%1: %2").arg(entryName, why));
    }
    if (zip_close(za) != 0) {
        const QString why = libzipError(za);
        zip_discard(za);
        QFile::remove(temp);
        return fail(error, QStringLiteral("%1: %2").arg(temp, why));
    }
    // QFile::rename never replaces an existing file, so an archive made meanwhile under the
    // same name survives.
    if (!QFile::rename(temp, zipPath)) {
        QFile::remove(temp);
        return fail(error, QStringLiteral("%1 could not be renamed to %2").arg(temp, zipPath));
    }
    return true;
}
