/*
 * Every open request goes through current(), which returns the installed opener or a desktop one
 * that calls otworz_dokument. RecordingOtwieracz installs itself on construction, remembers the
 * opener it replaced and puts it back on destruction.
 */
#include "otwieracz.h"

#include "domain/platform.h"

namespace {

class DesktopOtwieracz : public Otwieracz {
public:
    bool otworz(const QString& sciezkaLubAdres) override { return otworz_dokument(sciezkaLubAdres); }
};

Otwieracz* g_installed = nullptr;

} // namespace

Otwieracz& Otwieracz::current()
{
    static DesktopOtwieracz desktop;
    return g_installed ? *g_installed : desktop;
}

void Otwieracz::install(Otwieracz* otwieracz)
{
    g_installed = otwieracz;
}

bool Otwieracz::dokument(const QString& sciezkaLubAdres)
{
    return current().otworz(sciezkaLubAdres);
}

RecordingOtwieracz::RecordingOtwieracz()
    : m_previous(g_installed)
{
    install(this);
}

RecordingOtwieracz::~RecordingOtwieracz()
{
    // It restores only while it is still the installed opener, so a recorder created later that
    // replaced it is not unseated.
    if (g_installed == this)
        install(m_previous);
}

bool RecordingOtwieracz::otworz(const QString& sciezkaLubAdres)
{
    m_otwarte.append(sciezkaLubAdres);
    return m_wynik;
}
