// Access files through libmdb (mdbtools 1.0). libmdb trusts the file: counts and page numbers
// taken from a damaged page send it reading past its buffers. So the header and size are
// checked before libmdb opens the file, and every table definition it reads is checked before
// it walks the columns, indexes and pages that definition names. open() reads all table
// definitions at once: a file either opens whole or not at all. libmdb skips a page it cannot
// use, or a row it cannot take apart, with only a line on standard error; each reading of a table
// therefore counts the rows on the pages the table's page map names, read straight from the
// file, against the rows libmdb delivered and the count in the table's definition. A column
// definition that sends libmdb to the wrong bytes (a stored place moved by one damaged byte)
// reads without a complaint too: the places are checked against each other and against the rows.
#include "accessfile.h"

#include "domain/daycount.h"
#include "legacy/jet4text.h"
#include "domain/money.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QStringDecoder>

#include <glib.h>
// glib first: mdbtools.h uses its types.
#include <mdbtools.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

namespace {

QString notAccessMessage() { return QStringLiteral("Plik nie jest bazą danych Access."); }
QString damagedMessage() { return QStringLiteral("Plik bazy danych Access jest uszkodzony."); }
QString cannotOpenMessage() { return QStringLiteral("Nie można otworzyć pliku bazy danych Access."); }
QString damagedDefinitionMessage(const QString& table)
{
    return QStringLiteral("Plik bazy danych Access jest uszkodzony: nie można odczytać definicji tabeli %1.")
        .arg(table);
}
QString definitionBeyondEndMessage(const QString& table)
{
    return QStringLiteral("Plik bazy danych Access jest uszkodzony: definicja tabeli %1 leży poza końcem pliku "
                          "(plik jest niepełny).")
        .arg(table);
}
QString damagedCatalogMessage()
{
    return QStringLiteral("Plik bazy danych Access jest uszkodzony: nie można odczytać spisu tabel.");
}
QString noTableMessage(const QString& table)
{
    return QStringLiteral("Brak tabeli %1 w bazie danych Access.").arg(table);
}

// Empty text and NULL alike; never a null QString, which Qt SQL would bind as NULL.
QString emptyText() { return QStringLiteral(""); }

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Page 0 starts with its page type (0) and the format name; the format version is at 0x14.
constexpr int kSignatureOffset = 4;
constexpr int kVersionOffset = 0x14;
constexpr int kHeaderBytes = 0x20;
constexpr char kJetSignature[] = "Standard Jet DB";
constexpr char kAceSignature[] = "Standard ACE DB";
constexpr int kSignatureLength = sizeof(kJetSignature) - 1;
constexpr int kLastKnownVersion = MDB_VER_ACCDB_2019;
// The system catalog's table definition; libmdb reads it first.
constexpr qint64 kCatalogPage = 2;
constexpr unsigned char kTableDefinitionPage = 0x02;
// A data page names the definition page of its table at 4; a page of a page map starts its
// bitmap at 4. Bit 0x4000 of a row's place marks a deleted row, or one moved elsewhere, which
// a reading passes over.
constexpr int kDataPageOwnerOffset = 4;
constexpr int kMapPageBitmapOffset = 4;
constexpr quint16 kRowGone = 0x4000;

// Jet allows 255 columns and 32 indexes a table; more means a damaged definition.
constexpr unsigned kMaxColumns = 255;
constexpr unsigned kMaxIndexes = 32;
constexpr unsigned char kPrimaryKeyIndex = 0x01;

bool hasSignature(const QByteArray& head)
{
    if (head.size() < kSignatureOffset + kSignatureLength || head.at(0) != 0)
        return false;
    const QByteArray sig = head.mid(kSignatureOffset, kSignatureLength);
    return sig == kJetSignature || sig == kAceSignature;
}

enum class FileCheck { Sound, NotAccess, Damaged, Unreadable };

// What can be told about the file without libmdb: the format signature, a page size the
// file's length is a whole number of, and the system catalog's definition page where it must be.
FileCheck checkFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileCheck::Unreadable;
    const QByteArray head = f.read(kHeaderBytes);
    if (head.size() < kHeaderBytes || !hasSignature(head))
        return FileCheck::NotAccess;
    const int version = static_cast<unsigned char>(head.at(kVersionOffset));
    if (version > kLastKnownVersion)
        return FileCheck::Damaged;
    const qint64 pageSize = version == MDB_VER_JET3 ? 2048 : 4096;
    const qint64 size = f.size();
    if (size % pageSize != 0 || size / pageSize <= kCatalogPage)
        return FileCheck::Damaged;
    char pageType = 0;
    if (!f.seek(kCatalogPage * pageSize) || !f.getChar(&pageType)
        || static_cast<unsigned char>(pageType) != kTableDefinitionPage)
        return FileCheck::Damaged;
    return FileCheck::Sound;
}

