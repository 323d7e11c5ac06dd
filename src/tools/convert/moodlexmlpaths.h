#pragma once

#include "tools/convert/formats.h"
#include "tools/convert/xmltokens.h"

#include <QByteArray>

namespace tentor::convert {

// The two ways readMoodleXml reads a whole Moodle XML file (bytes), the one
// walk over both token sources of xmltokens.h: through Qt's reader, which
// reads any input, and through expat, which refuses (and then gives nothing)
// every input it might read otherwise than Qt's reader. readMoodleXml takes
// expat's way and falls back on Qt's when it is refused.
void readMoodleXmlByQt(const QByteArray& bytes, ConvertWarnings& warnings,
                       const QuestionSink& take);
ExpatRefusal readMoodleXmlByExpat(const QByteArray& bytes, ConvertWarnings& warnings,
                                  const QuestionSink& take);

} // namespace tentor::convert
