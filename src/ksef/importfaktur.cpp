// The files are found first (so progress knows the whole), then read one at a time: an archive's
// entries straight from the archive, never unpacked to disk. A batch holds only the invoices
// read since the last save, so memory does not grow with the number of files.
#include "importfaktur.h"

#include "metadane.h"

#include "store/datawspolne.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace {

// Matched against the last path component in any letter case (see jest_metadanymi), and joined to
// a folder's path to find that folder's package file.
const QString Metadane = QStringLiteral("_metadata.json");

// Judged by the extension alone, in any letter case, so "A.XML" counts too; whether the content is
// an invoice is left to the reader in czytaj.
bool jest_xml(const QString& nazwa)
{
    return nazwa.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

// Only the last path component is compared, so an archive entry in a subfolder, such as
// "paczka/_METADATA.json", is also taken as the package's metadata.
bool jest_metadanymi(const QString& nazwa)
{
    return QFileInfo(nazwa).fileName().compare(Metadane, Qt::CaseInsensitive) == 0;
}

// Judged by the first four bytes rather than the extension, so an archive named otherwise is still
// opened as one; a file that cannot be opened or is shorter than four bytes is not taken as a zip.
bool jest_zip(const QString& sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4);
}

QString pokaz(const QString& sciezka)
{
    return QDir::toNativeSeparators(sciezka);
}

// Owns one open archive for the whole import, because its entries are read only later, in czytaj.
// Every Pozycja of the archive points at it, so it is kept in m_archiwa until the Import ends.
// zip_discard closes it without writing anything back.
struct Archiwum {
    QString sciezka;
    zip_t* zip = nullptr;
    ~Archiwum()
    {
        if (zip)
            zip_discard(zip);
    }
};

// One invoice file to read: on disk, or an entry of an archive.
struct Pozycja {
    QString plik;      // as shown
    QString sciezka;   // on disk; empty for an entry
    // Set for an archive entry; wpis is then that entry's index in the archive, and sciezka stays
    // empty.
    Archiwum* archiwum = nullptr;
    zip_uint64_t wpis = 0;
    // The package this file belongs to, owned by Import::m_metadane; null when there is no package
    // or its metadata was refused.
    const MetadanePaczkiKSeF* metadane = nullptr;
};