// libmdb prints numbers with the C library; keep the decimal point a dot while it works.
// uselocale changes only this thread, and the destructor puts the previous locale back.
class CNumericScope {
public:
    CNumericScope()
    {
        locale_t base = duplocale(uselocale(locale_t(0)));
        if (!base)
            return;
        m_c = newlocale(LC_NUMERIC_MASK, "C", base);
        if (!m_c) {
            freelocale(base);
            return;
        }
        m_previous = uselocale(m_c);
    }
    ~CNumericScope()
    {
        if (m_c) {
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    locale_t m_c = locale_t(0);
    locale_t m_previous = locale_t(0);
};

MdbColumn* columnAt(const MdbTableDef* def, unsigned i)
{
    return static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
}

quint32 le32(const unsigned char* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const unsigned char* p)
{
    return quint16(p[0] | p[1] << 8);
}

// A Boolean lives in the row's null mask, not in the fixed part.
bool inFixedPart(const MdbColumn* col)
{
    return col->is_fixed && col->col_type != MDB_BOOL;
}

QString columnNames(const QStringList& names)
{
    return names.join(QStringLiteral(", "));
}

// Places that two columns of one definition share: the same bytes of the fixed part, the same
// entry among the variable-length fields, or the same bit of the null mask. Told on the later
// column of each pair (libmdb's order); a sound definition has none.
QList<AccessColumnFault> sharedPlaces(const MdbTableDef* def)
{
    QList<AccessColumnFault> faults;
    for (unsigned i = 0; i < def->num_cols; ++i) {
        const MdbColumn* c = columnAt(def, i);
        QStringList sameBytes, sameField, sameBit;
        for (unsigned j = 0; j < i; ++j) {
            const MdbColumn* o = columnAt(def, j);
            const QString name = QString::fromUtf8(o->name);
            if (inFixedPart(c) && inFixedPart(o) && c->fixed_offset < o->fixed_offset + o->col_size
                && o->fixed_offset < c->fixed_offset + c->col_size)
                sameBytes << name;
            if (!c->is_fixed && !o->is_fixed && c->var_col_num == o->var_col_num)
                sameField << name;
            if (c->col_num == o->col_num)
                sameBit << name;
        }
        const QString name = QString::fromUtf8(c->name);
        if (!sameBytes.isEmpty())
            faults << AccessColumnFault{name, QStringLiteral("własne miejsce w wierszu"),
                                        QStringLiteral("bajty %1–%2 wiersza, te same co kolumny %3")
                                            .arg(c->fixed_offset)
                                            .arg(c->fixed_offset + c->col_size - 1)
                                            .arg(columnNames(sameBytes))};
        if (!sameField.isEmpty())
            faults << AccessColumnFault{name, QStringLiteral("własne pole zmiennej długości"),
                                        QStringLiteral("pole nr %1, to samo co kolumny %2")
                                            .arg(c->var_col_num)
                                            .arg(columnNames(sameField))};
        if (!sameBit.isEmpty())
            faults << AccessColumnFault{name, QStringLiteral("własny numer kolumny"),
                                        QStringLiteral("numer %1, ten sam co kolumny %2").arg(c->col_num).arg(columnNames(sameBit))};
    }
    return faults;
}

// The counts and the usage map of a definition, checked before libmdb follows them.
bool soundDefinition(const MdbTableDef* def, qint64 pageCount)
{
    if (def->num_cols < 1 || def->num_cols > kMaxColumns)
        return false;
    if (def->num_idxs > kMaxIndexes || def->num_real_idxs > def->num_idxs)
        return false;
    const unsigned char* map = def->usage_map;
    if (!map || def->map_sz < 1)
        return false;
    switch (map[0]) {
    case 0: // a bitmap of pages from a start page: the type byte and the start page at least
        return def->map_sz >= 5;
    case 1: // page numbers of bitmap pages
        if ((def->map_sz - 1) % 4 != 0)
            return false;
        for (size_t at = 1; at + 4 <= def->map_sz; at += 4) {
            if (le32(map + at) >= pageCount)
                return false;
        }
        return true;
    default:
        return false;
    }
}

bool soundColumns(const MdbTableDef* def)
{
    return def->columns && def->columns->len == def->num_cols;
}

AccessColumn::Type columnType(int mdbType)
{
    using T = AccessColumn::Type;
    switch (mdbType) {
    case MDB_INT:
    case MDB_LONGINT:
        return T::Integer;
    case MDB_BYTE:
        return T::Byte;
    case MDB_BOOL:
        return T::Boolean;
    case MDB_MONEY:
        return T::Currency;
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return T::Double;
    case MDB_DATETIME:
        return T::DateTime;
    case MDB_TEXT:
        return T::Text;
    case MDB_MEMO:
        return T::Memo;
    default:
        return T::Other;
    }
}

// A Single widened to double keeps its binary noise (0.1f is 0.100000001490116); take the
// shortest decimal that reads back as the same Single instead.
double fromSingle(float value)
{
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    double result = value;
    std::from_chars(buf, written.ptr, result);
    return result;
}

} // namespace

bool isAccessFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && hasSignature(f.read(kSignatureOffset + kSignatureLength));
}

