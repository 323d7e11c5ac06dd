#include "tools/convert/formats.h"

#include "exam/picturefile.h"
#include "tools/convert/htmltext.h"
#include "tools/convert/moodlexmlpaths.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

namespace tentor::convert {

namespace {

// A text element's content as plain text, by its format attribute.
QString plainText(const QString& text, QStringView format) {
    if (format.isEmpty() || format == QLatin1String("html"))
        return htmlToPlain(text);
    return unifiedBreaks(text).trimmed();
}

// The text inside the element at hand, nested elements included, up to its
// end element. Walked without recursion, so any depth of nesting is read.
template <class Xml> QString elementText(Xml& xml) {
    QString text;
    qint64 depth = 1;
    while (depth > 0) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            xml.appendText(text);
            break;
        case QXmlStreamReader::Invalid:
            return text;
        default:
            break;
        }
    }
    return text;
}

// Reads the <text> child of the element at hand, up to its end element.
template <class Xml> QString textChild(Xml& xml) {
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.nameIs(QLatin1String("text")))
            text = elementText(xml);
        else
            xml.skipCurrentElement();
    }
    return text;
}

// The line breaks in bytes from from up to to, as the reader counts them:
// CR LF, CR and LF each one.
qint64 lineBreaks(const QByteArray& bytes, qsizetype from, qsizetype to) {
    qint64 n = 0;
    for (qsizetype i = from; i < to; ++i)
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++n;
    return n;
}

