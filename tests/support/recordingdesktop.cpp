#include "recordingdesktop.h"

#include "platform/errors.h"

namespace tentor {

void RecordingDesktop::messageBox(QWidget* owner, const QString& text, const QString& caption,
                                  MessageIcon icon) {
    messages.append({owner, text, caption, icon});
    if (onMessage)
        onMessage(messages.constLast());
}

void RecordingDesktop::ownerlessMessageBox(const QString& text, const QString& caption,
                                           MessageIcon icon) {
    messages.append({nullptr, text, caption, icon, true});
    if (onMessage)
        onMessage(messages.constLast());
}

std::optional<QString> RecordingDesktop::openFileName(QWidget*,
                                                      const OpenDialogSettings& settings) {
    openDialogs.append(settings);
    if (openAnswers.empty())
        return std::nullopt;
    const bool chosen = openAnswers.front().has_value();
    const QString path = openAnswers.front().value_or(QString());
    openAnswers.pop_front();
    if (!chosen)
        return std::nullopt;
    return path;
}

std::optional<QString> RecordingDesktop::saveFileName(QWidget*,
                                                      const SaveDialogSettings& settings) {
    saveDialogs.append(settings);
    if (saveAnswers.empty())
        return std::nullopt;
    const bool chosen = saveAnswers.front().has_value();
    const QString path = saveAnswers.front().value_or(QString());
    saveAnswers.pop_front();
    if (!chosen)
        return std::nullopt;
    return path;
}

std::unique_ptr<PrintChannel> RecordingDesktop::attachPrinter() {
    ++printerAttachments;
    if (!printer)
        throw TentorError(QStringLiteral("There is no default printer currently selected"));
    return printer();
}

void RecordingDesktop::execModal(QWidget& window) {
    modalWindows.append(&window);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    modalSnapshots.append({window.windowTitle(), window.windowState(), window.isVisible()});
    if (onModal)
        onModal(window);
    window.close();
}

QStringList RecordingDesktop::messageTexts() const {
    QStringList texts;
    for (const Message& m : messages)
        texts.append(m.text);
    return texts;
}

void RecordingChannel::open() {
    if (events)
        events->append(QStringLiteral("open"));
    if (failOnOpen_)
        throw TentorError(QStringLiteral("Printer selected is not valid"));
    documents_.append(QString());
    open_ = true;
}

void RecordingChannel::write(QChar c) {
    if (open_)
        documents_.last().append(c);
}

void RecordingChannel::close() {
    if (events)
        events->append(QStringLiteral("close"));
    open_ = false;
}

} // namespace tentor
