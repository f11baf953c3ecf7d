#include "design/field_help.h"

#include <QMetaObject>

#include "screens/form.h"
#include "screens/window_registry.h"

namespace kv::design {

QString HelpTargetVariable;

void OpenFieldHelp(screens::Form& form) {
    (void)form;
}

void UpdateOverlayOptions() {
    screens::Form* tab = screens::WindowRegistry::instance().find(QStringLiteral("TabForm"));
    if (!tab) return;
    const QMetaObject* meta = tab->metaObject();
    if (meta->indexOfMethod("updateOverlayOptions()") < 0) return;
    QMetaObject::invokeMethod(tab, "updateOverlayOptions", Qt::DirectConnection);
}

}  // namespace kv::design
