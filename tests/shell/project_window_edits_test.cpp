// The real project window under the main window: an edited field reaches the saved project
// however the user left it, and F1 on one of its fields shows that field's help.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "screens/help_windows.h"
#include "shell/tab_form.h"
#include "shell_fixture.h"
#include "store/project_files.h"
#include "support/disk_faults.h"
#include "support/waits.h"

namespace {

using namespace shelltest;
using kv::shell::TabForm;

class ProjectWindowEditsTest : public ShellTest {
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
    }

    void clickTab(int index) {
        QTabBar* bar = tab->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
    }
    QLineEdit* edit(const char* name) const {
        return qobject_cast<QLineEdit*>(tab->controlByName(name));
    }
    // SValue of a scalar row in a project file on disk.
    static std::string storedText(const std::string& file, const std::string& name) {
        kv::db::Database::Options options;
        options.readOnly = true;
        auto database = kv::db::Database::Open(file, options);
        const kv::vb::Variant v = database->Scalar(
            "SELECT SValue FROM Project WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
            {kv::vb::Variant(name)});
        database->Close();
        return v.isNull() || v.isEmpty() ? std::string() : v.toString();
    }

    // Clicks into the field and presses F1: no message, and the help window shows the field's
    // own help; then closes it.
    void expectF1ShowsHelpOf(const char* field) {
        SCOPED_TRACE(field);
        dialogs.calls.clear();
        QLineEdit* e = edit(field);
        QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
        QApplication::processEvents();
        QTest::keyClick(e, Qt::Key_F1);
        QApplication::processEvents();
        EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
        auto* help =
            dynamic_cast<kv::screens::HelpForm*>(WindowRegistry::instance().find("HelpForm"));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->hiddenText("FieldName")->text().toStdString(), field);
        EXPECT_EQ(help->label->text().toStdString(), field);
        EXPECT_FALSE(help->helpText->text().isEmpty());
        ASSERT_TRUE(WindowRegistry::instance().close("HelpForm"));
        QApplication::processEvents();
    }

    TabForm* tab = nullptr;
};

TEST_F(ProjectWindowEditsTest, AnEditedFieldIsSavedHoweverItWasLeft) {
    struct Case {
        const char* what;
        const char* field;
        int leave;  // 0 Tab, 1 Enter, 2 another tab clicked at once, 3 nothing (saved in it),
                    // 4 another window, 5 another window and back
    };
    const Case cases[] = {
        {"Tab, then another tab", "Engineer", 0},    {"Tab, then another tab", "Agency", 0},
        {"Enter, then another tab", "JobNumber", 1}, {"another tab at once", "Company", 2},
        {"saved while typing", "Location", 3},       {"another window", "Contractor", 4},
        {"another window and back", "Engineer", 5},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.field);
        clickTab(TabForm::ProjectId);
        const QString name = QString("Name %1").arg(++n);
        typeInto(tab, c.field, name);
        if (c.leave == 0) QTest::keyClick(edit(c.field), Qt::Key_Tab);
        if (c.leave == 1) QTest::keyClick(edit(c.field), Qt::Key_Return);
        QApplication::processEvents();
        if (c.leave >= 4) {
            WindowRegistry::instance().show("Fx");
            QApplication::processEvents();
        }
        if (c.leave == 5) {
            WindowRegistry::instance().show("TabForm");
            QApplication::processEvents();
            EXPECT_EQ(edit(c.field)->text(), name);
        } else if (c.leave != 3) {
            clickTab(TabForm::Traffic);
        }
        const std::string file = programFile("Projects/edits" + std::to_string(n) + ".kvl");
        dialogs.inputs.push_back(file);
        mdi->action("MenuFileSaveAs")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(storedText(file, c.field), name.toStdString());
    }
}

}  // namespace

