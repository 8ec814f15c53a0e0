// The about box: product name, version, the publisher's address, the disclaimer and the
// components the program is built on with their licences.
#pragma once

#include "domain/programfolder.h"

#include <QDialog>
#include <QList>
#include <QString>

// A library or font the program links or ships, as the about box names it.
struct SkladnikProgramu {
    QString nazwa;
    QString licencja;
    // Where the licence's full text is on the system (the distribution's copyright file).
    QString tekstLicencji;
};

// Every component in the order the about box lists them.
const QList<SkladnikProgramu>& skladniki_programu();

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const ProgramFolder& folder, QWidget* parent = nullptr);
};
