#include "ui/znacznikrachunku.h"

#include "domain/nrb.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace {

QIcon ikona(bool poprawny)
{
    static QIcon dobry, zly;
    QIcon& wynik = poprawny ? dobry : zly;
    if (!wynik.isNull())
        return wynik;
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (poprawny) {
        p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC6, 0x28, 0x28));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 4), QPointF(8, 9));
        p.drawPoint(QPointF(8, 12));
    }
    p.end();
    wynik = QIcon(pm);
    return wynik;
}

void pokaz(QAction* znacznik, const QString& tekst)
{
    const SprawdzenieRachunku s = sprawdz_rachunek(tekst);
    znacznik->setVisible(s.stan != SprawdzenieRachunku::Stan::Pusty);
    znacznik->setIcon(ikona(s.poprawny()));
    znacznik->setToolTip(s.poprawny() ? QStringLiteral("Numer rachunku poprawny") : s.komunikat());
}

} // namespace

QAction* oznacz_rachunek(QLineEdit* edit)
{
    auto* znacznik = edit->addAction(ikona(false), QLineEdit::TrailingPosition);
    znacznik->setObjectName(QStringLiteral("znacznik_rachunku"));
    QObject::connect(edit, &QLineEdit::textChanged, znacznik, [znacznik](const QString& t) { pokaz(znacznik, t); });
    pokaz(znacznik, edit->text());
    return znacznik;
}