// The reader's offset (in UTF-16 characters) as an offset in bytes: of
// UTF-8, each byte but those that go on a character starts one, two for four
// bytes; of any other encoding declared, one byte each.
qsizetype byteOffset(const QByteArray& bytes, const QXmlStreamReader& xml) {
    const qint64 units = xml.characterOffset();
    const QStringView encoding = xml.documentEncoding();
    if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        return qBound<qsizetype>(0, units, bytes.size());
    qsizetype i = 0;
    for (qint64 u = 0; i < bytes.size() && u < units; ++i) {
        const auto c = static_cast<uchar>(bytes[i]);
        if ((c & 0xC0) != 0x80)
            u += c >= 0xF0 ? 2 : 1;
    }
    while (i < bytes.size() && (static_cast<uchar>(bytes[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

// The reader expands the entities declared in the file itself and leaves
// out, without a trace, those that name another file (external entities, not
// read for safety): each reference to one gets a warning at its line.
void warnExternalEntities(const QXmlStreamReader& xml, const QByteArray& bytes,
                          ConvertWarnings& warnings) {
    const qsizetype dtdEnd = byteOffset(bytes, xml);
    for (const QXmlStreamEntityDeclaration& e : xml.entityDeclarations()) {
        if (e.systemId().isEmpty() && e.publicId().isEmpty())
            continue;
        const QByteArray reference = '&' + e.name().toUtf8() + ';';
        qint64 line = 1 + lineBreaks(bytes, 0, dtdEnd);
        qsizetype counted = dtdEnd;
        // In a comment or a CDATA section it is text, not a reference: the
        // next start of each is looked for once the search has passed it.
        constexpr qsizetype None = std::numeric_limits<qsizetype>::max();
        const auto next = [&](const char* what, qsizetype from) {
            const qsizetype at = bytes.indexOf(what, from);
            return at < 0 ? None : at;
        };
        qsizetype comment = -1, cdata = -1;
        for (qsizetype from = dtdEnd, at = bytes.indexOf(reference, from); at >= 0;
             at = bytes.indexOf(reference, from)) {
            if (comment != None && comment < from)
                comment = next("<!--", from);
            if (cdata != None && cdata < from)
                cdata = next("<![CDATA[", from);
            if (const qsizetype open = qMin(comment, cdata); open < at) {
                const qsizetype close = open == comment ? bytes.indexOf("-->", open + 4)
                                                        : bytes.indexOf("]]>", open + 9);
                if (close < 0)
                    break;
                from = close + 3;
                continue;
            }
            line += lineBreaks(bytes, counted, at);
            counted = at;
            from = at + 1;
            warnings.append({line, QStringLiteral("de entiteit %1 verwijst naar een ander "
                                                  "bestand en wordt niet overgenomen")
                                       .arg(QString::fromUtf8(reference))});
        }
    }
}

// The pictures of a question text: <file name="..." encoding="base64">,
// by name, and the names its HTML refers to (@@PLUGINFILE@@/name), in order.
struct XmlText {
    QString html;
    QList<std::pair<QString, QByteArray>> files;
};

template <class Xml> XmlText formattedText(Xml& xml) {
    XmlText t;
    while (xml.readNextStartElement()) {
        if (xml.nameIs(QLatin1String("text"))) {
            t.html = elementText(xml);
        } else if (xml.nameIs(QLatin1String("file"))) {
            const QString name = xml.attribute(QLatin1String("name"));
            const bool base64 = xml.attribute(QLatin1String("encoding")) == QLatin1String("base64");
            const QByteArray text = xml.readElementText().toLatin1();
            if (base64) {
                const auto decoded =
                    QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
                if (decoded)
                    t.files.append({name, *decoded});
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return t;
}

// The names of the files the HTML refers to, in order.
QStringList referencedFiles(const QString& html) {
    static const QRegularExpression reference(QStringLiteral("@@PLUGINFILE@@/([^\"'?#<>\\s]+)"));
    QStringList names;
    for (auto it = reference.globalMatch(html); it.hasNext();) {
        const QString name = QUrl::fromPercentEncoding(it.next().captured(1).toUtf8());
        if (!names.contains(name))
            names << name;
    }
    return names;
}

struct XmlAnswer {
    double fraction = 0;
    QString text;
    QString feedback;
};

// Reads an <answer>, from its start to its end element: its text and the
// text of its <feedback>.
template <class Xml> XmlAnswer readAnswer(Xml& xml) {
    XmlAnswer a;
    a.fraction = xml.attribute(QLatin1String("fraction")).toDouble();
    const QString format = xml.attribute(QLatin1String("format"));
    while (xml.readNextStartElement()) {
        if (xml.nameIs(QLatin1String("text"))) {
            a.text = plainText(elementText(xml), format);
        } else if (xml.nameIs(QLatin1String("feedback"))) {
            const QString feedbackFormat = xml.attribute(QLatin1String("format"));
            a.feedback = plainText(textChild(xml), feedbackFormat);
        } else {
            xml.skipCurrentElement();
        }
    }
    return a;
}

// Reads the document xml holds (bytes) to the end of its <quiz>; the one
// walk of both token sources (Xml: one of xmltokens.h).
template <class Xml>
void walkMoodleXml(Xml& xml, const QByteArray& bytes, ConvertWarnings& warnings,
                   const QuestionSink& take) {
    QString category;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement &&
           xml.tokenType() != QXmlStreamReader::EndElement)
        if (xml.tokenType() == QXmlStreamReader::DTD)
            xml.warnAboutDtd(bytes, warnings);
    if (!xml.isStartElement() || !xml.nameIs(QLatin1String("quiz"))) {
        if (!xml.hasError())
            warnings.append({xml.lineNumber(), QStringLiteral("geen Moodle-XML: het bestand begint "
                                                              "niet met <quiz>")});
    } else {
        while (xml.readNextStartElement()) {
            if (!xml.nameIs(QLatin1String("question"))) {
                xml.skipCurrentElement();
                continue;
            }
            QuizQuestion q;
            q.line = xml.lineNumber();
            const QString type = xml.attribute(QLatin1String("type"));
            if (type == QLatin1String("category")) {
                // <category><text>path</text></category> holds for the
                // questions after it.
                while (xml.readNextStartElement()) {
                    if (xml.nameIs(QLatin1String("category")))
                        category = textChild(xml).trimmed();
                    else
                        xml.skipCurrentElement();
                }
                continue;
            }
            q.category = category;
            bool single = true;
            QList<XmlAnswer> answers;
            QStringList leftOutPictures;
            QString generalFeedback;
            while (xml.readNextStartElement()) {
                if (xml.nameIs(QLatin1String("name"))) {
                    q.name = textChild(xml).simplified();
                } else if (xml.nameIs(QLatin1String("questiontext"))) {
                    const QString format = xml.attribute(QLatin1String("format"));
                    const XmlText text = formattedText(xml);
                    q.text = plainText(text.html, format);
                    // The first picture the text shows goes along; Tentor
                    // shows one a question (a text without files shows none).
                    for (const QString& file :
                         text.files.isEmpty() ? QStringList() : referencedFiles(text.html))
                        for (const auto& [fileName, fileBytes] : text.files)
                            if (fileName == file) {
                                if (q.picture.isEmpty() && !pictureFileName(1, fileBytes).isEmpty())
                                    q.picture = fileBytes;
                                else
                                    leftOutPictures << fileName;
                            }
                } else if (xml.nameIs(QLatin1String("generalfeedback"))) {
                    const QString format = xml.attribute(QLatin1String("format"));
                    generalFeedback = plainText(textChild(xml), format);
                } else if (xml.nameIs(QLatin1String("answer"))) {
                    answers << readAnswer(xml);
                } else if (xml.nameIs(QLatin1String("single"))) {
                    const QString value = xml.readElementText().trimmed().toLower();
                    single = !(value == QLatin1String("false") || value == QLatin1String("0"));
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (xml.hasError())
                break;
            const auto refuse = [&](const QString& why) {
                warnings.append(
                    {q.line, QStringLiteral("%1 %2: niet omgezet").arg(questionLabel(q), why)});
            };
            if (type != QLatin1String("multichoice")) {
                refuse(QStringLiteral("is van de soort \"%1\"; alleen meerkeuzevragen met één goed "
                                      "antwoord worden omgezet")
                           .arg(type));
                continue;
            }
            if (!single) {
                refuse(QStringLiteral("laat meer dan één antwoord toe"));
                continue;
            }
            int rights = 0;
            bool partial = false;
            bool dropped = false;
            QString rightFeedback;
            for (const XmlAnswer& a : answers) {
                if (a.fraction >= 100) {
                    q.right = int(q.answers.size());
                    rightFeedback = a.feedback;
                    ++rights;
                } else {
                    partial = partial || a.fraction > 0;
                    dropped = dropped || !a.feedback.isEmpty();
                }
                q.answers << a.text;
            }
            q.explanation = joinedFeedback({rightFeedback, generalFeedback});
            if (partial)
                refuse(QStringLiteral("geeft deelpunten voor een antwoord"));
            else if (rights == 0)
                refuse(QStringLiteral("heeft geen goed antwoord"));
            else if (rights > 1)
                refuse(QStringLiteral("heeft meer dan één goed antwoord"));
            else
                take(QuizQuestion(q));
            if (!leftOutPictures.isEmpty() && rights == 1 && !partial)
                warnings.append({q.line, QStringLiteral("%1: afbeelding %2 valt weg (Tentor toont "
                                                        "één PNG- of JPEG-afbeelding per vraag)")
                                             .arg(questionLabel(q),
                                                  leftOutPictures.join(QStringLiteral(", ")))});
            if (dropped && rights == 1 && !partial)
                warnings.append({q.line, QStringLiteral("%1: terugkoppeling bij een fout antwoord "
                                                        "valt weg (Tentor toont alleen de "
                                                        "toelichting bij het goede antwoord)")
                                             .arg(questionLabel(q))});
        }
    }
    if (xml.hasError())
        warnings.append({xml.lineNumber(), QStringLiteral("fout in de XML: %1; de rest is niet "
                                                          "omgezet")
                                               .arg(xml.errorString())});
}

} // namespace

void QtXmlTokens::warnAboutDtd(const QByteArray& bytes, ConvertWarnings& warnings) const {
    warnExternalEntities(xml_, bytes, warnings);
}

void readMoodleXmlByQt(const QByteArray& bytes, ConvertWarnings& warnings,
                       const QuestionSink& take) {
    // Through a device, so that the reader decodes the bytes piece by piece
    // instead of holding all of them decoded.
    QByteArray shared = bytes;
    QBuffer device(&shared);
    device.open(QIODevice::ReadOnly);
    QtXmlTokens xml(&device);
    walkMoodleXml(xml, bytes, warnings, take);
}

ExpatRefusal readMoodleXmlByExpat(const QByteArray& bytes, ConvertWarnings& warnings,
                                  const QuestionSink& take) {
    std::optional<ExpatXmlTokens> tokens;
    const ExpatRefusal refusal = ExpatXmlTokens::read(bytes, tokens);
    if (tokens)
        walkMoodleXml(*tokens, bytes, warnings, take);
    return refusal;
}

QString readMoodleXml(QIODevice& source, ConvertWarnings& warnings, const QuestionSink& take) {
    QByteArray bytes;
    if (QString error = readWhole(source, bytes); !error.isEmpty())
        return error;
    // expat where it reads as Qt's reader does. It refuses before the walk
    // gives anything, and Qt's reader then reads the input from its start.
    if (readMoodleXmlByExpat(bytes, warnings, take) != ExpatRefusal::None)
        readMoodleXmlByQt(bytes, warnings, take);
    return QString();
}

namespace {

// Appends what is written to a byte array that may be emptied at any time.
class AppendDevice : public QIODevice {
public:
    explicit AppendDevice(QByteArray& target) : target_(target) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        target_.append(data, qsizetype(size));
        return size;
    }

private:
    QByteArray& target_;
};

class MoodleXmlWriter : public QuizWriter {
public:
    MoodleXmlWriter() : device_(written.bytes), xml_(&device_) {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(2);
        xml_.writeStartDocument();
        xml_.writeStartElement(QStringLiteral("quiz"));
    }
    void add(const QuizQuestion& q, ConvertWarnings& warnings) override;
    void finish() override {
        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    void textElement(const QString& element, const QString& format, const QString& text,
                     const QString& fraction = QString()) {
        xml_.writeStartElement(element);
        if (!fraction.isNull())
            xml_.writeAttribute(QStringLiteral("fraction"), fraction);
        if (!format.isNull())
            xml_.writeAttribute(QStringLiteral("format"), format);
        xml_.writeTextElement(QStringLiteral("text"), text);
        xml_.writeEndElement();
    }

    AppendDevice device_;
    QXmlStreamWriter xml_;
};

void MoodleXmlWriter::add(const QuizQuestion& q, ConvertWarnings& warnings) {
    Written& w = written;
    QXmlStreamWriter& xml = xml_;
    {
        const QString label = questionLabel(q);
        if (q.answers.size() < 2) {
            warnings.append({q.line, QStringLiteral("%1 heeft minder dan twee antwoorden: niet "
                                                    "omgezet")
                                         .arg(label)});
            return;
        }
        QStringList removed;
        const auto clean = [&](const QString& text) {
            return withoutControls(unifiedBreaks(text), removed).trimmed();
        };
        QStringList answers;
        for (const QString& a : q.answers)
            answers << clean(a);
        // A trimmed text is empty as HTML exactly when it is empty: the HTML
        // reader's white space (space, tab, line breaks, form feed) is all
        // white space to trimmed().
        if (std::any_of(answers.begin(), answers.end(),
                        [](const QString& a) { return a.isEmpty(); })) {
            warnings.append(
                {q.line, QStringLiteral("%1 heeft een leeg antwoord: niet omgezet").arg(label)});
            return;
        }
        if (!removed.isEmpty())
            warnings.append({q.line, QStringLiteral("%1: stuurtekens weggelaten: %2")
                                         .arg(label, removed.join(QStringLiteral(", ")))});
        ++w.count;
        QString name = clean(q.name).simplified();
        if (name.isEmpty())
            name = QStringLiteral("Vraag %1").arg(w.count);
        xml.writeStartElement(QStringLiteral("question"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));
        textElement(QStringLiteral("name"), QString(), name);
        const QString pictureName = pictureFileName(w.count, q.picture);
        if (pictureName.isEmpty()) {
            textElement(QStringLiteral("questiontext"), QStringLiteral("html"),
                        plainToHtml(clean(q.text)));
        } else {
            // The picture embedded, shown below the text as Moodle shows its own.
            xml.writeStartElement(QStringLiteral("questiontext"));
            xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
            xml.writeTextElement(QStringLiteral("text"),
                                 plainToHtml(clean(q.text)) +
                                     QStringLiteral("<p><img src=\"@@PLUGINFILE@@/%1\" "
                                                    "alt=\"Afbeelding bij vraag %2\"></p>")
                                         .arg(pictureName)
                                         .arg(w.count));
            xml.writeStartElement(QStringLiteral("file"));
            xml.writeAttribute(QStringLiteral("name"), pictureName);
            xml.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
            xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
            xml.writeCharacters(QString::fromLatin1(q.picture.toBase64()));
            xml.writeEndElement();
            xml.writeEndElement();
        }
        if (const QString explanation = clean(q.explanation).simplified(); !explanation.isEmpty())
            textElement(QStringLiteral("generalfeedback"), QStringLiteral("html"),
                        plainToHtml(explanation));
        xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
        xml.writeTextElement(QStringLiteral("single"), QStringLiteral("true"));
        xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
        xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("ABCD"));
        for (qsizetype n = 0; n < answers.size(); ++n)
            textElement(QStringLiteral("answer"), QStringLiteral("html"), plainToHtml(answers[n]),
                        n == q.right ? QStringLiteral("100") : QStringLiteral("0"));
        xml.writeEndElement();
    }
}

} // namespace

std::unique_ptr<QuizWriter> makeMoodleXmlWriter() {
    return std::make_unique<MoodleXmlWriter>();
}

} // namespace tentor::convert
