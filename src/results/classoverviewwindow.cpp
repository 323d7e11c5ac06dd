#include "results/classoverviewwindow.h"

#include "exam/examrules.h"
#include "exam/safesave.h"
#include "platform/desktop.h"
#include "results/erroraxis.h"
#include "results/windowparts.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace tentor {

namespace {

// Sorts by the cell's own sort key (a number where the column holds numbers).
class SortItem : public QTableWidgetItem {
public:
    explicit SortItem(const OverviewCell& cell) : QTableWidgetItem(cell.text) {
        setData(Qt::UserRole, cell.sortKey);
        if (cell.sortKey.typeId() != QMetaType::QString)
            setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant a = data(Qt::UserRole);
        const QVariant b = other.data(Qt::UserRole);
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return a.toString().localeAwareCompare(b.toString()) < 0;
        return a.toDouble() < b.toDouble();
    }
};

QTableWidget* table(QWidget* parent, const QString& name, const QStringList& headers) {
    QTableWidget* t = rowTable(parent, name, headers);
    t->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    t->setSortingEnabled(true);
    return t;
}

void fill(QTableWidget* t, const QList<QList<OverviewCell>>& rows) {
    t->setSortingEnabled(false);
    t->clearContents();
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            t->setItem(r, c, new SortItem(rows[r][c]));
    t->resizeColumnsToContents();
    // In the overview's own order until a column's head is clicked.
    t->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    t->setSortingEnabled(true);
}

} // namespace

QString questionsCsvPath(const QString& studentsPath) {
    const QFileInfo info(studentsPath);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral("-vragen") + suffix);
}

