#include "frmarchiwum.h"

#include "ziparchive.h"

#include "domain/inifile.h"
#include "domain/lockfile.h"
#include "domain/platform.h"
#include "domain/texthelpers.h"
#include "store/connection.h"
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
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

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

QString domyslnyKatalog(const ProgramFolder& folder)
{
    return katalog_z_separatorem(folder.tmpDir());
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
    // No handle of this program may hold the file while it is packed.
    m_cn.rozlacz();
    m_cn.polacz();
    m_cn.rozlacz();

    QString nazwa;
    bool ok = false;
    {
        KursorCzekania kursor;
        if (m_opoznienieMs > 0)
            QThread::msleep(ulong(m_opoznienieMs));
        ok = zrob_archiwum(&nazwa);
        // Reopened before any box is shown, whatever happened; a failure here is reported by
        // the connection itself.
        m_cn.polacz();
    }
    if (ok)
        MessageService::info(this, QStringLiteral("Koniec - zapisano jako: ") + QDir::toNativeSeparators(nazwa));
    else
        MessageService::error(this, kBlad);
}

bool TfrmArchiwum::zrob_archiwum(QString* nazwa)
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

    QString katalog = katalog_z_separatorem(QDir::fromNativeSeparators(m_sciezka->text()));
    if (katalog.isEmpty())
        katalog = domyslnyKatalog(m_folder);
    if (!QDir().mkpath(katalog)) {
        qWarning().noquote() << "Archive: folder" << katalog << "cannot be made";
        return false;
    }

    // Two archives of one day differ in their digits; an existing archive is never replaced.
    QString plik;
    for (int i = 0; i < kProbyNazwy && plik.isEmpty(); ++i) {
        const QString kandydat = nazwa_archiwum(katalog, QDate::currentDate());
        if (!QFileInfo::exists(kandydat))
            plik = kandydat;
    }
    if (plik.isEmpty()) {
        qWarning().noquote() << "Archive: no free name left in" << katalog;
        return false;
    }

    QString blad;
    if (!zipOneFile(plik, baza, plikBazy.fileName(), &blad)) {
        qWarning().noquote() << "Archive:" << blad;
        return false;
    }
    *nazwa = QFileInfo(plik).absoluteFilePath();
    return true;
}
