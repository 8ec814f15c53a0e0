/*
 * Thin wrappers over Qt desktop, process and random services, so callers never touch those
 * classes. Each function stands alone, with no shared state.
 */
#include "platform.h"

#include "blankor_version.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>

QString wersja_programu()
{
    return QString::asprintf("%d.%d.%d.%d", BLANKOR_VERSION_MAJOR, BLANKOR_VERSION_MINOR,
                             BLANKOR_VERSION_PATCH, BLANKOR_VERSION_TWEAK);
}

bool otworz_dokument(const QString& pathOrAddress)
{
    // A name that exists on disk becomes an absolute file URL, so a relative path is not guessed
    // as a web address. Anything else goes through Qt's user-input guessing.
    const QUrl url = QFileInfo::exists(pathOrAddress) ? QUrl::fromLocalFile(QFileInfo(pathOrAddress).absoluteFilePath())
                                                      : QUrl::fromUserInput(pathOrAddress);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool uruchom_program(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

QString losowe_cyfry(int n)
{
    QString s;
    // qMax keeps reserve off a negative count; the loop then adds nothing and the result is empty.
    s.reserve(qMax(0, n));
    for (int i = 0; i < n; ++i)
        s.append(QChar(u'0' + QRandomGenerator::global()->bounded(9)));
    return s;
}
