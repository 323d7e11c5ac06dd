#pragma once

#include <QString>
#include <QStringView>

namespace tentor::convert {

// The text a reader sees in an HTML fragment (the question text of a Moodle
// file): tags left out, entities decoded, runs of white space as one space,
// a line break at each <br> and between blocks (paragraphs, list items,
// table rows, headings), lines trimmed and no empty lines at the ends.
// Scripts, styles and comments are left out entirely.
QString htmlToPlain(const QString& html);

// The character an HTML entity's name (between & and ;) stands for, or 0.
char32_t htmlEntity(QStringView name);
// Whether a tag (its name in small letters) starts or ends a block of lines.
bool isBlockTag(QStringView tag);

// Plain text as HTML: & < > " escaped, a <br> at each line break.
QString plainToHtml(const QString& text);

} // namespace tentor::convert
