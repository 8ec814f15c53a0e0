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

// An edit with its caption above it, added to the layout; the edit gets the object name.
QLineEdit* pole_z_etykieta(QBoxLayout* layout, const QString& objectName, const QString& caption);

class QPushButton;

// A button Enter never presses by itself (the windows bind the keys they name); the button
// gets the object name and, when given, the hint.
QPushButton* przycisk(const QString& objectName, const QString& caption, const QString& hint = {});
// The same, added to the layout.
QPushButton* przycisk(QBoxLayout* layout, const QString& objectName, const QString& caption);
