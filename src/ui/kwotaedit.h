// The amount edit of the transfer windows: a Money value typed with a decimal comma (a dot
// becomes the comma), shown as ",0.00##" (grouped, at least two and at most four decimals),
// with an optional drop-down calculator.
#pragma once

#include "domain/money.h"

#include <QLineEdit>

// No Q_OBJECT: the ui library is built without moc; find it as a QLineEdit.
class KwotaEdit : public QLineEdit {
public:
    explicit KwotaEdit(QWidget* parent = nullptr);

    // The largest amount the edit takes (either sign): well inside what Money holds, and as
    // much as a payment order's amount field can carry.
    static Money maksimum();

    // What the text says, rounded to four decimals half to even; 0 when empty or unreadable.
    // A text beyond the maximum that no key brought in (setText, a paste from the menu) counts
    // as the last value the edit accepted.
    Money value() const;
    void setValue(Money value);

    // True when the text is one the edit accepts. Otherwise the last accepted value is shown
    // again, the user is told why, and false comes back: call it before taking value() for
    // a save or a print.
    bool sprawdz();

    // The drop-down button that opens a small calculator working on the value.
    void setKalkulator(bool on);
    // Shows the calculator below the edit (what the drop-down button does).
    void pokazKalkulator();

    // ",0.00##": thousands grouped by a non-breaking space, decimal comma, 2..4 decimals.
    static QString formatuj(Money value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The text is beyond the maximum and is not the value the program itself put there.
    bool odrzucona() const;
    void odrzuc();
    void powiedz_dlaczego();

    QAction* m_kalkulator = nullptr;
    Money m_ostatnia; // the last value the edit accepted
};