struct TableInfo {
    QString name;
    QList<AccessColumn> columns;
    std::optional<QStringList> primaryKey;
    QList<AccessColumnFault> sharedPlaces;
    MdbTableDef* def = nullptr;
};

struct AccessFile::Private {
    QString path;
    MdbHandle* mdb = nullptr;
    std::vector<TableInfo> tables;
    bool utf8 = true;
    QByteArray charset;
    bool reading = false;
    // The file once more, for the pages read here apart from libmdb's buffers.
    QFile raw;
    qint64 pageCount = 0;
    QByteArray page;

    ~Private()
    {
        for (TableInfo& t : tables)
            if (t.def)
                mdb_free_tabledef(t.def);
        if (mdb)
            mdb_close(mdb);
    }

    const TableInfo* find(const QString& table) const
    {
        for (const TableInfo& t : tables)
            if (t.name.compare(table, Qt::CaseInsensitive) == 0)
                return &t;
        return nullptr;
    }

    bool checkCatalog();
    bool loadTables(QString* why);
    bool walk(const QString& table, QString* error, AccessTableRead* check,
              const std::function<bool(MdbTableDef*, const char* const* boolText)>& onFetched);
    // Fetches every row of def; false when onFetched stopped it early. *check, when given,
    // gets the counts of a reading that went to the end.
    bool fetchAll(MdbTableDef* def, AccessTableRead* check,
                  const std::function<bool(MdbTableDef*)>& onFetched);
    // The page read into `page`; false beyond the end of the file or when it cannot be read.
    bool readPage(quint32 number);
    // Rows a reading gives from this data page of the table; -1 when it is no data page of it.
    int liveRows(const unsigned char* data, quint32 tablePage) const;
    // A sound page that holds no rows of any table being read: the file's header, a table
    // definition, an index or a page map, or another table's data page. A page map naming one
    // of them is stale, not a sign of rows lost (those show in the counts).
    bool otherKindOfPage(const unsigned char* data, quint32 number) const;
    // The pages the table's page map names, ascending; a page of the map that cannot be read
    // goes to *unreadable.
    std::vector<quint32> mapPages(const MdbTableDef* def, QList<quint32>* unreadable);
    QString text(const char* converted) const;
    QVariant value(MdbColumn* col, const char* boolText) const;
    // A Text or Memo cell in libmdb's target character set (g_free it), nullptr when empty.
    char* converted(MdbColumn* col) const;
};

// mdb_read_catalog walks the system catalog's definition unchecked; check it first. A row of
// the catalog it cannot read would be a table silently missing, so the catalog must read whole.
bool AccessFile::Private::checkCatalog()
{
    MdbCatalogEntry entry {};
    entry.mdb = mdb;
    entry.object_type = MDB_TABLE;
    entry.table_pg = kCatalogPage;
    std::strcpy(entry.object_name, "MSysObjects");
    MdbTableDef* def = mdb_read_table(&entry);
    if (!def)
        return false;
    bool sound = soundDefinition(def, pageCount) && mdb_read_columns(def) && soundColumns(def);
    if (sound) {
        AccessTableRead check;
        mdb_rewind_table(def);
        fetchAll(def, &check, [](MdbTableDef*) { return true; });
        sound = check.complete();
    }
    mdb_free_tabledef(def);
    return sound;
}