namespace {

// A project from elsewhere holds a text longer than a text box takes by default (32,767
// characters): its box shows it whole, a key at its end edits it there, and the save keeps every
// character, edited or not.
TEST_F(ProjectWindowEditsTest, AStoredTextOfAnyLengthGoesThroughItsBoxWhole) {
    const QString stored = QString(40002, QChar('a')) + QChar('z');
    struct Case {
        const char* what;
        const char* field;
        const char* typed;  // nullptr: BackSpace; "": no key
        QString saved;
    };
    const Case cases[] = {
        {"X typed at its end", "Agency", "X", stored + "X"},
        {"its last letter erased", "Agency", nullptr, stored.chopped(1)},
        {"left with no key", "Company", "", stored},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.field);
        const std::string file = makeProject("long" + std::to_string(++n) + ".kvl");
        {
            auto database = kv::db::Database::Open(file, {});
            database->Execute(
                "UPDATE Project SET SValue = ? WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
                {kv::vb::Variant(stored.toStdString()), kv::vb::Variant(std::string(c.field))});
            database->Close();
        }
        dialogs.inputs.push_back(file);
        mdi->action("MenuFileOpen")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return kv::store::ProjectFileName == file; },
                                    kvtest::kEventTimeoutMs));
        clickTab(TabForm::ProjectId);
        QLineEdit* box = edit(c.field);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->text() == stored; }, kvtest::kEventTimeoutMs))
            << "the box shows " << box->text().size() << " characters";
        ASSERT_NO_FATAL_FAILURE(clickInto(box));
        QTest::keyClick(box, Qt::Key_End);
        if (!c.typed) QTest::keyClick(box, Qt::Key_Backspace);
        if (c.typed) QTest::keyClicks(box, c.typed);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(box->text().size(), c.saved.size());
        mdi->action("MenuFileSave")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
        const std::string saved = storedText(file, c.field);
        EXPECT_EQ(saved.size(), static_cast<size_t>(c.saved.size()));
        EXPECT_TRUE(saved == c.saved.toStdString());
    }
}

// A long identification, a figure or a text, scrolls in its box: neither the box nor the project
// window grows, and the box and the saved project hold every character.
TEST_F(ProjectWindowEditsTest, ALongIdentificationLeavesTheWindowItsWidth) {
    QString digits;
    for (int i = 0; i < 200; ++i) digits += QChar('1' + i % 9);
    QString grouped = "1";
    while (grouped.size() < 200) grouped += ",234";
    QString words;
    while (words.size() < 200) words += "Department of Roads ";
    struct Case {
        const char* what;
        const char* field;
        QString typed;
    };
    const Case cases[] = {
        {"200 digits", "Agency", digits},
        {"a figure with separators", "Contractor", grouped},
        {"words", "Location", words.left(200)},
    };
    clickTab(TabForm::ProjectId);
    QWidget* frame = tab->subWindow();
    ASSERT_NE(frame, nullptr);
    const int windowWidth = frame->width();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit* box = edit(c.field);
        const int boxWidth = box->width();
        typeInto(tab, c.field, c.typed);
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != box; },
                                    kvtest::kEventTimeoutMs));
        QApplication::processEvents();
        EXPECT_EQ(frame->width(), windowWidth) << "the project window grew";
        EXPECT_EQ(box->width(), boxWidth) << "the box grew";
        EXPECT_EQ(box->text(), c.typed);
    }
    const std::string file = programFile("Projects/long identification.kvl");
    dialogs.inputs.push_back(file);
    mdi->action("MenuFileSaveAs")->trigger();
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(storedText(file, c.field), c.typed.toStdString());
    }
}

