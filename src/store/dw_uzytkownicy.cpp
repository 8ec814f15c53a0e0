// Users: table tb_uzytkownicy. uz_haslo holds a salted slow hash (passwords.h); the record
// carries a password in plain text only on its way in, between the card and the save.
#include "dw_ops.h"

#include "passwords.h"

#include <QRegularExpression>

namespace {

const dw::Table<TUzytkownicy>& tabela()
{
    static const dw::Table<TUzytkownicy> t(QStringLiteral("tb_uzytkownicy"), dw::uzytkownicy());
    return t;
}

// Only uz_id and uz_haslo.
const dw::Table<TUzytkownicy>& hasla()
{
    static const dw::Table<TUzytkownicy> t(
        QStringLiteral("tb_uzytkownicy"), dw::only(dw::uzytkownicy(), {QStringLiteral("uz_id"), QStringLiteral("uz_haslo")}));
    return t;
}

// The old program's reversible form: character codes as digit groups, each ended by "s".
bool staraPostac(const QString& stored)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+s)+$"));
    return re.match(stored).hasMatch();
}

} // namespace

TUzytkownicy TdataWspolne::get_uzytkownik_for_id(int uz_id)
{
    return dw::readByKey(m_ds, tabela(), uz_id);
}

TUzytkownicy TdataWspolne::get_uzytkownik_where(const QString& clause, const QVariantList& binds)
{
    return dw::readOne(m_ds, tabela().cols, dw::selectWhere(tabela(), clause), binds);
}

TUzytkownicy TdataWspolne::get_uzytkownik_for_login(const QString& login)
{
    static const QString sql = dw::selectWhere(hasla(), QStringLiteral("WHERE uz_login = ?") + dw::collatePL());
    return dw::readOne(m_ds, hasla().cols, sql, {login});
}

int TdataWspolne::policz_login(const QString& login)
{
    auto q = m_ds.get_DataSet(QStringLiteral("SELECT COUNT(*) FROM tb_uzytkownicy WHERE uz_login = ?") + dw::collatePL(),
                              {login});
    if (!q || !q->isActive() || !q->next())
        return 0;
    return dw::readInt(q->value(0));
}

bool TdataWspolne::save_uzytkownik_data(TUzytkownicy& u)
{
    TUzytkownicy zapis = u;
    bool bezZmian = isPasswordHash(u.uz_haslo);
    if (!bezZmian && u.uz_id != 0) {
        // Editing a user must not turn the stored text (an empty password of an older database
        // included) into the hash of that text.
        QList<TUzytkownicy> zapisany;
        if (dw::readList(m_ds, hasla().cols, hasla().selectByKey, {u.uz_id}, zapisany) > 0)
            bezZmian = zapisany.last().uz_haslo == u.uz_haslo;
    }
    if (!bezZmian) {
        zapis.uz_haslo = hashPassword(u.uz_haslo.trimmed());
        if (zapis.uz_haslo.isNull())
            return false;
    }
    if (!dw::saveRecord(*this, tabela(), zapis))
        return false;
    u.uz_id = zapis.uz_id;
    u.uz_haslo = zapis.uz_haslo;
    return true;
}

bool TdataWspolne::del_uzytkownik_data(int uz_id)
{
    return dw::deleteByKey(m_ds, tabela(), uz_id);
}

bool TdataWspolne::sprawdz_haslo(const TUzytkownicy& u, const QString& typed, Qt::CaseSensitivity cs)
{
    const QString wpisane = typed.trimmed();
    if (isPasswordHash(u.uz_haslo))
        return passwordMatches(u.uz_haslo, wpisane, cs);
    if (u.uz_haslo.trimmed().isEmpty())
        return wpisane.isEmpty();
    if (staraPostac(u.uz_haslo))
        return false;
    // A password set in the card and not saved yet.
    return u.uz_haslo.trimmed().compare(wpisane, cs) == 0;
}
