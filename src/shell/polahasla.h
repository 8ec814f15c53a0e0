// A masked password edit with its caption above it; each typed character shows as "*".
#pragma once

#include <QString>

class QBoxLayout;
class QLineEdit;

QLineEdit* pole_hasla(QBoxLayout* layout, const QString& objectName, const QString& caption);
