// The program's look: Qt's Fusion style with a calm grey-blue palette and one accent colour.
#pragma once

#include <QColor>

class QApplication;

// The accent of the product name and of the selected navigation buttons.
inline QColor kolor_akcentu() { return QColor(46, 92, 178); }

void zastosuj_styl(QApplication& app);
