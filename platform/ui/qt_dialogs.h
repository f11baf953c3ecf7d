#pragma once
// Qt implementations of the process seams: dialogs, busy pointer and starting programs.
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"

namespace kv::ui {

class QtDialogs : public kv::sys::Dialogs {
  public:
    kv::sys::Answer MsgBox(const std::string& text, kv::sys::Buttons buttons, kv::sys::Icon icon,
                           const std::string& title, int defaultButton) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<std::string> OpenFile(const kv::sys::FileDialogRequest& request) override;
    // Asks nothing before giving back a file that exists: the caller asks about the file it
    // really writes.
    std::optional<std::string> SaveFile(const kv::sys::FileDialogRequest& request) override;
};

// Hourglass while busy; setting the same state twice changes nothing, so the override-cursor
// stack stays balanced.
class QtBusyPointer : public kv::sys::BusyPointer {
  public:
    void SetBusy(bool busy) override;
    bool IsBusy() const { return busy_; }

  private:
    bool busy_ = false;
};

class QtProcessStarter : public kv::sys::ProcessStarter {
  public:
    bool Start(const std::string& program, const std::vector<std::string>& args) override;
};

// Installs the Qt dialogs, busy pointer and process starter for the whole program.
void InstallQtSeams();

// The message box's buttons, left to right; the first is the default button.
std::vector<QMessageBox::StandardButton> MessageButtons(kv::sys::Buttons buttons);
// The button that Escape or closing the box answers; NoButton when the box has none.
QMessageBox::StandardButton EscapeButton(kv::sys::Buttons buttons);
QMessageBox::Icon MessageIcon(kv::sys::Icon icon);
kv::sys::Answer AnswerOf(QMessageBox::StandardButton button);
// Line breaks of the first version's messages ("\n\r", "\r\n", "\r") as plain line feeds.
QString MessageText(const std::string& text);
// "Desc (*.kvl)|*.kvl|All Files (*.*)|*.*" as Qt name filters: {"Desc (*.kvl)", "All Files (*)"}.
QStringList NameFilters(const std::string& filter);

}  // namespace kv::ui