bool AccessFile::Private::loadTables(QString* why)
{
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        return false;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (!entry || entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        TableInfo info;
        info.name = QString::fromUtf8(entry->object_name);
        if (qint64(entry->table_pg) >= pageCount) {
            *why = definitionBeyondEndMessage(info.name);
            return false;
        }
        *why = damagedDefinitionMessage(info.name);
        info.def = mdb_read_table(entry);
        // Owned from here on, so a failure below frees it with the rest.
        tables.push_back(info);
        MdbTableDef* def = info.def;
        if (!def || !soundDefinition(def, pageCount) || !mdb_read_columns(def) || !soundColumns(def))
            return false;
        mdb_read_indices(def);
        if (!def->indices || def->indices->len != def->num_idxs)
            return false;

        TableInfo& stored = tables.back();
        stored.sharedPlaces = sharedPlaces(def);
        for (unsigned c = 0; c < def->num_cols; ++c) {
            const MdbColumn* col = columnAt(def, c);
            AccessColumn column;
            column.name = QString::fromUtf8(col->name);
            column.type = columnType(col->col_type);
            // Jet 4 stores text as UCS-2, so its size counts bytes, two a character.
            column.size = column.type == AccessColumn::Type::Text && !IS_JET3(mdb) ? col->col_size / 2 : col->col_size;
            stored.columns.append(column);
        }
        for (unsigned k = 0; k < def->num_idxs; ++k) {
            const auto* index = static_cast<const MdbIndex*>(g_ptr_array_index(def->indices, k));
            if (!index || index->index_type != kPrimaryKeyIndex)
                continue;
            if (index->num_keys > MDB_MAX_IDX_COLS)
                return false;
            QStringList keys;
            for (unsigned n = 0; n < index->num_keys; ++n) {
                const int colNum = index->key_col_num[n]; // counted from 1
                if (colNum < 1 || colNum > int(def->num_cols))
                    return false;
                keys.append(stored.columns.at(colNum - 1).name);
            }
            stored.primaryKey = keys;
        }
    }
    why->clear();
    return true;
}

bool AccessFile::Private::readPage(quint32 number)
{
    const qint64 size = mdb->fmt->pg_size;
    if (qint64(number) >= pageCount || !raw.seek(qint64(number) * size))
        return false;
    page.resize(size);
    return raw.read(page.data(), size) == size;
}

int AccessFile::Private::liveRows(const unsigned char* data, quint32 tablePage) const
{
    const int size = mdb->fmt->pg_size;
    const int countAt = mdb->fmt->row_count_offset;
    if (data[0] != MDB_PAGE_DATA || le32(data + kDataPageOwnerOffset) != tablePage)
        return -1;
    const int count = le16(data + countAt);
    if (countAt + 2 + 2 * count > size)
        return -1;
    int live = 0;
    for (int i = 0; i < count; ++i)
        if (!(le16(data + countAt + 2 + 2 * i) & kRowGone))
            ++live;
    return live;
}

bool AccessFile::Private::otherKindOfPage(const unsigned char* data, quint32 number) const
{
    switch (data[0]) {
    case 0x00:
        return number == 0 && hasSignature(QByteArray::fromRawData(reinterpret_cast<const char*>(data), kHeaderBytes));
    case MDB_PAGE_DATA:
        return le32(data + kDataPageOwnerOffset) < pageCount;
    case MDB_PAGE_TABLE:
    case MDB_PAGE_INDEX:
    case MDB_PAGE_LEAF:
    case MDB_PAGE_MAP:
        return true;
    default:
        return false;
    }
}

std::vector<quint32> AccessFile::Private::mapPages(const MdbTableDef* def, QList<quint32>* unreadable)
{
    std::vector<quint32> pages;
    const unsigned char* map = def->usage_map;
    const size_t mapSize = def->map_sz;
    if (!map || mapSize < 1)
        return pages;
    if (map[0] == 0) {
        // A bitmap of the pages from a start page on.
        if (mapSize < 5)
            return pages;
        const quint32 start = le32(map + 1);
        for (size_t bit = 0; bit < (mapSize - 5) * 8; ++bit)
            if (map[5 + bit / 8] & (1u << (bit % 8)))
                pages.push_back(start + quint32(bit));
        return pages;
    }
    // Numbers of map pages, each a bitmap of its own stretch of the file.
    const quint32 bitsPerPage = quint32(mdb->fmt->pg_size - kMapPageBitmapOffset) * 8;
    for (size_t n = 0; 1 + 4 * n + 4 <= mapSize; ++n) {
        const quint32 mapPage = le32(map + 1 + 4 * n);
        if (mapPage == 0)
            continue;
        if (!readPage(mapPage) || static_cast<unsigned char>(page.at(0)) != MDB_PAGE_MAP) {
            unreadable->append(mapPage);
            continue;
        }
        const auto* bits = reinterpret_cast<const unsigned char*>(page.constData()) + kMapPageBitmapOffset;
        for (quint32 bit = 0; bit < bitsPerPage; ++bit)
            if (bits[bit / 8] & (1u << (bit % 8)))
                pages.push_back(quint32(n) * bitsPerPage + bit);
    }
    return pages;
}

