// The password window: the old password, the new one and its repetition. The old password is
// checked by whoever opens the window (the card knows whether it holds a stored hash or a
// password just set), with letter case counting.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

class TfrmUzytkownicyZmianaHasla : public QDialog {
    Q_OBJECT
public:
    // Is the typed old password (trimmed) the one the user had when the window opened?
    using SprawdzHaslo = std::function<bool(const QString& typed)>;

    explicit TfrmUzytkownicyZmianaHasla(SprawdzHaslo sprawdzStare, QWidget* parent = nullptr);

    // The new password, trimmed, letter case kept.
    QString nowe_haslo() const;

private:
    void zapisz();

    SprawdzHaslo m_sprawdzStare;
    QLineEdit* m_stare = nullptr;
    QLineEdit* m_nowe = nullptr;
    QLineEdit* m_powtorz = nullptr;
};
