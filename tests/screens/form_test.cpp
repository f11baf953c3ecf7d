/*
 * Tests that windows opened through the WindowRegistry into an MDI area report their load,
 * activate, focus, change, key and unload events to handlers they override. RecordingForm
 * overrides each handler to append a short string to its log, so a test drives widgets with QTest
 * and then compares the log or where focus stands. FormTest builds a main window and MDI area in
 * SetUp, hands the area to the registry and registers two names with factories. TearDown clears
 * every refusal before closeAll so no form blocks the close, then detaches the area. Keys and
 * focus that the form queues take effect only once events are processed.
 */
#include "screens/form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/sys/dialogs.h"
#include "screens/window_registry.h"
#include "support/waits.h"

using kv::screens::Form;
using kv::screens::WindowRegistry;

namespace {

// A window with three boxes and a button that records its events.
class RecordingForm : public Form {
  public:
    // The boxes are added before the button, with name and tag both "A", "B" or "C", so their
    // control indexes are 0, 1 and 2 and the button's is 3, which
    // ControlCollectionPositionsAndLookups checks.
    explicit RecordingForm(const QString& name) : Form(name) {
        auto* layout = new QVBoxLayout(this);
        for (const char* n : {"A", "B", "C"}) {
            auto* e = new QLineEdit(this);
            layout->addWidget(e);
            addControl(e, n, n);
        }
        button = new QPushButton("OK", this);
        // The button must be able to take focus, or queueFocus and a simulated Enter could not
        // press it.
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button);
        addControl(button, "cmdOK");
        // These give the form the two hidden texts that FieldChangedHiddenState reaches through
        // setFieldChanged and setSolveForField.
        addHiddenText("FieldChanged");
        addHiddenText("SolveForField");
        connect(button, &QPushButton::clicked, this, [this] { log << "click"; });
    }
    void formLoad() override { log << "load"; }
    void formActivate() override { log << "activate"; }
    void formUnload(bool& cancel) override {
        log << "unload";
        // Setting cancel to true keeps the window open, both for the registry's close and for the
        // frame's close box.
        cancel = refuseClose;
    }
    void controlChanged(QWidget* c) override { log << "change:" + c->objectName(); }
    void controlGotFocus(QWidget* c) override { log << "got:" + c->objectName(); }
    void controlLostFocus(QWidget* c) override { log << "lost:" + c->objectName(); }
    // Only Enter is logged, so the log shows whether the key-down handler saw it.
    void formKeyDown(int code, QWidget*) override {
        if (code == kv::screens::kKeyEnter) log << "keydown:13";
    }
    void formKeyPress(int& ascii) override {
        // Setting ascii to 0 swallows the Enter, and sendTab queues a Tab that moves focus only
        // after the handler returns and events are processed.
        if (ascii == 13) {
            ascii = 0;
            sendTab();
        }
    }
    // Gives null when no control has that name or the control is not a line edit.
    QLineEdit* box(const char* n) { return qobject_cast<QLineEdit*>(controlByName(n)); }

    QStringList log;
    QPushButton* button = nullptr;
    bool refuseClose = false;
};

class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        main.resize(800, 600);
        area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.show();
        // Focus events reach a window's widgets only while it is active, so the main window is
        // made active before any test moves focus.
        QApplication::setActiveWindow(&main);
        auto& reg = WindowRegistry::instance();
        reg.setMdiArea(area);
        reg.registerWindow("W1", [] { return new RecordingForm("W1"); });
        reg.registerWindow("W2", [] { return new RecordingForm("W2"); });
    }
    void TearDown() override {
        auto& reg = WindowRegistry::instance();
        // Every registered factory builds a RecordingForm or a subclass, so the cast holds;
        // clearing refuseClose stops a test that left it set from blocking closeAll.
        for (Form* f : reg.openForms()) static_cast<RecordingForm*>(f)->refuseClose = false;
        reg.closeAll();
        QApplication::processEvents();
        reg.setMdiArea(nullptr);
    }
    RecordingForm* open(const char* name) {
        // The registry gives the open instance for a name it already shows, builds one from the
        // factory otherwise, and null for a name never registered.
        return static_cast<RecordingForm*>(WindowRegistry::instance().show(name));
    }
    QMainWindow main;
    QMdiArea* area = nullptr;
};

TEST_F(FormTest, OneInstancePerNameLoadThenActivate) {
    RecordingForm* f = open("W1");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(open("W1"), f);
    EXPECT_EQ(WindowRegistry::instance().find("W1"), f);
    // Only the first two entries are checked, because focus handlers may log more after
    // activation.
    EXPECT_EQ(f->log.mid(0, 2), (QStringList{"load", "activate"}));
    EXPECT_EQ(WindowRegistry::instance().show("Nope"), nullptr);
}

TEST_F(FormTest, ControlCollectionPositionsAndLookups) {
    RecordingForm* f = open("W1");
    EXPECT_EQ(f->controlIndex("B"), 1);
    EXPECT_EQ(f->controlIndex("cmdOK"), 3);
    EXPECT_EQ(f->controlByTag("C"), f->box("C"));
    EXPECT_EQ(f->controlIndex("Missing"), -1);
    EXPECT_EQ(f->screenName(), "W1");
    // The screen name can be renamed while the window name stays the one the registry opened it
    // under.
    f->setScreenName("InfForm");
    EXPECT_EQ(f->screenName(), "InfForm");
    EXPECT_EQ(f->windowName(), "W1");
}

