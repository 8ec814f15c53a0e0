#include "modulytestowe.h"

#include "store/connection.h"
#include "store/dataset.h"
#include "store/datawspolne.h"
#include "store/schema.h"

#include <QFile>
#include <QTemporaryDir>

bool kopiuj_pusta_baze(const QString& path)
{
    static QTemporaryDir dir;
    static const QString szablon = [] {
        const QString p = dir.filePath(QStringLiteral("szablon.mdb"));
        QString error;
        if (!schema::createEmptyDatabase(p, &error)) {
            qWarning("empty database not made: %s", qPrintable(error));
            return QString();
        }
        return p;
    }();
    if (szablon.isEmpty())
        return false;
    QFile::remove(path);
    return QFile::copy(szablon, path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

ModulyTestowe::ModulyTestowe()
    : folder(tpf.root())
    , ctx(folder)
{
    if (!kopiuj_pusta_baze(folder.defaultDatabasePath()))
        qFatal("test database not made");
    cn = std::make_unique<TGlAdoCn_mod>(folder, &reporter);
    if (!cn->jest_polaczenie())
        qFatal("test database not opened");
    ds = std::make_unique<TGlAdoDs_mod>(*cn, &reporter, folder);
    dw = std::make_unique<TdataWspolne>(*ds);
    ctx.cn = cn.get();
    ctx.ds = ds.get();
    ctx.dw = dw.get();
}

ModulyTestowe::~ModulyTestowe()
{
    dw.reset();
    ds.reset();
    cn.reset();
}

int ModulyTestowe::dodaj_uzytkownika(const QString& login, const QString& haslo)
{
    TUzytkownicy u;
    u.uz_login = login;
    u.uz_haslo = haslo;
    if (!dw->save_uzytkownik_data(u))
        qFatal("user not saved");
    return u.uz_id;
}
