/*
 * Builds the about dialog as one fixed-size column: product name, version, the publisher's
 * address, the disclaimer, a table of the program's components with their licence files, a
 * publisher note and an OK button. The table is HTML generated from skladniki_programu(), and each
 * link is the local licence file as a file URL. A click hands that file's local path to
 * otworz_dokument rather than letting the browser follow it. The table and disclaimer are sized
 * from their own content, and the layout's fixed-size constraint then pins the window to that
 * content.
 */
#include "frmabout.h"

#include "domain/platform.h"
#include "shell/ustawieniaadresow.h"
#include "ui/style.h"
#include "ui/windowhelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QtMath>

// The list is a function-local static, built once on the first call. The reference returned stays
// valid for the rest of the run.
const QList<SkladnikProgramu>& skladniki_programu()
{
    // What the program links, what its SQL drivers and SVG icons load, and the fonts of the forms
    // and windows; the licence files are those of the Debian 12 packages. Keep in step with the
    // link lines.
    static const QList<SkladnikProgramu> lista = {
        {QStringLiteral("Qt 6 (Core, Gui, Widgets, Sql, PrintSupport, Network, Svg)"),
         QStringLiteral("GNU LGPL 3.0"), QStringLiteral("/usr/share/doc/libqt6core6/copyright")},
        {QStringLiteral("SQLite"), QStringLiteral("domena publiczna"),
         QStringLiteral("/usr/share/doc/libsqlite3-0/copyright")},
        {QStringLiteral("libpq (PostgreSQL)"), QStringLiteral("licencja PostgreSQL"),
         QStringLiteral("/usr/share/doc/libpq5/copyright")},
        {QStringLiteral("libzip"), QStringLiteral("licencja BSD (3 klauzule)"),
         QStringLiteral("/usr/share/doc/libzip4/copyright")},
        {QStringLiteral("libarchive"), QStringLiteral("licencja BSD (2 klauzule)"),
         QStringLiteral("/usr/share/doc/libarchive13/copyright")},
        {QStringLiteral("mdbtools (libmdb)"), QStringLiteral("GNU LGPL 2.0 lub późniejsza"),
         QStringLiteral("/usr/share/doc/libmdb3/copyright")},
        {QStringLiteral("GLib"), QStringLiteral("GNU LGPL 2.1 lub późniejsza"),
         QStringLiteral("/usr/share/doc/libglib2.0-0/copyright")},
        {QStringLiteral("libsodium"), QStringLiteral("licencja ISC"),
         QStringLiteral("/usr/share/doc/libsodium23/copyright")},
        {QStringLiteral("libqrencode"), QStringLiteral("GNU LGPL 2.1 lub późniejsza"),
         QStringLiteral("/usr/share/doc/libqrencode4/copyright")},
        {QStringLiteral("czcionki Liberation"), QStringLiteral("SIL Open Font License 1.1"),
         QStringLiteral("/usr/share/doc/fonts-liberation2/copyright")},
        {QStringLiteral("czcionki DejaVu"), QStringLiteral("licencja czcionek Bitstream Vera"),
         QStringLiteral("/usr/share/doc/fonts-dejavu-core/copyright")},
    };
    return lista;
}

namespace {

// The height is fixed to `lines` line spacings plus 14 pixels for frame and margins. For example,
// a line spacing of 16 and 3 lines give 62 pixels; longer text scrolls inside that height.
QPlainTextEdit* tekstTylkoDoOdczytu(const QString& name, const QString& text, int lines)
{
    auto* edit = new QPlainTextEdit(text);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFrameShape(QFrame::StyledPanel);
    const int lineHeight = edit->fontMetrics().lineSpacing();
    edit->setFixedHeight(lines * lineHeight + 14);
    return edit;
}

QString tabelaSkladnikow()
{
    // Rows never wrap: a path broken at a slash reads as two.
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" style=\"white-space: pre\">"
                                  "<tr><th align=\"left\">Składnik</th><th align=\"left\">Licencja</th>"
                                  "<th align=\"left\">Tekst licencji</th></tr>");
    for (const SkladnikProgramu& s : skladniki_programu()) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td><a href=\"%3\">%4</a></td></tr>")
                    .arg(s.nazwa.toHtmlEscaped(), s.licencja.toHtmlEscaped(),
                         QUrl::fromLocalFile(s.tekstLicencji).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                         s.tekstLicencji.toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

} // namespace

