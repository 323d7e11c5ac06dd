// The HTML reader of the Moodle XML importer against the reader it was
// before it was made faster (htmlreference.cpp, kept unchanged): for every
// fragment both give the same plain text.

#include "htmlreference.h"
#include "tools/convert/htmltext.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tentor::convert;

namespace {

// Pieces that mean something to the HTML reader, for fragments drawn at random.
const QList<QString>& pieces() {
    static const QList<QString> p = {
        "Kanaal",
        "16",
        "a",
        " ",
        "  ",
        "\t",
        "\n",
        "\r\n",
        "\r",
        "\f",
        "<",
        ">",
        "&",
        ";",
        "<p>",
        "</p>",
        "<br>",
        "<br/>",
        "<BR >",
        "<b>",
        "</b>",
        "<td>",
        "<th>",
        "<div class=\"x>y\">",
        "<img src='a.png' alt=\">\">",
        "<li>",
        "<!-- c -->",
        "<!--",
        "-->",
        "<script>x<y</script>",
        "<style>p{}</STYLE>",
        "<script>",
        "<!doctype html>",
        "<?php ?>",
        "< b>",
        "</>",
        "&amp;",
        "&lt;",
        "&nbsp;",
        "&eacute;",
        "&Eacute;",
        "&euro;",
        "&#65;",
        "&#x1F600;",
        "&#0;",
        "&#xD800;",
        "&#1114112;",
        "&bogus;",
        "&amp",
        "&#;",
        "&#x;",
        "&verylongname;",
        QString(QChar(0xE9)),
        QString(QChar(0x2028)),
        QStringLiteral("\U0001F600"),
        "x y",
        "x  y",
        "@@PLUGINFILE@@/a.png",
    };
    return p;
}

} // namespace

class TestHtmlDifference : public QObject {
    Q_OBJECT
private slots:
    void sameAsBefore_data() {
        QTest::addColumn<QString>("html");
        QTest::newRow("empty") << QString();
        QTest::newRow("paragraphs and breaks") << "<p>Welk  kanaal?</p><p>Een<br>twee<br><br>"
                                                  "</p><br><br>drie<br>";
        QTest::newRow("words past eight characters") << "Onafhankelijkheidsverklaring: wacht "
                                                        "kanaal. Rijkswaterstaat\tverkeerspost";
        QTest::newRow("space before markup at every place")
            << "abcdefg <b>abcdefgh <i>abcdefghi &amp;abcdefghij\nabcdefghijk \rx";
        QTest::newRow("space at the end") << "abcdefghijklmnop ";
        QTest::newRow("long run then markup") << QString(40, u'x') + "<br>" + QString(17, u'y');
    }
    void sameAsBefore() {
        QFETCH(QString, html);
        QCOMPARE(htmlToPlain(html), htmlToPlainReference(html));
    }
    void sameAsBeforeOnDrawnFragments() {
        QRandomGenerator random(24);
        for (int round = 0; round < 5000; ++round) {
            QString html;
            for (int n = int(random.bounded(1, 40)); n > 0; --n)
                html += pieces()[random.bounded(int(pieces().size()))];
            QCOMPARE(htmlToPlain(html), htmlToPlainReference(html));
            if (QTest::currentTestFailed()) {
                qWarning() << "html:" << html;
                return;
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestHtmlDifference)
#include "test_htmldifference.moc"