// Reads a whole entry into memory. On failure it returns an empty array and sets *blad, and
// callers test blad rather than the bytes, because an empty entry is a valid empty result.
QByteArray czytaj_wpis(zip_t* z, zip_uint64_t wpis, QString* blad)
{
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry whose size is unknown, or larger than 256 MiB (268 435 456 bytes), is refused
    // before anything is allocated, so the size written in the archive bounds the allocation.
    if (zip_stat_index(z, wpis, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(256 * 1024 * 1024)) {
        *blad = QStringLiteral("nie można odczytać pliku z archiwum");
        return {};
    }
    zip_file_t* f = zip_fopen_index(z, wpis, 0);
    if (!f) {
        *blad = QStringLiteral("nie można odczytać pliku z archiwum (%1)").arg(QString::fromLocal8Bit(zip_strerror(z)));
        return {};
    }
    QByteArray dane(qsizetype(st.size), Qt::Uninitialized);
    // For a zero-size entry no read is made and n is 0, which equals the size, so an empty array
    // comes back with blad untouched.
    const zip_int64_t n = st.size ? zip_fread(f, dane.data(), st.size) : 0;
    // A short read, with fewer bytes than the entry's stated size, fails the same way as an error
    // from zip_fread.
    const bool ok = n == zip_int64_t(st.size);
    if (!ok)
        *blad = QStringLiteral("nie można odczytać pliku z archiwum (%1)").arg(QString::fromLocal8Bit(zip_file_strerror(f)));
    zip_fclose(f);
    return ok ? dane : QByteArray();
}

// One import's state. znajdz queues every position from the given paths, and only then does
// uruchom read them, in that order. Read invoices collect in m_partia and are written by
// zapisz_partie, whose results overwrite the provisional rows already placed in m_wynik.pliki.
class Import {
public:
    Import(TdataWspolne& dw, const OpcjeImportuKsef& opcje) : m_dw(dw), m_opcje(opcje) {}

    WynikImportuKsef uruchom(const QStringList& sciezki);

private:
    void znajdz(const QString& sciezka);
    void dodaj_plik(const QString& sciezka, const MetadanePaczkiKSeF* metadane);
    void dodaj_archiwum(const QString& sciezka);
    // The _metadata.json of a folder (read once), or null when it has none or it is refused.
    const MetadanePaczkiKSeF* metadane_folderu(const QString& folder);
    const MetadanePaczkiKSeF* zapamietaj(const MetadanePaczkiKSeF& m, const QString& plik);
    void odrzuc(const QString& plik, const QString& powod);
    void czytaj(const Pozycja& p);
    void zapisz_partie();

    TdataWspolne& m_dw;
    const OpcjeImportuKsef& m_opcje;
    WynikImportuKsef m_wynik;
    QList<Pozycja> m_pozycje;
    std::vector<std::unique_ptr<Archiwum>> m_archiwa;
    std::vector<std::unique_ptr<MetadanePaczkiKSeF>> m_metadane;
    // The key is the folder's clean absolute path. A null value records that the folder has no
    // usable metadata, so the folder is not looked up again and its refusal is reported once.
    QHash<QString, const MetadanePaczkiKSeF*> m_metadaneFolderow;
    // Maps a buyer's NIP to an own company's id. It is loaded once at the start of uruchom, and a
    // value of 0 means the NIP belongs to none of the companies.
    QHash<QString, int> m_firmy;
    QList<TFakturaKsef> m_partia;
    QList<qsizetype> m_wierszePartii; // where each of the batch stands in m_wynik.pliki
};

// The invoice number stays empty, because a refused file was not read far enough to have one.
void Import::odrzuc(const QString& plik, const QString& powod)
{
    m_wynik.pliki.append({WynikPlikuKsef::Stan::Odrzucona, plik, QString(), powod});
}

// Copies the metadata into m_metadane. The unique_ptr keeps its address fixed as the vector grows,
// so the returned pointer stays valid in every Pozycja that holds it.
const MetadanePaczkiKSeF* Import::zapamietaj(const MetadanePaczkiKSeF& m, const QString& plik)
{
    if (!m.ok()) {
        // The invoices beside it are still read; only their KSeF numbers may be missing.
        odrzuc(plik, m.blad);
        return nullptr;
    }
    m_metadane.push_back(std::make_unique<MetadanePaczkiKSeF>(m));
    return m_metadane.back().get();
}

const MetadanePaczkiKSeF* Import::metadane_folderu(const QString& folder)
{
    // The same folder written differently (relative, with "..", with a trailing slash) maps to one
    // key, so its _metadata.json is read, and refused, at most once.
    const QString klucz = QDir::cleanPath(QDir(folder).absolutePath());
    const auto i = m_metadaneFolderow.constFind(klucz);
    if (i != m_metadaneFolderow.cend())
        return *i;
    const QString plik = QDir(folder).filePath(Metadane);
    // Only an existing regular file is read; a folder without one gets null and no message.
    const MetadanePaczkiKSeF* m = QFileInfo(plik).isFile() ? zapamietaj(czytaj_plik_metadanych_paczki(plik), pokaz(plik)) : nullptr;
    m_metadaneFolderow.insert(klucz, m);
    return m;
}

void Import::dodaj_plik(const QString& sciezka, const MetadanePaczkiKSeF* metadane)
{
    Pozycja p;
    p.plik = pokaz(sciezka);
    p.sciezka = sciezka;
    p.metadane = metadane;
    m_pozycje.append(p);
}

// An archive that cannot be opened is refused as a whole, with libzip's reason. Otherwise each XML
// entry becomes a position, entries of any other kind are passed over without a message, and each
// _metadata.json entry is read at once.
void Import::dodaj_archiwum(const QString& sciezka)
{
    int kod = 0;
    zip_t* z = zip_open(QFile::encodeName(sciezka).constData(), ZIP_RDONLY, &kod);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, kod);
        odrzuc(pokaz(sciezka), QStringLiteral("%1: nie można otworzyć archiwum zip (%2)")
                                   .arg(pokaz(sciezka), QString::fromLocal8Bit(zip_error_strerror(&e))));
        zip_error_fini(&e);
        return;
    }
    auto a = std::make_unique<Archiwum>();
    a->sciezka = sciezka;
    a->zip = z;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    const MetadanePaczkiKSeF* metadane = nullptr;
    QList<Pozycja> pozycje;
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString nazwa = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        const QString plik = pokaz(sciezka) + u'/' + nazwa;
        if (jest_metadanymi(nazwa)) {
            QString blad;
            const QByteArray json = czytaj_wpis(z, zip_uint64_t(i), &blad);
            // With several metadata entries the last one met decides for the whole archive, even
            // when that one cannot be read and leaves none.
            metadane = blad.isEmpty() ? zapamietaj(czytaj_metadane_paczki(json, plik), plik) : nullptr;
            if (!blad.isEmpty())
                odrzuc(plik, plik + QStringLiteral(": ") + blad);
        } else if (jest_xml(nazwa)) {
            Pozycja p;
            p.plik = plik;
            p.archiwum = a.get();
            p.wpis = zip_uint64_t(i);
            pozycje.append(p);
        }
    }
    // One package per archive: its metadata names the entries wherever they stand.
    for (Pozycja& p : pozycje)
        p.metadane = metadane;
    // The positions are queued only after the loop, so metadata that stands after the XML entries
    // in the archive still reaches each of them.
    m_pozycje.append(pozycje);
    // Ownership moves only now; the raw pointers in the positions stay valid, because the Archiwum
    // the unique_ptr points to does not move.
    m_archiwa.push_back(std::move(a));
}