bool AccessFile::Private::fetchAll(MdbTableDef* def, AccessTableRead* check,
                                   const std::function<bool(MdbTableDef*)>& onFetched)
{
    // Rows each data page holds and how many of them libmdb delivered, by page, taken from
    // libmdb's own page buffer as it moves on: no page is read twice while the file is sound.
    struct Tally {
        int live = 0;
        qint64 delivered = 0;
    };
    std::map<quint32, Tally> visited;
    Tally* current = nullptr;
    quint32 currentPage = 0;
    const quint32 tablePage = quint32(def->entry->table_pg);
    qint64 read = 0;

    // The fixed part of a row ends where its first variable-length field begins: a fixed column
    // reaching past it reads the texts of others.
    std::vector<const MdbColumn*> fixedColumns, variableColumns;
    for (unsigned c = 0; check && c < def->num_cols; ++c) {
        const MdbColumn* col = columnAt(def, c);
        if (inFixedPart(col))
            fixedColumns.push_back(col);
        else if (!col->is_fixed)
            variableColumns.push_back(col);
    }
    std::vector<const MdbColumn*> pastFixedPart;

    while (mdb_fetch_row(def)) {
        ++read;
        if (check) {
            if (!current || def->cur_phys_pg != currentPage) {
                currentPage = def->cur_phys_pg;
                current = &visited[currentPage];
                current->live = liveRows(mdb->pg_buf, tablePage);
            }
            ++current->delivered;
            // libmdb leaves a place only for the cells that hold a value.
            int variableStart = std::numeric_limits<int>::max();
            for (const MdbColumn* col : variableColumns)
                if (col->cur_value_len > 0)
                    variableStart = std::min(variableStart, col->cur_value_start);
            for (const MdbColumn* col : fixedColumns)
                if (col->cur_value_len > 0 && col->cur_value_start + col->cur_value_len > variableStart
                    && std::find(pastFixedPart.begin(), pastFixedPart.end(), col) == pastFixedPart.end())
                    pastFixedPart.push_back(col);
        }
        if (!onFetched(def))
            return false;
    }
    if (!check)
        return true;

    AccessTableRead result;
    result.table = check->table;
    result.declared = def->num_rows;
    result.read = read;
    QList<quint32> skipped;
    const std::vector<quint32> pages = mapPages(def, &skipped);
    for (const quint32 number : pages) {
        if (visited.count(number))
            continue;
        // Not a row from it: a page of the table without live rows, or one libmdb passed over.
        if (!readPage(number)) {
            skipped.append(number);
            continue;
        }
        const auto* data = reinterpret_cast<const unsigned char*>(page.constData());
        const int live = liveRows(data, tablePage);
        if (live > 0 || (live < 0 && !otherKindOfPage(data, number)))
            skipped.append(number);
        if (live > 0)
            result.stored += live;
    }
    for (const auto& [number, tally] : visited) {
        // A page libmdb read rows from holds more of them than it gave.
        if (tally.live >= 0)
            result.stored += tally.live;
        if (tally.delivered < tally.live)
            skipped.append(number);
    }
    std::sort(skipped.begin(), skipped.end());
    skipped.erase(std::unique(skipped.begin(), skipped.end()), skipped.end());
    result.skippedPages = skipped;
    for (const MdbColumn* col : pastFixedPart)
        result.columnFaults << AccessColumnFault{QString::fromUtf8(col->name), QStringLiteral("dane w stałej części wiersza"),
                                                 QStringLiteral("bajty %1–%2 wiersza, poza nią")
                                                     .arg(col->fixed_offset)
                                                     .arg(col->fixed_offset + col->col_size - 1)};
    *check = result;
    return true;
}

QString AccessFile::Private::text(const char* converted) const
{
    if (!converted || !*converted)
        return emptyText();
    if (utf8)
        return QString::fromUtf8(converted, qsizetype(std::strlen(converted)));
    QStringDecoder decoder(charset.constData());
    return decoder.isValid() ? decoder(QByteArrayView(converted)) : QString::fromUtf8(converted);
}

