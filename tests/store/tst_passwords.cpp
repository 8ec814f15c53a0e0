// Stored passwords: salted slow hashes that login checks without regard to letter case and
// the password window checks with it.
#include "testsupport.h"

#include "store/passwords.h"

class TestPasswords : public QObject {
    Q_OBJECT

private:
    // Capitals, spaces and Polish letters test that case folding also covers non-ASCII letters.
    const QString m_password = QStringLiteral("Tajne Hasło Żółw");
    QString m_stored;

private slots:
    // initTestCase runs once, so every test shares this one stored hash instead of hashing again.
    void initTestCase()
    {
        m_stored = hashPassword(m_password);
        QVERIFY(isPasswordHash(m_stored));
    }

    // Ignoring case accepts any casing of the same letters, while respecting case accepts only the
    // exact text. Plain ASCII in place of the Polish letters fails both checks, and a trailing
    // blank is not trimmed.
    void matching_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ignoringCase");
        QTest::addColumn<bool>("respectingCase");
        QTest::newRow("as set") << "Tajne Hasło Żółw" << true << true;
        QTest::newRow("lower case") << "tajne hasło żółw" << true << false;
        QTest::newRow("capitals") << "TAJNE HASŁO ŻÓŁW" << true << false;
        QTest::newRow("wrong") << "Tajne Haslo Zolw" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("with a blank") << "Tajne Hasło Żółw " << false << false;
    }
    void matching()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ignoringCase);
        QFETCH(bool, respectingCase);
        QCOMPARE(passwordMatches(m_stored, typed, Qt::CaseInsensitive), ignoringCase);
        QCOMPARE(passwordMatches(m_stored, typed, Qt::CaseSensitive), respectingCase);
    }

    void storedTextHidesThePassword()
    {
        for (const QString& form : {m_password, m_password.toLower(), m_password.toUpper(), m_password.toCaseFolded()})
            QVERIFY(!m_stored.contains(form, Qt::CaseInsensitive));
        QVERIFY(!m_stored.contains(QStringLiteral("Tajne"), Qt::CaseInsensitive));
        // Salted: the same password never gives the same text twice.
        QVERIFY(hashPassword(m_password) != m_stored);
    }

    void emptyPassword()
    {
        const QString stored = hashPassword(QString());
        // Prepared ahead on another thread: the same kind of hash, each used once.
        prepareEmptyPasswordHash();
        // stored is made before the preparation and after needs a fresh hash; prepared is the one
        // that should come from the preparation.
        const QString prepared = hashPassword(QString());
        const QString after = hashPassword(QString());
        for (const QString& s : {stored, prepared, after}) {
            QVERIFY(isPasswordHash(s));
            QVERIFY(passwordMatches(s, QString(), Qt::CaseSensitive));
            QVERIFY(passwordMatches(s, QString(), Qt::CaseInsensitive));
            // Even ignoring case, an empty-password hash rejects a one-letter password.
            QVERIFY(!passwordMatches(s, QStringLiteral("a"), Qt::CaseInsensitive));
        }
        // prepared differing from both its neighbours shows that the prepared hash was not handed
        // out twice and that the values around it were made separately.
        QVERIFY(prepared != stored && prepared != after);
    }

    // Without capitals both checks see the same text; they must still both work.
    void passwordWithoutCapitals()
    {
        const QString stored = hashPassword(QStringLiteral("żółw 12"));
        QVERIFY(isPasswordHash(stored));
        QVERIFY(passwordMatches(stored, QStringLiteral("ŻÓŁW 12"), Qt::CaseInsensitive));
        QVERIFY(passwordMatches(stored, QStringLiteral("żółw 12"), Qt::CaseSensitive));
        // The case-sensitive check must still reject a capitalised first letter, even when the
        // stored password has no capitals.
        QVERIFY(!passwordMatches(stored, QStringLiteral("Żółw 12"), Qt::CaseSensitive));
    }

    // None of these is in the stored hash form: an empty value, an older form, plain text, and
    // texts with the wrong number of hash parts.
    void otherStoredTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("nothing stored") << "";
        QTest::newRow("old scrambled form") << "123s45s67s";
        QTest::newRow("plain text") << "Tajne Hasło Żółw";
        QTest::newRow("one hash only") << "pwh1$$argon2id$v=19$m=65536,t=2,p=1$AAAA$BBBB";
        QTest::newRow("three parts") << "pwh1$$argon2id$a|$argon2id$b|$argon2id$c";
    }
    void otherStoredTexts()
    {
        QFETCH(QString, stored);
        QVERIFY(!isPasswordHash(stored));
        // Typing the stored text itself must not match, so a plain-text password left in storage
        // does not log in by matching itself.
        QVERIFY(!passwordMatches(stored, stored, Qt::CaseSensitive));
        QVERIFY(!passwordMatches(stored, QString(), Qt::CaseInsensitive));
    }
};

BLANKOR_TEST_MAIN(TestPasswords)
#include "tst_passwords.moc"
