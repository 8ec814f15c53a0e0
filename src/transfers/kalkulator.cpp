/*
 * Looks on PATH for one of a few desktop calculator programs and starts the first found, warning
 * the user when none is found or it fails to start.
 */
#include "transfers/kalkulator.h"

#include "domain/platform.h"
#include "ui/messageservice.h"

#include <QStandardPaths>

QString znajdz_kalkulator()
{
    // The names are tried in this order and the first one found wins, so gnome-calculator is
    // preferred when several are installed.
    for (const char* nazwa : {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "mate-calc", "xcalc"}) {
        const QString sciezka = QStandardPaths::findExecutable(QString::fromLatin1(nazwa));
        if (!sciezka.isEmpty())
            return sciezka;
    }
    return {};
}

bool uruchom_kalkulator(QWidget* parent)
{
    const QString program = znajdz_kalkulator();
    if (program.isEmpty()) {
        MessageService::warning(parent, QStringLiteral("Nie znaleziono kalkulatora. Zainstaluj program kalkulatora "
                                                       "(np. gnome-calculator, kcalc lub galculator)."));
        return false;
    }
    // The two failures get separate messages; the second names the program path that did not
    // start.
    if (!uruchom_program(program)) {
        MessageService::warning(parent, QStringLiteral("Nie udało się uruchomić kalkulatora: %1").arg(program));
        return false;
    }
    return true;
}
