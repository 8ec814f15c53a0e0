// The export run's line-at-a-time encoder against koduj_liste, which writes whole lists: every
// UTF-16 code unit, characters beyond the basic plane and lone surrogates, in every mode.
#include "testsupport.h"

#include "domain/exportfile.h"
#include "export/koderpliku.h"

namespace {

QByteArray linia_po_linii(const QStringList& linie, int tryb)
{
    const KoderPliku koder(tryb);
    QByteArray b;
    for (const QString& l : linie)
        koder.dopisz(b, l + QStringLiteral("\r\n"));
    return b;
}

} // namespace

class TestKoderPliku : public QObject {
    Q_OBJECT
private slots:
    void jakKodujListe_data();
    void jakKodujListe();
};

void TestKoderPliku::jakKodujListe_data()
{
    QTest::addColumn<int>("tryb");
    QTest::newRow("Windows-1250") << int(KodowanieWindows1250);
    QTest::newRow("UTF-8") << int(KodowanieUtf8);
    QTest::newRow("ISO-8859-2") << int(KodowanieIso88592);
    QTest::newRow("without Polish letters") << int(KodowanieBezPolskichLiter);
    QTest::newRow("unknown mode") << 9;
}

void TestKoderPliku::jakKodujListe()
{
    QFETCH(int, tryb);
    // Every non-surrogate code unit once, in lines long enough for the 16-character blocks.
    QStringList linie;
    QString l;
    for (int c = 1; c < 0x10000; ++c) {
        if (QChar::isSurrogate(char32_t(c)) || c == u'\r' || c == u'\n')
            continue;
        l += QChar(char16_t(c));
        if (l.size() == 300) {
            linie << l;
            l.clear();
        }
    }
    linie << l;
    // ASCII runs broken by one letter at each place, pairs, lone and reversed surrogates.
    for (int i = 0; i < 20; ++i)
        linie << QString(i, u'a') + QStringLiteral("ż") + QString(19 - i, u'b');
    linie << QStringLiteral("a\U0001F600b\U00010400") << QString(QChar(0xD800)) + u'x'
          << u'x' + QString(QChar(0xDC00)) + QChar(0xD800) << QString(QChar(0xD83D)) << QString();
    QCOMPARE(linia_po_linii(linie, tryb), koduj_liste(linie, tryb));
}

BLANKOR_TEST_MAIN(TestKoderPliku)
#include "tst_koderpliku.moc"
