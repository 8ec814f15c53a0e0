/*
 * Puts a live validity mark at the trailing end of a QLineEdit, for either an account number or a
 * NIP. oznacz adds the action, connects it to textChanged and runs the check once on the current
 * text, so the mark is right before any typing. Each check turns the text into three facts (empty,
 * valid, hint) and hands them to pokaz, which applies them to the action. ikona draws its two
 * pictures only on first use and keeps them in function statics, so all marks and
 * ikona_znacznika_rachunku share the same two icons.
 */
#include "ui/znacznikrachunku.h"

#include "domain/mpp.h"
#include "domain/nrb.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace {

QIcon ikona(bool poprawny)
{
    // One cached icon per state. A null icon means it is not drawn yet, so later calls return the
    // stored picture without painting again.
    static QIcon dobry, zly;
    QIcon& wynik = poprawny ? dobry : zly;
    if (!wynik.isNull())
        return wynik;
    // 16x16 transparent pixmap. The strokes stay inside it even with their round caps: the tick
    // spans 2.5 to 13.5 with a 2.5 pen, and the circle spans 1 to 15.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (poprawny) {
        p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
    } else {
        // Invalid sign: a filled circle with a white bar and a dot below it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC6, 0x28, 0x28));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 4), QPointF(8, 9));
        p.drawPoint(QPointF(8, 12));
    }
    // Painting must end before the pixmap is turned into the icon.
    p.end();
    wynik = QIcon(pm);
    return wynik;
}

void pokaz(QAction* znacznik, bool pusty, bool poprawny, const QString& podpowiedz)
{
    // Hidden while empty, so an empty edit shows no mark. Icon and hint are still set, so they are
    // right as soon as text appears.
    znacznik->setVisible(!pusty);
    znacznik->setIcon(ikona(poprawny));
    znacznik->setToolTip(podpowiedz);
}

void pokaz_rachunek(QAction* znacznik, const QString& tekst)
{
    const SprawdzenieRachunku s = sprawdz_rachunek(tekst);
    // Emptiness comes from the check's own state, not the raw text. The hint is the check's
    // message unless the number is valid.
    pokaz(znacznik, s.stan == SprawdzenieRachunku::Stan::Pusty, s.poprawny(),
          s.poprawny() ? QStringLiteral("Numer rachunku poprawny") : s.komunikat());
}

void pokaz_nip(QAction* znacznik, const QString& tekst)
{
    const QString blad = blad_nip(tekst);
    // Here emptiness is judged on the trimmed text, so an edit of only spaces shows no mark. An
    // empty error string from blad_nip means the NIP is valid.
    pokaz(znacznik, tekst.trimmed().isEmpty(), blad.isEmpty(), blad.isEmpty() ? QStringLiteral("NIP poprawny") : blad);
}

template <typename F>
QAction* oznacz(QLineEdit* edit, const QString& nazwa, F sprawdz)
{
    // Starts with the invalid picture. The call to sprawdz below sets the real state at once.
    auto* znacznik = edit->addAction(ikona(false), QLineEdit::TrailingPosition);
    znacznik->setObjectName(nazwa);
    // The connection has znacznik as its context object, so it ends when the action is destroyed.
    QObject::connect(edit, &QLineEdit::textChanged, znacznik, [znacznik, sprawdz](const QString& t) { sprawdz(znacznik, t); });
    // textChanged fires only on later edits, so text already in the edit is checked here.
    sprawdz(znacznik, edit->text());
    return znacznik;
}

} // namespace

QIcon ikona_znacznika_rachunku(bool poprawny)
{
    return ikona(poprawny);
}

QAction* oznacz_rachunek(QLineEdit* edit)
{
    return oznacz(edit, QStringLiteral("znacznik_rachunku"), pokaz_rachunek);
}

QAction* oznacz_nip(QLineEdit* edit)
{
    return oznacz(edit, QStringLiteral("znacznik_nip"), pokaz_nip);
}
