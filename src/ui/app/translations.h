// Qt's own Chinese texts (the buttons of message boxes read 确定, 是, 否).
#pragma once

namespace corvanta::ui {

// Loads qtbase_zh_CN from Qt's translations folder into the running
// application; false when it is not installed (the buttons stay English).
bool installQtTranslations();

} // namespace corvanta::ui
