// The writers' messages about wrong accounts after an export, in a text the user can select
// and copy (the file has been written with those fields empty).
#pragma once

#include <QDialog>
#include <QStringList>

class TfrmKomunikatyEksportu : public QDialog {
    Q_OBJECT
public:
    TfrmKomunikatyEksportu(const QStringList& komunikaty, QWidget* parent = nullptr);
};
