// A text put into a box of the project window by any of the user's ways (the paste keys, the
// box's own menu, a drop) is cut to the room left in the box before the box takes it, so that
// the box answers at once whatever the text's length, and the cut is told.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "shell/tab_form.h"
#include "shell_fixture.h"
#include "support/waits.h"

namespace {

using namespace shelltest;
using kv::shell::TabForm;

class BoxPasteTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        WindowRegistry::instance().registerWindow("TabForm", [] { return new TabForm(); });
        ASSERT_NE(start(), nullptr);
        mdi->resize(1000, 700);
        QApplication::setActiveWindow(mdi.get());
        QApplication::processEvents();
        tab = dynamic_cast<TabForm*>(WindowRegistry::instance().find("TabForm"));
        ASSERT_NE(tab, nullptr);
        QTabBar* bar = tab->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TabForm::ProjectId).center());
        QApplication::processEvents();
    }

    TabForm* tab = nullptr;
};

// Ctrl+V with the text on the clipboard.
void PasteKeys(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Shift+Insert with the text on the clipboard.
void InsertKey(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
}

// A right click on the box, then a click on Paste in the menu it opens.
void MenuPaste(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    const QPoint at = box->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &click);
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
        kvtest::kEventTimeoutMs));
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith("&Paste")) paste = a;
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
}

// The text dragged from another program and dropped at the end of the box.
void Drop(QLineEdit* box, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPointF at(box->width() - 4, box->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &drop);
}

// Each way puts a text of 100,000 characters into the identification's Agency box, which holds
// "begin end" with "end" selected: the box keeps what stood beside the text and as much of it as
// fits, the cut is told once naming the field and the length, and the box is never handed more
// than its room (the toolkit reports a text it left out only when it was given one; it inserts
// such a text a character at a time, copying what fits again at each, which takes seconds).
TEST_F(BoxPasteTest, APasteBeyondTheRoomLeftIsCutBeforeTheBoxTakesIt) {
    const int most = kv::store::kLongestBoxText;
    const QString pasted = QString(99999, QChar('p')) + QChar('z');
    struct Case {
        const char* what;
        std::function<void(QLineEdit*, const QString&)> put;
        QString kept;  // what the box holds before the pasted text
    };
    const Case cases[] = {
        {"Ctrl+V over the selection", PasteKeys, "begin "},
        {"Shift+Insert over the selection", InsertKey, "begin "},
        {"Paste on the box's menu over the selection", MenuPaste, "begin "},
        {"a drop at the end of the box", Drop, "begin end"},
    };
    QLineEdit* box = qobject_cast<QLineEdit*>(tab->controlByName("Agency"));
    ASSERT_NE(box, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The offscreen platform leaves no window active once a menu has closed.
        QApplication::setActiveWindow(mdi.get());
        ASSERT_NO_FATAL_FAILURE(typeInto(box, "begin end"));
        QTest::keyClick(box, Qt::Key_End);
        for (int i = 0; i < 3; ++i) QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_EQ(box->selectedText().toStdString(), "end");
        int handedTooMuch = 0;
        const QMetaObject::Connection counting =
            QObject::connect(box, &QLineEdit::inputRejected, [&] { ++handedTooMuch; });
        dialogs.calls.clear();
        ASSERT_NO_FATAL_FAILURE(c.put(box, pasted));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, kvtest::kEventTimeoutMs))
            << "nothing told; the box holds " << box->text().size();
        QObject::disconnect(counting);
        EXPECT_EQ(handedTooMuch, 0) << "the box was handed more than its room";
        const std::string told = dialogs.Messages().front();
        EXPECT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_NE(told.find("Agency"), std::string::npos) << told;
        EXPECT_NE(told.find("65,536"), std::string::npos) << told;
        const QString expected = c.kept + pasted.left(most - c.kept.size());
        EXPECT_TRUE(box->text() == expected) << "the box holds " << box->text().size();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
}

// A paste cut at the box's length ends on a whole character: an emoji (two units of text)
// standing across the length is left out whole, where before its first half stayed and was
// stored as "?". The cut is told naming the box as the user knows it: the Lists tab's chooser by
// its caption, where before the message named it "CustCombo".
TEST_F(BoxPasteTest, APasteIsCutOnAWholeCharacterAndToldByTheBoxsCaption) {
    const int most = kv::store::kLongestBoxText;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case {
        const char* what;
        TabForm::Tab tab;
        const char* control;
        const char* named;
        QString pasted;
        QString kept;
    };
    const Case cases[] = {
        {"an emoji across the length", TabForm::ProjectId, "Agency", "Agency",
         QString(most - 1, QChar('p')) + emoji + "tail", QString(most - 1, QChar('p'))},
        {"an emoji ending at the length", TabForm::ProjectId, "Agency", "Agency",
         QString(most - 2, QChar('p')) + emoji + "tail", QString(most - 2, QChar('p')) + emoji},
        {"the Lists tab's chooser", TabForm::Lists, "CustCombo", "Select an Item for Update",
         QString(most - 1, QChar('p')) + emoji, QString(most - 1, QChar('p'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::setActiveWindow(mdi.get());
        QTabBar* bar = tab->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(c.tab).center());
        QApplication::processEvents();
        QWidget* control = tab->controlByName(c.control);
        ASSERT_NE(control, nullptr);
        auto* box = qobject_cast<QLineEdit*>(control);
        if (auto* combo = qobject_cast<QComboBox*>(control)) box = combo->lineEdit();
        ASSERT_NE(box, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeInto(box, ""));
        dialogs.calls.clear();
        PasteKeys(box, c.pasted);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, kvtest::kEventTimeoutMs))
            << "nothing told; the box holds " << box->text().size();
        EXPECT_TRUE(box->text() == c.kept)
            << "the box holds " << box->text().size() << " units, ending "
            << box->text().right(2).toUcs4().size() << " characters "
            << (box->text().back().isHighSurrogate() ? "on half a character" : "");
        const std::string told = dialogs.Messages().front();
        EXPECT_NE(told.find(c.named), std::string::npos) << told;
        EXPECT_EQ(told.find("CustCombo"), std::string::npos) << told;
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        dialogs.calls.clear();
    }
}

// A text that fits goes in whole by each way, told nothing.
TEST_F(BoxPasteTest, APasteThatFitsGoesInWholeUntold) {
    const QString pasted = QString(500, QChar('p'));
    QLineEdit* box = qobject_cast<QLineEdit*>(tab->controlByName("Agency"));
    ASSERT_NE(box, nullptr);
    for (const auto& [what, put] :
         {std::pair<const char*, void (*)(QLineEdit*, const QString&)>{"Ctrl+V", PasteKeys},
          {"Shift+Insert", InsertKey},
          {"the box's menu", MenuPaste},
          {"a drop", Drop}}) {
        SCOPED_TRACE(what);
        QApplication::setActiveWindow(mdi.get());
        ASSERT_NO_FATAL_FAILURE(typeInto(box, "x"));
        QTest::keyClick(box, Qt::Key_End);
        dialogs.calls.clear();
        ASSERT_NO_FATAL_FAILURE(put(box, pasted));
        QApplication::processEvents();
        EXPECT_TRUE(box->text() == "x" + pasted) << "the box holds " << box->text().size();
        EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
}

}  // namespace
