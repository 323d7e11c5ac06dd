#pragma once

#include <QString>

namespace tentor::convert {

// htmlToPlain as it was before it was made faster.
QString htmlToPlainReference(const QString& html);

} // namespace tentor::convert