// One cell of the row libmdb has just fetched: mdb_fetch_row leaves every column's place and
// length in the page buffer (length 0 for NULL and for an empty text alike).
QVariant AccessFile::Private::value(MdbColumn* col, const char* boolText) const
{
    if (col->col_type == MDB_BOOL)
        return QVariant(boolText[0] == '1' ? 1 : 0);

    const int start = col->cur_value_start;
    const int len = col->cur_value_len;
    const unsigned char* page = mdb->pg_buf;
    if (len <= 0 || start < 0 || start + len > mdb->fmt->pg_size) {
        if (col->col_type == MDB_TEXT || col->col_type == MDB_MEMO)
            return QVariant(emptyText());
        return QVariant();
    }

    auto fixed = [&](int bytes) { return len >= bytes; };
    auto converted = [&](int type) {
        char* s = mdb_col_to_string(mdb, mdb->pg_buf, start, type, len);
        QString result = text(s);
        g_free(s);
        return result;
    };

    switch (col->col_type) {
    case MDB_BYTE:
        return fixed(1) ? QVariant(int(page[start])) : QVariant();
    case MDB_INT:
        return fixed(2) ? QVariant(int(qint16(mdb_get_int16(mdb->pg_buf, start)))) : QVariant();
    case MDB_LONGINT:
        return fixed(4) ? QVariant(int(qint32(mdb_get_int32(mdb->pg_buf, start)))) : QVariant();
    case MDB_FLOAT:
        return fixed(4) ? QVariant(fromSingle(mdb_get_single(mdb->pg_buf, start))) : QVariant();
    case MDB_DOUBLE:
        return fixed(8) ? QVariant(mdb_get_double(mdb->pg_buf, start)) : QVariant();
    case MDB_DATETIME:
        // The stored day count itself, exact to the millisecond and before 1900 too.
        return fixed(8) ? QVariant(fromDayCount(mdb_get_double(mdb->pg_buf, start))) : QVariant();
    case MDB_MONEY: {
        if (!fixed(8))
            return QVariant();
        // Currency is stored as a little-endian count of ten-thousandths, which is what Money
        // holds: taken as it is, exactly (libmdb's text of it costs more than the whole row).
        return QVariant::fromValue(Money::fromRaw(qFromLittleEndian<qint64>(page + start)));
    }
    case MDB_TEXT:
    case MDB_MEMO: {
        char* s = this->converted(col);
        QString result = text(s);
        g_free(s);
        return result;
    }
    case MDB_NUMERIC: {
        char* s = mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec);
        QString result = text(s);
        g_free(s);
        return result;
    }
    case MDB_REPID:
        return fixed(16) ? QVariant(converted(MDB_REPID)) : QVariant();
    case MDB_BINARY:
        return QByteArray(reinterpret_cast<const char*>(page + start), len);
    default:
        return QVariant();
    }
}

char* AccessFile::Private::converted(MdbColumn* col) const
{
    const int start = col->cur_value_start;
    const int len = col->cur_value_len;
    if (len <= 0 || start < 0 || start + len > mdb->fmt->pg_size)
        return nullptr;
    if (col->col_type == MDB_TEXT)
        return mdb_col_to_string(mdb, mdb->pg_buf, start, MDB_TEXT, len);
    // libmdb converts a memo into a buffer of the bind size; make it fit the whole memo
    // (its header gives the stored bytes; UTF-8 needs at most twice that).
    if (len < MDB_MEMO_OVERHEAD)
        return nullptr;
    const size_t usual = mdb->bind_size;
    const size_t stored = size_t(quint32(mdb_get_int32(mdb->pg_buf, start)) & 0x3fffffffu);
    constexpr size_t kMostMemoBytes = size_t(64) << 20;
    mdb_set_bind_size(mdb, std::clamp(2 * stored + 16, usual, kMostMemoBytes));
    char* s = mdb_col_to_string(mdb, mdb->pg_buf, start, MDB_MEMO, len);
    mdb_set_bind_size(mdb, usual);
    return s;
}

struct AccessRow::Impl {
    const AccessFile::Private* d;
    MdbTableDef* def;
    const char* const* boolText;
    std::vector<char*> held; // libmdb's texts handed out for this row
    std::vector<QByteArray> texts; // and those decoded here (moving them keeps their bytes)
    QByteArray other;

    ~Impl()
    {
        for (char* s : held)
            g_free(s);
    }
};

int AccessRow::size() const
{
    return int(m.def->num_cols);
}

QVariant AccessRow::value(int column) const
{
    if (column < 0 || column >= size())
        return {};
    return m.d->value(columnAt(m.def, unsigned(column)), m.boolText[column]);
}

