// The group dialog "Katalog ": names a new contractor group under a parent, or renames one.
#pragma once

#include "domain/records.h"

#include <QDialog>

struct AppContext;
class QLineEdit;

class Tnowagrupa_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tnowagrupa_frm(AppContext& ctx, QWidget* parent = nullptr);

    // A new group under that node.
    void set_idparentgrupy(int idParent);
    // Renaming: the field shows the group's name.
    void set_kanaltree(const TKanalTree& k);
    // After OK: the trimmed name, kanal_typ 2 and, for a new group, the parent.
    TKanalTree get_tmpkanaltree() const { return m_kanal; }

private:
    void zapisz();

    AppContext& m_ctx;
    TKanalTree m_kanal;
    QLineEdit* m_nazwa = nullptr;
};
