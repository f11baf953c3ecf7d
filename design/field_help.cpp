#include "design/field_help.h"

#include <QMetaObject>

#include "screens/form.h"
#include "screens/help_state.h"
#include "screens/help_windows.h"
#include "screens/window_registry.h"

namespace kv::design {

void SetHelpTarget(const QString& variable) {
    screens::HelpTargetVariable = vb::Variant(variable.toStdString());
}

void OpenFieldHelp(screens::Form& form) {
    screens::ShowFieldHelp(form);
}

void UpdateOverlayOptions() {
    screens::Form* tab = screens::WindowRegistry::instance().find(QStringLiteral("TabForm"));
    if (!tab) return;
    const QMetaObject* meta = tab->metaObject();
    if (meta->indexOfMethod("updateOverlayOptions()") < 0) return;
    QMetaObject::invokeMethod(tab, "updateOverlayOptions", Qt::DirectConnection);
}

}  // namespace kv::design
