/*
 * Implements the amount edit. Typed keys pass through the amount filter and are undone when they
 * push the text beyond maksimum(); the textChanged handler keeps m_ostatnia at the last in-range
 * value, which value() falls back to when an over-limit text arrives another way. Focus switches
 * the text between the plain form for typing and the grouped form for display, and leaving the
 * edit checks the text first. The optional popup calculator works in doubles and writes its result
 * back through setValue.
 */
#include "ui/kwotaedit.h"

#include "domain/texthelpers.h"
#include "ui/messageservice.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Four places with the trailing zeros beyond the second dropped, no grouping.
QString bez_grupowania(Money value)
{
    QString s = value.toString(4, u',');
    // Stops once two decimals remain: "12,5000" loses two zeros to become "12,50", while "12,3450"
    // becomes "12,345".
    while (s.endsWith(u'0') && s.size() - s.indexOf(u',') > 3)
        s.chop(1);
    return s;
}

// A pocket calculator over the amount: digits, the four operations, "=", "C" and "OK".
// Plain doubles are enough here; the result goes back through Money's rounding.
class KalkulatorPopup : public QFrame {
public:
    KalkulatorPopup(KwotaEdit* edit)
        : QFrame(edit, Qt::Popup)
        , m_edit(edit)
    {
        setObjectName(QStringLiteral("kalkulator_popup"));
        // The popup deletes itself when closed, by OK, Escape or a click outside it, so
        // pokazKalkulator builds a fresh one each time.
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::StyledPanel);
        m_wyswietlacz = new QLabel;
        m_wyswietlacz->setObjectName(QStringLiteral("kalkulator_wynik"));
        m_wyswietlacz->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_wyswietlacz->setFrameShape(QFrame::Panel);
        m_wyswietlacz->setFrameShadow(QFrame::Sunken);
        auto* grid = new QGridLayout;
        grid->setSpacing(2);
        // The empty last cell leaves room for "OK", which is placed in column 2 and spans two
        // columns.
        const char* const klawisze[5][4] = {{"7", "8", "9", "/"},
                                             {"4", "5", "6", "*"},
                                             {"1", "2", "3", "-"},
                                             {"0", ",", "=", "+"},
                                             {"C", "<", "OK", nullptr}};
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 4; ++c) {
                if (!klawisze[r][c])
                    continue;
                const QString k = QString::fromLatin1(klawisze[r][c]);
                auto* b = new QPushButton(k);
                // Buttons never take focus, so typed keys keep reaching the popup's keyPressEvent.
                b->setFocusPolicy(Qt::NoFocus);
                b->setFixedSize(k == u"OK" ? QSize(58, 26) : QSize(28, 26));
                connect(b, &QPushButton::clicked, this, [this, k] { klawisz(k); });
                grid->addWidget(b, r, c, 1, k == u"OK" ? 2 : 1);
            }
        }
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(3, 3, 3, 3);
        l->addWidget(m_wyswietlacz);
        l->addLayout(grid);
        // The entry starts from the edit's value; m_nowy makes the first digit replace it instead
        // of appending to it.
        m_wpis = bez_grupowania(edit->value());
        m_nowy = true;
        pokaz();
    }

    void klawisz(const QString& k)
    {
        // A fresh entry or a lone "0" is replaced, anything else appended: with "12" shown after
        // "=", typing 5 gives "5".
        if (k.size() == 1 && k[0].isDigit()) {
            if (m_nowy || m_wpis == u"0")
                m_wpis.clear();
            m_nowy = false;
            m_wpis += k;
        } else if (k == u",") {
            if (m_nowy) {
                m_wpis = QStringLiteral("0");
                m_nowy = false;
            }
            // At most one comma per entry; a comma on a fresh entry starts it as "0,".
            if (!m_wpis.contains(u','))
                m_wpis += u',';
        } else if (k == u"<") {
            // Backspace leaves a shown result alone and never leaves the entry empty.
            if (!m_nowy)
                m_wpis.chop(1);
            if (m_wpis.isEmpty())
                m_wpis = QStringLiteral("0");
        } else if (k == u"C") {
            m_wpis = QStringLiteral("0");
            m_dzialanie = QChar();
            m_blad = false;
            m_nowy = true;
        } else if (k == u"=" || k == u"OK") {
            licz();
            m_dzialanie = QChar();
            m_nowy = true;
            if (k == u"OK" && !m_blad) {
                m_edit->setValue(Money::fromDouble(biezaca()));
                close();
                return;
            }
        } else {
            // An operator applies the pending one first, unless an operator was just pressed: "2 +
            // 3 -" shows 5 with "-" pending, while "+" then "-" only swaps the operator. At the
            // start or after "=", this loads the shown entry into the accumulator.
            if (!m_nowy || m_dzialanie.isNull())
                licz();
            m_dzialanie = k[0];
            m_nowy = true;
        }
        pokaz();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const QString t = e->text();
        // Keys map onto the buttons; dot and comma both give the decimal comma, and Escape closes
        // without writing anything.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            klawisz(QStringLiteral("OK"));
        else if (e->key() == Qt::Key_Backspace)
            klawisz(QStringLiteral("<"));
        else if (e->key() == Qt::Key_Escape)
            close();
        else if (t == u"." || t == u",")
            klawisz(QStringLiteral(","));
        else if (t.size() == 1 && QStringLiteral("0123456789+-*/=").contains(t))
            klawisz(t);
        else
            QFrame::keyPressEvent(e);
    }

