// A help or calculator opened by F1 from a field takes the cursor into its first box, so that
// typing goes there at once; closed by OK, its close box or Esc, it gives the cursor back to the
// field (or the grid cell) that opened it, so that the user goes on typing or presses F1 again.
#include <QApplication>
#include <QPushButton>
#include <string>

#include "help_fixture.h"

namespace {

using kvtest::HelpHandBackTest;

using kvtest::Closing;

// One help to check: with row above 0 the help is opened from that grid cell and focus is checked
// on the cell afterwards; with row 0 it is opened from the box named by field.
struct Opened {
    const char* what;
    const char* caller;
    const char* field;  // box or grid column of the caller
    int row;            // the grid row of a cell (from 1); 0 for a box
    const char* window;
    const char* box;                   // the help's first box
    // Each pair is written to the project store, the text through toStdString, before the caller
    // opens, so the caller shows these values when it first appears.
    kvtest::Gestures::Entries stored;  // values stored before the caller opens
};

// Each entry runs three times, once for each way of closing, so 12 entries make 36 cases.
const Opened kOpened[] = {
    {"field help", "DeF", "FLEXDEV", 0, "HelpForm", "TextBox", {}},
    {"grid cell help", "TrAx", "AxleWeight", 1, "HelpGrid", "TextBox", {}},
    {"AC overlay layer coefficient chart", "OvAA", "ACACOLLC", 0, "H_ACACOLLC", "TextBox", {}},
    {"layer coefficient chart", "LayDet", "LDLayerCoef", 1, "H_LDLayerCoef", "TextBox", {}},
    {"structural number help", "DeF", "SN", 0, "H_SN", "TextBox", {}},
    {"lane and direction help",
     "TrFa",
     "TRLANDIS",
     0,
     "H_TrDLD",
     "TRLANDIS",
     {{"TRFACTYPE", "2"}, {"TRWAY", "2"}}},
    {"traffic input help", "TrTr", "TrInADTT", 0, "H_TrIn", "TrInADTT", {}},
    {"traffic factor help", "TrTr", "TrInRESAL", 0, "H_TrFa", "TrInRESAL", {}},
    {"soil modulus calculator", "DeF", "RM", 0, "H_SRM", "CBR", {}},
    {"k-value calculator", "DeR", "K", 0, "H_K", "MRSG", {}},
    {"SNeff from deflection", "OvAA", "NDTEFFSN", 0, "SNHelp", "NDTEFFD", {}},
    {"joint and crack factor", "OvBP", "BOLFJC", 0, "FjcHelp", "APDETJTS", {}},
};

// Describes the focused widget for failure messages, as window name, dot, object name and class;
// "nothing" when no widget has focus, and no window prefix when the widget belongs to no form.
std::string FocusName() {
    QWidget* w = QApplication::focusWidget();
    if (!w) return "nothing";
    const kv::screens::Form* form = kv::screens::formOf(w);
    return (form ? form->windowName().toStdString() + "." : std::string()) +
           w->objectName().toStdString() + " (" + w->metaObject()->className() + ")";
}

class HelpFocusTest : public HelpHandBackTest {
  protected:
    // Up to 20 questions asked while the base teardown closes windows are answered Yes.
    void TearDown() override {
        dialogs_.answers.assign(20, kv::sys::Answer::Yes);
        HelpHandBackTest::TearDown();
    }
    // Answers are queued before closing so that questions raised on close can be answered; both
    // lists are cleared afterwards so the next case starts with no leftover answers or recorded
    // calls.
    void closeCaller(const char* caller) {
        dialogs_.answers.assign(20, kv::sys::Answer::Yes);
        kv::screens::WindowRegistry::instance().close(caller);
        ASSERT_TRUE(waitUntil([&] { return !isOpen(caller); }));
        dialogs_.answers.clear();
        dialogs_.calls.clear();
    }
    // The window name is read before closing, because the form may be gone once the help closes.
    void close(kv::screens::Form* help, Closing closing) {
        const QString window = help->windowName();
        ASSERT_NO_FATAL_FAILURE(closeHelpBy(help, closing));
        ASSERT_TRUE(waitUntil([&] { return !isOpen(window.toStdString().c_str()); }));
    }
};

TEST_F(HelpFocusTest, F1TakesTheCursorIntoTheHelpAndClosingGivesItBackToTheField) {
    const std::pair<Closing, const char*> closings[] = {
        {Closing::Ok, "OK"}, {Closing::CloseBox, "close box"}, {Closing::Esc, "Esc"}};
    for (const Opened& o : kOpened) {
        for (const auto& [closing, closingWords] : closings) {
            SCOPED_TRACE(std::string(o.what) + ", closed by " + closingWords);
            // Stored first, because the caller reads the store when it opens.
            for (const auto& [name, text] : o.stored) store(name, text.toStdString().c_str());
            kv::screens::Form* caller = open(o.caller);
            ASSERT_NE(caller, nullptr);
            if (o.row > 0) {
                ASSERT_NO_FATAL_FAILURE(helpOnCell(caller, o.field, o.row));
            } else {
                ASSERT_NO_FATAL_FAILURE(helpOn(caller, o.field));
            }
            kv::screens::Form* help = waitFor(o.window);
            ASSERT_NE(help, nullptr) << o.window;
            QLineEdit* box = boxOf(help, o.box);
            ASSERT_NE(box, nullptr) << o.box;
            // EXPECT rather than ASSERT, so a focus failure still lets the help be closed and the
            // hand-back still be checked.
            EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == box; }))
                << "focus on " << FocusName();
            ASSERT_NO_FATAL_FAILURE(close(help, closing));
            if (o.row > 0) {
                kv::screens::Grid* grid = gridOf(caller);
                ASSERT_NE(grid, nullptr);
                // Row counts from 1 while the model counts from 0: row 1 is model row 0.
                const QModelIndex cell = grid->model()->index(o.row - 1, columnOf(grid, o.field));
                EXPECT_TRUE(waitUntil([&] {
                    QWidget* f = QApplication::focusWidget();
                    // The grid itself or a child of it, such as an open cell editor, may hold
                    // focus; either counts if the current cell is the one that opened the help.
                    return f && (f == grid || grid->isAncestorOf(f)) &&
                           grid->currentIndex() == cell;
                })) << "focus on "
                    << FocusName();
            } else {
                QLineEdit* field = boxOf(caller, o.field);
                EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }))
                    << "focus on " << FocusName();
            }
            // The caller is closed after every case, so the next case opens it fresh.
            ASSERT_NO_FATAL_FAILURE(closeCaller(o.caller));
        }
    }
}

}  // namespace
