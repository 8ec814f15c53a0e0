#include "czcionki.h"

#include <QHash>

namespace {

struct Zamiennik {
    QString rodzina;
    QFont::Weight waga; // forced weight, or Normal to follow the bold switch
};

QString bezCE(const QString& nazwa)
{
    QString n = nazwa.trimmed();
    if (n.endsWith(QStringLiteral(" CE"), Qt::CaseInsensitive))
        n.chop(3);
    return n.trimmed();
}

const QHash<QString, Zamiennik>& zamienniki()
{
    static const QHash<QString, Zamiennik> z = {
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans"), QFont::Normal}},
        {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif"), QFont::Normal}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono"), QFont::Normal}},
        // No metric twin of Arial Black is installed; the heaviest Liberation Sans stands in.
        {QStringLiteral("arial black"), {QStringLiteral("Liberation Sans"), QFont::Black}},
    };
    return z;
}

} // namespace

void zarejestruj_zamienniki_czcionek()
{
    static const bool zrobione = [] {
        const auto& z = zamienniki();
        for (auto it = z.begin(); it != z.end(); ++it) {
            QFont::insertSubstitution(it.key(), it->rodzina);
            QFont::insertSubstitution(it.key() + QStringLiteral(" ce"), it->rodzina);
        }
        return true;
    }();
    Q_UNUSED(zrobione);
}

QFont czcionka_formularza(const QString& nazwa, double punkty, bool pogrubiona)
{
    zarejestruj_zamienniki_czcionek();
    const QString n = bezCE(nazwa);
    QFont f;
    const auto it = zamienniki().constFind(n.toLower());
    if (it != zamienniki().constEnd()) {
        f.setFamilies({it->rodzina});
        f.setWeight(it->waga != QFont::Normal ? it->waga : (pogrubiona ? QFont::Bold : QFont::Normal));
    } else {
        f.setFamilies({n});
        f.setWeight(pogrubiona ? QFont::Bold : QFont::Normal);
    }
    if (punkty > 0)
        f.setPointSizeF(punkty);
    // Kerning would move characters off the positions the forms were laid out for.
    f.setKerning(false);
    return f;
}
