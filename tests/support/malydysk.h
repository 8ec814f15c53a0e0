// A disk of the test's own on which writes really fail: a tiny tmpfs (64 KiB) that fills up
// during a write, one filled to the last byte beforehand, or one mounted read-only. Mounting needs root; without it the full disk is not there (the
// test skips) and the read-only folder is a folder without the write permission.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class MalyDysk {
public:
    enum Rodzaj { Maly, Pelny, TylkoDoOdczytu };

    explicit MalyDysk(Rodzaj rodzaj)
    {
        if (!m_dir.isValid()) {
            m_powod = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray sciezka = QFile::encodeName(m_dir.path());
        if (::geteuid() != 0) {
            if (rodzaj != TylkoDoOdczytu) {
                m_powod = QStringLiteral("mounting a small tmpfs needs root");
                return;
            }
            m_gotowy = ::chmod(sciezka.constData(), 0555) == 0;
            m_tylkoUprawnienia = m_gotowy;
            return;
        }
        const unsigned long flagi = rodzaj == TylkoDoOdczytu ? MS_RDONLY : 0;
        if (::mount("tmpfs", sciezka.constData(), "tmpfs", flagi, "size=64k") != 0) {
            m_powod = QStringLiteral("mount -t tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_zamontowany = true;
        if (rodzaj == Pelny) {
            QFile wypelnienie(m_dir.filePath(QStringLiteral("wypelnienie")));
            if (wypelnienie.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                const QByteArray blok(512, 'x');
                while (wypelnienie.write(blok) == blok.size()) {
                }
            }
        }
        m_gotowy = true;
    }
    ~MalyDysk()
    {
        const QByteArray sciezka = QFile::encodeName(m_dir.path());
        if (m_zamontowany)
            ::umount2(sciezka.constData(), MNT_DETACH);
        if (m_tylkoUprawnienia)
            ::chmod(sciezka.constData(), 0755);
    }
    MalyDysk(const MalyDysk&) = delete;
    MalyDysk& operator=(const MalyDysk&) = delete;

    bool gotowy() const { return m_gotowy; }
    QString powod() const { return m_powod; }
    // The folder on the disk, with a separator at the end.
    QString folder() const { return m_dir.path() + u'/'; }
    QString sciezka(const QString& nazwa) const { return m_dir.filePath(nazwa); }
    // The cause the program must name for a write into the read-only folder.
    QString przyczynaTylkoDoOdczytu() const
    {
        return m_tylkoUprawnienia ? QStringLiteral("brak prawa zapisu") : QStringLiteral("dysk jest tylko do odczytu");
    }

private:
    QTemporaryDir m_dir;
    QString m_powod;
    bool m_gotowy = false;
    bool m_zamontowany = false;
    bool m_tylkoUprawnienia = false;
};
