#include "screens/text_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <limits>

#include "platform/db/database.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/convert.h"
#include "platform/vb/skip_failure.h"
#include "screens/form.h"
#include "store/globals.h"
#include "store/project_store.h"

namespace kv::screens {

namespace {

// Set while a box's cut entry waits to be told, so that the keys of one burst are told once.
constexpr const char* kTellingCutProperty = "kvTellingCut";

// The name the user knows the field by: its variable's description, else its tag or name.
std::string FieldShownName(const QLineEdit& box) {
    const QWidget* control = &box;
    if (auto* combo = qobject_cast<const QComboBox*>(box.parentWidget())) control = combo;
    QString name = Form::tagOf(control);
    if (name.isEmpty()) name = control->objectName();
    std::string shown = name.toStdString();
    vb::SkipFailure("name the field of a cut entry", [&] {
        if (!store::ProgramDatabase || shown.empty()) return;
        const vb::Variant desc = store::ProgramDatabase->Scalar(
            "SELECT \"Desc\" FROM Variable WHERE Name = ?", {vb::Variant(shown)});
        if (!desc.isNull() && !desc.toString().empty()) shown = desc.toString();
    });
    return shown;
}

// Tells, once the key or the paste is over, that the full box left out what went beyond it.
void TellEntryCut(QLineEdit* box) {
    // A key its validator refused leaves room in the box: only a full box drops text.
    if (box->text().size() < box->maxLength() || box->property(kTellingCutProperty).toBool())
        return;
    box->setProperty(kTellingCutProperty, true);
    QTimer::singleShot(0, box, [box] {
        vb::SkipFailure("tell a cut entry", [&] {
            const std::string most = vb::Format(static_cast<double>(box->maxLength()), "#,##0");
            sys::MsgBox(FieldShownName(*box) + " takes at most " + most +
                            " characters: what was typed or pasted beyond them was left out, "
                            "and the box keeps its first " +
                            most + ".",
                        sys::Buttons::OK, sys::Icon::Exclamation);
        });
        box->setProperty(kTellingCutProperty, false);
    });
}

}  // namespace

void HoldWholeText(QLineEdit* box) {
    if (box) box->setMaxLength(std::numeric_limits<int>::max());
}

void HoldFieldText(QLineEdit* box) {
    if (!box) return;
    box->setMaxLength(store::kLongestBoxText);
    QObject::connect(box, &QLineEdit::inputRejected, box, [box] { TellEntryCut(box); });
}

}  // namespace kv::screens
