#include "frmarchiwum.h"

#include "ziparchive.h"

#include "domain/bladpliku.h"
#include "domain/inifile.h"
#include "domain/lockfile.h"
#include "domain/platform.h"
#include "domain/texthelpers.h"
#include "store/connection.h"
#include "store/engine.h"
#include "ui/filedialogservice.h"
#include "ui/messageservice.h"
#include "ui/windowhelpers.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>

namespace {

const QString kIni = QStringLiteral("ust_przelew.ini");
const QString kSekcja = QStringLiteral("archiwum");
const QString kKlucz = QStringLiteral("sciezka");
const QString kBlad = QStringLiteral("Błąd - zobaczy czy program nie jest uruchomiony na innych stanowiskach");

// Different digits are drawn this many times before a full day's folder is given up on.
constexpr int kProbyNazwy = 100;

class KursorCzekania {
public:
    KursorCzekania() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~KursorCzekania() { QApplication::restoreOverrideCursor(); }
    KursorCzekania(const KursorCzekania&) = delete;
    KursorCzekania& operator=(const KursorCzekania&) = delete;
};

const QString kWpisDumpa = QStringLiteral("przDB.dump");
const QString kKoniecSerwera = QStringLiteral(
    "Archiwum zawiera kopię bazy danych z serwera (plik przDB.dump zrobiony programem pg_dump); "
    "bazę odtwarza się z niego programem pg_restore.");

QString domyslnyKatalog(const ProgramFolder& folder)
{
    return katalog_z_separatorem(folder.tmpDir());
}

// pg_dump of the PostgreSQL client (Debian postgresql-client): on the path, or the newest one
// installed beside a server.
QString programPgDump()
{
    const QString naSciezce = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (!naSciezce.isEmpty())
        return naSciezce;
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList wersje = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(wersje.begin(), wersje.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& w : wersje) {
        const QString p = lib.filePath(w + QStringLiteral("/bin/pg_dump"));
        if (QFileInfo(p).isExecutable())
            return p;
    }
    return {};
}

// The message for a failed write into the folder of `sciezka` when its cause is one the user
// can act on: the disk full, the folder missing, no right to write there. Empty otherwise:
// those keep the general message, which names the usual case of the file held elsewhere.
QString znana_przyczyna(const QString& sciezka, int errnum, const QString& skutek)
{
    const int e = blad_systemowy_zapisu(sciezka, errnum);
    const int znane[] = {ENOSPC, EDQUOT, EROFS, EACCES, EPERM, ENOENT};
    if (std::find(std::begin(znane), std::end(znane), e) == std::end(znane))
        return {};
    QString opis = opis_bledu_systemowego(e);
    opis[0] = opis[0].toUpper();
    return opis + QStringLiteral(" - ") + skutek;
}

} // namespace