private:
    double biezaca() const
    {
        // An unreadable entry counts as 0.
        const auto m = Money::parse(m_wpis);
        return m ? m->toDouble() : 0.0;
    }

    // Applies the pending operation to the accumulator and the entry.
    void licz()
    {
        // Once in error every calculation is skipped until "C" clears the flag.
        if (m_blad)
            return;
        const double b = biezaca();
        double w = b;
        if (!m_dzialanie.isNull()) {
            switch (m_dzialanie.unicode()) {
            case u'+': w = m_akumulator + b; break;
            case u'-': w = m_akumulator - b; break;
            case u'*': w = m_akumulator * b; break;
            case u'/':
                // Division by zero sets the error and leaves accumulator and entry untouched.
                if (b == 0) {
                    m_blad = true;
                    return;
                }
                w = m_akumulator / b;
                break;
            }
        }
        // A result that is not finite or beyond the maximum of either sign is an error rather than
        // clipped, so OK never writes an amount the edit would refuse.
        if (!std::isfinite(w) || std::fabs(w) > KwotaEdit::maksimum().toDouble()) {
            m_blad = true;
            return;
        }
        m_akumulator = w;
        // The entry shows the result as Money renders it, and later steps read that entry rather
        // than the full double.
        m_wpis = bez_grupowania(Money::fromDouble(w));
    }

    void pokaz() { m_wyswietlacz->setText(m_blad ? QStringLiteral("Błąd") : m_wpis); }

    KwotaEdit* m_edit;
    QLabel* m_wyswietlacz;
    QString m_wpis;
    double m_akumulator = 0;
    QChar m_dzialanie;
    bool m_nowy = true;
    bool m_blad = false;
};

// More than the edit takes. The whole part is measured by its digits first: a number beyond
// what Money holds does not parse at all, and must not pass for an unreadable (zero) text.
bool poza_zakresem(const QString& text)
{
    // Counts whole-part digits, skipping leading zeros and any non-digit such as a blank, up to
    // the first comma or dot: "1 000 000 000 000,00" counts 13 and is out of range before any
    // parse.
    QString calosc;
    for (QChar c : text) {
        if (c == u',' || c == u'.')
            break;
        if (c.isDigit() && (!calosc.isEmpty() || c != u'0'))
            calosc += c;
    }
    if (calosc.size() > 12)
        return true;
    const auto m = Money::parse(text);
    const qint64 max = KwotaEdit::maksimum().raw();
    // Within twelve digits the parsed value is compared with the maximum; a text that does not
    // parse is not out of range here.
    return m && (m->raw() > max || m->raw() < -max);
}

} // namespace

KwotaEdit::KwotaEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(Money());
    // Every in-range text, typed or set, becomes the last accepted value; an over-limit text
    // leaves m_ostatnia as it was for value() and odrzuc() to fall back to.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!poza_zakresem(t)) {
            const auto m = Money::parse(t);
            m_ostatnia = m ? *m : Money();
        }
    });
}

Money KwotaEdit::maksimum()
{
    return Money::fromRaw(9999999999999900); // 999 999 999 999,99
}

Money KwotaEdit::value() const
{
    if (odrzucona())
        return m_ostatnia;
    const auto m = Money::parse(text());
    return m ? *m : Money();
}