// A project whose identification holds a text of a million characters, far more than a box
// takes, opens with a note naming it; its box holds the text's first 65,536 characters only, so
// that it answers a key as any box does (one holding the whole text took seconds a key); the text
// is kept whole through a save unless an entry is typed over it.
TEST_F(ProjectWindowEditsTest, AHugeStoredTextIsToldAndItsBoxAnswersAtOnce) {
    const QString stored = QString(1 << 20, QChar('a')) + QChar('z');
    const int most = kv::store::kLongestBoxText;
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> keys;
        QString shownAfter;
        QString saved;
    };
    const Case cases[] = {
        {"a letter typed at the end of the box and erased",
         [](QLineEdit* box) {
             QTest::keyClick(box, Qt::Key_End);
             QTest::keyClick(box, Qt::Key_Backspace);
             QTest::keyClicks(box, "a");
         },
         stored.left(most), stored},
        {"a name typed over it",
         [](QLineEdit* box) {
             box->selectAll();
             QTest::keyClicks(box, "DOT");
         },
         "DOT", "DOT"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = makeProject("huge" + std::to_string(++n) + ".kvl");
        {
            auto database = kv::db::Database::Open(file, {});
            database->Execute(
                "UPDATE Project SET SValue = ? WHERE Name = 'Agency' AND Dim1 IS NULL AND Dim2 IS "
                "NULL",
                {kv::vb::Variant(stored.toStdString())});
            database->Close();
        }
        clickTab(TabForm::Traffic);
        dialogs.calls.clear();
        dialogs.inputs.push_back(file);
        mdi->action("MenuFileOpen")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return kv::store::ProjectFileName == file; },
                                    kvtest::kEventTimeoutMs));
        const std::vector<std::string> told = dialogs.Messages();
        const std::string note = told.size() == 1 ? told[0] : "";
        EXPECT_NE(note.find("longer than a box takes"), std::string::npos) << note;
        EXPECT_NE(note.find(": Project Identification, Agency."), std::string::npos) << note;
        clickTab(TabForm::ProjectId);
        QLineEdit* box = edit("Agency");
        EXPECT_TRUE(box->text() == stored.left(most)) << "shown " << box->text().size();
        ASSERT_NO_FATAL_FAILURE(clickInto(box));
        c.keys(box);
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(box->text() == c.shownAfter) << "shown " << box->text().size();
        dialogs.calls.clear();
        mdi->action("MenuFileSave")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
        EXPECT_TRUE(storedText(file, "Agency") == c.saved.toStdString())
            << "saved " << storedText(file, "Agency").size() << " characters";
    }
}

// What the user types into the project's identification is kept as typed, also when it reads
// as a number: it shows so on the page after another tab, an edit of it stores it unchanged, and
// the saved project holds it and shows it so when it is opened again.
TEST_F(ProjectWindowEditsTest, AnIdentificationThatReadsAsANumberStaysAsTyped) {
    QString digits;
    for (int i = 0; i < 150; ++i) digits += QChar('1' + i % 9);
    struct Case {
        const char* what;
        const char* field;
        QString typed;
    };
    const Case cases[] = {
        {"leading zeros", "Agency", "00042"},
        {"an exponent", "Location", "1E3"},
        {"a project description of digits", "JobNumber", "02134"},
        {"80 zeros", "Company", QString(80, QChar('0'))},
        {"150 digits", "Contractor", digits},
        {"a decimal with zeros", "Engineer", "0007.50"},
    };
    const auto expectShown = [&](const char* when) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + when);
            EXPECT_EQ(edit(c.field)->text().toStdString(), c.typed.toStdString());
        }
    };
    clickTab(TabForm::ProjectId);
    for (const Case& c : cases) {
        typeInto(tab, c.field, c.typed);
        QTest::keyClick(edit(c.field), Qt::Key_Tab);
        QApplication::processEvents();
    }
    clickTab(TabForm::Traffic);
    clickTab(TabForm::ProjectId);
    expectShown("after another tab");
    // An edit: a letter typed at the end and taken back, then Tab, stores what the box shows.
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(clickInto(edit(c.field)));
        QTest::keyClick(edit(c.field), Qt::Key_End);
        QTest::keyClicks(edit(c.field), "x");
        QTest::keyClick(edit(c.field), Qt::Key_Backspace);
        QTest::keyClick(edit(c.field), Qt::Key_Tab);
        QApplication::processEvents();
    }
    clickTab(TabForm::Traffic);
    clickTab(TabForm::ProjectId);
    expectShown("after an edit");
    const std::string file = programFile("Projects/typed.kvl");
    dialogs.inputs.push_back(file);
    mdi->action("MenuFileSaveAs")->trigger();
    QApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(storedText(file, c.field), c.typed.toStdString());
        EXPECT_TRUE(storedValue(file, c.field).isNull()) << "a text is stored as no number";
    }
    // Opened again, from a copy so that the program reads it anew.
    const std::string copy = programFile("Projects/typed copy.kvl");
    fs::copy_file(file, copy);
    dialogs.inputs.push_back(copy);
    mdi->action("MenuFileOpen")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kv::store::ProjectFileName == copy; },
                                kvtest::kEventTimeoutMs));
    clickTab(TabForm::Traffic);
    clickTab(TabForm::ProjectId);
    expectShown("after the project was opened again");
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
}

