// Qt's own texts in the program's language.
#pragma once

class QApplication;

namespace vornick::qt {

// Loads Qt's own zh_CN texts (the message box's "确定") into `app`.
void InstallQtTranslation(QApplication& app);

}  // namespace vornick::qt
