/*
 * Moves an earlier-generation database into the place the newer program opens, or points the newer
 * program at an earlier file without copying. A refresh works out both locations, the older one in
 * a fixed folder beside the program folder and the newer one from the program's ini file. It shows
 * whether each exists, whether a live lock file says a program holds it, and how many transfers
 * the older file gives. Acting validates the chosen option in sprawdz, then either copies through
 * kopiuj or rewrites the ini path in podlacz. Messages, questions, file choice and opening help
 * all go through UslugiKreatora, so a caller can substitute them.
 */
#include "kreator.h"

#include "domain/adresserwera.h"
#include "domain/kopiapliku.h"
#include "domain/inifile.h"
#include "domain/lockfile.h"
#include "domain/platform.h"
#include "domain/programfolder.h"
#include "legacy/accessfile.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Field values compared by the checks: sprawdz treats the 'running' field equal to Tak as the
// older program holding its file.
const QString Tak = QStringLiteral("TAK");
const QString Nie = QStringLiteral("NIE");
const QString Podpowiedz = QStringLiteral("Nie moge odczytać");
// Configuration file in the program folder; plik_bazy_2017 reads the database path from it and
// podlacz writes it.
const QString UstPrzelew = QStringLiteral("ust_przelew.ini");
const QString TytulKomunikatow = QStringLiteral("Migralon");
const QString FiltrPlikow = QStringLiteral("Baza danych Blankor (przDb.mdb przDB.mdb przdb.mdb PRZDB.MDB)");

const QColor Zielony(0, 128, 0);
const QColor Czerwony(Qt::red);

const QString MsgBrakZrodla = QStringLiteral("Brak pliku źródłowego");
const QString MsgBrakKatalogu = QStringLiteral("Brak katalogu docelowego");
const QString Msg2010Uruchomiony = QStringLiteral("Program Blankor 2010 jest uruchomiony");
const QString Msg2017Uruchomiony = QStringLiteral("Program Blankor 2017 jest uruchomiony");
const QString MsgUszkodzona2010 = QStringLiteral("Plik bazy danych wersji 2010 jest uszkodzony - części przelewów "
                                                 "nie da się odczytać");
const QString MsgBazaNaSerwerze = QStringLiteral("Baza danych wersji 2017 jest na serwerze - kreator nie kopiuje do niej "
                                                 "pliku bazy 2010");
const QString MsgSerwerBezBlokady = QStringLiteral("Baza danych wersji 2017 jest na serwerze - sprawdzenie, czy program "
                                                   "Blankor 2017 jest uruchomiony, jej nie dotyczy");

// The 2010 installation may come from Windows, where names ignore letter case.
QString plikBezWzgleduNaWielkosc(const QString& katalog, const QString& nazwa)
{
    const QDir dir(katalog);
    // Only when the exact spelling is absent does it scan the folder, taking the first listed
    // entry equal to nazwa ignoring case. With no match at all, the exact-spelling path is still
    // returned, so callers get a path that simply does not exist.
    if (!QFileInfo::exists(dir.filePath(nazwa))) {
        for (const QString& n : dir.entryList(QDir::Files))
            if (n.compare(nazwa, Qt::CaseInsensitive) == 0)
                return dir.filePath(n);
    }
    return dir.filePath(nazwa);
}

// Native form with one trailing separator, for showing a folder; a path already ending in one is
// left as it is, e.g. 'C:/dane' becomes 'C:\dane\' on Windows.
QString zSeparatorem(const QString& katalog)
{
    QString k = QDir::toNativeSeparators(katalog);
    if (!k.endsWith(QDir::separator()))
        k += QDir::separator();
    return k;
}

void kolory(QLineEdit* e, const QColor& tekst, const QColor& tlo = QColor())
{
    // Starts from the style's standard palette rather than the field's current one, so a red
    // background set by an earlier call does not survive a later call that passes no background.
    QPalette p = e->style()->standardPalette();
    p.setColor(QPalette::Text, tekst);
    if (tlo.isValid())
        p.setColor(QPalette::Base, tlo);
    e->setPalette(p);
}

// Puts a label in column 0 and a line edit in column 1 of row wiersz, names the label after the
// edit with a 'Label' suffix and makes the edit its buddy. The label is handed back through
// etykietaOut when asked, so the caller can hide it.
QLineEdit* poleZEtykieta(QGridLayout* siatka, int wiersz, const QString& nazwa, const QString& etykieta,
                         QWidget* rodzic, QLabel** etykietaOut = nullptr)
{
    auto* l = new QLabel(etykieta, rodzic);
    l->setObjectName(nazwa + QStringLiteral("Label"));
    auto* e = new QLineEdit(rodzic);
    e->setObjectName(nazwa);
    l->setBuddy(e);
    siatka->addWidget(l, wiersz, 0);
    siatka->addWidget(e, wiersz, 1);
    if (etykietaOut)
        *etykietaOut = l;
    return e;
}