TEST_F(ProjectWindowEditsTest, F1OnAProjectIdFieldShowsItsHelp) {
    clickTab(TabForm::LifeCycleCosting);  // another field becomes the current one first
    QTest::mouseClick(edit("InterestRate"), Qt::LeftButton);
    clickTab(TabForm::ProjectId);
    for (const char* field : {"Agency", "Engineer"}) expectF1ShowsHelpOf(field);
}

// F1 on a page of the project window without fields helps with the field the user last worked
// in; before any, it asks for a field as the help button does when none is selected, and never
// names one of the window's hidden boxes.
TEST_F(ProjectWindowEditsTest, F1OnAPageWithoutFieldsNamesNoHiddenBox) {
    const struct {
        const char* what;
        int page;
        const char* workedIn;  // a Project ID field clicked first, or none
    } cases[] = {
        {"the product page after start-up", TabForm::Product, nullptr},
        {"the Traffic page", TabForm::Traffic, nullptr},
        {"the Lists page", TabForm::Lists, nullptr},
        {"the product page after Agency", TabForm::Product, "Agency"},
        {"the Reports page after Engineer", TabForm::Reports, "Engineer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.workedIn) {
            clickTab(TabForm::ProjectId);
            QTest::mouseClick(edit(c.workedIn), Qt::LeftButton);
            QApplication::processEvents();
        }
        clickTab(c.page);
        dialogs.calls.clear();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : static_cast<QWidget*>(tab), Qt::Key_F1);
        QApplication::processEvents();
        auto* help =
            dynamic_cast<kv::screens::HelpForm*>(WindowRegistry::instance().find("HelpForm"));
        if (!c.workedIn) {
            ASSERT_EQ(dialogs.calls.size(), 1u);
            EXPECT_EQ(dialogs.calls[0].text, "Please select field first.");
            EXPECT_EQ(dialogs.calls[0].title, "Help");
            EXPECT_EQ(help, nullptr);
            continue;
        }
        EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->hiddenText("FieldName")->text().toStdString(), c.workedIn);
        ASSERT_TRUE(WindowRegistry::instance().close("HelpForm"));
        QApplication::processEvents();
    }
}

// The disk of the program folder fills up while the user types the project's identification:
// each entry the work file cannot take is told, the box goes back to what is stored, and a save
// once the disk has room again tells which values the saved file lacks.
class ProjectWindowOnAFullDiskTest : public ProjectWindowEditsTest {
  protected:
    kvtest::DiskFaults faults;  // before the fixture opens the work file
};

