// A class sharing a results folder, through the main window: the results
// folder and the student's name in the settings, where graded quizzes go,
// the class overview window and its export, and a settings file that is not
// a regular file.
#include "windowfixture.h"

#include "chartpoints.h"

#include "exam/classlog.h"
#include "exam/logindex.h"
#include "exam/resultslog.h"
#include "pipewatchdog.h"
#include "results/classoverviewwindow.h"
#include "results/resultswindow.h"

#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

#include <sys/stat.h>

using namespace tentor;
using namespace tentor::test;

namespace {

// A main window with a data folder of its own and a shared folder beside it.
struct Classroom : Harness {
    Classroom() {
        QSettings(QSettings::UserScope, QStringLiteral("Tentor"),
                  QCoreApplication::applicationName())
            .clear();
        form.setResultsFolder(dataDir.path());
    }
    QTemporaryDir dataDir;
    QTemporaryDir shared;

    void chooseFolder(const QString& folder) {
        desktop.folderAnswers.push_back(folder);
        form.Resultatenmap1->trigger();
    }
    // A quiz on the loaded exam with question 2 wrong, graded and reviewed.
    void quizWithOneWrong() {
        form.SpeedButton5->click();
        answerAllRight();
        answer(2, 2);
        form.ButtonKlaar->click();
        if (form.Mode == mdReview)
            form.ButtonKlaar->click();
    }
    int records(const QString& folder, const QString& name = ResultsLogName) const {
        return int(ResultsLog(folder, name).read().attempts.size());
    }
};

Attempt attemptOn(const QByteArray& sha, const char* time, int errors) {
    Attempt a;
    a.time = QDateTime::fromString(QString::fromLatin1(time), Qt::ISODate);
    a.file = QStringLiteral("examen.tnr");
    a.sha256 = sha;
    a.kind = KindExam;
    a.answered = {{1, 'A', 'A'}, {2, errors > 0 ? 'B' : 'A', 'A'}};
    a.errors = errors;
    a.verdict = QStringLiteral("x");
    return a;
}

} // namespace

class ClassroomTest : public QObject {
    Q_OBJECT

private slots:
    void nameAskedAtTheFirstGradedQuiz();
    void noNameKeepsTheRecordAtHome();
    void dataFolderIsNoSharedFolder();
    void drillFromTheSharedLog();
    void overviewAndExport();
    void faultlessDayDrawnWhole();
    void exportRefusesWhatIsNoFile();
    void settingsPipeAtStart();
    void nameGivenBeforehand();
    void logPipeThroughTheWindow();
};

// Refused names are said why and asked again; the record goes to NAAM.jsonl
// in the shared folder, and the next quiz asks nothing.
void ClassroomTest::nameAskedAtTheFirstGradedQuiz() {
    Classroom c;
    c.chooseFolder(c.shared.path());
    c.load(questions(3));
    QCOMPARE(c.desktop.textDialogs.size(), 0); // not before a quiz is graded
    for (const char* typed : {"klas/jan", "", "jan\tpiet", "  Jan de Vries "})
        c.desktop.textAnswers.push_back(QString::fromUtf8(typed));
    c.quizWithOneWrong();
    QCOMPARE(c.desktop.textDialogs.size(), 4);
    QCOMPARE(
        c.desktop.messageTexts(),
        (QStringList{studentNameProblem(QStringLiteral("klas/jan")), studentNameProblem(QString()),
                     studentNameProblem(QStringLiteral("jan\tpiet"))}));
    QCOMPARE(c.records(c.shared.path(), QStringLiteral("Jan de Vries.jsonl")), 1);
    QVERIFY(!QFile::exists(ResultsLog(c.dataDir.path()).path()));
    c.quizWithOneWrong();
    QCOMPARE(c.desktop.textDialogs.size(), 4);
    QCOMPARE(c.records(c.shared.path(), QStringLiteral("Jan de Vries.jsonl")), 2);
    QCOMPARE(studentLogs(c.shared.path()), QStringList{QStringLiteral("Jan de Vries.jsonl")});
}

void ClassroomTest::noNameKeepsTheRecordAtHome() {
    Classroom c;
    c.chooseFolder(c.shared.path());
    c.load(questions(3));
    c.quizWithOneWrong(); // the name's question is cancelled
    QCOMPARE(c.desktop.textDialogs.size(), 1);
    QCOMPARE(c.desktop.messageTexts(),
             QStringList{QStringLiteral("Zonder naam wordt de uitslag bewaard in %1.")
                             .arg(QDir::toNativeSeparators(ResultsLog(c.dataDir.path()).path()))});
    QCOMPARE(c.records(c.dataDir.path()), 1);
    QCOMPARE(studentLogs(c.shared.path()), QStringList());
}

// Choosing the data folder itself is choosing nothing: no name is asked.
void ClassroomTest::dataFolderIsNoSharedFolder() {
    Classroom c;
    c.chooseFolder(c.dataDir.path() + QStringLiteral("/"));
    QCOMPARE(c.desktop.folderDialogs.size(), 1);
    c.load(questions(3));
    c.quizWithOneWrong();
    QCOMPARE(c.desktop.textDialogs.size(), 0);
    QCOMPARE(c.records(c.dataDir.path()), 1);
}