QString nowaNazwaPolaczenia()
{
    // Each call gives a new name (migralon_1, migralon_2, ...) because QSqlDatabase keeps
    // connections by name, and two checks must not share or replace one; the atomic counter keeps
    // the names distinct across threads.
    static QAtomicInt licznik;
    return QStringLiteral("migralon_%1").arg(licznik.fetchAndAddRelaxed(1) + 1);
}

bool plikSqlite(const QString& sciezka)
{
    QFile f(sciezka);
    // Compares the first 16 bytes with the SQLite file header, including its trailing zero byte. A
    // missing, unreadable or shorter file gives false, so no SQLite connection is opened on
    // anything else.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

UslugiKreatora::~UslugiKreatora() = default;

// Default implementation: one modal box whose icon follows rodzaj.
void UslugiKreatora::komunikat(QWidget* parent, Rodzaj rodzaj, const QString& tytul, const QString& tekst)
{
    switch (rodzaj) {
    case Rodzaj::Informacja: QMessageBox::information(parent, tytul, tekst); break;
    case Rodzaj::Ostrzezenie: QMessageBox::warning(parent, tytul, tekst); break;
    case Rodzaj::Blad: QMessageBox::critical(parent, tytul, tekst); break;
    }
}

bool UslugiKreatora::otworz(const QString& sciezka)
{
    return otworz_dokument(sciezka);
}

bool UslugiKreatora::pytanie(QWidget* parent, const QString& tytul, const QString& tekst)
{
    // No is the default button, so pressing Enter never confirms a replacement.
    return QMessageBox::question(parent, tytul, tekst, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

QString UslugiKreatora::wybierz_plik(QWidget* parent, const QString& katalog, const QString& filtr)
{
    return QFileDialog::getOpenFileName(parent, QString(), katalog, filtr);
}

// For an Access file, the first figure is what could be read and the second is the larger of that
// and what the file's structure promises. The damage flag is set when the reading was incomplete,
// e.g. 9 995 read of an expected 10 000 gives {9995, 10000, true}. A SQLite file gives the same
// count twice and no damage. Any other file, or any failure, gives nullopt.
std::optional<LiczbaPrzelewow> liczba_przelewow(const QString& sciezka)
{
    if (isAccessFile(sciezka)) {
        auto plik = AccessFile::open(sciezka);
        if (!plik)
            return std::nullopt;
        AccessTableRead odczyt;
        const qint64 n = plik->rowCount(QStringLiteral("kartoteka"), nullptr, &odczyt);
        if (n < 0)
            return std::nullopt;
        return LiczbaPrzelewow{n, std::max(n, odczyt.expected()), !odczyt.complete()};
    }
    if (!plikSqlite(sciezka))
        return std::nullopt;
    std::optional<LiczbaPrzelewow> wynik;
    const QString nazwa = nowaNazwaPolaczenia();
    {
        // The handle lives in this inner block so it is destroyed before removeDatabase; removing
        // a connection while a QSqlDatabase object still holds it leaves it in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nazwa);
        db.setDatabaseName(sciezka);
        // Read only: the test changes nothing and never creates a file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT count(*) FROM kartoteka")) && q.next())
                wynik = LiczbaPrzelewow{q.value(0).toLongLong(), q.value(0).toLongLong(), false};
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nazwa);
    return wynik;
}

std::optional<ZawartoscBazy> zawartosc_bazy(const QString& sciezka)
{
    const QFileInfo info(sciezka);
    // A zero-byte file counts as an empty database with no rows, without being opened.
    if (info.isFile() && info.size() == 0)
        return ZawartoscBazy{};
    // Counted in this order because the result is built positionally: transfers, contractors, own
    // firms, as kopiuj shows them.
    const QStringList tabele{QStringLiteral("kartoteka"), QStringLiteral("kontrach"), QStringLiteral("my")};
    QList<qint64> liczby;
    if (isAccessFile(sciezka)) {
        auto plik = AccessFile::open(sciezka);
        if (!plik)
            return std::nullopt;
        for (const QString& t : tabele) {
            // A table the file's generation did not have holds nothing to lose.
            const qint64 n = plik->hasTable(t) ? plik->rowCount(t) : 0;
            if (n < 0)
                return std::nullopt;
            liczby << n;
        }
    } else {
        if (!plikSqlite(sciezka))
            return std::nullopt;
        const QString nazwa = nowaNazwaPolaczenia();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nazwa);
            db.setDatabaseName(sciezka);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                const QStringList jest = db.tables();
                for (const QString& t : tabele) {
                    // Table names are matched ignoring case; a missing table counts as zero rows
                    // rather than a failure.
                    if (!jest.contains(t, Qt::CaseInsensitive)) {
                        liczby << 0;
                        continue;
                    }
                    QSqlQuery q(db);
                    // A failed count stops the loop and leaves fewer numbers than tables, as does
                    // a database that would not open. The size check below turns either case into
                    // nullopt.
                    if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(t)) || !q.next())
                        break;
                    liczby << q.value(0).toLongLong();
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nazwa);
        if (liczby.size() != tabele.size())
            return std::nullopt;
    }
    return ZawartoscBazy{liczby.at(0), liczby.at(1), liczby.at(2)};
}

