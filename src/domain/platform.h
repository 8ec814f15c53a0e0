// Desktop services the program asks for: its own version, opening a document with its
// default program, starting another program, random digits.
#pragma once

#include <QString>
#include <QStringList>

// The build's version as "major.minor.release.build".
QString wersja_programu();
// Opens a file or address with the desktop's default program; false when nothing could open it.
bool otworz_dokument(const QString& pathOrAddress);
// Starts a program with its arguments (never through a shell) and does not wait.
bool uruchom_program(const QString& program, const QStringList& arguments = {});
// n random decimal digits, each 0..8 (a 9 never occurs).
QString losowe_cyfry(int n);
