#include "ui/app/settings_failure_notice.h"

#include "app/paths.h"
#include "app/settings_keys.h"
#include "app/settings_store.h"
#include "ui/charbase/message_box.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

void reportSettingsWriteFailures(QWidget* parent)
{
    QPointer<QWidget> target(parent);
    app::setSettingsWriteFailureHandler([target](const std::string& path) {
        // A damaged file was named at start-up, with why its writes are refused.
        if (app::settingsFileIsDamaged(path)) return;
        static std::atomic<bool> told{false};
        if (told.exchange(true) || !target) return;
        const QString file = QString::fromStdString(path);
        QMetaObject::invokeMethod(
            target.data(),
            [target, file] {
                if (target)
                    showInformation(target, u"提示"_s,
                                    u"设置无法保存到文件：\n"_s + file + u"\n请检查该目录是否可写。"_s);
            },
            Qt::QueuedConnection);
    });
}

} // namespace corvanta::ui
