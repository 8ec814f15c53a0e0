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

    // What the text says, rounded to four decimals half to even; 0 when empty or unreadable.
    Money value() const;
    void setValue(Money value);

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
    QAction* m_kalkulator = nullptr;
};