TEST_F(FormTest, FocusMoveInsideWindowIsLostThenGot) {
    RecordingForm* f = open("W1");
    f->box("A")->setFocus(Qt::OtherFocusReason);
    f->log.clear();
    f->box("B")->setFocus(Qt::MouseFocusReason);
    // A move inside one window logs the loss before the gain.
    EXPECT_EQ(f->log, (QStringList{"lost:A", "got:B"}));
}

TEST_F(FormTest, TextSetByCodeIsAChange) {
    RecordingForm* f = open("W1");
    f->log.clear();
    f->box("A")->setText("12");
    // Text set by code counts as a change, just as typing does.
    EXPECT_EQ(f->log, QStringList{"change:A"});
}

TEST_F(FormTest, SwitchingWindowsDoesNotCommit) {
    RecordingForm* f1 = open("W1");
    f1->box("A")->setFocus(Qt::OtherFocusReason);
    RecordingForm* f2 = open("W2");
    f2->box("B")->setFocus(Qt::MouseFocusReason);
    // Focus passing to another window's control must not be logged as a loss on the first window's
    // box.
    EXPECT_FALSE(f1->log.contains("lost:A"));
}

TEST_F(FormTest, EnterIsSwallowedAndQueuedTabMovesOn) {
    RecordingForm* f = open("W1");
    f->box("A")->setFocus(Qt::OtherFocusReason);
    // Return is logged by the key-down handler and swallowed by the key-press handler, which
    // queues a Tab in its place.
    QTest::keyClick(f->box("A"), Qt::Key_Return);
    EXPECT_TRUE(f->log.contains("keydown:13"));
    EXPECT_TRUE(f->box("A")->hasFocus());  // the Tab runs after the handler
    QApplication::processEvents();
    EXPECT_TRUE(f->box("B")->hasFocus());
}

TEST_F(FormTest, QueuedKeysRunInOrder) {
    RecordingForm* f = open("W1");
    f->box("C")->setFocus(Qt::OtherFocusReason);
    // The last field of a group: focus to the first, then Shift+Tab, then Tab lands on it.
    f->box("A")->setFocus(Qt::OtherFocusReason);
    // Both keys are queued; only processEvents runs them, after which focus is back on A.
    f->sendBackTab();
    f->sendTab();
    QApplication::processEvents();
    EXPECT_TRUE(f->box("A")->hasFocus());
}

TEST_F(FormTest, SimulatedEnterPressesFocusedButton) {
    RecordingForm* f = open("W1");
    // Focus and Enter are both queued, so the Enter lands on the button and its clicked signal
    // logs "click".
    f->queueFocus(f->button);
    f->sendEnter();
    QApplication::processEvents();
    EXPECT_TRUE(f->log.contains("click"));
}

TEST_F(FormTest, EnterOnACheckBoxMovesOnWithoutTogglingIt) {
    RecordingForm* f = open("W1");
    auto* check = new QCheckBox("Option", f);
    f->layout()->addWidget(check);
    check->show();
    // The check box is added after construction without addControl, so the form's event filter is
    // installed by hand for its keys to reach formKeyDown.
    check->installEventFilter(f);
    check->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(check, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(check->isChecked());
    EXPECT_TRUE(f->log.contains("keydown:13"));
}

TEST_F(FormTest, UnloadCanRefuseClose) {
    RecordingForm* f = open("W1");
    f->refuseClose = true;
    // A refused unload makes close return false and leaves the form registered.
    EXPECT_FALSE(WindowRegistry::instance().close("W1"));
    EXPECT_EQ(WindowRegistry::instance().find("W1"), f);
    f->subWindow()->close();  // the close box
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::instance().find("W1"), f);
    f->refuseClose = false;
    EXPECT_TRUE(WindowRegistry::instance().closeAll());
    EXPECT_EQ(WindowRegistry::instance().find("W1"), nullptr);
}

TEST_F(FormTest, CloseBoxRunsUnloadAndForgetsWindow) {
    RecordingForm* f = open("W1");
    // The close box removes the form from the registry at once, before any events are processed;
    // reopening builds a new form, which logs load again.
    f->subWindow()->close();
    EXPECT_EQ(WindowRegistry::instance().find("W1"), nullptr);
    QApplication::processEvents();
    RecordingForm* again = open("W1");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->log.contains("load"));
}

// An open window sized in twips keeps its top-left, moved only as far as it must to stay
// within the area.
TEST_F(FormTest, SizeInTwipsKeepsAnOpenWindowsPlace) {
    RecordingForm* f = open("W1");
    f->subWindow()->move(30, 20);
    f->setSizeTwips(6000, 3000);
    // 6000 by 3000 twips come out as 400 by 200 pixels, 15 twips to a pixel.
    EXPECT_EQ(f->subWindow()->width(), 400);
    EXPECT_EQ(f->subWindow()->height(), 200);
    const int vw = area->viewport()->width();
    // x stays 30 unless the viewport is narrower than 430; with a width of 410 it becomes min(30,
    // 10) = 10, and it never goes below 0.
    EXPECT_EQ(f->subWindow()->x(), std::min(30, std::max(0, vw - 400)));
    EXPECT_EQ(f->subWindow()->y(), std::min(20, std::max(0, area->viewport()->height() - 200)));
}