frmAbout::frmAbout(const ProgramFolder& folder, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* productName = new QLabel(QStringLiteral("Blankor 2017    "));
    productName->setObjectName(QStringLiteral("ProductName"));
    QFont big = productName->font();
    // The name is drawn at 1.6 times the label's default point size, so a 9 pt default becomes
    // 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    productName->setFont(big);
    QPalette accent = productName->palette();
    accent.setColor(QPalette::WindowText, kolor_akcentu());
    productName->setPalette(accent);

    auto* version = new QLabel(wersja_programu());
    version->setObjectName(QStringLiteral("Version"));

    const QString adres = adres_wydawcy(folder);
    auto* www = new QLabel;
    www->setObjectName(QStringLiteral("lblAdresWww"));
    www->setTextFormat(Qt::PlainText);
    www->setText(adres);
    www->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty address hides the label, so no blank row is left under the version.
    www->setVisible(!adres.isEmpty());

    const QString zastrzezenia = QStringLiteral(
        "Autor dołożył wszelkich starań by program działał \n"
        "prawidłowo, nie ponosi jednak odpowiedzialności \n"
        "za wszelkie szkody wynikłe z działania programu.");
    auto* uwagi = tekstTylkoDoOdczytu(QStringLiteral("Memo1"), zastrzezenia, 3);

    auto* skladnikiNaglowek = new QLabel(QStringLiteral("W programie wykorzystano:"));
    skladnikiNaglowek->setObjectName(QStringLiteral("lblSkladniki"));
    auto* skladniki = new QTextBrowser;
    skladniki->setObjectName(QStringLiteral("Skladniki"));
    // Without this the browser would try to load the clicked file into itself. The anchorClicked
    // handler below opens it instead.
    skladniki->setOpenLinks(false);
    skladniki->setHtml(tabelaSkladnikow());
    connect(skladniki, &QTextBrowser::anchorClicked, this,
            [](const QUrl& url) { otworz_dokument(url.toLocalFile()); });
    // The whole table in view, without scrolling.
    QTextDocument* dokument = skladniki->document();
    // A text width of -1 lays the document out at its natural width with no wrapping, so size() is
    // the whole table. The widget gets that size plus the frame on both sides and 2 pixels of
    // slack. For example, a 500×200 document with a frameWidth of 1 gives 504×204.
    dokument->setTextWidth(-1);
    const QSizeF rozmiar = dokument->size();
    const int ramka = 2 * skladniki->frameWidth();
    skladniki->setFixedSize(qCeil(rozmiar.width()) + ramka + 2, qCeil(rozmiar.height()) + ramka + 2);
    skladniki->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    skladniki->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* wydawca = tekstTylkoDoOdczytu(QStringLiteral("Memo2"), QStringLiteral("Veldmar"), 3);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->addWidget(productName);
    layout->addWidget(version);
    layout->addWidget(www);
    layout->addSpacing(8);
    layout->addWidget(uwagi);
    layout->addSpacing(6);
    layout->addWidget(skladnikiNaglowek);
    layout->addWidget(skladniki);
    layout->addSpacing(6);
    layout->addWidget(wydawca);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    bez_klawiszy_dialogu(this, false);
    // No wrapping is set before the width is measured, so each disclaimer line stays whole. The
    // minimum width is the second line's advance plus 40 pixels for frame and margins.
    uwagi->setLineWrapMode(QPlainTextEdit::NoWrap);
    uwagi->setMinimumWidth(uwagi->fontMetrics().horizontalAdvance(zastrzezenia.section(u'\n', 1, 1)) + 40);
    // The dialog takes the layout's size hint as its one size and cannot be resized. This keeps
    // the table and the memos at the sizes computed above.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
