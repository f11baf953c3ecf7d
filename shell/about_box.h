#pragma once
// The About box: program, version and the system information button.
#include <string>
#include <vector>

#include "screens/form.h"

class QLabel;
class QPushButton;

namespace kv::shell {

// "Version " + major.minor.revision, each as a whole number ("1.00.0002" -> "Version 1.0.2").
std::string VersionLabel(const std::string& version);
// The version the program was built as.
std::string BuildVersion();

// Programs that show system information, in the order they are looked for.
std::vector<std::string> SystemInfoPrograms();
// The first of them found as an executable file in the folders of a PATH value; "" when none.
std::string FindSystemInfoProgram(const std::string& pathValue);
// Starts the system information program, or says that it is unavailable.
void StartSysInfo();

class AboutBox : public screens::Form {
    Q_OBJECT
  public:
    AboutBox();
    void formLoad() override;
    void formKeyDown(int keyCode, QWidget* focused) override;
    // Closing gives the menus back that a preview under the box took.
    void formUnload(bool& cancel) override;
    QPushButton* okButton() const { return cmdOK_; }
    QPushButton* sysInfoButton() const { return cmdSysInfo_; }

  private:
    QLabel* lblTitle_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdSysInfo_ = nullptr;
};

}  // namespace kv::shell