void KwotaEdit::setValue(Money value)
{
    // While focused the text stays ungrouped for typing. m_ostatnia is assigned after setText
    // because the textChanged handler skips over-limit texts, so this line is what makes such a
    // value accepted.
    setText(hasFocus() ? bez_grupowania(value.rounded(4)) : formatuj(value));
    // What the program shows (a stored record) stands, whatever its size.
    m_ostatnia = value.rounded(4);
}

bool KwotaEdit::odrzucona() const
{
    if (!poza_zakresem(text()))
        return false;
    const auto m = Money::parse(text());
    // An over-limit text equal to m_ostatnia is one setValue put there and is kept; any other
    // over-limit text, readable or not, is refused.
    return !m || *m != m_ostatnia;
}

void KwotaEdit::odrzuc()
{
    // Kept aside and written back after setText, so whatever the textChanged handler reads from
    // the new text cannot change the value restored.
    const Money ostatnia = m_ostatnia;
    setText(hasFocus() ? bez_grupowania(ostatnia) : formatuj(ostatnia));
    m_ostatnia = ostatnia;
    powiedz_dlaczego();
}

void KwotaEdit::powiedz_dlaczego()
{
    MessageService::warning(this, QStringLiteral("Kwota nie może przekraczać %1.").arg(formatuj(maksimum())));
}

bool KwotaEdit::sprawdz()
{
    if (!odrzucona())
        return true;
    odrzuc();
    return false;
}

QString KwotaEdit::formatuj(Money value)
{
    QString s = bez_grupowania(value.rounded(4));
    const bool minus = s.startsWith(u'-');
    if (minus)
        s.remove(0, 1);
    int przecinek = int(s.indexOf(u','));
    // Works right to left, after the sign is taken off so the minus never counts as a digit:
    // "-1234567,50" becomes "-1 234 567,50" with non-breaking spaces.
    for (int i = przecinek - 3; i > 0; i -= 3)
        s.insert(i, QChar(0x00A0));
    return minus ? u'-' + s : s;
}

void KwotaEdit::setKalkulator(bool on)
{
    // Turning it on twice or off when absent does nothing; turning it off deletes the action.
    if (on && !m_kalkulator) {
        m_kalkulator = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        m_kalkulator->setObjectName(QStringLiteral("kalkulator_act"));
        connect(m_kalkulator, &QAction::triggered, this, &KwotaEdit::pokazKalkulator);
    } else if (!on && m_kalkulator) {
        removeAction(m_kalkulator);
        delete m_kalkulator;
        m_kalkulator = nullptr;
    }
}

void KwotaEdit::pokazKalkulator()
{
    auto* popup = new KalkulatorPopup(this);
    popup->adjustSize();
    // Placed just below the edit with right edges aligned, using the popup's size after
    // adjustSize.
    popup->move(mapToGlobal(QPoint(width() - popup->width(), height())));
    popup->show();
}

void KwotaEdit::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    // Printable keys go through the amount filter; editing and navigation keys pass.
    if (t.size() == 1 && t[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QString reszta = text();
        if (hasSelectedText())
            reszta.remove(selectionStart(), selectedText().size());
        const QChar c = filtr_klawisza_kwoty(reszta, t[0]);
        if (c.isNull()) {
            event->accept();
            return;
        }
        const QString przed = text();
        const int kursor = cursorPosition();
        insert(QString(c));
        event->accept();
        // A digit too many is refused where it is typed; the amount stays as it was.
        if (odrzucona()) {
            setText(przed);
            setCursorPosition(kursor);
            powiedz_dlaczego();
        }
        return;
    }
    const QString przed = text();
    QLineEdit::keyPressEvent(event);
    if (odrzucona()) { // a paste
        setText(przed);
        powiedz_dlaczego();
    }
}

void KwotaEdit::focusInEvent(QFocusEvent* event)
{
    // Grouping blanks would only be in the way while typing; a zero is typed over.
    if (const auto m = Money::parse(text()))
        setText(m->isZero() ? QString() : bez_grupowania(m->rounded(4)));
    QLineEdit::focusInEvent(event);
}

void KwotaEdit::focusOutEvent(QFocusEvent* event)
{
    // The base handler runs first; an over-limit text is put back with a warning, and only an
    // accepted text is regrouped, so "1234,5" becomes "1 234,50".
    QLineEdit::focusOutEvent(event);
    if (!sprawdz())
        return;
    setText(formatuj(value()));
}
