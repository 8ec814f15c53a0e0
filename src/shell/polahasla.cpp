/*
 * Adds a captioned line edit through pole_z_etykieta and turns it into a password field with a
 * fixed mask character.
 */
#include "polahasla.h"

#include "ui/windowhelpers.h"

#include <QLineEdit>

QLineEdit* pole_hasla(QBoxLayout* layout, const QString& objectName, const QString& caption)
{
    QLineEdit* edit = pole_z_etykieta(layout, objectName, caption);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    return edit;
}
