#pragma once
// The "Please Wait" window that long operations show; callers write their text into `Msg`.
#include <QPoint>

#include "screens/form.h"

class QLabel;

namespace kv::shell {

// Size of the window in twips.
inline constexpr int kPleaseWaitWidth = 4800;
inline constexpr int kPleaseWaitHeight = 2895;

// Top-left corner in twips that centres a window of w x h in a main window of mdiW x mdiH: each
// difference halved by integer division.
QPoint PleaseWaitOrigin(int mdiW, int mdiH, int w = kPleaseWaitWidth, int h = kPleaseWaitHeight);

class PleaseWait : public screens::Form {
    Q_OBJECT
  public:
    PleaseWait();
    void formLoad() override;
    QLabel* msg() const { return msg_; }

  private:
    QLabel* msg_ = nullptr;
    QLabel* label1_ = nullptr;
};

}  // namespace kv::shell
