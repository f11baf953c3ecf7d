// A refused entry leaves no width behind: every window of the registry, a figure of 100 digits
// pasted into its first input box that has a range and the box left, the entry refused and the
// box back to what it held, keeps the width it had. Before, the box widened to the pasted figure
// as it was pasted and its window grew with it (Flexible Design Inputs to the main window's
// width), and neither gave the width back once the entry was refused.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <string>

#include "main_window_fixture.h"
#include "platform/db/database.h"
#include "store/globals.h"

namespace {

using kv::vb::Variant;

class RefusedEntryWidthTest : public kvtest::MainWindowTest {
  protected:
    // The window's first box in sight that takes typing and whose variable has a highest value.
    static QLineEdit* rangedBox(kv::screens::Form* form) {
        for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly() ||
                box->objectName().isEmpty() || form->controlByName(box->objectName()) != box)
                continue;
            const Variant high = kv::store::ProgramDatabase->Scalar(
                "SELECT High FROM Variable WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
                {Variant(kv::screens::Form::tagOf(box).isEmpty()
                             ? box->objectName().toStdString()
                             : kv::screens::Form::tagOf(box).toStdString())});
            if (!high.isNull() && !high.isEmpty()) return box;
        }
        return nullptr;
    }
};

TEST_F(RefusedEntryWidthTest, ARefusedPasteLeavesNoWidthBehind) {
    auto& registry = kv::screens::WindowRegistry::instance();
    const QString digits(100, QChar('9'));
    int windows = 0;
    for (const QString& name : registry.registeredNames()) {
        if (name == kv::shell::kTabFormName) continue;
        SCOPED_TRACE(name.toStdString());
        registry.closeAll();
        QApplication::processEvents();
        ASSERT_TRUE(kv::store::NewProject());
        dialogs_.answers.assign(20, kv::sys::Answer::Yes);
        kv::screens::Form* form = open(name);
        if (!form || !registry.find(name) || !form->subWindow()) continue;
        ASSERT_NO_FATAL_FAILURE(runQueued(form));
        QLineEdit* box = rangedBox(form);
        if (!box) continue;
        SCOPED_TRACE(box->objectName().toStdString());
        const QString held = box->text();
        const int width = form->subWindow()->width();
        ASSERT_NO_FATAL_FAILURE(clickOn(box));
        box->selectAll();
        QApplication::clipboard()->setText(digits);
        dialogs_.calls.clear();
        dialogs_.answers.assign(20, kv::sys::Answer::OK);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Tab);
        if (!registry.find(name)) continue;
        ASSERT_NO_FATAL_FAILURE(runQueued(form));
        ASSERT_NO_FATAL_FAILURE(runQueued(form));
        QApplication::processEvents();
        // Only a refusal counts: a box that took the figure may widen to show it.
        if (box->text() != held || dialogs_.calls.empty()) continue;
        ++windows;
        EXPECT_EQ(form->subWindow()->width(), width)
            << "the entry was refused with \"" << dialogs_.calls.front().text << "\"";
    }
    EXPECT_GE(windows, 10);
}

}  // namespace
