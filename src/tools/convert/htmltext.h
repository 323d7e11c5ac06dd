#pragma once

#include <QString>

namespace tentor::convert {

// The text a reader sees in an HTML fragment (the question text of a Moodle
// file): tags left out, entities decoded, runs of white space as one space,
// a line break at each <br> and between blocks (paragraphs, list items,
// table rows, headings), lines trimmed and no empty lines at the ends.
// Scripts, styles and comments are left out entirely.
QString htmlToPlain(const QString& html);

// Plain text as HTML: & < > " escaped, a <br> at each line break.
QString plainToHtml(const QString& text);

} // namespace tentor::convert