TEST_F(ProjectWindowOnAFullDiskTest, AnEntryTheDiskRefusesIsNotShownAndTheSaveSaysSo) {
    const std::string file = programFile("Projects/full.kvl");
    clickTab(TabForm::ProjectId);
    typeInto(tab, "Agency", "Old agency");
    QTest::keyClick(edit("Agency"), Qt::Key_Tab);
    dialogs.inputs.push_back(file);
    mdi->action("MenuFileSaveAs")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(storedText(file, "Agency"), "Old agency");
    dialogs.calls.clear();

    faults.FillDiskForNewBlocks(kv::store::WorkFilePath());
    const QString longText(3000, QChar('A'));
    typeInto(tab, "Agency", longText);
    QTest::keyClick(edit("Agency"), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Messages().size() == size_t{1}; },
                                kvtest::kEventTimeoutMs));
    EXPECT_EQ(dialogs.Messages()[0],
              "The value of Agency could not be stored: database or disk is full.");
    EXPECT_EQ(edit("Agency")->text(), "Old agency") << "the box shows what is stored";

    typeInto(tab, "Company", longText);
    QTest::keyClick(edit("Company"), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Messages().size() == size_t{2}; },
                                kvtest::kEventTimeoutMs))
        << "each refused entry is told";
    EXPECT_EQ(dialogs.Messages()[1],
              "The value of Company could not be stored: database or disk is full.");
    EXPECT_EQ(edit("Company")->text(), "") << "the box shows what is stored";

    faults.FreeDisk();
    dialogs.calls.clear();
    mdi->action("MenuFileSave")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Messages().size() == size_t{1}; },
                                kvtest::kEventTimeoutMs));
    EXPECT_EQ(dialogs.Messages()[0], kv::store::UnstoredValuesMessage(file, {"Agency", "Company"}));
    EXPECT_EQ(storedText(file, "Agency"), "Old agency");
    EXPECT_EQ(storedText(file, "Company"), "");
    EXPECT_EQ(edit("Agency")->text(), "Old agency");

    // Told once: the next save has nothing to tell.
    dialogs.calls.clear();
    mdi->action("MenuFileSave")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(ProjectWindowEditsTest, F1OnTheFirstFieldTouchedAfterStartUpShowsItsHelp) {
    // Straight after start-up no field has been current yet: the help must not fall back to
    // the window's first control (a hidden state box).
    expectF1ShowsHelpOf("Agency");
}

}  // namespace

namespace {

// Every identification text of the page, from the program database: a paste of 100,000
// characters into its box, and a key typed into the box once it is full, are told naming the
// field and the length a box takes; the box keeps its first 65,536 characters, the paste being
// cut to them before the box takes it, and the project stores them when the box is left (Tab,
// then another page).
TEST_F(ProjectWindowEditsTest, AnEntryBeyondWhatABoxTakesIsTold) {
    const int most = kv::store::kLongestBoxText;
    std::vector<std::pair<std::string, std::string>> fields;  // name, description
    {
        auto rs = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT f.Name, v.\"Desc\" FROM Field f JOIN Variable v ON v.Name = f.Name WHERE "
            "f.Screen = 'InfForm' AND v.Format = '@' ORDER BY f.FieldOrder",
            kv::db::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext())
            fields.emplace_back(rs->Field(0).toString(), rs->Field(1).toString());
    }
    ASSERT_GE(fields.size(), 6u);
    clickTab(TabForm::ProjectId);
    const QString pasted = QString(100000, QChar('p'));
    int boxes = 0;
    for (const auto& [name, desc] : fields) {
        QLineEdit* box = edit(name.c_str());
        if (!box || !box->isVisibleTo(tab)) continue;  // kept, not edited on the page
        ++boxes;
        SCOPED_TRACE(name);
        const auto expectTold = [&, name = name, desc = desc](const char* what) {
            SCOPED_TRACE(what);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages().empty(); },
                                        kvtest::kEventTimeoutMs))
                << "nothing told; the box holds " << box->text().size();
            const std::string told = dialogs.Messages().front();
            EXPECT_EQ(dialogs.Messages().size(), 1u);
            EXPECT_NE(told.find(desc), std::string::npos) << told;
            EXPECT_NE(told.find("65,536"), std::string::npos) << told;
            EXPECT_EQ(box->text().size(), most);
        };
        ASSERT_NO_FATAL_FAILURE(clickInto(box));
        box->selectAll();
        QApplication::clipboard()->setText(pasted);
        dialogs.calls.clear();
        int handedTooMuch = 0;
        const QMetaObject::Connection counting =
            QObject::connect(box, &QLineEdit::inputRejected, [&] { ++handedTooMuch; });
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        expectTold("a paste of 100,000 characters");
        QObject::disconnect(counting);
        EXPECT_EQ(handedTooMuch, 0) << "the box was handed more than it takes";
        dialogs.calls.clear();
        ASSERT_NO_FATAL_FAILURE(clickInto(box));
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, "q");
        expectTold("a key typed into the full box");
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
        clickTab(TabForm::Traffic);
        const std::string stored = kv::store::GetProjectValueText(name, kv::vb::Null, kv::vb::Null);
        EXPECT_TRUE(stored == std::string(most, 'p')) << "stored " << stored.size();
        EXPECT_EQ(dialogs.Messages().size(), 1u) << "nothing else told on leaving";
        clickTab(TabForm::ProjectId);
    }
    EXPECT_GE(boxes, 6);
}

