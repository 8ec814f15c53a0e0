#include "emptydb_support.h"

#include "store/schema.h"

#include <QFile>
#include <QTemporaryDir>

bool copyEmptyDatabase(const QString& path)
{
    static QTemporaryDir dir;
    static const QString made = [] {
        const QString p = dir.filePath(QStringLiteral("template.mdb"));
        QString error;
        if (!schema::createEmptyDatabase(p, &error)) {
            qWarning("empty database not made: %s", qPrintable(error));
            return QString();
        }
        return p;
    }();
    if (made.isEmpty())
        return false;
    QFile::remove(path);
    return QFile::copy(made, path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