// Either cel ends up with the complete contents of zrodlo or it is left as it was; the reason for
// any failure goes to *blad when a pointer is given.
bool kopiuj_plik_atomowo(const QString& zrodlo, const QString& cel, QString* blad)
{
    auto nieUdalo = [&](const QString& powod) {
        if (blad)
            *blad = powod;
        return false;
    };
    QFile wejscie(zrodlo);
    if (!wejscie.open(QIODevice::ReadOnly))
        return nieUdalo(wejscie.errorString());
    // QSaveFile writes beside the target and renames over it only when everything was written.
    QSaveFile wyjscie(cel);
    if (!wyjscie.open(QIODevice::WriteOnly))
        return nieUdalo(wyjscie.errorString());
    // A 1 MiB buffer, left uninitialised since each read fills the part that is then written; a
    // large database is never held in memory whole.
    QByteArray bufor(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = wejscie.read(bufor.data(), bufor.size());
        if (n < 0) {
            // Discards the temporary file, so cel is untouched by a failed read.
            wyjscie.cancelWriting();
            return nieUdalo(wejscie.errorString());
        }
        // read returns 0 at end of file, the only normal way out of the loop.
        if (n == 0)
            break;
        if (wyjscie.write(bufor.constData(), n) != n) {
            wyjscie.cancelWriting();
            return nieUdalo(wyjscie.errorString());
        }
    }
    // Only commit replaces cel; a failed commit also leaves the old file in place.
    if (!wyjscie.commit())
        return nieUdalo(wyjscie.errorString());
    return true;
}