TfrmArchiwum::TfrmArchiwum(const ProgramFolder& folder, TGlAdoCn_mod& cn, QWidget* parent)
    : QDialog(parent)
    , m_folder(folder)
    , m_cn(cn)
{
    setObjectName(QStringLiteral("frmArchiwum"));
    setWindowTitle(QStringLiteral("Archiwizacja"));

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    tabs->addTab(page, QStringLiteral("Archiwizacja"));

    auto* label = new QLabel(QStringLiteral("Ścieżka do archiwum"));
    label->setObjectName(QStringLiteral("path_arch_edtLabel"));
    m_sciezka = new QLineEdit;
    m_sciezka->setObjectName(QStringLiteral("path_arch_edt"));
    m_sciezka->setMinimumWidth(420);
    label->setBuddy(m_sciezka);
    auto* wybierz = new QPushButton(QStringLiteral("..."));
    wybierz->setObjectName(QStringLiteral("sciezka_wybor_btn"));
    auto* archiwizujBtn = new QPushButton(QStringLiteral("Archiwizuj"));
    archiwizujBtn->setObjectName(QStringLiteral("archiwizuj_btn"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_sciezka, 1);
    pathRow->addWidget(wybierz);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(label);
    pageLayout->addLayout(pathRow);
    pageLayout->addWidget(archiwizujBtn, 0, Qt::AlignLeft);
    pageLayout->addStretch(1);

    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"));
    zamknij->setObjectName(QStringLiteral("BitBtn1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(zamknij);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    for (QPushButton* b : {wybierz, archiwizujBtn, zamknij})
        b->setAutoDefault(false);
    bez_klawiszy_dialogu(this);

    connect(wybierz, &QPushButton::clicked, this, &TfrmArchiwum::wybierz_katalog);
    connect(archiwizujBtn, &QPushButton::clicked, this, &TfrmArchiwum::archiwizuj);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);

    m_sciezka->setText(czytaj_ini(m_folder, kIni, kSekcja, kKlucz, domyslnyKatalog(m_folder)));
}

QString TfrmArchiwum::nazwa_archiwum(const QString& katalog, const QDate& dzien)
{
    return katalog + dzien.toString(QStringLiteral("yyyyMMdd")) + u'_' + losowe_cyfry(4) + QStringLiteral(".zip");
}

void TfrmArchiwum::done(int result)
{
    // Written as it stands, an empty field included: that is what the user left there.
    if (!zapisz_ini(m_folder, kIni, kSekcja, kKlucz, m_sciezka->text().trimmed()))
        qWarning().noquote() << "Archive folder not saved in" << m_folder.path(kIni);
    QDialog::done(result);
}

void TfrmArchiwum::wybierz_katalog()
{
    const QString katalog = FileDialogService::existingDirectory(this, QStringLiteral("Wybierz katalog"),
                                                                 m_sciezka->text().trimmed());
    // A cancelled chooser gives the empty text, which empties the field.
    m_sciezka->setText(katalog_z_separatorem(katalog));
}

void TfrmArchiwum::archiwizuj()
{
    // The server stays the authority and keeps serving the other workstations: it is dumped
    // while the connection stays open.
    if (m_cn.jest_serwer()) {
        QString nazwa;
        QString przyczyna;
        bool ok = false;
        {
            KursorCzekania kursor;
            ok = zrob_archiwum_serwera(&nazwa, &przyczyna);
        }
        if (ok)
            MessageService::info(this, QStringLiteral("Koniec - zapisano jako: ") + QDir::toNativeSeparators(nazwa) + u'\n'
                                           + kKoniecSerwera);
        else
            MessageService::error(this, przyczyna.isEmpty() ? kBlad : przyczyna);
        return;
    }
    // No handle of this program may hold the file while it is packed.
    m_cn.rozlacz();
    m_cn.polacz();
    m_cn.rozlacz();

    QString nazwa;
    QString przyczyna;
    bool ok = false;
    {
        KursorCzekania kursor;
        if (m_opoznienieMs > 0)
            QThread::msleep(ulong(m_opoznienieMs));
        ok = zrob_archiwum(&nazwa, &przyczyna);
        // Reopened before any box is shown, whatever happened; a failure here is reported by
        // the connection itself.
        m_cn.polacz();
    }
    if (ok)
        MessageService::info(this, QStringLiteral("Koniec - zapisano jako: ") + QDir::toNativeSeparators(nazwa));
    else
        MessageService::error(this, przyczyna.isEmpty() ? kBlad : przyczyna);
}

bool TfrmArchiwum::zrob_archiwum(QString* nazwa, QString* przyczyna)
{
    // The connection has just resolved the database path by its own rule.
    const QString baza = m_cn.sciezka_bazy();
    const QFileInfo plikBazy(baza);
    if (baza.isEmpty() || !plikBazy.isFile()) {
        qWarning().noquote() << "Archive: no database file" << baza;
        return false;
    }
    // A journal left beside the file means a write is not finished (or another copy of the
    // program is writing): the file alone would not be the database.
    for (const char* dopisek : {"-journal", "-wal"}) {
        if (QFileInfo::exists(baza + QLatin1String(dopisek))) {
            qWarning().noquote() << "Archive: unfinished write," << baza + QLatin1String(dopisek) << "present";
            return false;
        }
    }
    if (LockFile::state(baza) == LockFile::State::Live) {
        qWarning().noquote() << "Archive: the database is open on another workstation, see" << LockFile::lockPathFor(baza);
        return false;
    }

    const QString plik = nowe_archiwum(przyczyna);
    if (plik.isEmpty() || !spakuj(plik, baza, plikBazy.fileName(), przyczyna))
        return false;
    *nazwa = QFileInfo(plik).absoluteFilePath();
    return true;
}

bool TfrmArchiwum::spakuj(const QString& archiwum, const QString& plik, const QString& wpis, QString* przyczyna)
{
    QString blad;
    ArchiveWriteError zapis;
    if (zipOneFile(archiwum, plik, wpis, &blad, &zapis))
        return true;
    qWarning().noquote() << "Archive:" << blad;
    if (zapis.failed)
        *przyczyna = znana_przyczyna(archiwum, zapis.systemError,
                                     QStringLiteral("nie można zapisać archiwum w folderze %1")
                                         .arg(QDir::toNativeSeparators(QFileInfo(archiwum).absolutePath())));
    return false;
}

bool TfrmArchiwum::zrob_archiwum_serwera(QString* nazwa, QString* przyczyna)
{
    const QString pgDump = programPgDump();
    if (pgDump.isEmpty()) {
        qWarning().noquote() << "Archive: pg_dump not found (Debian package postgresql-client)";
        return false;
    }
    const QString plik = nowe_archiwum(przyczyna);
    QTemporaryDir tymczasowy;
    if (plik.isEmpty() || !tymczasowy.isValid())
        return false;
    const QString dump = tymczasowy.filePath(kWpisDumpa);

    // The address as the connection resolved it, without a password: libpq takes the whole
    // URI (host, port, user, database and keywords such as sslmode). A password given in this
    // run goes to the child's environment only; otherwise libpq finds ~/.pgpass or PGPASSWORD,
    // and never asks on a terminal.
    const QString adres = m_cn.sciezka_bazy();
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    const QString haslo = TGlAdoCn_mod::haslo_serwera(adres);
    if (!haslo.isEmpty())
        srodowisko.insert(QStringLiteral("PGPASSWORD"), haslo);
    if (!srodowisko.contains(QStringLiteral("PGCONNECT_TIMEOUT")))
        srodowisko.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    QProcess p;
    p.setProcessEnvironment(srodowisko);
    p.setProgram(pgDump);
    p.setArguments({QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file=") + dump,
                    QStringLiteral("--dbname=") + engine::withoutPassword(adres)});
    p.start();
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << "Archive:" << pgDump << "failed for" << adres << "(exit" << p.exitCode() << p.errorString()
                             << "):" << QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return false;
    }

    if (!spakuj(plik, dump, kWpisDumpa, przyczyna))
        return false;
    *nazwa = QFileInfo(plik).absoluteFilePath();
    return true;
}

QString TfrmArchiwum::nowe_archiwum(QString* przyczyna)
{
    QString katalog = katalog_z_separatorem(QDir::fromNativeSeparators(m_sciezka->text()));
    if (katalog.isEmpty())
        katalog = domyslnyKatalog(m_folder);
    errno = 0;
    if (!QDir().mkpath(katalog)) {
        const int e = errno;
        qWarning().noquote() << "Archive: folder" << katalog << "cannot be made";
        // Why not is asked of the nearest folder that is there.
        QString istniejacy = QDir::cleanPath(katalog);
        while (!QFileInfo::exists(istniejacy)) {
            const QString wyzej = QFileInfo(istniejacy).path();
            if (wyzej == istniejacy)
                break;
            istniejacy = wyzej;
        }
        *przyczyna = znana_przyczyna(QDir(istniejacy).filePath(QStringLiteral("x")), e,
                                     QStringLiteral("nie można utworzyć folderu archiwum %1")
                                         .arg(QDir::toNativeSeparators(katalog)));
        return {};
    }
    // Two archives of one day differ in their digits; an existing archive is never replaced.
    for (int i = 0; i < kProbyNazwy; ++i) {
        const QString kandydat = nazwa_archiwum(katalog, QDate::currentDate());
        if (!QFileInfo::exists(kandydat))
            return kandydat;
    }
    qWarning().noquote() << "Archive: no free name left in" << katalog;
    return {};
}
