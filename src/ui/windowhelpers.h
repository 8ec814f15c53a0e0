// Small pieces the windows share.
#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QWidget;

// Esc and Enter that reach the window itself do nothing: the windows bind only the keys they
// name, and a caption such as "Wyjdź [ESC]" is a label, not a shortcut. With enterToo false only
// Esc is dropped and Enter still presses the default button.
void bez_klawiszy_dialogu(QDialog* dialog, bool enterToo = true);

// Whether the Esc being handled belongs to an open drop-down list (or calendar): a window's own
// Esc must then leave the window alone. Watched from the first bez_klawiszy_dialogu on.
bool esc_dla_listy();

// An edit with its caption above it, added to the layout; the edit gets the object name and,
// when given, the most characters it takes.
QLineEdit* pole_z_etykieta(QBoxLayout* layout, const QString& objectName, const QString& caption, int maxLength = 0);

class QPushButton;
class QTableView;

// A button Enter never presses by itself (the windows bind the keys they name); the button
// gets the object name and, when given, the hint.
QPushButton* przycisk(const QString& objectName, const QString& caption, const QString& hint = {});
// The same, added to the layout.
QPushButton* przycisk(QBoxLayout* layout, const QString& objectName, const QString& caption);

// The look and behaviour every read-only list grid shares: whole rows, one at a time, no
// editing, rows in the query's order until a column title is clicked, alternating colours.
void siatka_listy(QTableView* grid);
// A column wide enough for a whole account number as the grids show it (IBAN form, grouped).
int szerokosc_rachunku(const QTableView* grid);
// Puts the cursor of the grid on the row whose `kolumnaKlucza` holds `klucz` in `rola`, in
// column `kolumnaKursora`; on the first row when no row has it; nowhere on an empty grid.
void ustaw_na_kluczu(QTableView* grid, int kolumnaKlucza, int rola, int klucz, int kolumnaKursora);