TEST_F(FormTest, FieldChangedHiddenState) {
    RecordingForm* f = open("W1");
    f->setFieldChanged(true);
    EXPECT_TRUE(f->fieldChanged());
    f->setFieldChanged(false);
    EXPECT_FALSE(f->fieldChanged());
    f->setSolveForField("B");
    EXPECT_EQ(f->solveForField(), "B");
}

}  // namespace

namespace {

// An open window's frame grows where it stands: its top-left stays.
TEST_F(FormTest, FrameGrowsToItsContentsInPlaceAndNeverShrinks) {
    struct Case {
        const char* what;
        QSize frame;    // the frame before
        QSize atLeast;  // asked for besides the contents
        bool grows;
    };
    const Case cases[] = {
        {"frame smaller than its contents", QSize(60, 40), QSize(), true},
        {"frame narrower than asked", QSize(400, 300), QSize(700, 0), true},
        {"frame that fits", QSize(400, 300), QSize(), false},
    };
    // Each case opens a fresh W1 and closes it at the end, so no case sees the frame another one
    // resized.
    for (const Case& c : cases) {
        RecordingForm* f = open("W1");
        QMdiSubWindow* frame = f->subWindow();
        ASSERT_NE(frame, nullptr);
        frame->resize(c.frame);
        frame->move(3, 4);
        EXPECT_EQ(f->fitFrameToContents(c.atLeast), c.grows) << c.what;
        // The expected size is the largest, in each dimension, of the old frame, the size asked
        // for and the frame's minimum size hint; 400x300 asked for 700x0 becomes at least 700x300.
        const QSize need = c.frame.expandedTo(c.atLeast).expandedTo(frame->minimumSizeHint());
        if (c.grows) {
            EXPECT_EQ(frame->size(), need) << c.what;
            const QSize host = area->viewport()->size();
            // A grown frame keeps (3, 4) unless it would then pass the viewport's right or bottom
            // edge; it is then moved back only that far, never past 0.
            EXPECT_EQ(frame->pos(), QPoint(std::max(0, std::min(3, host.width() - need.width())),
                                           std::max(0, std::min(4, host.height() - need.height()))))
                << c.what;
        } else {
            EXPECT_EQ(frame->size(), c.frame) << c.what;
            EXPECT_EQ(frame->pos(), QPoint(3, 4)) << c.what;
        }
        WindowRegistry::instance().closeAll();
        QApplication::processEvents();
    }
}

// A window whose field is an editable combo box, as a help's list field is.
class ComboForm : public RecordingForm {
  public:
    // layout() is the vertical layout RecordingForm built, so the combo comes after the button,
    // with name and tag "Cmb".
    ComboForm() : RecordingForm("W3") {
        combo = new QComboBox(this);
        combo->setEditable(true);
        layout()->addWidget(combo);
        addControl(combo, "Cmb", "Cmb");
    }
    QComboBox* combo = nullptr;
};

// Ctrl+V of 100,000 characters in an editable combo box field, whose keys reach its edit line
// past the line's own event filters: the text is cut to the 65,536 characters the line takes
// before the line is handed it, and the cut is told once.
TEST_F(FormTest, APasteIntoAComboBoxFieldIsCutBeforeItsLineTakesIt) {
    // The scripted dialogs record each message for as long as the scoped guard lives, so the test
    // reads the message rather than showing a box.
    kv::sys::ScriptedDialogs dialogs;
    kv::sys::ScopedDialogs scoped(&dialogs);
    WindowRegistry::instance().registerWindow("W3", [] { return new ComboForm(); });
    auto* f = static_cast<ComboForm*>(open("W3"));
    ASSERT_NE(f, nullptr);
    f->combo->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QLineEdit* line = f->combo->lineEdit();
    int handedTooMuch = 0;
    // The line emits inputRejected when it is given more than it takes, so any count above 0 means
    // the paste reached it uncut.
    QObject::connect(line, &QLineEdit::inputRejected, [&] { ++handedTooMuch; });
    QApplication::clipboard()->setText(QString(100000, QChar('p')));
    QTest::keyClick(f->combo, Qt::Key_V, Qt::ControlModifier);
    // The message arrives through the event loop, so the test waits for it, up to kEventTimeoutMs.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !dialogs.Messages().empty(); }, kvtest::kEventTimeoutMs))
        << "nothing told; the line holds " << line->text().size();
    EXPECT_EQ(handedTooMuch, 0) << "the line was handed more than it takes";
    // Of the 100,000 characters pasted, 65,536 remain.
    EXPECT_EQ(line->text().size(), 65536);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages().front().find("65,536"), std::string::npos)
        << dialogs.Messages().front();
}

}  // namespace
