#include "screens/text_box.h"

#include <QLineEdit>
#include <limits>

#include "store/project_store.h"

namespace kv::screens {

void HoldWholeText(QLineEdit* box) {
    if (box) box->setMaxLength(std::numeric_limits<int>::max());
}

void HoldFieldText(QLineEdit* box) {
    if (box) box->setMaxLength(store::kLongestBoxText);
}

}  // namespace kv::screens