// Builds the form, then fills it by refreshing both locations. A null uslugi selects the form's
// own default services. A given pointer is kept, not owned, and is used by the button handlers, so
// it must outlive the form.
TKreatorMainForm::TKreatorMainForm(const QString& katalogProgramu, UslugiKreatora* uslugi, QWidget* parent)
    : QWidget(parent)
    , m_katalogProgramu(QDir(katalogProgramu).absolutePath())
    , m_uslugi(uslugi ? uslugi : &m_domyslne)
{
    setObjectName(QStringLiteral("KreatorMainForm"));
    setWindowTitle(QStringLiteral("Kreator przeniesienia bazy z wersji 2010 do wersji 2017"));

    auto* zakladki = new QTabWidget(this);
    auto* strona = new QWidget(zakladki);
    zakladki->addTab(strona, QStringLiteral("Blankor - przeniesienie danych"));
    auto* uklad = new QVBoxLayout(strona);

    auto* siatka2010 = new QGridLayout;
    EditSciezkaBazy = poleZEtykieta(siatka2010, 0, QStringLiteral("EditSciezkaBazy"),
                                    QStringLiteral("Ścieżka bazy danych wersji 2010"), strona);
    EditStatusIstnieje = poleZEtykieta(siatka2010, 1, QStringLiteral("EditStatusIstnieje"),
                                       QStringLiteral("Czy plik bazy danych wersji 2010 istnieje "), strona);
    EditCzyJestUruchomiony2013 = poleZEtykieta(siatka2010, 2, QStringLiteral("EditCzyJestUruchomiony2013"),
                                               QStringLiteral("Czy program 2010 jest uruchomiony"), strona);
    EditLiczbaRekordow = poleZEtykieta(siatka2010, 3, QStringLiteral("EditLiczbaRekordow"),
                                       QStringLiteral("Ilość wpisanych przelewów"), strona);
    uklad->addLayout(siatka2010);
    LabelStatusPolaczenia = new QLabel(strona);
    LabelStatusPolaczenia->setObjectName(QStringLiteral("LabelStatusPolaczenia"));
    LabelBlankor2010Wlaczony = new QLabel(strona);
    LabelBlankor2010Wlaczony->setObjectName(QStringLiteral("LabelBlankor2010Wlaczony"));
    for (QLabel* l : {LabelStatusPolaczenia, LabelBlankor2010Wlaczony}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Czerwony);
        l->setPalette(p);
        uklad->addWidget(l);
    }

    Label1 = new QLabel(QStringLiteral("Dane wersji 2017"), strona);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont pogrubiona = Label1->font();
    pogrubiona.setBold(true);
    Label1->setFont(pogrubiona);
    uklad->addWidget(Label1);
    auto* siatka2017 = new QGridLayout;
    EditSciezka2017 = poleZEtykieta(siatka2017, 0, QStringLiteral("EditSciezka2017"),
                                    QStringLiteral("Ścieżka bazy danych wersji 2017"), strona);
    QLabel* etykietaUkryta = nullptr;
    EditSciezkaDanychProgramu2017 =
        poleZEtykieta(siatka2017, 1, QStringLiteral("EditSciezkaDanychProgramu2017"),
                      QStringLiteral("Ścieżka  danych konfiguracyjnych wersji 2017"), strona, &etykietaUkryta);
    // The configuration-folder field and its label are filled on refresh but never shown.
    EditSciezkaDanychProgramu2017->hide();
    etykietaUkryta->hide();
    uklad->addLayout(siatka2017);
    LabelUruchomiony2017 = new QLabel(strona);
    LabelUruchomiony2017->setObjectName(QStringLiteral("LabelUruchomiony2017"));
    {
        QPalette p = LabelUruchomiony2017->palette();
        p.setColor(QPalette::WindowText, Czerwony);
        LabelUruchomiony2017->setPalette(p);
    }
    uklad->addWidget(LabelUruchomiony2017);

    Label2 = new QLabel(QStringLiteral("Co chcesz zrobić ?"), strona);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(pogrubiona);
    uklad->addWidget(Label2);

    auto radio = [&](const QString& nazwa, const QString& tekst) {
        auto* r = new QRadioButton(tekst, strona);
        r->setObjectName(nazwa);
        uklad->addWidget(r);
        return r;
    };
    // Each file row gets a browse button that starts in the folder of the field's current text and
    // writes the chosen file back in native form. A cancelled dialog returns an empty string and
    // leaves the field unchanged.
    auto plik = [&](const QString& nazwa) {
        auto* wiersz = new QHBoxLayout;
        auto* e = new QLineEdit(strona);
        e->setObjectName(nazwa);
        e->setMaxLength(255);
        e->setPlaceholderText(Podpowiedz);
        auto* b = new QToolButton(strona);
        b->setObjectName(nazwa + QStringLiteral("Przegladaj"));
        b->setText(QStringLiteral("..."));
        connect(b, &QToolButton::clicked, this, [this, e] {
            const QString wybrany = m_uslugi->wybierz_plik(this, QFileInfo(e->text()).absolutePath(), FiltrPlikow);
            if (!wybrany.isEmpty())
                e->setText(QDir::toNativeSeparators(wybrany));
        });
        wiersz->addSpacing(20);
        wiersz->addWidget(e);
        wiersz->addWidget(b);
        uklad->addLayout(wiersz);
        return e;
    };
    RadioButtonSkopiuj = radio(QStringLiteral("RadioButtonSkopiuj"),
                               QStringLiteral("1. Skopiuj bazę wersji 2010 z podanej wyżej lokalizacji  do nowej "
                                              "lokalizacji - czyli do ścieżki bazy wersji 2017 "));
    RadioButtonSkopiujZInnejLokalizacji =
        radio(QStringLiteral("RadioButtonSkopiujZInnejLokalizacji"),
              QStringLiteral("2. Wskaż  bazę wersji 2010 w innej lokalizacji niż ta powyżej i skopiuj ją do nowej "
                             "lokalizacji - do wersji 2017 "));
    EditFileBazaWlasnaKopiuj = plik(QStringLiteral("EditFileBazaWlasnaKopiuj"));
    RadioButtonWskazBazeDanychIPodlaczProgram =
        radio(QStringLiteral("RadioButtonWskazBazeDanychIPodlaczProgram"),
              QStringLiteral("3. Wskaż  bazę wersji 2010  i podłącz do niej program w wersji 2017 bez kopiowania niczego"));
    EditFileBazaWlasnaPodlacz = plik(QStringLiteral("EditFileBazaWlasnaPodlacz"));
    RadioButtonNieRobNic = radio(QStringLiteral("RadioButtonNieRobNic"),
                                 QStringLiteral("4. Nie rób nic - po prostu używaj nowej bazy dla wersji 2017"));
    // Option 4 is preselected, so pressing the action button without choosing changes nothing.
    RadioButtonNieRobNic->setChecked(true);

    for (QLineEdit* e : {EditSciezkaBazy, EditSciezka2017, EditSciezkaDanychProgramu2017})
        e->setPlaceholderText(Podpowiedz);
    // What the window found, not input.
    for (QLineEdit* e : {EditSciezkaBazy, EditStatusIstnieje, EditCzyJestUruchomiony2013, EditLiczbaRekordow,
                         EditSciezka2017, EditSciezkaDanychProgramu2017})
        e->setReadOnly(true);

    auto przycisk = [&](const QString& nazwa, const QString& tekst) {
        auto* b = new QPushButton(tekst, this);
        b->setObjectName(nazwa);
        return b;
    };
    Button2 = przycisk(QStringLiteral("Button2"), QStringLiteral("Odśwież"));
    Button5 = przycisk(QStringLiteral("Button5"), QStringLiteral("Pomoc - prosimy przeczytać"));
    ButtonDzialaj = przycisk(QStringLiteral("ButtonDzialaj"), QStringLiteral("Działaj"));
    Button1 = przycisk(QStringLiteral("Button1"), QStringLiteral("Wyjdź"));
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(Button2);
    przyciski->addWidget(Button5);
    przyciski->addStretch();
    przyciski->addWidget(ButtonDzialaj);
    przyciski->addWidget(Button1);

    auto* glowny = new QVBoxLayout(this);
    glowny->addWidget(zakladki);
    glowny->addLayout(przyciski);

    // Refresh reads both locations again, including the ini file, which podlacz may have changed.
    connect(Button2, &QPushButton::clicked, this, [this] {
        odswiez_2010();
        odswiez_2017();
    });
    connect(Button5, &QPushButton::clicked, this, &TKreatorMainForm::pomoc);
    connect(ButtonDzialaj, &QPushButton::clicked, this, &TKreatorMainForm::dzialaj);
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);

    resize(760, sizeHint().height());
    // screen() can be null before the window is shown on one; the form is then left where the
    // window system puts it.
    if (const QScreen* ekran = screen()) {
        QRect r = geometry();
        r.moveCenter(ekran->availableGeometry().center());
        move(r.topLeft());
    }

    odswiez_2010();
    LabelBlankor2010Wlaczony->clear();
    odswiez_2017();
}

