// The mark at the end of an account number edit: a tick for a valid account number, a red sign
// for one that is not, nothing while the edit is empty. The mark's hint says what is wrong. It
// follows every keystroke and never blocks typing.
#pragma once

class QAction;
class QLineEdit;

class QIcon;

// The mark's picture: a tick, or the red sign of a wrong number (also used in lists).
QIcon ikona_znacznika_rachunku(bool poprawny);

// Puts the mark on the edit (its action named "znacznik_rachunku") and returns it.
QAction* oznacz_rachunek(QLineEdit* edit);
// The same mark for a NIP (its check digit), the action named "znacznik_nip".
QAction* oznacz_nip(QLineEdit* edit);
