#include "startup.h"

#include "frmuzytkownicylogowanie.h"
#include "main_frm.h"
#include "legacy/accessrowsource.h"
#include "legacy/konwersja.h"
#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/sqliteengine.h"
#include "store/upgrade.h"
#include "ui/dialogrunner.h"
#include "ui/messageservice.h"
#include "ui/style.h"
#include "uszkodzonabaza.h"
#include "windowopeners.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTimer>

void ustaw_formaty_programu()
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

bool przeksztalc_baze_access_przy_starcie(const ProgramFolder& folder)
{
    const QString path = TGlAdoCn_mod::plik_bazy(folder);
    if (path.isEmpty() || sqliteengine::inspectFile(path).kind != sqliteengine::FileKind::Access)
        return true;

    const QString kopia = nazwa_kopii_zapasowej(path);
    MessageService::info(nullptr,
                         QStringLiteral("Baza danych %1 jest w formacie programu Access. Zostanie przekształcona do "
                                        "formatu tej wersji programu, a oryginalny plik zostanie zachowany jako %2.")
                             .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kopia)));
    const bool kursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (kursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // A damaged file: the user hears what is missing before the new database is used, and "Nie"
    // leaves the file as it was.
    const auto przyjmij = [&](const QList<AccessTableRead>& niepelne) {
        if (kursor)
            QApplication::restoreOverrideCursor();
        const bool tak = MessageService::question(
            nullptr, QStringLiteral("Uszkodzona baza danych"),
            QStringLiteral("Baza danych %1 jest uszkodzona - nie wszystkie dane dało się odczytać:\n\n%2\n\n"
                           "Jeśli przekształcisz ją mimo to, nowa baza będzie zawierała tylko odczytane dane, "
                           "a oryginalny plik zostanie zachowany jako %3.\n"
                           "Jeśli przerwiesz, plik bazy danych pozostanie bez zmian, a program zakończy działanie.\n\n"
                           "Czy przekształcić bazę danych z odczytanymi danymi?")
                .arg(QDir::toNativeSeparators(path), opis_niepelnych_tabel(niepelne), QDir::toNativeSeparators(kopia)),
            MessageKind::Warning, true);
        if (kursor)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return tak;
    };
    const WynikKonwersji wynik = przeksztalc_baze_access(path, kopia, przyjmij);
    if (kursor)
        QApplication::restoreOverrideCursor();
    if (!wynik.ok) {
        MessageService::error(nullptr, wynik.blad);
        return false;
    }
    return true;
}

Startup::Startup(const ProgramFolder& folder)
    : m_folder(folder)
    , m_ctx(folder)
{
}

Startup::~Startup()
{
    // The main window goes first: it closes the connection the modules below still hold.
    m_main.reset();
    m_dw.reset();
    m_ds.reset();
    m_cn.reset();
}

int Startup::start()
{
    ustaw_formaty_programu();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        zastosuj_styl(*app);
    zarejestruj_odczyt_access();

    // A database of an earlier generation is converted first; the upgrade below then carries
    // it on from the version it had. A failed conversion ends the start like a failed connection.
    if (!przeksztalc_baze_access_przy_starcie(m_folder)) {
        MessageService::error(nullptr, QStringLiteral("Nie połączono"));
        return BrakPolaczenia;
    }

    m_cn = std::make_unique<TGlAdoCn_mod>(m_folder, &m_reporter);
    m_ctx.cn = m_cn.get();
    if (!m_cn->jest_polaczenie()) {
        MessageService::error(nullptr, QStringLiteral("Nie połączono"));
        return BrakPolaczenia;
    }

    if (!m_cn->ostrzezenie().isEmpty())
        MessageService::warning(nullptr, m_cn->ostrzezenie());
    // A damaged file, met by any statement: the latest archive is offered once the action that
    // met it has unwound.
    m_reporter.setOnDamaged([this](const StoreFailure& f) {
        const QString opis = f.engineError;
        QTimer::singleShot(0, qApp, [this, opis] { uszkodzona_baza(opis); });
    });

    m_ds = std::make_unique<TGlAdoDs_mod>(*m_cn, &m_reporter, m_folder);
    m_ctx.ds = m_ds.get();

    m_dw = std::make_unique<TdataWspolne>(*m_ds);
    m_ctx.dw = m_dw.get();
    m_przekroczenieLogowan = false;
    uruchom_aktualizacje(*m_ds, *m_dw, m_folder);
    {
        TfrmUzytkownicyLogowanie logowanie(*m_dw, m_folder);
        if (DialogRunner::exec(logowanie) == QDialog::Accepted)
            m_ds->set_zalogowany(logowanie.ret_uzytkownik_login());
        else
            m_przekroczenieLogowan = true;
    }

    m_ds->zapisz_rejestr(QStringLiteral("baza"), m_cn->get_polaczenie_komunikat());
    QString katalog = QDir::toNativeSeparators(m_folder.root());
    if (!katalog.endsWith(QDir::separator()))
        katalog += QDir::separator();
    m_ds->zapisz_rejestr(QStringLiteral("katalog"), katalog);

    if (m_przekroczenieLogowan)
        return LogowanieAnulowane;

    m_main = std::make_unique<Tmain_frm>(m_ctx, okna_programu(m_ctx));
    m_main->showMaximized();
    // A damaged page may lie where no statement has looked yet: a file small enough is checked
    // whole, in the background, while the user starts work.
    if (!m_cn->jest_serwer())
        sprawdz_baze_w_tle(m_cn->sciezka_bazy(), RozmiarSprawdzanyPrzyStarcie, m_main.get(),
                           [this](const QString& wynik) { uszkodzona_baza(wynik); });
    return Dziala;
}

void Startup::uszkodzona_baza(const QString& opis)
{
    if (m_uszkodzenieZgloszone || !m_cn)
        return;
    m_uszkodzenieZgloszone = true;
    zaproponuj_archiwum(m_folder, *m_cn, opis);
}

int Startup::run()
{
    const int status = start();
    if (status != Dziala)
        return status;
    return QApplication::exec();
}
