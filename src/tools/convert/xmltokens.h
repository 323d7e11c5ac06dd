#pragma once

#include "tools/convert/quiz.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QXmlStreamReader>

#include <optional>

namespace tentor::convert {

// The two token sources the Moodle XML reader walks (moodlexml.cpp, one walk
// for both): Qt's QXmlStreamReader, which reads any input, and libexpat, about
// five times faster, for the inputs it provably reads exactly as Qt's reader
// does. Both answer the few questions the walk asks, with Qt's meaning:
// tokens of QXmlStreamReader::TokenType, the line at the end of the current
// token, Qt's readNextStartElement(), skipCurrentElement() and
// readElementText() (with Qt's error "Expected character data.").

// Qt's reader, as it is.
class QtXmlTokens {
public:
    explicit QtXmlTokens(QIODevice* device) : xml_(device) {}

    QXmlStreamReader::TokenType readNext() { return xml_.readNext(); }
    QXmlStreamReader::TokenType tokenType() const { return xml_.tokenType(); }
    bool readNextStartElement() { return xml_.readNextStartElement(); }
    void skipCurrentElement() { xml_.skipCurrentElement(); }
    QString readElementText() { return xml_.readElementText(); }
    bool atEnd() const { return xml_.atEnd(); }
    bool isStartElement() const { return xml_.isStartElement(); }
    bool hasError() const { return xml_.hasError(); }
    QString errorString() const { return xml_.errorString(); }
    qint64 lineNumber() const { return xml_.lineNumber(); }
    bool nameIs(QLatin1StringView name) const { return xml_.name() == name; }
    QString attribute(QLatin1StringView name) const {
        return xml_.attributes().value(name).toString();
    }
    // Appends the text of the current Characters or EntityReference token.
    void appendText(QString& to) const { to += xml_.text(); }
    // At a DTD token: warns about each reference to an external entity.
    void warnAboutDtd(const QByteArray& bytes, ConvertWarnings& warnings) const;

private:
    QXmlStreamReader xml_;
};

// Why the expat path leaves an input to Qt's reader (None: it reads it).
enum class ExpatRefusal {
    None,
    NotWellFormed, // expat finds an error (Qt's text and line would differ)
    NotUtf8,       // an encoding declared other than UTF-8
    Version,       // an XML version other than 1.0
    Doctype,       // a DOCTYPE (entities, Qt's expansion limit)
    Instruction,   // a processing instruction other than the declaration
    Name,          // an element or attribute name with a prefix (namespaces),
                   // "xmlns", a character past ASCII, or 1,024 bytes or more
    Depth,         // elements nested deeper than 131,072 (expat would hold
                   // about twice the memory Qt's reader holds for them)
};

// The tokens of a whole document, read by expat in one pass before the walk
// starts, so that a refused input has given nothing yet. Held compactly: the
// text as UTF-8, a start element with its line, name and attributes; comments
// and white space outside the root left out (the walk skips them). At most
// about twice the input.
class ExpatXmlTokens {
public:
    // The tokens of bytes, or why expat leaves them to Qt's reader.
    static ExpatRefusal read(const QByteArray& bytes, std::optional<ExpatXmlTokens>& tokens);

    QXmlStreamReader::TokenType readNext();
    QXmlStreamReader::TokenType tokenType() const { return type_; }
    bool readNextStartElement();
    void skipCurrentElement();
    QString readElementText();
    bool atEnd() const {
        return type_ == QXmlStreamReader::Invalid || type_ == QXmlStreamReader::EndDocument;
    }
    bool isStartElement() const { return type_ == QXmlStreamReader::StartElement; }
    bool hasError() const { return !error_.isNull(); }
    QString errorString() const { return error_; }
    qint64 lineNumber() const { return line_; }
    bool nameIs(QLatin1StringView name) const { return name_ == QByteArrayView(name); }
    QString attribute(QLatin1StringView name) const;
    void appendText(QString& to) const;
    // Never at a DTD: a document with one is left to Qt's reader.
    void warnAboutDtd(const QByteArray&, ConvertWarnings&) const {}

private:
    friend class ExpatCollector;

    QByteArray events_;
    qsizetype at_ = 0;
    QXmlStreamReader::TokenType type_ = QXmlStreamReader::NoToken;
    qint64 line_ = 1;
    QByteArrayView name_;
    QByteArrayView attributes_; // of the current start element, as held
    qsizetype attributeCount_ = 0;
    QByteArrayView text_;
    QString error_;
};

} // namespace tentor::convert
