// The export run's messages after an export, each kind under its own heading (accounts whose
// fields the file has empty, transfers left out and why, warnings about the written ones), in
// texts the user can select and copy.
#pragma once

#include <QDialog>
#include <QStringList>

class TfrmKomunikatyEksportu : public QDialog {
    Q_OBJECT
public:
    // `komunikaty`: WynikEksportu::komunikaty, or what the caller kept of them.
    TfrmKomunikatyEksportu(const QStringList& komunikaty, QWidget* parent = nullptr);
};