// Handles one path given by the user. A folder is walked with its subfolders, a path that does not
// exist is refused, a zip (judged by its content) is opened, and any other file is queued as an
// invoice whatever its extension.
void Import::znajdz(const QString& sciezka)
{
    const QFileInfo info(sciezka);
    if (info.isDir()) {
        QStringList pliki;
        // Hidden files count too; subfolders are walked into but are not themselves listed.
        QDirIterator it(sciezka, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            pliki << it.next();
        // Folder by folder in name order: the same folder gives the same lines.
        std::sort(pliki.begin(), pliki.end());
        // Inside a folder only .xml and .zip files are taken, judged by extension; anything else,
        // including _metadata.json itself, is not queued as a position.
        for (const QString& p : std::as_const(pliki)) {
            if (jest_xml(p))
                dodaj_plik(p, metadane_folderu(QFileInfo(p).path()));
            else if (p.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
                dodaj_archiwum(p);
        }
        return;
    }
    // This is checked after isDir, so a path that exists and is not a folder goes on to the zip
    // test, and failing that is read as an invoice file.
    if (!info.exists()) {
        odrzuc(pokaz(sciezka), QStringLiteral("%1: nie ma takiego pliku ani folderu").arg(pokaz(sciezka)));
        return;
    }
    if (jest_zip(sciezka)) {
        dodaj_archiwum(sciezka);
        return;
    }
    // A file of a package named on its own still gets its KSeF number from the package.
    dodaj_plik(sciezka, metadane_folderu(info.path()));
}

// Takes one position to its outcome: a refusal, an InnaFirma row, or a Dodana row that stays
// provisional until its batch is saved.
void Import::czytaj(const Pozycja& p)
{
    QByteArray xml;
    if (p.archiwum) {
        QString blad;
        xml = czytaj_wpis(p.archiwum->zip, p.wpis, &blad);
        if (!blad.isEmpty()) {
            odrzuc(p.plik, p.plik + QStringLiteral(": ") + blad);
            return;
        }
    } else {
        QFile f(p.sciezka);
        if (!f.open(QIODevice::ReadOnly)) {
            odrzuc(p.plik, QStringLiteral("%1: nie można otworzyć pliku (%2)").arg(p.plik, f.errorString()));
            return;
        }
        xml = f.readAll();
    }
    const WynikOdczytuFA3 w = czytaj_fakture_fa3(xml, p.plik);
    if (!w.ok()) {
        odrzuc(p.plik, w.blad);
        return;
    }
    const FakturaFA3& f = *w.faktura;

    // The KSeF number comes, in this order, from the package's entry under this file's name, from
    // the package's entry for this seller and invoice number, or from the file name when that is a
    // valid KSeF number. Otherwise it stays empty, and the invoice is still stored.
    QString numerKsef;
    // The bare file name, without folder or archive path, is what the package lists its entries by
    // and what may itself be the KSeF number.
    const QString nazwa = QFileInfo(p.archiwum ? QString::fromUtf8(zip_get_name(p.archiwum->zip, p.wpis, 0)) : p.sciezka).fileName();
    if (const MetadaneFakturyKSeF* m = p.metadane ? p.metadane->wedlugPliku(nazwa) : nullptr) {
        // A file of the package that is not the invoice the package lists under its name.
        if (m->nipSprzedawcy != f.sprzedawcaNip || m->numerFaktury.simplified() != f.numer.simplified()) {
            odrzuc(p.plik, QStringLiteral("%1: faktura %2 sprzedawcy %3 nie jest fakturą, którą plik %4 podaje pod tym "
                                          "numerem KSeF (%5 sprzedawcy %6)")
                               .arg(p.plik, f.numer, f.sprzedawcaNip, Metadane, m->numerFaktury, m->nipSprzedawcy));
            return;
        }
        numerKsef = m->numerKSeF;
    } else if (const MetadaneFakturyKSeF* m = p.metadane ? p.metadane->wedlugFaktury(f.sprzedawcaNip, f.numer) : nullptr) {
        numerKsef = m->numerKSeF;
    } else if (const QString nr = QFileInfo(nazwa).completeBaseName(); poprawny_numer_ksef(nr)) {
        numerKsef = nr;
    }

    // value() gives 0 for an unknown NIP, including an empty one, so 0 stands for "not one of
    // ours".
    const int myId = m_firmy.value(f.nabywcaNip);
    if (myId == 0) {
        m_wynik.pliki.append({WynikPlikuKsef::Stan::InnaFirma, p.plik, f.numer,
                              f.nabywcaNip.isEmpty()
                                  ? QStringLiteral("nabywca nie ma polskiego NIP - faktura nie jest dla żadnej z firm")
                                  : QStringLiteral("nabywca (NIP %1) nie jest żadną z firm").arg(f.nabywcaNip)});
        return;
    }
    // The row's index is recorded before the row is appended, so zapisz_partie can later overwrite
    // that row's state in place.
    m_wierszePartii.append(m_wynik.pliki.size());
    m_wynik.pliki.append({WynikPlikuKsef::Stan::Dodana, p.plik, f.numer, QString()});
    m_partia.append(faktura_do_rejestru(f, numerKsef, xml, myId));
    // qMax keeps a batch size of zero or less from meaning "never save": each invoice is then
    // saved on its own.
    if (m_partia.size() >= qMax(1, m_opcje.wielkoscPartii))
        zapisz_partie();
}

void Import::zapisz_partie()
{
    if (m_partia.isEmpty())
        return;
    // One database call per batch. The returned list is paired with the batch index for index, so
    // its order must follow m_partia.
    const QList<ZapisFakturyKsef> zapis = m_dw.zapisz_faktury_ksef(m_partia);
    for (qsizetype i = 0; i < m_wierszePartii.size(); ++i) {
        WynikPlikuKsef& w = m_wynik.pliki[m_wierszePartii.at(i)];
        // A result missing for an entry, when the list is shorter than the batch, counts as Blad,
        // so no row stays Dodana without a confirmed save.
        switch (zapis.value(i, ZapisFakturyKsef::Blad)) {
        case ZapisFakturyKsef::Dodana:
            w.stan = WynikPlikuKsef::Stan::Dodana;
            break;
        case ZapisFakturyKsef::JuzJest:
            w.stan = WynikPlikuKsef::Stan::JuzJest;
            break;
        case ZapisFakturyKsef::Blad:
            w.stan = WynikPlikuKsef::Stan::Odrzucona;
            w.powod = QStringLiteral("%1: nie udało się zapisać faktury %2 w bazie danych").arg(w.plik, w.numer);
            break;
        }
    }
    // Both are cleared together, keeping m_partia and m_wierszePartii the same length, which the
    // pairing by index above depends on.
    m_partia.clear();
    m_wierszePartii.clear();
}

WynikImportuKsef Import::uruchom(const QStringList& sciezki)
{
    // The companies are read once, before any file; a change to them during the import is not
    // seen.
    m_firmy = m_dw.get_firmy_wedlug_nip();
    for (const QString& s : sciezki)
        znajdz(s);
    // The total is fixed before reading starts, because every path has already been expanded; each
    // archive entry counts as one file.
    const qint64 razem = m_pozycje.size();
    qint64 zrobione = 0;
    for (const Pozycja& p : std::as_const(m_pozycje)) {
        // Checked before each file, so a cancellation takes effect after the file being read; the
        // invoices already batched are still saved below.
        if (m_opcje.anuluj && m_opcje.anuluj->load()) {
            m_wynik.przerwano = true;
            break;
        }
        czytaj(p);
        if (m_opcje.postep)
            m_opcje.postep(++zrobione, razem);
    }
    // Saves the last, partial batch, after a cancellation as well.
    zapisz_partie();
    // The counts are taken from the final row states only after the last save, since a save can
    // turn Dodana rows into JuzJest or Odrzucona.
    for (const WynikPlikuKsef& w : std::as_const(m_wynik.pliki)) {
        switch (w.stan) {
        case WynikPlikuKsef::Stan::Dodana: ++m_wynik.dodane; break;
        case WynikPlikuKsef::Stan::JuzJest: ++m_wynik.juzSa; break;
        case WynikPlikuKsef::Stan::Odrzucona: ++m_wynik.odrzucone; break;
        case WynikPlikuKsef::Stan::InnaFirma: ++m_wynik.pominiete; break;
        }
    }
    return m_wynik;
}

// Copies each account's number, SWIFT code and bank name, in the given order.
QList<TRachunekKsef> rachunki(const QList<RachunekFA3>& lista)
{
    QList<TRachunekKsef> wynik;
    for (const RachunekFA3& r : lista)
        wynik.append({r.nrRB, r.swift, r.nazwaBanku});
    return wynik;
}

} // namespace

TFakturaKsef faktura_do_rejestru(const FakturaFA3& f, const QString& numerKsef, const QByteArray& xml, int myId)
{
    TFakturaKsef r;
    r.numer_ksef = numerKsef;
    r.my_id = myId;
    r.nabywca_nip = f.nabywcaNip;
    r.sprzedawca_nip = f.sprzedawcaNip;
    r.sprzedawca_nazwa = f.sprzedawcaNazwa;
    r.sprzedawca_adres = f.sprzedawcaAdres.join(QStringLiteral(", "));
    r.numer = f.numer;
    r.data_wystawienia = f.dataWystawienia;
    r.waluta = f.kodWaluty;
    r.brutto = f.kwotaNaleznosci;
    r.vat = f.kwotaVat;
    r.mpp = f.mpp ? 1 : 0;
    for (const TerminPlatnosciFA3& t : f.terminy)
        if (t.termin.isValid() && (!r.termin.isValid() || t.termin < r.termin))
            r.termin = t.termin;
    // By this point r.termin holds the earliest valid date among all payment terms; with two valid
    // terms the earlier is kept, and it stays invalid when no term has a valid date.
    r.forma_platnosci = int(f.formaPlatnosci);
    r.opis_platnosci = f.innaFormaPlatnosci;
    // Przelew counts as a transfer, and so does Brak when no free-text form is given; Brak with a
    // description does not.
    r.przelewem = f.formaPlatnosci == FormaPlatnosciFA3::Przelew
                      || (f.formaPlatnosci == FormaPlatnosciFA3::Brak && f.innaFormaPlatnosci.isEmpty())
                  ? 1
                  : 0;
    r.rachunki = rachunki(f.rachunki);
    r.rachunki_faktora = rachunki(f.rachunkiFaktora);
    r.rodzaj = kod_rodzaju_faktury(f.rodzaj);
    // This is filled only for a correction kind that names at least one corrected invoice; further
    // corrected invoices are not kept in the record.
    if (jest_korekta(f.rodzaj) && !f.korygowane.isEmpty()) {
        r.kor_numer = f.korygowane.first().numer;
        r.kor_ksef = f.korygowane.first().numerKSeF;
    }
    // Charges and deductions of Rozliczenie are part of what is paid.
    r.naleznosc = f.doZaplaty.value_or(f.kwotaNaleznosci);
    // Fully paid either by the flag or when znacznikZaplatyCzesciowej is 2; otherwise the partial
    // payments are summed, so payments of 300 and 200 give 500.
    if (f.zaplacono || f.znacznikZaplatyCzesciowej == 2) {
        r.zaplacono = r.naleznosc;
    } else {
        for (const ZaplataCzesciowaFA3& z : f.zaplatyCzesciowe)
            r.zaplacono += z.kwota;
    }
    r.xml = xml;
    return r;
}

// Each call builds a fresh Import, so no state carries over from one import to the next.
WynikImportuKsef importuj_faktury_ksef(TdataWspolne& dw, const QStringList& sciezki, const OpcjeImportuKsef& opcje)
{
    return Import(dw, opcje).uruchom(sciezki);
}
