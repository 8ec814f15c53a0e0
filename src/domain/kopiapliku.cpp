/*
 * Builds a backup name beside the file: its base name, an underscore, a minute timestamp, then its
 * suffix plus ".bak". When that name exists, "_2", "_3" and so on are tried until one is free.
 */
#include "domain/kopiapliku.h"

#include <QDir>
#include <QFileInfo>

QString nazwa_kopii_zapasowej(const QString& sciezka, const QDateTime& kiedy)
{
    const QFileInfo fi(sciezka);
    const QString baza = fi.completeBaseName() + u'_' + kiedy.toString(QStringLiteral("yyyy-MM-dd_HHmm"));
    const QString rozszerzenie = (fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix()) + QStringLiteral(".bak");
    const QDir katalog = fi.absoluteDir();
    QString kandydat = katalog.absoluteFilePath(baza + rozszerzenie);
    for (int n = 2; QFileInfo::exists(kandydat); ++n)
        kandydat = katalog.absoluteFilePath(baza + u'_' + QString::number(n) + rozszerzenie);
    return kandydat;
}
