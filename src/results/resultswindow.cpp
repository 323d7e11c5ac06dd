#include "results/resultswindow.h"

#include "exam/examrules.h"
#include "results/erroraxis.h"
#include "results/windowparts.h"

#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace tentor {

namespace {

QTableWidget* table(QWidget* parent, const QString& name, const QStringList& headers) {
    QTableWidget* t = rowTable(parent, name, headers);
    t->horizontalHeader()->setStretchLastSection(false);
    t->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    return t;
}

void setRow(QTableWidget* t, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c > 0 && !cells[c].isEmpty() && cells[c].at(0).isDigit())
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(row, c, item);
    }
}

QString kindText(const QString& kind) {
    if (kind == KindPractice)
        return KindPractice;
    return kind == KindDrill ? QStringLiteral("fouten") : QStringLiteral("examen");
}

void fillAttempts(QTableWidget* t, const QList<Attempt>& attempts, bool otherVersion) {
    t->setRowCount(int(attempts.size()));
    for (int r = 0; r < attempts.size(); ++r) {
        const Attempt& a = attempts[r];
        QStringList cells{shownTime(a.time), kindText(a.kind), QString::number(a.errors), a.verdict,
                          shownMinutes(a.seconds)};
        if (otherVersion)
            cells.prepend(
                QStringLiteral("andere versie (%1)").arg(QString::fromLatin1(a.sha256.left(8))));
        setRow(t, r, cells);
    }
    t->resizeColumnsToContents();
}

} // namespace

QString topicsText(const Attempt& attempt) {
    QStringList parts;
    for (const TopicScore& t : attempt.topics)
        parts.append(QStringLiteral("%1 %2 van %3").arg(t.name).arg(t.points).arg(t.total));
    if (parts.isEmpty())
        return {};
    return QStringLiteral("Punten per onderwerp bij de laatste poging: ") +
           parts.join(QStringLiteral(", "));
}