TKreatorMainForm::~TKreatorMainForm() = default;

QString TKreatorMainForm::plik_bazy_2010() const
{
    // Looks in '2010/data' under the parent of the program folder, e.g. program folder /opt/x/2017
    // gives /opt/x/2010/data/przDb.mdb, with the name's case matched to what is on disk.
    QDir rodzic(m_katalogProgramu);
    rodzic.cdUp();
    return plikBezWzgleduNaWielkosc(rodzic.filePath(QStringLiteral("2010/data")), QStringLiteral("przDb.mdb"));
}

QString TKreatorMainForm::plik_bazy_2017() const
{
    // Blankor's own rule: the copy must replace the file it opens, whatever its name.
    const ProgramFolder folder(m_katalogProgramu);
    // Trimmed first so surrounding spaces defeat neither the server test nor the empty test. Both
    // a missing key and an empty value end at the folder's default path.
    QString sciezka = czytaj_ini(folder, UstPrzelew, QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                                 folder.defaultDatabasePath())
                          .trimmed();
    // A server address skips all path handling and is returned through adres_bez_hasla; this is
    // the form that is shown and compared.
    if (AdresSerwera::jestAdresem(sciezka))
        return adres_bez_hasla(sciezka);
    if (sciezka.isEmpty())
        sciezka = folder.defaultDatabasePath();
    sciezka = QDir::fromNativeSeparators(sciezka);
    // A relative path is resolved against the program folder, not the current directory, e.g.
    // 'dane/baza.db' becomes '<program folder>/dane/baza.db'.
    if (QDir::isRelativePath(sciezka))
        sciezka = QDir(m_katalogProgramu).absoluteFilePath(sciezka);
    return sciezka;
}

