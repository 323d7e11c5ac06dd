// The Open command: the file dialog, then the reader fills the book.
#include "app/book.h"
#include "app/tentorform.h"
#include "exam/examreader.h"
#include "exam/regularfile.h"
#include "platform/errors.h"
#include "print/questionpicture.h"
#include "system/localname.h"
#include "system/sha256.h"

#include <QFileInfo>
#include <QHash>

namespace tentor {

namespace {

const QString Melding = QStringLiteral("Melding");

} // namespace

const QByteArray& TTentorForm::examSha256() const {
    if (ExamSha256.isEmpty() && examDigest_.pending())
        ExamSha256 = examDigest_.hexResult();
    return ExamSha256;
}

void TTentorForm::Open1Click() {
    if (const std::optional<QString> path = desktop().openFileName(this, OpenExamen))
        loadFile(*path);
    else
        UpdateExamCommands();
}

void TTentorForm::loadFile(const QString& path) {
    loadLocalFile(path, localNameOf(path));
}

void TTentorForm::loadLocalFile(const QString& path, const QByteArray& localName) {
    // Only a regular file is read: a folder, a pipe or a device could never be
    // read to its end (or not even opened without waiting).
    RegularFile opened = openRegularFile(localName);
    if (!opened) {
        desktop().messageBox(this,
                             QStringLiteral("Het geselecteerde bestand kon niet geopend worden!"),
                             QStringLiteral("Fout"), MessageIcon::Error);
        ClearExam();
        return;
    }
    loadFile(path, *opened.file);
}

// The questions read up to a read error stay, as after a complete read; the
// user is told that the exam was cut short, first of the messages.
void TTentorForm::loadFile(const QString& path, QIODevice& source) {
    ClearExam();
    // The bytes are kept, not hashed: the digest is made when a results
    // record first needs it (examSha256()), unless the same file was hashed
    // before (exam/digestcache.h).
    examDigest_.begin(source);
    const ReadResult result =
        readExam(source, nullptr, [this](QByteArrayView bytes) { examDigest_.addData(bytes); });
    examDigest_.end(source, result.readError);
    source.close();

    for (int i = 1; i <= SlotCount; ++i)
        fillSheet(*Vragen->Sheets[i], result.questions[i]);
    ExamFile = path;
    LoadedExam = examOf(result, path);
    LoadedExam.bytes = examDigest_.size();
    const QStringList pictureProblems = readPictures();
    readLastAttempt();
    UpdateExamCommands();

    if (result.readError)
        desktop().messageBox(this,
                             QStringLiteral("Het examen kon niet volledig gelezen worden; alleen "
                                            "de vragen tot de leesfout zijn ingelezen."),
                             Melding, MessageIcon::Warning);

    if (result.more)
        desktop().messageBox(
            this,
            QStringLiteral(
                "Het examen bevat meer dan 40 vragen; alleen de eerste 40 zijn ingelezen."),
            Melding, MessageIcon::Information);
    if (result.shortened)
        desktop().messageBox(
            this,
            QStringLiteral("Een of meer teksten in het examen waren te lang en zijn ingekort."),
            Melding, MessageIcon::Information);
    if (!pictureProblems.isEmpty())
        desktop().messageBox(this, pictureProblems.join(u'\n'), Melding, MessageIcon::Warning);
}

// The pictures beside the files the exam's questions came from go into its
// questions (question N of examen.tnr: examen/N.png), each read once to see
// that it can be (and let go again); those that cannot be shown, each named
// in a sentence.
QStringList TTentorForm::readPictures() {
    QStringList problems;
    QHash<QString, bool> folders; // whether a file has its picture folder
    for (ExamQuestion& q : LoadedExam.questions) {
        auto folder = folders.find(q.sourceFile);
        if (folder == folders.end())
            folder = folders.insert(q.sourceFile, QFileInfo(pictureFolder(q.sourceFile)).isDir());
        // Without the folder (as for most exams) there is nothing to look for.
        if (!*folder)
            continue;
        const std::optional<QuestionPicture> picture =
            findQuestionPicture(q.sourceFile, q.sourceSlot);
        if (!picture)
            continue;
        const LoadedPicture loaded = loadQuestionPicture(picture->path);
        if (loaded.image.isNull()) {
            problems << pictureProblemMessage(*picture, q.slot, loaded.problem);
            continue;
        }
        q.picture = picture->path;
        setPicture(Vragen->Sheets[q.slot], picture->name);
    }
    return problems;
}

} // namespace tentor
