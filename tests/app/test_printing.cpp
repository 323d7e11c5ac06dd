/*
 * Runs the print command of the exam window against a recording desktop, and checks what comes
 * out, what is reported and what stays as it was. Setup opens a fixture exam in a fresh window; a
 * test then gives the desktop a printer factory where one is wanted, triggers the print and looks
 * at the collected documents, messages and counters. The factory's channels write into a list that
 * the fixture owns. Most tests also take a textual picture of the window before and after, so that
 * any visible side effect shows as a differing line.
 */
#include "app/tentorform.h"
#include "platform/label.h"
#include "recordingdesktop.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace tentor;

namespace {

const QString Fixtures = QStringLiteral(TENTOR_PRINT_FIXTURES);

// An expected printout: the fixture's lines with CR LF, the exam's path filled in.
QString expected(const QString& name, const QString& examFile) {
    QFile file(Fixtures + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    // The file is read as raw bytes, so the fixtures must be stored with bare LF: a CR LF in one
    // would come out as CR CR LF and match nothing.
    return QString::fromUtf8(file.readAll())
        .replace(QStringLiteral("@EXAMFILE@"), examFile)
        .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// Everything the user could see change: the fields, the book, and every
// control of the window with its state, one line each.
QStringList picture(const TTentorForm& form) {
    QStringList lines;
    lines << QStringLiteral("title=%1 exam=%2 mode=%3 ticks=%4 timer=%5")
                 .arg(form.windowTitle(), form.ExamFile)
                 .arg(form.Mode)
                 .arg(form.Ticks)
                 .arg(form.TijdTimer->isActive());
    // Slots count from 1, and unloaded ones are listed too, so that a change in an unused sheet
    // also shows.
    for (int i = 1; i <= SlotCount; ++i) {
        const TvragenSheet* s = form.Vragen->Sheets[i];
        QString line = QStringLiteral("slot %1 loaded=%2 tab=%3 count=%4 key=%5 given=%6 q=%7")
                           .arg(i)
                           .arg(s->Loaded)
                           .arg(s->tabVisible())
                           .arg(s->AnswerCount)
                           .arg(int(s->CorrectLetter))
                           .arg(int(s->GivenLetter))
                           .arg(QString::fromLatin1(s->QuestionLabel->caption().toHex()));
        // Captions go in as hex because the next arg call would take a "%2" inside a plain caption
        // for its own place marker.
        for (int n = 1; n <= MaxAnswers; ++n)
            line += QStringLiteral(" %1:%2")
                        .arg(QString::fromLatin1(s->AnswerLabels[n]->caption().toHex()))
                        .arg(s->AnswerButtons[n]->isChecked());
        lines << line;
    }
    lines << QStringLiteral("active=%1").arg(form.ActiveQuestion());
    // findChildren leaves out the object it is called on, so the book is put in by hand. A widget
    // reached by both searches is listed twice, which does no harm, as both pictures are built the
    // same way.
    QList<const QWidget*> widgets{form.Vragen};
    for (const QWidget* w : form.findChildren<QWidget*>())
        widgets.append(w);
    for (const QWidget* w : form.Vragen->findChildren<QWidget*>())
        widgets.append(w);
    for (const QWidget* w : widgets) {
        // isHidden rather than isVisible: it gives the widget's own state, whatever its parents
        // do.
        QString line = QStringLiteral("%1 %2 enabled=%3 hidden=%4 geometry=%5,%6,%7,%8")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                           .arg(w->isEnabled())
                           .arg(w->isHidden())
                           .arg(w->x())
                           .arg(w->y())
                           .arg(w->width())
                           .arg(w->height());
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            line += QStringLiteral(" text=%1 checked=%2").arg(b->text()).arg(b->isChecked());
        if (const auto* l = qobject_cast<const QLabel*>(w))
            line += QStringLiteral(" text=%1").arg(l->text());
        lines << line;
    }
    // Actions are not widgets, so the loops above miss them.
    for (const QAction* a : form.findChildren<QAction*>())
        lines << QStringLiteral("action %1 enabled=%2 visible=%3 checked=%4")
                     .arg(a->text())
                     .arg(a->isEnabled())
                     .arg(a->isVisible())
                     .arg(a->isChecked());
    return lines;
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init and cleanup around every data row, not just around every function, so no
    // row sees the window or documents of another.
    void init();
    void cleanup();
    void printsTheLoadedExam_data();
    void printsTheLoadedExam();
    void printsWhatTheBookHoldsNow();
    void failuresReportAndChangeNothing_data();
    void failuresReportAndChangeNothing();
    void cancelStopsQuietlyAndChangesNothing_data();
    void cancelStopsQuietlyAndChangesNothing();

private:
    void load(const QString& path);
    void print(const QString& how);

    std::unique_ptr<RecordingDesktop> desktop_;
    std::unique_ptr<TTentorForm> form_;
    QStringList documents_;
    QString exam_;
};

void TestPrinting::init() {
    desktop_ = std::make_unique<RecordingDesktop>();
    form_ = std::make_unique<TTentorForm>(*desktop_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    documents_.clear();
    exam_ = Fixtures + QStringLiteral("/twaalf.tnr");
    load(exam_);
}

void TestPrinting::cleanup() {
    // The window was built on *desktop_ and must go first, or its destruction could meet a desktop
    // that is already gone.
    form_.reset();
    desktop_.reset();
}

void TestPrinting::load(const QString& path) {
    // The answer has to be queued before the trigger, which runs the whole open command before it
    // returns.
    desktop_->openAnswers.push_back(path);
    form_->Open1->trigger();
    QCOMPARE(form_->ExamFile, path);
    QVERIFY(form_->Afdrukken1->isEnabled());
    QVERIFY(form_->SpeedButton3->isEnabled());
}

void TestPrinting::print(const QString& how) {
    if (how == QLatin1String("menu"))
        form_->Afdrukken1->trigger();
    else
        QTest::mouseClick(form_->SpeedButton3, Qt::LeftButton);
}

void TestPrinting::printsTheLoadedExam_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("menu Examen > Afdrukken examen") << "menu";
    QTest::newRow("tool bar button Afdrukken") << "button";
}

void TestPrinting::printsTheLoadedExam() {
    QFETCH(QString, how);
    // Called once for each document, so the question sheet and the answer key get channels of
    // their own that share documents_.
    desktop_->printer = [this] { return std::make_unique<RecordingChannel>(documents_); };
    const QStringList before = picture(*form_);

    print(how);

    // Compared with an empty list rather than by size, so that a failure shows the text of the
    // unexpected message.
    QCOMPARE(desktop_->messageTexts(), QStringList());
    QCOMPARE(desktop_->printerAttachments, 2);
    QCOMPARE(documents_.size(), 2);
    // Line by line first, for a readable failure.
    QCOMPARE(documents_[0].split("\r\n"), expected("twaalf-vragen.txt", exam_).split("\r\n"));
    QCOMPARE(documents_[0], expected("twaalf-vragen.txt", exam_));
    QCOMPARE(documents_[1], expected("twaalf-antwoorden.txt", exam_));
    QCOMPARE(picture(*form_), before);
}

void TestPrinting::printsWhatTheBookHoldsNow() {
    // A shorter exam read over the twelve: its slots only, no leftovers.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kort.tnr"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Een\r\nA. ja\r\n*a\r\nTwee\r\n*?\r\n");
    // Closing flushes the buffered text to disk before the window reads it.
    file.close();
    load(path);
    desktop_->printer = [this] { return std::make_unique<RecordingChannel>(documents_); };

    print(QStringLiteral("menu"));

    // The key lines are left out of the question sheet, and a blank line ends each question, even
    // "Twee", which has no answers. The key "*a" is printed as a capital A, and "*?" stays a
    // question mark.
    QCOMPARE(documents_,
             QStringList({"Vragen voor examen : " + path + "\r\nEen\r\nA. ja\r\n\r\nTwee\r\n\r\n",
                          "Antwoorden voor examen : " + path + "\r\n 1. A\r\n 2. ?\r\n"}));
}

void TestPrinting::failuresReportAndChangeNothing_data() {
    QTest::addColumn<int>("workingChannels"); // -1: no printer at all
    QTest::addColumn<bool>("refused");        // the failing one refuses instead of not beginning
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("printed");
    QTest::addColumn<int>("attachments");

    QTest::newRow("no default printer")
        << -1 << false << "There is no default printer currently selected." << 0 << 1;
    QTest::newRow("question sheet cannot begin")
        << 0 << false << "Printer selected is not valid." << 0 << 1;
    QTest::newRow("answer key cannot begin")
        << 1 << false << "Printer selected is not valid." << 1 << 2;
    QTest::newRow("question sheet refused: no answer key sent")
        << 0 << true << "De printer Lokaal-3 heeft de afdruk geweigerd." << 0 << 1;
    QTest::newRow("answer key refused")
        << 1 << true << "De printer Lokaal-3 heeft de afdruk geweigerd." << 1 << 2;
}

void TestPrinting::failuresReportAndChangeNothing() {
    QFETCH(int, workingChannels);
    QFETCH(bool, refused);
    QFETCH(QString, message);
    QFETCH(int, printed);
    QFETCH(int, attachments);
    // With -1 no factory is set, yet the attempt still counts as one attachment.
    if (workingChannels >= 0)
        desktop_->printer = [this, workingChannels, refused, attached = 0]() mutable {
            // The count lives in the lambda, hence mutable. With workingChannels 1 the first call
            // compares 1 > 1 and works, the second 2 > 1 and fails.
            const bool failing = ++attached > workingChannels;
            auto channel = std::make_unique<RecordingChannel>(documents_, failing && !refused);
            if (failing && refused)
                channel->refusingQueue = QStringLiteral("Lokaal-3");
            return channel;
        };
    // A page other than the first on show, so that a reset would be seen.
    form_->Vragen->setActivePage(form_->Vragen->Sheets[7]);
    // Taken after the page switch, which changes the picture itself.
    const QStringList before = picture(*form_);
    // Without controls the picture would have only SlotCount + 2 lines: the title line, one for
    // each slot and the active page.
    QVERIFY(before.size() > 2 * SlotCount); // the window's controls are in it

    print(QStringLiteral("menu"));

    QCOMPARE(desktop_->messages.size(), 1);
    const RecordingDesktop::Message& m = desktop_->messages.first();
    QCOMPARE(m.text, message);
    QCOMPARE(m.caption, QStringLiteral("Tentor for Windows"));
    QCOMPARE(m.icon, MessageIcon::Error);
    QCOMPARE(m.owner, nullptr);
    QCOMPARE(documents_.size(), printed);
    QCOMPARE(desktop_->printerAttachments, attachments);
    // When nothing was printed there is no first document to index.
    if (printed)
        QCOMPARE(documents_[0], expected("twaalf-vragen.txt", exam_));
    QCOMPARE(picture(*form_), before);
}

void TestPrinting::cancelStopsQuietlyAndChangesNothing_data() {
    // Pages are counted across both documents: 2 falls within the question sheet, so nothing is
    // finished, while 6 is the first page of the answer key, when the question sheet is already
    // out.
    QTest::addColumn<int>("cancelAfter"); // pages; the question sheet has five
    QTest::addColumn<int>("printed");
    QTest::newRow("Annuleren during the question sheet") << 2 << 0;
    QTest::newRow("Annuleren during the answer key") << 6 << 1;
}

void TestPrinting::cancelStopsQuietlyAndChangesNothing() {
    QFETCH(int, cancelAfter);
    QFETCH(int, printed);
    desktop_->printer = [this] {
        auto channel = std::make_unique<RecordingChannel>(documents_);
        // Short pages spread the question sheet over several, so that there is a point within it
        // to cancel at.
        channel->linesPerPage = 10;
        return channel;
    };
    desktop_->cancelAfterPages = cancelAfter;
    form_->Vragen->setActivePage(form_->Vragen->Sheets[4]);
    const QStringList before = picture(*form_);

    print(QStringLiteral("button"));

    QCOMPARE(desktop_->messageTexts(), QStringList());
    // One progress display serves both documents, and its last page is the one at which the user
    // cancelled.
    QCOMPARE(desktop_->progressDisplays, 1);
    QCOMPARE(desktop_->progressPages.constLast(), cancelAfter);
    QCOMPARE(documents_.size(), printed);
    if (printed)
        QCOMPARE(documents_[0], expected("twaalf-vragen.txt", exam_));
    QCOMPARE(picture(*form_), before);
}

// The moc output is included below because the Q_OBJECT class is declared in a source file, not in
// a header.
QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