QByteArrayView AccessRow::utf8(int column) const
{
    if (column < 0 || column >= size())
        return QByteArrayView("", 0);
    MdbColumn* col = columnAt(m.def, unsigned(column));
    if (col->col_type != MDB_TEXT && col->col_type != MDB_MEMO) {
        m.other = value(column).toString().toUtf8();
        return m.other;
    }
    MdbHandle* mdb = m.d->mdb;
    const int start = col->cur_value_start;
    const int len = col->cur_value_len;
    if (col->col_type == MDB_TEXT && !IS_JET3(mdb) && m.d->utf8) {
        // The usual case decoded here: libmdb's way goes through iconv for every cell.
        if (len <= 0 || start < 0 || start + len > mdb->fmt->pg_size)
            return QByteArrayView("", 0);
        m.texts.push_back(utf8FromJet4Text(mdb->pg_buf + start, len));
        return m.texts.back();
    }
    char* s = m.d->converted(col);
    if (!s || !*s) {
        g_free(s);
        return QByteArrayView("", 0);
    }
    if (!m.d->utf8) {
        m.other = m.d->text(s).toUtf8();
        g_free(s);
        return m.other;
    }
    m.held.push_back(s);
    return QByteArrayView(s, qsizetype(std::strlen(s)));
}

bool AccessRow::dateTime(int column, QDate* date, QTime* time) const
{
    if (column < 0 || column >= size())
        return false;
    const MdbColumn* col = columnAt(m.def, unsigned(column));
    MdbHandle* mdb = m.d->mdb;
    const int start = col->cur_value_start;
    const int len = col->cur_value_len;
    if (col->col_type != MDB_DATETIME || len < 8 || start < 0 || start + len > mdb->fmt->pg_size)
        return false;
    splitDayCount(mdb_get_double(mdb->pg_buf, start), date, time);
    return true;
}

AccessFile::AccessFile(std::unique_ptr<Private> p) : d(std::move(p)) {}
AccessFile::~AccessFile() = default;

std::unique_ptr<AccessFile> AccessFile::open(const QString& path, QString* error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    switch (checkFile(absolute)) {
    case FileCheck::Unreadable:
        setError(error, cannotOpenMessage());
        return nullptr;
    case FileCheck::NotAccess:
        setError(error, notAccessMessage());
        return nullptr;
    case FileCheck::Damaged:
        setError(error, damagedMessage());
        return nullptr;
    case FileCheck::Sound:
        break;
    }

    CNumericScope cNumeric;
    auto p = std::make_unique<Private>();
    p->path = absolute;
    // An absolute name, or libmdb would also search the folders in MDBPATH.
    p->mdb = mdb_open(QFile::encodeName(absolute).constData(), MDB_NOFLAGS);
    if (!p->mdb || !p->mdb->fmt || !p->mdb->f) {
        setError(error, damagedMessage());
        return nullptr;
    }
    MdbHandle* mdb = p->mdb;
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb);

    // Text comes out in libmdb's target character set: UTF-8 unless MDBICONV says otherwise.
    p->charset = mdb_target_charset(mdb);
    p->utf8 = p->charset.compare("UTF-8", Qt::CaseInsensitive) == 0 || p->charset.compare("UTF8", Qt::CaseInsensitive) == 0;
    // Jet 3 stores 8-bit text in the code page named in its header (1250 for Polish), while
    // libmdb 1.0 assumes 1252 unless MDB_JET3_CHARSET is set.
#if MDBTOOLS_H_HAVE_ICONV_H
    if (IS_JET3(mdb) && !qEnvironmentVariableIsSet("MDB_JET3_CHARSET") && mdb->f->code_page != 0) {
        const QByteArray codePage = "CP" + QByteArray::number(mdb->f->code_page);
        iconv_t in = iconv_open(p->charset.constData(), codePage.constData());
        if (in != iconv_t(-1)) {
            if (mdb->iconv_in != iconv_t(-1))
                iconv_close(mdb->iconv_in);
            mdb->iconv_in = in;
        }
    }
#endif

    p->raw.setFileName(absolute);
    if (!p->raw.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        setError(error, cannotOpenMessage());
        return nullptr;
    }
    p->pageCount = p->raw.size() / mdb->fmt->pg_size;
    if (!p->checkCatalog()) {
        setError(error, damagedCatalogMessage());
        return nullptr;
    }
    QString why;
    if (!p->loadTables(&why)) {
        setError(error, why.isEmpty() ? damagedMessage() : why);
        return nullptr;
    }
    return std::unique_ptr<AccessFile>(new AccessFile(std::move(p)));
}