// Opening the exam again finds the last attempt in the student's shared log
// (through its index), so "Fouten overhoren" is there.
void ClassroomTest::drillFromTheSharedLog() {
    Classroom c;
    c.chooseFolder(c.shared.path());
    c.desktop.textAnswers.push_back(QStringLiteral("Anna"));
    c.load(questions(3));
    c.quizWithOneWrong();
    c.load(questions(3));
    QVERIFY(c.form.FoutenOverhoren1->isEnabled());
    QVERIFY(QFile::exists(indexPathOf(ResultsLog(c.shared.path(), QStringLiteral("Anna.jsonl")))));
    c.form.FoutenOverhoren1->trigger();
    QCOMPARE(c.form.Mode, mdQuiz);
    QVERIFY(c.slot(2)->tabVisible());
    QVERIFY(!c.slot(1)->tabVisible());
}

// The window shows the folder's students for the loaded exam or every exam,
// sorts by a column's numbers, and exports both tables.
void ClassroomTest::overviewAndExport() {
    Classroom c;
    c.load(questions(3));
    const QByteArray sha = c.form.examSha256();
    const QByteArray other(64, 'f');
    QVERIFY(ResultsLog(c.shared.path(), QStringLiteral("Bram.jsonl"))
                .append(attemptOn(sha, "2026-03-02T10:00:00Z", 10)));
    QVERIFY(ResultsLog(c.shared.path(), QStringLiteral("Anna.jsonl"))
                .append(attemptOn(sha, "2026-03-02T11:00:00Z", 1)));
    QVERIFY(ResultsLog(c.shared.path(), QStringLiteral("Anna.jsonl"))
                .append(attemptOn(other, "2026-03-03T11:00:00Z", 9)));
    Attempt drill = attemptOn(sha, "2026-03-02T10:30:00Z", 0);
    drill.kind = KindDrill;
    drill.answered = {{1, 'A', 'A'}};
    QVERIFY(ResultsLog(c.shared.path(), QStringLiteral("Bram.jsonl")).append(drill));
    c.desktop.folderAnswers.push_back(c.shared.path());
    c.form.Klasoverzicht1->trigger();
    ClassOverviewWindow* w = c.form.ClassForm;
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->scope->count(), 2);
    QCOMPARE(w->students->rowCount(), 2);
    QCOMPARE(w->students->item(0, 0)->text(), QStringLiteral("Anna"));
    QCOMPARE(w->students->item(0, 2)->text(), QStringLiteral("1"));
    // Questions of the loaded exam not yet green: Anna's 1 is yellow, 2 red
    // and 3 new; Bram's 1 was right in two sittings (the exam and the drill).
    const int notGreen = int(studentColumns().indexOf(QStringLiteral("Nog niet groen")));
    QCOMPARE(w->students->horizontalHeaderItem(notGreen)->text(), QStringLiteral("Nog niet groen"));
    QCOMPARE(w->students->item(0, notGreen)->text(), QStringLiteral("3"));
    QCOMPARE(w->students->item(1, notGreen)->text(), QStringLiteral("2"));
    QCOMPARE(w->questions->rowCount(), 2);
    QCOMPARE(w->questions->item(0, 6)->text(), QStringLiteral("Vraag 2"));
    // One point a day: 2 March, Bram's 10 and Anna's 1.
    QCOMPARE(w->errorSeries->points(),
             QList<QPointF>{QPointF(
                 double(QDateTime(QDate(2026, 3, 2), QTime(12, 0)).toMSecsSinceEpoch()), 5.5)});

    // Every exam: Anna's newest exam has 9 errors. Sorted by "Laatste fouten",
    // the largest first, 10 comes before 9 (as text it would not).
    w->scope->setCurrentIndex(1);
    QCOMPARE(w->overview().students.first().lastErrors, 9);
    QCOMPARE(w->students->item(0, notGreen)->text(), QString()); // no exam: not counted
    w->students->sortItems(2, Qt::DescendingOrder);
    QCOMPARE(w->students->item(0, 2)->text(), QStringLiteral("10"));
    QCOMPARE(w->students->item(1, 2)->text(), QStringLiteral("9"));

    const QString path = c.shared.filePath(QStringLiteral("klas.csv"));
    c.desktop.saveAnswers.push_back(path);
    w->exportButton->click();
    QCOMPARE(c.desktop.saveDialogs.size(), 1);
    QCOMPARE(c.desktop.saveDialogs[0].defaultSuffix, QStringLiteral("csv"));
    QFile students(path);
    QVERIFY(students.open(QIODevice::ReadOnly));
    QCOMPARE(students.readAll(), studentsCsv(w->overview()));
    QFile questionsFile(c.shared.filePath(QStringLiteral("klas-vragen.csv")));
    QVERIFY(questionsFile.open(QIODevice::ReadOnly));
    QCOMPARE(questionsFile.readAll(), questionsCsv(w->overview()));
    QCOMPARE(c.desktop.messages.last().icon, MessageIcon::Information);
}