void TKreatorMainForm::odswiez_2010()
{
    // Each refresh re-derives the path and rewrites the fields, so the result of the previous
    // refresh does not carry over.
    m_baza2010 = plik_bazy_2010();
    LabelBlankor2010Wlaczony->clear();
    EditSciezkaBazy->setText(QDir::toNativeSeparators(m_baza2010));

    const bool istnieje = QFileInfo(m_baza2010).isFile();
    EditStatusIstnieje->setText(istnieje ? Tak : Nie);
    if (istnieje)
        kolory(EditStatusIstnieje, Zielony);
    else
        kolory(EditStatusIstnieje, Qt::black, Czerwony);

    // A lock left behind by a crash is stale: it does not mean the program runs.
    if (LockFile::state(m_baza2010) == LockFile::State::Live) {
        EditCzyJestUruchomiony2013->setText(Tak);
        kolory(EditCzyJestUruchomiony2013, Czerwony);
        LabelBlankor2010Wlaczony->setText(QStringLiteral("Wyłącz program Blankor 2010"));
    } else {
        EditCzyJestUruchomiony2013->setText(Nie);
        kolory(EditCzyJestUruchomiony2013, Zielony);
        LabelBlankor2010Wlaczony->clear();
    }

    // A figure from an earlier reading would be taken for the current one.
    EditLiczbaRekordow->clear();
    kolory(EditLiczbaRekordow, Qt::black);
    if (istnieje) {
        LabelStatusPolaczenia->clear();
        const std::optional<LiczbaPrzelewow> n = liczba_przelewow(m_baza2010);
        if (!n) {
            LabelStatusPolaczenia->setText(QStringLiteral("Nie udało sie przeprowadzić połączenia"));
        } else if (n->uszkodzony) {
            // What could be read, of how many, in red: a copy carries the damage over.
            const QLocale pl(QLocale::Polish, QLocale::Poland);
            // A damaged file shows read-of-total with Polish digit grouping, e.g. '9 995 z 10
            // 000'; a whole reading shows the plain number.
            EditLiczbaRekordow->setText(
                QStringLiteral("%1 z %2").arg(pl.toString(n->odczytane), pl.toString(n->w_pliku)));
            kolory(EditLiczbaRekordow, Czerwony);
            LabelStatusPolaczenia->setText(MsgUszkodzona2010);
        } else {
            EditLiczbaRekordow->setText(QString::number(n->odczytane));
        }
    }
}

void TKreatorMainForm::odswiez_2017()
{
    // The path is stored in m_baza2017 for sprawdz, which tests it for a server address.
    m_baza2017 = plik_bazy_2017();
    LabelUruchomiony2017->clear();
    if (AdresSerwera::jestAdresem(m_baza2017)) {
        // No folder and no lock file: the server keeps its own database, and it is not copied into.
        EditSciezka2017->setText(m_baza2017);
        kolory(EditSciezka2017, Qt::black);
        EditSciezkaDanychProgramu2017->setText(zSeparatorem(m_katalogProgramu));
        LabelUruchomiony2017->setText(MsgSerwerBezBlokady);
        return;
    }
    // Only the folder must exist: a missing database file is acceptable, since the copy creates
    // it.
    const QString katalog = QFileInfo(m_baza2017).absolutePath();
    if (QFileInfo(katalog).isDir()) {
        EditSciezka2017->setText(zSeparatorem(katalog));
        kolory(EditSciezka2017, Qt::black);
        EditSciezkaDanychProgramu2017->setText(zSeparatorem(m_katalogProgramu));
        if (uruchomiony2017())
            LabelUruchomiony2017->setText(
                QStringLiteral("Program Blankor 2017 jest uruchomiony - zamknij go przed przeniesieniem bazy"));
    } else {
        EditSciezka2017->setText(QStringLiteral("Katalog bazy danych wersji 2017 nie istnieje - zainstaluj program"));
        kolory(EditSciezka2017, Czerwony);
    }
}

// Maps the radio buttons to 1 to 4; 4 is also the result when none is checked.
int TKreatorMainForm::wybrana_opcja() const
{
    if (RadioButtonSkopiuj->isChecked())
        return 1;
    if (RadioButtonSkopiujZInnejLokalizacji->isChecked())
        return 2;
    if (RadioButtonWskazBazeDanychIPodlaczProgram->isChecked())
        return 3;
    return 4;
}

// Trimmed and converted from native separators; blank text counts as absent.
bool TKreatorMainForm::plikIstnieje(const QString& tekst) const
{
    const QString t = tekst.trimmed();
    return !t.isEmpty() && QFileInfo(QDir::fromNativeSeparators(t)).isFile();
}

bool TKreatorMainForm::katalogIstnieje(const QString& tekst) const
{
    const QString t = tekst.trimmed();
    return !t.isEmpty() && QFileInfo(QDir::fromNativeSeparators(t)).isDir();
}

bool TKreatorMainForm::uruchomiony2017() const
{
    // Only a database file has a lock file; a server's database says nothing of who uses it.
    const QString baza = plik_bazy_2017();
    return !AdresSerwera::jestAdresem(baza) && LockFile::state(baza) == LockFile::State::Live;
}