ClassOverviewWindow::ClassOverviewWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
    setWindowTitle(QStringLiteral("Klasoverzicht"));
    setAccessibleName(QStringLiteral("Klasoverzicht"));
    resize(760, 800);
    auto* layout = new QVBoxLayout(this);

    heading = headingLabel(this);
    layout->addWidget(heading);

    scope = new QComboBox(this);
    scope->setAccessibleName(QStringLiteral("Examen"));
    auto* scopeLabel = new QLabel(QStringLiteral("&Examen:"), this);
    scopeLabel->setBuddy(scope);
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(scopeLabel);
    scopeRow->addWidget(scope, 1);
    layout->addLayout(scopeRow);
    connect(scope, &QComboBox::currentIndexChanged, this, [this] { refresh(); });

    students = table(this, QStringLiteral("Leerlingen"), studentColumns());
    layout->addWidget(caption(this, QStringLiteral("&Leerlingen"), students));
    layout->addWidget(students, 2);

    questions = table(this, QStringLiteral("Vragen"), questionColumns());
    layout->addWidget(caption(this, QStringLiteral("&Vragen, vaakst fout eerst"), questions));
    layout->addWidget(questions, 2);

    auto* c = new QChart();
    c->setTitle(QStringLiteral("Gemiddeld aantal fouten van de klas per dag"));
    c->setAnimationOptions(QChart::NoAnimation);
    errorSeries = new QLineSeries(c);
    errorSeries->setName(QStringLiteral("Gemiddelde fouten per examenpoging"));
    errorSeries->setPointsVisible(true);
    c->addSeries(errorSeries);
    auto* x = new QDateTimeAxis(c);
    x->setFormat(QStringLiteral("dd-MM-yyyy"));
    x->setTitleText(QStringLiteral("Dag"));
    auto* y = new QValueAxis(c);
    y->setTitleText(QStringLiteral("Fouten"));
    y->setLabelFormat(QStringLiteral("%d"));
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    errorSeries->attachAxis(x);
    errorSeries->attachAxis(y);
    chart = new QChartView(c, this);
    chart->setRenderHint(QPainter::Antialiasing);
    chart->setFocusPolicy(Qt::NoFocus);
    chart->setMinimumHeight(220);
    chart->setAccessibleName(QStringLiteral("Grafiek: gemiddelde fouten van de klas per dag"));
    layout->addWidget(chart, 2);

    auto* buttons = new QHBoxLayout;
    exportButton = new QPushButton(QStringLiteral("E&xporteren..."), this);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportClick(); });
    auto* close = new QPushButton(QStringLiteral("&Sluiten"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addStretch(1);
    buttons->addWidget(exportButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    closeOnEscape(this);
}

void ClassOverviewWindow::showClass(const QString& folder, QList<StudentLog> logs,
                                    const QString& file, const QByteArray& sha256,
                                    const QHash<int, QString>& questionTexts,
                                    const QHash<QByteArray, QString>& textsByQuestion,
                                    const Exam& progressExam) {
    folder_ = folder;
    logs_ = std::move(logs);
    file_ = file;
    sha256_ = sha256;
    questionTexts_ = questionTexts;
    textsByQuestion_ = textsByQuestion;
    progressExam_ = progressExam;
    const QSignalBlocker quiet(scope);
    scope->clear();
    if (!file.isEmpty())
        scope->addItem(QStringLiteral("%1 (deze versie)").arg(file));
    scope->addItem(QStringLiteral("Alle examens"));
    scope->setCurrentIndex(0);
    refresh();
}

void ClassOverviewWindow::refresh() {
    const bool oneExam = !file_.isEmpty() && scope->currentIndex() == 0;
    const bool progress = oneExam && !progressExam_.questions.isEmpty();
    overview_ = classOverview(logs_, oneExam ? sha256_ : QByteArray(), questionTexts_,
                              textsByQuestion_, progress ? &progressExam_ : nullptr);
    heading->setText(
        logs_.isEmpty()
            ? QStringLiteral("Geen leerlingen in %1").arg(QDir::toNativeSeparators(folder_))
        : logs_.size() == 1
            ? QStringLiteral("1 leerling in %1").arg(QDir::toNativeSeparators(folder_))
            : QStringLiteral("%1 leerlingen in %2")
                  .arg(logs_.size())
                  .arg(QDir::toNativeSeparators(folder_)));

    QList<QList<OverviewCell>> rows;
    for (const StudentRow& r : overview_.students)
        rows.append(studentCells(r));
    fill(students, rows);
    rows.clear();
    for (const QuestionRow& r : overview_.questions)
        rows.append(questionCells(r));
    fill(questions, rows);

    QList<QPointF> points;
    double most = AllowedErrors + 1;
    for (const DayErrors& d : overview_.days) {
        points.append(
            QPointF(double(QDateTime(d.day, QTime(12, 0)).toMSecsSinceEpoch()), d.meanErrors));
        most = std::max(most, d.meanErrors);
    }
    errorSeries->replace(points);
    const QList<QAbstractAxis*> xs = chart->chart()->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> ys = chart->chart()->axes(Qt::Vertical);
    if (auto* x = qobject_cast<QDateTimeAxis*>(xs.value(0)); x && !overview_.days.isEmpty()) {
        const QDateTime first(overview_.days.first().day, QTime(0, 0));
        const QDateTime last(overview_.days.last().day.addDays(1), QTime(0, 0));
        x->setRange(first, last);
        x->setTickCount(std::clamp(int(overview_.days.size()) + 1, 2, 8));
    }
    if (auto* y = qobject_cast<QValueAxis*>(ys.value(0)))
        showErrorsUpTo(*y, most);
}

void ClassOverviewWindow::exportClick() {
    SaveDialogSettings settings;
    settings.title = QStringLiteral("Klasoverzicht exporteren");
    settings.filterName = QStringLiteral("CSV-bestanden");
    settings.filterPattern = QStringLiteral("*.csv");
    settings.defaultSuffix = QStringLiteral("csv");
    settings.initialPath = QDir(folder_).filePath(QStringLiteral("klasoverzicht.csv"));
    if (const std::optional<QString> path = desktop_.saveFileName(this, settings))
        exportTo(*path);
}

void ClassOverviewWindow::exportTo(const QString& path) {
    const QString second = questionsCsvPath(path);
    for (const auto& [target, bytes] :
         {std::pair(path, studentsCsv(overview_)), std::pair(second, questionsCsv(overview_))}) {
        QString error;
        if (!saveFile(target, bytes, &error)) {
            desktop_.messageBox(
                this, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), error),
                QStringLiteral("Exporteren"), MessageIcon::Warning);
            return;
        }
    }
    desktop_.messageBox(this,
                        QStringLiteral("De leerlingen staan in %1, de vragen in %2.")
                            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(second)),
                        QStringLiteral("Exporteren"), MessageIcon::Information);
}

} // namespace tentor
