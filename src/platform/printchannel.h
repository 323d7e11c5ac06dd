#pragma once

#include <QString>

namespace tentor {

// A text channel to a printer: one open() .. close() is one document.
class PrintChannel {
public:
    virtual ~PrintChannel() = default;

    // Begins a document with its first page. Throws TentorError("Printer selected is not valid")
    // when the printer cannot begin one.
    virtual void open() = 0;
    virtual void write(QChar c) = 0;
    virtual void write(const QString& text) {
        for (QChar c : text)
            write(c);
    }
    // text right-aligned in a field of width characters, padded with spaces, never cut.
    virtual void writeRight(const QString& text, int width) {
        for (qsizetype i = text.size(); i < width; ++i)
            write(QLatin1Char(' '));
        write(text);
    }
    // Ends a line: CR LF.
    virtual void writeLn() {
        write(QChar(13));
        write(QChar(10));
    }
    // Finishes the last page and hands the document to the printer.
    virtual void close() = 0;
};

} // namespace tentor