QStringList TKreatorMainForm::sprawdz() const
{
    QStringList bledy;
    // The warning label gets text only when odswiez_2010 found a live lock, so any text longer
    // than five characters is read as the older program running.
    const bool dzialaWersja2010 = LabelBlankor2010Wlaczony->text().size() > 5;
    switch (wybrana_opcja()) {
    // Option 1 copies the file shown above; both the 'running' field and the warning label stop
    // it.
    case 1:
        if (!plikIstnieje(EditSciezkaBazy->text()))
            bledy << MsgBrakZrodla;
        // A server target makes the folder check meaningless, so only one of the two messages is
        // given.
        if (AdresSerwera::jestAdresem(m_baza2017))
            bledy << MsgBazaNaSerwerze;
        else if (!katalogIstnieje(EditSciezka2017->text()))
            bledy << MsgBrakKatalogu;
        if (EditCzyJestUruchomiony2013->text() == Tak || dzialaWersja2010)
            bledy << Msg2010Uruchomiony;
        if (uruchomiony2017())
            bledy << Msg2017Uruchomiony;
        break;
    case 2:
        // Option 2 copies the user's own file; only the label is consulted for the older program,
        // with no lock check on that file itself.
        if (!plikIstnieje(EditFileBazaWlasnaKopiuj->text()))
            bledy << MsgBrakZrodla;
        if (AdresSerwera::jestAdresem(m_baza2017))
            bledy << MsgBazaNaSerwerze;
        else if (!katalogIstnieje(EditSciezka2017->text()))
            bledy << MsgBrakKatalogu;
        if (dzialaWersja2010)
            bledy << Msg2010Uruchomiony;
        if (uruchomiony2017())
            bledy << Msg2017Uruchomiony;
        break;
    // Option 3 needs the ini file to exist, the chosen file to exist, and the whole upper-cased
    // path to contain the expected file name. Any spelling of its case passes.
    case 3: {
        if (!plikIstnieje(QDir(m_katalogProgramu).filePath(UstPrzelew)))
            bledy << QStringLiteral("Brak pliku konfiguracji 2017");
        const QString plik = EditFileBazaWlasnaPodlacz->text();
        if (!plikIstnieje(plik))
            bledy << QStringLiteral("Brak pliku bazy danych");
        if (!plik.toUpper().contains(QStringLiteral("PRZDB.MDB")))
            bledy << QStringLiteral("Wskazany plik jest nieprawidłowy");
        break;
    }
    // Option 4 needs no checks.
    default:
        break;
    }
    return bledy;
}

void TKreatorMainForm::dzialaj()
{
    // All problems are listed in one warning and nothing is done; no option runs with any check
    // failed.
    const QStringList bledy = sprawdz();
    if (!bledy.isEmpty()) {
        m_uslugi->komunikat(this, UslugiKreatora::Rodzaj::Ostrzezenie, QStringLiteral("Nie można zapisać - błędne dane :"),
                            bledy.join(u'\n'));
        return;
    }
    switch (wybrana_opcja()) {
    case 1:
        // The field's text is trimmed and converted from native separators before use.
        kopiuj(QDir::fromNativeSeparators(EditSciezkaBazy->text().trimmed()));
        break;
    case 2:
        kopiuj(QDir::fromNativeSeparators(EditFileBazaWlasnaKopiuj->text().trimmed()));
        break;
    case 3:
        podlacz();
        break;
    default:
        komunikat(UslugiKreatora::Rodzaj::Informacja, QStringLiteral("Koniec"));
        break;
    }
}