QString AccessFile::path() const
{
    return d->path;
}

QStringList AccessFile::tables() const
{
    QStringList names;
    for (const TableInfo& t : d->tables)
        names.append(t.name);
    return names;
}

bool AccessFile::hasTable(const QString& table) const
{
    return d->find(table) != nullptr;
}

QList<AccessColumn> AccessFile::columns(const QString& table) const
{
    const TableInfo* t = d->find(table);
    return t ? t->columns : QList<AccessColumn>();
}

int AccessFile::columnIndex(const QString& table, const QString& column) const
{
    const TableInfo* t = d->find(table);
    if (!t)
        return -1;
    for (int i = 0; i < t->columns.size(); ++i)
        if (t->columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<QStringList> AccessFile::primaryKey(const QString& table) const
{
    const TableInfo* t = d->find(table);
    return t ? t->primaryKey : std::nullopt;
}

qint64 AccessFile::rowCount(const QString& table, QString* error, AccessTableRead* check) const
{
    qint64 count = 0;
    const bool ok = d->walk(table, error, check, [&](MdbTableDef*, const char* const*) {
        ++count;
        return true;
    });
    return ok ? count : -1;
}

bool AccessFile::readRows(const QString& table, const std::function<bool(const QVariantList& row)>& onRow,
                          QString* error, AccessTableRead* check) const
{
    QVariantList row;
    return d->walk(table, error, check, [&](MdbTableDef* def, const char* const* boolText) {
        row.resize(def->num_cols);
        for (unsigned c = 0; c < def->num_cols; ++c)
            row[c] = d->value(columnAt(def, c), boolText[c]);
        return onRow(row);
    });
}

bool AccessFile::readCells(const QString& table, const std::function<bool(const AccessRow& row)>& onRow,
                           QString* error, AccessTableRead* check) const
{
    return d->walk(table, error, check, [&](MdbTableDef* def, const char* const* boolText) {
        AccessRow::Impl impl{d.get(), def, boolText, {}, {}, {}};
        return onRow(AccessRow(impl));
    });
}

// Fetches the table's rows one by one; onFetched sees libmdb's cursor on each row in turn.
bool AccessFile::Private::walk(const QString& table, QString* error, AccessTableRead* check,
                               const std::function<bool(MdbTableDef*, const char* const* boolText)>& onFetched)
{
    const TableInfo* t = find(table);
    if (!t) {
        setError(error, noTableMessage(table));
        return false;
    }
    // libmdb keeps one page buffer per file and one cursor per table: a read inside a read
    // would pull the page from under the outer one.
    if (reading) {
        setError(error, QStringLiteral("Odczyt tabeli %1 rozpoczęto w trakcie innego odczytu.").arg(table));
        return false;
    }
    reading = true;
    CNumericScope cNumeric;
    MdbTableDef* def = t->def;

    // A Boolean lives in the row's null mask; libmdb hands it out only through a bound buffer.
    const unsigned columnCount = def->num_cols;
    std::vector<std::array<char, 8>> boolBuffers(columnCount);
    std::vector<const char*> boolText(columnCount);
    for (unsigned c = 0; c < columnCount; ++c) {
        boolBuffers[c].fill('\0');
        boolText[c] = boolBuffers[c].data();
        if (columnAt(def, c)->col_type == MDB_BOOL)
            mdb_bind_column(def, int(c) + 1, boolBuffers[c].data(), nullptr);
    }
    struct Unbind {
        MdbTableDef* def;
        bool* reading;
        ~Unbind()
        {
            for (unsigned c = 0; c < def->num_cols; ++c) {
                columnAt(def, c)->bind_ptr = nullptr;
                columnAt(def, c)->len_ptr = nullptr;
            }
            *reading = false;
        }
    } unbind { def, &reading };

    mdb_rewind_table(def);
    if (check)
        check->table = t->name;
    const bool whole = fetchAll(def, check, [&](MdbTableDef* fetched) { return onFetched(fetched, boolText.data()); });
    if (check && whole) {
        // A column whose bytes others share may also reach past the fixed part: told once.
        QList<AccessColumnFault> faults = t->sharedPlaces;
        for (const AccessColumnFault& f : std::as_const(check->columnFaults))
            if (std::none_of(faults.cbegin(), faults.cend(), [&](const AccessColumnFault& g) { return g.column == f.column; }))
                faults << f;
        check->columnFaults = faults;
    }
    return true;
}