// A project whose long texts (more than a box takes) stand in a box and in grid cells: the note
// at opening names each grid text by its window, its column and its row, and says its cell holds
// it whole; only the box's text is said to show cut. The grid texts are one per text column of
// every grid, from the program database.
TEST_F(ProjectWindowEditsTest, TheNoteOfLongTextsNamesGridCellsByWindowColumnAndRow) {
    const std::string longText(kv::store::kLongestBoxText + 10, 'g');
    struct Cell {
        std::string name, column;
        bool alternatives;
    };
    std::vector<Cell> cells;
    {
        auto rs = kv::store::ProgramDatabase->OpenRecordset(
            "SELECT DISTINCT f.Name, v.\"Desc\", v.Dim2 IS NOT NULL FROM Field f JOIN Variable v "
            "ON v.Name = f.Name WHERE f.Class = 'C' AND v.Format = '@' ORDER BY f.Name",
            kv::db::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext())
            cells.push_back({rs->Field(0).toString(), rs->Field(1).toString(),
                             rs->Field(2).toDoubleOr(0) != 0});
    }
    ASSERT_GE(cells.size(), 5u);
    const std::string file = makeProject("long cells.kvl");
    {
        auto database = kv::db::Database::Open(file, {});
        database->Execute("UPDATE Project SET SValue = ? WHERE Name = 'Agency' AND Dim1 IS NULL",
                          {kv::vb::Variant(longText)});
        for (const Cell& c : cells) {
            database->Execute(
                "UPDATE Project SET SValue = ? WHERE Name = ? AND Dim1 = 4 AND (Dim2 IS NULL OR "
                "Dim2 = 1)",
                {kv::vb::Variant(longText), kv::vb::Variant(c.name)});
        }
        database->Close();
    }
    dialogs.calls.clear();
    dialogs.inputs.push_back(file);
    mdi->action("MenuFileOpen")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kv::store::ProjectFileName == file; },
                                kvtest::kEventTimeoutMs));
    const std::vector<std::string> told = dialogs.Messages();
    ASSERT_EQ(told.size(), 1u);
    const std::string& note = told[0];
    EXPECT_NE(note.find("Pavement Information (A), Pavement Item, row 4"), std::string::npos)
        << note;
    const size_t boxes = note.find("their boxes show the first");
    ASSERT_NE(boxes, std::string::npos) << note;
    const std::string boxSentence = note.substr(boxes, note.find('\n', boxes) - boxes);
    EXPECT_NE(boxSentence.find(": Project Identification, Agency."), std::string::npos)
        << boxSentence;
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        const std::string named = (c.alternatives ? " (A), " : ", ") + c.column + ", row 4";
        EXPECT_NE(note.find(named), std::string::npos) << note;
        EXPECT_EQ(boxSentence.find(c.name), std::string::npos) << "a grid text told as a box's";
        EXPECT_EQ(note.find(c.name + " 4"), std::string::npos) << "named by its variable";
    }
    EXPECT_NE(note.find("grid cells hold them whole"), std::string::npos) << note;
}

