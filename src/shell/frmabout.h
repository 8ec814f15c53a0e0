// The about box: product name, version, the publisher's address and the disclaimer.
#pragma once

#include "domain/programfolder.h"

#include <QDialog>

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const ProgramFolder& folder, QWidget* parent = nullptr);
};
