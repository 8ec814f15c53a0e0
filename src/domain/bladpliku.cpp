/*
 * Turns a failed write into a cause in Polish. opis_bledu_systemowego maps errno values to
 * phrases. blad_systemowy_zapisu keeps an errno that has a phrase; otherwise it probes the
 * target's folder for the usual causes. przyczyna_bledu_zapisu prefers that system phrase and
 * falls back to the kind of Qt error, with Qt's own text added.
 */
#include "bladpliku.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

#include <unistd.h>

namespace {

// Less than this left on the disk after a failed write counts as full: a file system keeps a
// few blocks for itself and reports them as available.
constexpr qint64 PrawiePelny = 64 * 1024;

} // namespace

QString opis_bledu_systemowego(int errnum)
{
    switch (errnum) {
    case ENOSPC:
        return QStringLiteral("brak miejsca na dysku");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("brak miejsca na dysku (wyczerpany przydział użytkownika)");
#endif
    case EROFS:
        return QStringLiteral("dysk jest tylko do odczytu");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak prawa zapisu");
    case ENOENT:
        return QStringLiteral("folder nie istnieje");
    case ENOTDIR:
        return QStringLiteral("ścieżka prowadzi przez plik, a nie folder");
    case EISDIR:
        return QStringLiteral("pod tą nazwą jest folder");
    case ENAMETOOLONG:
        return QStringLiteral("za długa nazwa pliku");
    case EFBIG:
        return QStringLiteral("plik jest za duży dla tego dysku");
    case EIO:
        return QStringLiteral("błąd odczytu lub zapisu dysku");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("za dużo otwartych plików");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("plik jest używany przez inny program");
    default:
        return QString();
    }
}

int blad_systemowy_zapisu(const QString& sciezka, int errnum)
{
    // A number without a phrase, 0 included, is replaced by whatever the folder shows now.
    if (!opis_bledu_systemowego(errnum).isEmpty())
        return errnum;
    const QString folder = QFileInfo(sciezka).absolutePath();
    const QFileInfo info(folder);
    // The checks go from the coarsest cause down: missing folder, not a folder, read-only mount,
    // no write access, almost no space. The first one that matches wins.
    if (!info.exists())
        return ENOENT;
    if (!info.isDir())
        return ENOTDIR;
    const QStorageInfo dysk(folder);
    if (dysk.isValid() && dysk.isReadOnly())
        return EROFS;
    // errno is cleared so that the value read after a failed access belongs to that call. Only
    // EROFS is kept apart; any other refusal becomes EACCES.
    errno = 0;
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return errno == EROFS ? EROFS : EACCES;
    // A negative count is not taken as full, but anything under 64 KiB left is.
    if (dysk.isValid() && dysk.bytesAvailable() >= 0 && dysk.bytesAvailable() < PrawiePelny)
        return ENOSPC;
    return 0;
}

QString przyczyna_bledu_zapisu(const QString& sciezka, int errnum, QFileDevice::FileError blad, const QString& opisQt)
{
    const QString systemowy = opis_bledu_systemowego(blad_systemowy_zapisu(sciezka, errnum));
    if (!systemowy.isEmpty())
        return systemowy;
    QString rodzaj;
    switch (blad) {
    case QFileDevice::OpenError:
        rodzaj = QStringLiteral("nie można otworzyć pliku");
        break;
    case QFileDevice::PermissionsError:
        rodzaj = QStringLiteral("brak prawa zapisu");
        break;
    case QFileDevice::RenameError:
        rodzaj = QStringLiteral("nie można zastąpić pliku nowym");
        break;
    case QFileDevice::ResourceError:
        rodzaj = QStringLiteral("brak zasobów systemu");
        break;
    default:
        rodzaj = QStringLiteral("błąd zapisu");
        break;
    }
    // The system's own text (in English) helps whoever is asked for help; "Unknown error"
    // does not.
    const QString qt = opisQt.trimmed();
    // Example: with no system phrase and Qt's text "Unknown error", an OpenError gives only "nie
    // można otworzyć pliku"; any other non-empty text is added in parentheses.
    if (!qt.isEmpty() && qt != QLatin1String("Unknown error"))
        return rodzaj + QStringLiteral(" (") + qt + u')';
    return rodzaj;
}

QString przyczyna_bledu_zapisu(const QFileDevice& plik, int errnum)
{
    return przyczyna_bledu_zapisu(plik.fileName(), errnum, plik.error(), plik.errorString());
}
