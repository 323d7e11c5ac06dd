#include "loggedharness.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>

#include <memory>

namespace tentor::test {

QByteArray twoTopicProfile(int minutes, int passPoints, const QByteArray& name) {
    QByteArray text = "[examen]\nnaam=" + name + '\n';
    if (minutes > 0)
        text += "minuten=" + QByteArray::number(minutes) + '\n';
    text += "minimaal_punten=" + QByteArray::number(passPoints) + '\n';
    return text + "[onderwerp1]\n"
                  "naam=Procedures\n"
                  "bestanden=procedures.tnr\n"
                  "vragen=3\n"
                  "punten=2\n"
                  "[onderwerp2]\n"
                  "naam=Regels\n"
                  "bestanden=regels.tnr\n"
                  "vragen=2\n";
}

QByteArray topicExam(const QByteArray& prefix, int count) {
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += prefix + ' ' + QByteArray::number(i) + "?\r\nA. goed\r\nB. fout\r\n*A\r\n\r\n";
    return text;
}

RandomBelow seededRandom(quint32 seed) {
    auto generator = std::make_shared<QRandomGenerator>(seed);
    return [generator](int bound) { return int(generator->bounded(bound)); };
}

QByteArray sha256Of(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

LoggedHarness::LoggedHarness(const QString& folder) {
    form.setResultsFolder(folder.isEmpty() ? logDir.path() : folder);
}

LogContents LoggedHarness::log() const {
    return ResultsLog(form.resultsFolder()).read();
}

void LoggedHarness::klaar() {
    form.ButtonKlaar->click();
}

void LoggedHarness::answerQuiz(const QList<int>& wrong, const QList<int>& open) {
    form.SpeedButton5->click();
    answerAllRight();
    for (int i : wrong)
        answer(i, 2);
    for (int i : open)
        answer(i, 0);
}

void LoggedHarness::quizWithWrong(const QList<int>& wrong, const QList<int>& open) {
    answerQuiz(wrong, open);
    klaar();
    if (form.Mode == mdReview)
        klaar();
}

QList<int> LoggedHarness::tabs() const {
    QList<int> shown;
    for (const TTabSheet* page : form.Vragen->tabSequence())
        for (int i = 1; i <= SlotCount; ++i)
            if (slot(i) == page && slot(i)->tabVisible())
                shown.append(i);
    return shown;
}

QString LoggedHarness::writeTwoTopics(int minutes) {
    write(topicExam("Procedure", 5), QStringLiteral("procedures.tnr"));
    write(topicExam("Regel", 4), QStringLiteral("regels.tnr"));
    QString profile = write(twoTopicProfile(minutes), QStringLiteral("oefen.tnp"));
    form.setDrawRandom(seededRandom(1));
    return profile;
}

} // namespace tentor::test
