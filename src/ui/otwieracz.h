// Files and addresses the program hands to the desktop (a help page to the browser) go through
// here, so that tests see what would have been opened instead of starting a browser.
#pragma once

#include <QString>
#include <QStringList>

class Otwieracz {
public:
    virtual ~Otwieracz() = default;

    // Opens a file or address with the desktop's default program; false when nothing could.
    virtual bool otworz(const QString& sciezkaLubAdres) = 0;

    // The opener in use: the desktop's unless a test installed another one.
    static Otwieracz& current();
    // nullptr restores the desktop's opener.
    static void install(Otwieracz* otwieracz);
    // current().otworz(sciezkaLubAdres)
    static bool dokument(const QString& sciezkaLubAdres);
};

// For tests: installs itself for its lifetime, notes every file or address and answers with
// the result set (opened, unless told otherwise).
class RecordingOtwieracz : public Otwieracz {
public:
    RecordingOtwieracz();
    ~RecordingOtwieracz() override;
    RecordingOtwieracz(const RecordingOtwieracz&) = delete;
    RecordingOtwieracz& operator=(const RecordingOtwieracz&) = delete;

    void setWynik(bool otwarte) { m_wynik = otwarte; }
    const QStringList& otwarte() const { return m_otwarte; }

    bool otworz(const QString& sciezkaLubAdres) override;

private:
    QStringList m_otwarte;
    bool m_wynik = true;
    Otwieracz* m_previous = nullptr;
};