// The Project ID boxes, in their order, from the program database, with their captions.
struct ProjectIdBox {
    std::string name, caption;
};
std::vector<ProjectIdBox> ProjectIdBoxes() {
    std::vector<ProjectIdBox> boxes;
    auto rs = kv::store::ProgramDatabase->OpenRecordset(
        "SELECT f.Name, v.\"Desc\" FROM Field f JOIN Variable v ON v.Name = f.Name WHERE "
        "f.Screen = 'InfForm' ORDER BY f.Seq",
        kv::db::RecordsetType::Snapshot);
    for (; !rs->Eof(); rs->MoveNext())
        boxes.push_back({rs->Field(0).toString(), rs->Field(1).toString()});
    return boxes;
}

// A text typed into any Project ID box is stored when Tab leaves the box, wherever Tab takes the
// cursor (the next box, or the tab bar after the last one), not only at the next page or save.
TEST_F(ProjectWindowEditsTest, EveryProjectIdBoxStoresItsTextAtTab) {
    const std::vector<ProjectIdBox> boxes = ProjectIdBoxes();
    ASSERT_GE(boxes.size(), 6u);
    int typed = 0;
    for (const ProjectIdBox& b : boxes) {
        SCOPED_TRACE(b.name);
        QLineEdit* box = edit(b.name.c_str());
        ASSERT_NE(box, nullptr);
        clickTab(TabForm::ProjectId);
        // A box kept but never shown (State) takes no typing.
        if (!box->isVisible()) continue;
        ++typed;
        const QString text = QString::fromStdString("Green " + b.caption);
        ASSERT_NO_FATAL_FAILURE(typeInto(tab, b.name.c_str(), text));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return kv::store::GetProjectValueText(b.name, kv::vb::Null, kv::vb::Null) ==
                       text.toStdString();
            },
            kvtest::kEventTimeoutMs))
            << "stored " << kv::store::GetProjectValueText(b.name, kv::vb::Null, kv::vb::Null);
    }
    EXPECT_GE(typed, 6);
}

// The note at opening names each Project ID text longer than its box takes by the window and
// the caption the user sees, never by the variable behind the box.
TEST_F(ProjectWindowEditsTest, TheNoteOfLongTextsNamesProjectIdBoxesByWindowAndCaption) {
    const std::vector<ProjectIdBox> boxes = ProjectIdBoxes();
    ASSERT_GE(boxes.size(), 6u);
    const std::string file = makeProject("long identification.kvl");
    {
        auto database = kv::db::Database::Open(file, {});
        for (const ProjectIdBox& b : boxes)
            database->Execute(
                "UPDATE Project SET SValue = ? WHERE Name = ? AND Dim1 IS NULL AND Dim2 IS NULL",
                {kv::vb::Variant(std::string(kv::store::kLongestBoxText + 5, 'j')),
                 kv::vb::Variant(b.name)});
        database->Close();
    }
    dialogs.calls.clear();
    dialogs.inputs.push_back(file);
    mdi->action("MenuFileOpen")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kv::store::ProjectFileName == file; },
                                kvtest::kEventTimeoutMs));
    const std::vector<std::string> told = dialogs.Messages();
    ASSERT_EQ(told.size(), 1u);
    const std::string& note = told[0];
    for (const ProjectIdBox& b : boxes) {
        SCOPED_TRACE(b.name);
        EXPECT_NE(note.find("Project Identification, " + b.caption), std::string::npos) << note;
        if (b.name != b.caption)
            EXPECT_EQ(note.find(b.name), std::string::npos) << "named by its variable: " << note;
    }
}

}  // namespace