QString shownTime(const QDateTime& utc) {
    return utc.toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

QString shownMinutes(int seconds) {
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

ResultsWindow::ResultsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Resultaten"));
    setAccessibleName(QStringLiteral("Resultaten"));
    resize(640, 760);
    auto* layout = new QVBoxLayout(this);

    heading = headingLabel(this);
    layout->addWidget(heading);
    skippedNote = new QLabel(this);
    skippedNote->setWordWrap(true);
    layout->addWidget(skippedNote);
    topicsNote = new QLabel(this);
    topicsNote->setTextFormat(Qt::PlainText);
    topicsNote->setWordWrap(true);
    topicsNote->hide();
    layout->addWidget(topicsNote);

    const QStringList attemptHeaders{QStringLiteral("Datum"), QStringLiteral("Soort"),
                                     QStringLiteral("Fouten"), QStringLiteral("Uitslag"),
                                     QStringLiteral("Minuten")};
    attempts = table(this, QStringLiteral("Pogingen"), attemptHeaders);
    attemptsCaption = caption(this, QStringLiteral("&Pogingen, nieuwste eerst"), attempts);
    layout->addWidget(attemptsCaption);
    layout->addWidget(attempts, 2);

    auto* c = new QChart();
    c->setTitle(QStringLiteral("Fouten per examenpoging"));
    c->setAnimationOptions(QChart::NoAnimation);
    errorSeries = new QLineSeries(c);
    errorSeries->setName(QStringLiteral("Fouten"));
    errorSeries->setPointsVisible(true);
    passSeries = new QLineSeries(c);
    passSeries->setName(QStringLiteral("Grens: %1 fouten").arg(AllowedErrors));
    QPen pen(Qt::red);
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    passSeries->setPen(pen);
    c->addSeries(errorSeries);
    c->addSeries(passSeries);
    auto* x = new QValueAxis(c);
    x->setTitleText(QStringLiteral("Poging"));
    x->setLabelFormat(QStringLiteral("%d"));
    auto* y = new QValueAxis(c);
    y->setTitleText(QStringLiteral("Fouten"));
    y->setLabelFormat(QStringLiteral("%d"));
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    for (QLineSeries* s : {errorSeries, passSeries}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    chart = new QChartView(c, this);
    chart->setRenderHint(QPainter::Antialiasing);
    chart->setFocusPolicy(Qt::NoFocus);
    chart->setMinimumHeight(260);
    chart->setAccessibleName(QStringLiteral("Grafiek: fouten per examenpoging"));
    chart->setAccessibleDescription(
        QStringLiteral("Dezelfde gegevens staan in de tabel Pogingen; de grens ligt bij %1 fouten.")
            .arg(AllowedErrors));
    layout->addWidget(chart, 3);

    questions =
        table(this, QStringLiteral("Vragen, vaakst fout eerst"),
              {QStringLiteral("Vraag"), QStringLiteral("Fout"), QStringLiteral("Gevraagd")});
    questionsCaption = caption(this, QStringLiteral("&Vragen, vaakst fout eerst"), questions);
    layout->addWidget(questionsCaption);
    layout->addWidget(questions, 2);

    otherVersions = table(this, QStringLiteral("Andere versie"),
                          QStringList{QStringLiteral("Versie")} + attemptHeaders);
    otherCaption = caption(this, QStringLiteral("&Andere versie van dit bestand"), otherVersions);
    layout->addWidget(otherCaption);
    layout->addWidget(otherVersions, 1);

    exams = table(this, QStringLiteral("Examens"),
                  {QStringLiteral("Examen"), QStringLiteral("Versie"), QStringLiteral("Pogingen"),
                   QStringLiteral("Laatste poging"), QStringLiteral("Laatste uitslag")});
    examsCaption = caption(this, QStringLiteral("&Examens in het logboek"), exams);
    layout->addWidget(examsCaption);
    layout->addWidget(exams, 2);

    auto* close = new QPushButton(QStringLiteral("&Sluiten"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    closeOnEscape(this);
}

void ResultsWindow::showResults(const LogContents& log, const QString& file,
                                const QByteArray& sha256) {
    skippedNote->setVisible(log.skipped > 0 || log.refused);
    skippedNote->setText(
        log.refused ? QStringLiteral("Het logboek is geen gewoon bestand en is niet gelezen.")
        : log.skipped == 1
            ? QStringLiteral("1 regel van het logboek kon niet gelezen worden en is overgeslagen.")
            : QStringLiteral("%1 regels van het logboek konden niet gelezen worden en zijn "
                             "overgeslagen.")
                  .arg(log.skipped));
    if (file.isEmpty())
        showEveryExam(log.attempts);
    else
        showExam(log.attempts, file, sha256);
}

void ResultsWindow::showExam(const QList<Attempt>& all, const QString& file,
                             const QByteArray& sha256) {
    const QList<Attempt> mine = attemptsOn(all, sha256);
    const QList<Attempt> other = tentor::otherVersions(all, file, sha256);
    heading->setText(mine.isEmpty() ? QStringLiteral("%1: nog geen pogingen").arg(file)
                     : mine.size() == 1
                         ? QStringLiteral("%1: 1 poging").arg(file)
                         : QStringLiteral("%1: %2 pogingen").arg(file).arg(mine.size()));
    fillAttempts(attempts, mine, false);
    fillChart(mine);
    topicsNote->setText(mine.isEmpty() ? QString() : topicsText(mine.first()));
    topicsNote->setVisible(!topicsNote->text().isEmpty());

    const QList<QuestionTally> tally = tallyQuestions(mine);
    questions->setRowCount(int(tally.size()));
    for (int r = 0; r < tally.size(); ++r)
        setRow(questions, r,
               {tally[r].sourceFile.isEmpty()
                    ? QString::number(tally[r].slot)
                    : QStringLiteral("%1, vraag %2").arg(tally[r].sourceFile).arg(tally[r].slot),
                QString::number(tally[r].wrong), QString::number(tally[r].asked)});
    questions->resizeColumnsToContents();
    fillAttempts(otherVersions, other, true);

    for (QWidget* w : {static_cast<QWidget*>(attemptsCaption), static_cast<QWidget*>(attempts),
                       static_cast<QWidget*>(chart), static_cast<QWidget*>(questionsCaption),
                       static_cast<QWidget*>(questions)})
        w->show();
    otherCaption->setVisible(!other.isEmpty());
    otherVersions->setVisible(!other.isEmpty());
    examsCaption->hide();
    exams->hide();
}

void ResultsWindow::showEveryExam(const QList<Attempt>& all) {
    const QList<ExamVersion> versions = examVersions(all);
    topicsNote->hide();
    heading->setText(versions.isEmpty() ? QStringLiteral("Het logboek is nog leeg")
                                        : QStringLiteral("Alle examens in het logboek"));
    exams->setRowCount(int(versions.size()));
    for (int r = 0; r < versions.size(); ++r) {
        const ExamVersion& v = versions[r];
        setRow(exams, r,
               {v.file, QString::fromLatin1(v.sha256.left(8)), QString::number(v.attempts.size()),
                shownTime(v.attempts.first().time), v.attempts.first().verdict});
    }
    exams->resizeColumnsToContents();
    for (QWidget* w : {static_cast<QWidget*>(attemptsCaption), static_cast<QWidget*>(attempts),
                       static_cast<QWidget*>(chart), static_cast<QWidget*>(questionsCaption),
                       static_cast<QWidget*>(questions), static_cast<QWidget*>(otherCaption),
                       static_cast<QWidget*>(otherVersions)})
        w->hide();
    examsCaption->show();
    exams->show();
}

// The exam attempts oldest first, one point each, and the pass line across.
void ResultsWindow::fillChart(const QList<Attempt>& newestFirst) {
    QList<QPointF> points;
    int most = AllowedErrors + 1;
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it) {
        if (it->kind != KindExam)
            continue;
        points.append(QPointF(double(points.size() + 1), double(it->errors)));
        most = std::max(most, it->errors);
    }
    errorSeries->replace(points);
    // Half an attempt of room on either side, so that the first and the last
    // point are drawn whole instead of cut in half by the plot's edge; the
    // ticks stay on whole attempts, at most ten of them.
    const qsizetype count = std::max<qsizetype>(1, points.size());
    const double first = 0.5;
    const double last = double(count) + 0.5;
    passSeries->replace({QPointF(first, AllowedErrors), QPointF(last, AllowedErrors)});
    const QList<QAbstractAxis*> xs = chart->chart()->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> ys = chart->chart()->axes(Qt::Vertical);
    if (auto* x = qobject_cast<QValueAxis*>(xs.value(0))) {
        x->setRange(first, last);
        x->setTickType(QValueAxis::TicksDynamic);
        x->setTickAnchor(1);
        const qsizetype attemptsPerTick = (count + 9) / 10; // whole attempts
        x->setTickInterval(double(attemptsPerTick));
    }
    if (auto* y = qobject_cast<QValueAxis*>(ys.value(0)))
        showErrorsUpTo(*y, most);
}

} // namespace tentor
