// "联系我们": who makes the program and where to reach them. The links leave
// for the default browser through the same hand-over as every outside link.
#pragma once

#include <QDialog>

namespace corvanta::ui {

class ContactWindow : public QDialog {
    Q_OBJECT
public:
    explicit ContactWindow(QWidget* parent = nullptr);
};

// Opens the window as a child of `parent`, or brings the open one forward.
ContactWindow* openContactWindow(QWidget* parent);

} // namespace corvanta::ui