void TKreatorMainForm::kopiuj(const QString& zrodlo)
{
    // Each guard below warns and returns before anything is written. The target is read afresh,
    // compared with the source, and the lock is checked again just before writing.
    const QFileInfo zrodloInfo(zrodlo);
    if (!zrodloInfo.isFile()) {
        komunikat(UslugiKreatora::Rodzaj::Ostrzezenie, QStringLiteral("Nieprawidłowy plik źródłowy"));
        return;
    }
    // Read again: option 3 may have pointed Blankor at another file since the refresh.
    const QString cel = plik_bazy_2017();
    if (AdresSerwera::jestAdresem(cel)) {
        komunikat(UslugiKreatora::Rodzaj::Ostrzezenie, MsgBazaNaSerwerze);
        return;
    }
    if (!katalogIstnieje(EditSciezka2017->text()) || !QFileInfo(QFileInfo(cel).absolutePath()).isDir()) {
        komunikat(UslugiKreatora::Rodzaj::Ostrzezenie, QStringLiteral("Nieprawidłowa scieżka docelowa"));
        return;
    }
    // The 2017 database itself (after option 3 it may be the 2010 file): nothing to copy.
    const QFileInfo celInfo(cel);
    // Canonical paths resolve links and relative parts, so the same file reached through two
    // spellings is still caught.
    if (celInfo.exists() && zrodloInfo.canonicalFilePath() == celInfo.canonicalFilePath()) {
        komunikat(UslugiKreatora::Rodzaj::Ostrzezenie, QStringLiteral("Nieprawidłowy plik źródłowy"));
        return;
    }
    // Checked again: the program may have been started since the checks.
    if (uruchomiony2017()) {
        komunikat(UslugiKreatora::Rodzaj::Ostrzezenie, Msg2017Uruchomiony);
        return;
    }
    // A database with the user's data goes only when asked, and stays beside as a copy.
    QString kopia;
    // A missing target is written without a question, as is one that zawartosc_bazy reads and
    // reports as pusta. One it cannot read is treated as possibly holding data.
    if (celInfo.isFile()) {
        const std::optional<ZawartoscBazy> zawartosc = zawartosc_bazy(cel);
        if (!zawartosc || !zawartosc->pusta()) {
            const QString pokaz = QDir::toNativeSeparators(cel);
            const QString co =
                zawartosc ? QStringLiteral("Baza danych wersji 2017 %1 zawiera dane (przelewy: %2, kontrahenci: %3, "
                                           "firmy własne: %4).")
                                .arg(pokaz, QString::number(zawartosc->przelewy),
                                     QString::number(zawartosc->kontrahenci), QString::number(zawartosc->firmy))
                          : QStringLiteral("Nie można odczytać bazy danych wersji 2017 %1 - może zawierać dane.").arg(pokaz);
            if (!m_uslugi->pytanie(this, TytulKomunikatow,
                                   co + QStringLiteral("\n\nCzy zastąpić ją bazą wersji 2010? Dotychczasowa baza "
                                                       "zostanie zachowana obok jako kopia.")))
                return;
            // While the question was open the program may have been started.
            if (uruchomiony2017()) {
                komunikat(UslugiKreatora::Rodzaj::Ostrzezenie, Msg2017Uruchomiony);
                return;
            }
            // The backup is a copy, not a rename, so the target stays in place if the copy below
            // fails; QFile::copy refuses to overwrite an existing destination.
            kopia = nazwa_kopii_zapasowej(cel);
            QFile stara(cel);
            if (!stara.copy(kopia)) {
                komunikat(UslugiKreatora::Rodzaj::Blad,
                          QStringLiteral("Nie udało się zachować kopii bazy danych %1 w pliku %2: %3. Baza nie została "
                                         "zastąpiona.")
                              .arg(pokaz, QDir::toNativeSeparators(kopia), stara.errorString()));
                return;
            }
        }
    }
    QString blad;
    if (!kopiuj_plik_atomowo(zrodlo, cel, &blad)) {
        // The database stayed as it was: its copy would only be in the way.
        if (!kopia.isEmpty())
            QFile::remove(kopia);
        komunikat(UslugiKreatora::Rodzaj::Blad,
                  QStringLiteral("Nie udało się skopiować pliku %1 do %2: %3")
                      .arg(QDir::toNativeSeparators(zrodlo), QDir::toNativeSeparators(cel), blad));
        return;
    }
    // The user is told where the replaced database went whenever a backup was made.
    if (kopia.isEmpty())
        komunikat(UslugiKreatora::Rodzaj::Informacja, QStringLiteral("Plik został skopiowany"));
    else
        komunikat(UslugiKreatora::Rodzaj::Informacja,
                  QStringLiteral("Plik został skopiowany.\nPoprzednia baza danych wersji 2017 została zachowana w "
                                 "pliku %1")
                      .arg(QDir::toNativeSeparators(kopia)));
}

void TKreatorMainForm::podlacz()
{
    // Writes the chosen path, trimmed, as the database path in the program's ini file. The next
    // refresh, and kopiuj, read it back through plik_bazy_2017.
    const QString ini = QDir(m_katalogProgramu).filePath(UstPrzelew);
    if (zapisz_ini_plik(ini, QStringLiteral("program"), QStringLiteral("sciezka_bazy"),
                        EditFileBazaWlasnaPodlacz->text().trimmed()))
        komunikat(UslugiKreatora::Rodzaj::Informacja, QStringLiteral("Zmieniono konfigurację"));
    else
        komunikat(UslugiKreatora::Rodzaj::Blad, QStringLiteral("Błąd"));
}

void TKreatorMainForm::pomoc()
{
    // The help page is looked for inside the program folder; a failure to open it names the full
    // path.
    const QString strona = QDir(m_katalogProgramu).filePath(QStringLiteral("pomoc/przeniesienie-danych.html"));
    if (!m_uslugi->otworz(strona))
        komunikat(UslugiKreatora::Rodzaj::Ostrzezenie,
                  QStringLiteral("Nie można otworzyć strony pomocy %1").arg(QDir::toNativeSeparators(strona)));
}

void TKreatorMainForm::komunikat(UslugiKreatora::Rodzaj rodzaj, const QString& tekst)
{
    // Every message from the form shares one title and goes through the substitutable services.
    m_uslugi->komunikat(this, rodzaj, TytulKomunikatow, tekst);
}
