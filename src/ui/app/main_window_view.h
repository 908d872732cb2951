// The generators' view of the main window (private to main_window.cpp).
#pragma once

#include "ui/app/main_window.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/result_list_model.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

// The generators' view of this window, used on the GUI thread (the worker
// reaches it through the bridge's marshalling view).
class MainWindow::GuiView : public generate::MainWindowView {
public:
    explicit GuiView(MainWindow& w) : w_(w), ui_(w.ui_) {}

    QLineEdit* box(generate::Box b) const
    {
        switch (b) {
        case generate::Box::RegionPrefix:
            return ui_.region;
        case generate::Box::IndustrySuffix:
            return ui_.suffix;
        case generate::Box::Restricted1:
        case generate::Box::Restricted2:
        case generate::Box::Restricted3:
        case generate::Box::Restricted4:
            break;
        }
        return ui_
            .restricted[static_cast<std::size_t>(b) - static_cast<std::size_t>(generate::Box::Restricted1)];
    }
    std::string boxText(generate::Box b) override { return toGbkLossy(box(b)->text()); }
    void setBoxText(generate::Box b, const std::string& text) override { box(b)->setText(fromGbk(text)); }
    int bodyLengthIndex() override { return ui_.bodyLength->currentIndex(); }
    void focusBox(generate::Box b) override { box(b)->setFocus(); }
    bool askYesNo(const std::string& text) override { return ui::askYesNo(&w_, u"询问"_s, fromGbk(text)); }
    void processEvents() override {}
    void clearRows() override { w_.clearList(); }
    void appendCandidateRow(const generate::NameCandidate& c) override { w_.model_->appendCandidate(c); }
    void appendCandidateRows(const generate::RowSpan& rows) override { w_.model_->appendRows(rows); }
    void setListEnabled(bool enabled) override { ui_.list->setEnabled(enabled); }
    void setGenerateEnabled(bool enabled) override { ui_.generateButton->setEnabled(enabled); }
    void setGenerateCaption(const std::string& caption) override
    {
        ui_.generateButton->setText(fromGbk(caption));
    }
    void setHelpVisible(bool visible) override { ui_.helpButton->setVisible(visible); }
    void setFollowUpButtonsVisible(bool visible) override
    {
        ui_.filterButton->setVisible(visible);
        ui_.attributesButton->setVisible(visible);
    }
    void setProgressVisible(bool visible) override { ui_.progress->setVisible(visible); }
    void setProgress(int position) override { ui_.progress->setValue(position); }
    void setStatusText(const std::string& text) override { ui_.statusText->setText(fromGbk(text)); }

private:
    MainWindow& w_;
    MainWindowUi& ui_;
};

} // namespace corvanta::ui
