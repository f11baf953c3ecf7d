// A caption beside a number box shows its whole text whatever figure the box shows: every
// window of the registry opened over a project whose values are the widest figures the boxes
// show whole (15 whole digits, each in its variable's own format), every caption seen whole.
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "main_window_fixture.h"
#include "platform/db/database.h"
#include "store/globals.h"

namespace {

using kv::vb::Variant;

class CaptionsWholeTest : public kvtest::MainWindowTest {
  protected:
    // Stores the widest figure into every scalar number variable of the screen's fields.
    static void storeWidestFigures(const QString& screen) {
        auto rows = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT v.Name FROM Field f JOIN Variable v ON v.Name = f.Name WHERE f.Screen = ? "
            "AND v.Dim1 IS NULL AND v.Dim2 IS NULL AND ifnull(v.Format, '') <> '@'",
            kv::db::RecordsetType::Snapshot, {Variant(screen.toStdString())});
        for (; !rows->Eof(); rows->MoveNext()) {
            kv::store::SetProjectRValue(rows->Field("Name").toString(), 999999999999999.0);
        }
        rows->Close();
    }
    // The captions beside a number box that do not show their whole text.
    static std::string cutCaptions(kv::screens::Form* form) {
        std::string cut;
        for (QLabel* label : form->findChildren<QLabel*>()) {
            auto* box = qobject_cast<QLineEdit*>(label->buddy());
            if (!box || !label->isVisible() || label->text().isEmpty()) continue;
            const int need =
                label->wordWrap() ? label->minimumSizeHint().width() : label->sizeHint().width();
            const bool tall =
                !label->wordWrap() || label->height() >= label->heightForWidth(label->width());
            if (label->width() < need || !tall) {
                cut += "\"" + label->text().toStdString() + "\" " + std::to_string(label->width()) +
                       " of " + std::to_string(need) + " px; ";
            }
        }
        return cut;
    }
};

TEST_F(CaptionsWholeTest, CaptionsStayWholeBesideTheWidestFigures) {
    auto& registry = kv::screens::WindowRegistry::instance();
    int captions = 0;
    for (const QString& name : registry.registeredNames()) {
        SCOPED_TRACE(name.toStdString());
        dialogs_.answers.assign(20, kv::sys::Answer::Yes);
        kv::screens::Form* probe = open(name);
        const QString screen = probe ? probe->screenName() : QString();
        registry.closeAll();
        QApplication::processEvents();
        if (screen.isEmpty()) continue;
        ASSERT_TRUE(kv::store::NewProject());
        storeWidestFigures(screen);
        dialogs_.answers.assign(20, kv::sys::Answer::Yes);
        kv::screens::Form* form = open(name);
        if (!form || !registry.find(name)) continue;
        // The window grows to its boxes once its queued steps have run.
        QApplication::processEvents();
        runQueued(form);
        for (QLabel* label : form->findChildren<QLabel*>())
            captions += qobject_cast<QLineEdit*>(label->buddy()) && label->isVisible();
        const std::string cut = cutCaptions(form);
        EXPECT_TRUE(cut.empty()) << cut;
        registry.closeAll();
        QApplication::processEvents();
    }
    EXPECT_GT(captions, 0);
}

}  // namespace
