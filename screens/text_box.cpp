#include "screens/text_box.h"

#include <QLineEdit>
#include <limits>

namespace kv::screens {

void HoldWholeText(QLineEdit* box) {
    if (box) box->setMaxLength(std::numeric_limits<int>::max());
}

}  // namespace kv::screens