// A pipe where the questions' file would go: nothing is replaced, and the
// message names it.
// A day on which the class made no errors has its point on the chart drawn
// whole, as has a day with errors.
void ClassroomTest::faultlessDayDrawnWhole() {
    Classroom c;
    c.load(questions(3));
    const QByteArray sha = c.form.examSha256();
    QVERIFY(ResultsLog(c.shared.path(), QStringLiteral("Anna.jsonl"))
                .append(attemptOn(sha, "2026-03-02T10:00:00Z", 0)));
    QVERIFY(ResultsLog(c.shared.path(), QStringLiteral("Bram.jsonl"))
                .append(attemptOn(sha, "2026-03-03T10:00:00Z", 3)));
    c.desktop.folderAnswers.push_back(c.shared.path());
    c.form.Klasoverzicht1->trigger();
    ClassOverviewWindow* w = c.form.ClassForm;
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->errorSeries->points().size(), 2);
    QCOMPARE(w->errorSeries->points().first().y(), 0.0);
    QTRY_VERIFY(w->chart->chart()->plotArea().height() > 50);
    const QString cut = pointNotDrawnWhole(*w->chart->chart(), *w->errorSeries);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
}

void ClassroomTest::exportRefusesWhatIsNoFile() {
    Classroom c;
    c.desktop.folderAnswers.push_back(c.shared.path());
    c.form.Klasoverzicht1->trigger();
    const QString path = c.shared.filePath(QStringLiteral("klas.csv"));
    const QString pipe = questionsCsvPath(path);
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const PipeWatchdog watchdog(QFile::encodeName(pipe));
    c.form.ClassForm->exportTo(path);
    QVERIFY(!watchdog.rescued());
    QCOMPARE(c.desktop.messages.size(), 1);
    QCOMPARE(c.desktop.messages[0].icon, MessageIcon::Warning);
    QVERIFY(c.desktop.messages[0].text.startsWith(QDir::toNativeSeparators(pipe)));
    struct stat info {};
    QCOMPARE(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

// A named pipe as the settings file: the window starts without waiting on
// it, says so once, and works on with settings in memory.
void ClassroomTest::settingsPipeAtStart() {
    QTemporaryDir config;
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("Tentor")));
    const QString pipe =
        config.filePath(QStringLiteral("Tentor/%1.conf").arg(QCoreApplication::applicationName()));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    {
        const PipeWatchdog watchdog(QFile::encodeName(pipe));
        Harness h;
        QVERIFY(!watchdog.rescued());
        QCOMPARE(h.desktop.messages.size(), 1);
        QVERIFY(h.desktop.messages[0].text.contains(QStringLiteral("geen gewoon bestand")));
        h.form.Husselen1->trigger();
        QCOMPARE(h.desktop.messages.size(), 1);
    }
    qputenv("XDG_CONFIG_HOME", old);
}

// "Naam leerling..." first: the quiz asks nothing and writes the student's log.
void ClassroomTest::nameGivenBeforehand() {
    Classroom c;
    c.chooseFolder(c.shared.path());
    c.desktop.textAnswers.push_back(QStringLiteral("jan:piet"));
    c.desktop.textAnswers.push_back(QStringLiteral("Piet"));
    c.form.NaamLeerling1->trigger();
    QCOMPARE(c.desktop.textDialogs.size(), 2);
    QCOMPARE(c.desktop.textDialogs[1].initial, QStringLiteral("jan:piet")); // to mend, not retype
    c.load(questions(3));
    c.quizWithOneWrong();
    QCOMPARE(c.desktop.textDialogs.size(), 2);
    QCOMPARE(c.records(c.shared.path(), QStringLiteral("Piet.jsonl")), 1);
    c.desktop.textAnswers.push_back(std::nullopt); // cancelled: the name stays
    c.form.NaamLeerling1->trigger();
    c.quizWithOneWrong();
    QCOMPARE(c.records(c.shared.path(), QStringLiteral("Piet.jsonl")), 2);
}

// A named pipe as the log: opening the exam, grading and "Resultaten..."
// go on without waiting on it, and the grading says the record was not kept.
void ClassroomTest::logPipeThroughTheWindow() {
    Classroom c;
    const QString pipe = ResultsLog(c.dataDir.path()).path();
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const PipeWatchdog watchdog(QFile::encodeName(pipe));
    c.load(questions(3));
    c.quizWithOneWrong();
    c.form.Resultaten1->trigger();
    QVERIFY(!watchdog.rescued());
    QCOMPARE(c.desktop.messages.size(), 1);
    QVERIFY(c.desktop.messages[0].text.startsWith(
        QStringLiteral("De uitslag kon niet worden bewaard")));
    QVERIFY(c.form.ResultsForm->skippedNote->isVisible());
    QCOMPARE(c.form.ResultsForm->skippedNote->text(),
             QStringLiteral("Het logboek is geen gewoon bestand en is niet gelezen."));
}

QTEST_MAIN(ClassroomTest)
#include "test_classroom.moc"
