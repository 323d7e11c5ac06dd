#pragma once

class QCoreApplication;

namespace tentor {

// Makes Qt's own texts Dutch (file dialog, message box buttons, context
// menus) from Qt's Dutch translations as the system installed them. Whether
// they were found; without them Qt speaks English and nothing else changes.
bool installQtTranslations(QCoreApplication& app);

} // namespace tentor
