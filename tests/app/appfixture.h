#pragma once

#include "app/tentorform.h"
#include "recordingdesktop.h"

#include <QByteArray>
#include <QTemporaryDir>

namespace tentor::test {

// A main window on a recording desktop, shown offscreen, and a folder for
// exam files.
struct Window {
    Window();
    // Writes bytes as an exam file and gives its path.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("examen.tnr"));
    // Reads bytes through the Open command, as if the user chose the file.
    void open(const QByteArray& bytes, const QString& name = QStringLiteral("examen.tnr"));
    TvragenSheet* slot(int i) const { return form.Vragen->Sheets[i]; }
    // Shows the book with slot i active and lays it out, as the modes do.
    void showSlot(int i);

    QTemporaryDir dir;
    RecordingDesktop desktop;
    TTentorForm form{desktop};
};

// The height of n laid-out lines of the book's font.
int linesHigh(const TTentorForm& form, int n);

// An exam of n questions "Vraag i" with answers "A. i-A" .. and key "*A".
QByteArray exam(int n, int answers = 3);

} // namespace tentor::test
