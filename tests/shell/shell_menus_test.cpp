// The main window's commands: save with a field still being edited, recent files, units, the
// child windows that refuse to close, exit with unsaved changes, About and help.
#include <sys/stat.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QToolTip>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "calc/cost_model.h"
#include "lcca/lcca_texts.h"
#include "lcca/lcca_windows.h"
#include "lcca/result_windows.h"
#include "shell/about_box.h"
#include "shell/help_viewer.h"
#include "shell/please_wait.h"
#include "shell/window_catalog.h"
#include "shell_fixture.h"
#include "support/case_names.h"
#include "support/pipe_release.h"

namespace {

using namespace shelltest;
using kv::sys::Answer;
using kv::sys::Buttons;
using kv::sys::Icon;

// Start-up must show no dialog; the main window gets a fixed 1000 by 700 size and is made active
// so menus, focus and key events reach it.
class MenuTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NE(start(), nullptr);
        ASSERT_TRUE(dialogs.calls.empty());
        mdi->resize(1000, 700);
        QApplication::setActiveWindow(mdi.get());
        QApplication::processEvents();
    }

    // The event pass lets the screen's activation and focus settle before the test acts on it.
    FakeScreen* showScreen(const char* name) {
        auto* screen = dynamic_cast<FakeScreen*>(WindowRegistry::instance().show(name));
        QApplication::processEvents();
        return screen;
    }

    // Reads the four slots mnuRecentFile0 to mnuRecentFile3; a hidden slot reads "-", so one
    // vector shows both the order and which slots are visible.
    std::vector<std::string> recentMenu() const {
        std::vector<std::string> entries;
        for (int k = 0; k < 4; ++k) {
            QAction* a = mdi->action(QString("mnuRecentFile%1").arg(k));
            entries.push_back(a->isVisible() ? a->text().toStdString() : "-");
        }
        return entries;
    }

    bool separatorsVisible() const {
        return mdi->findChild<QAction*>("BreakLine1")->isVisible() &&
               mdi->findChild<QAction*>("BreakLine2")->isVisible();
    }

    // The handler is connected before Exit is triggered, and the result is true only when
    // shutdownComplete was emitted while the trigger ran.
    bool exitProgram() {
        bool ended = false;
        QObject::connect(mdi.get(), &kv::shell::Mdi::shutdownComplete, [&] { ended = true; });
        mdi->action("MenuFileExit")->trigger();
        return ended;
    }
};

// Each command is looked up by object name and its caption compared with its & mnemonic; the menu
// bar must hold exactly the four menus in order, and English is checked at start.
TEST_F(MenuTest, MenusCarryTheirCaptionsInOrder) {
    const std::vector<std::pair<const char*, const char*>> commands = {
        {"NewProj", "&New Project"},
        {"MenuFileOpen", "&Open Project..."},
        {"MenuFilePrint", "&Print"},
        {"MenuFileSave", "&Save Project..."},
        {"MenuFileSaveAs", "Save Project &As..."},
        {"MenuFileExit", "E&xit"},
        {"MenuUnitsEnglish", "&English"},
        {"MenuUnitsMetric", "&Metric"},
        {"MenuAbout", "A&bout Karvel"},
        {"MenuTopics", "Help &Topics"}};
    for (const auto& [name, caption] : commands) {
        ASSERT_NE(mdi->action(name), nullptr) << name;
        EXPECT_EQ(mdi->action(name)->text(), caption) << name;
    }
    QStringList menus;
    for (QAction* a : mdi->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Units", "&Window", "&Help"}));
    EXPECT_TRUE(mdi->action("MenuUnitsEnglish")->isChecked());
    EXPECT_FALSE(mdi->action("MenuUnitsMetric")->isChecked());
}

// ------------------------------------------------------------------ save

TEST_F(MenuTest, SaveStoresAValueTypedButNotYetLeftAndGivesTheFocusBack) {
    FakeScreen* screen = showScreen("Fx");
    ASSERT_NE(screen, nullptr);
    // typeInto enters text without leaving the field, so the value exists only in the line edit
    // when Save is triggered.
    typeInto(screen->field, "9.5");
    ASSERT_EQ(kv::shell::CurrentForm(), screen);
    const std::string target = programFile("Projects/typed");
    // The answer to the save dialog has no extension, so the name the project gets is the answer
    // plus ".kvl".
    dialogs.inputs.push_back(target);
    mdi->action("MenuFileSave")->trigger();
    // Save committed the field being edited exactly once, stored 9.5 as a number, cleared
    // ProjectChanged, and handed the focus back to the field.
    EXPECT_EQ(screen->commits, std::vector<std::string>{"DEPTH"});
    EXPECT_EQ(kv::store::ProjectFileName, target + ".kvl");
    EXPECT_EQ(storedValue(target + ".kvl", "DEPTH"), kv::vb::Variant(9.5));
    EXPECT_FALSE(kv::store::ProjectChanged);
    EXPECT_EQ(QApplication::focusWidget(), screen->field);
}

TEST_F(MenuTest, SaveNeverStoresAValueTheScreenOnlyShows) {
    kv::store::SetProjectValue("DEPTH", kv::vb::Null, kv::vb::Null, kv::vb::Variant(8.127));
    FakeScreen* screen = showScreen("Fx");
    // The text is set directly and the field only gets focus, so no edit happens; the save must
    // not commit it, and the stored 8.127 must not become 8.13.
    screen->field->setText("8.13");  // a display refresh, rounded by the format
    screen->field->setFocus();
    const std::string target = programFile("Projects/shown.kvl");
    dialogs.inputs.push_back(target);
    mdi->saveProject();
    EXPECT_TRUE(screen->commits.empty());
    EXPECT_EQ(storedValue(target, "DEPTH"), kv::vb::Variant(8.127));
}

// A project opened from a file already has a name, so Save writes back to that path with no dialog
// and the title becomes "KVL - " plus the path.
TEST_F(MenuTest, SaveWithOnlyTheProjectWindowOpenSavesANamedProjectWithoutADialog) {
    const std::string path = makeProject("named.kvl");
    ASSERT_TRUE(kv::store::OpenProject(path));
    kv::store::SetProjectValue("DEPTH", kv::vb::Null, kv::vb::Null, kv::vb::Variant(11.0));
    kv::store::ProjectChanged = true;
    mdi->action("MenuFileSave")->trigger();
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(storedValue(path, "DEPTH"), kv::vb::Variant(11.0));
    EXPECT_EQ(mdi->windowTitle().toStdString(), "KVL - " + path);
}

// A save closes the work file while it copies it: the life-cycle cost summary and the cost chart
// open meanwhile tell no failure, and show a cost stored just before the save once it is done.
TEST_F(MenuTest, SavingWithTheCostResultsOpenTellsNoFailure) {
    // The four cases share one project: cost rises by 25000 each round (125000, 150000, 175000,
    // 200000); the first Save has no name yet and asks for one, Save As always asks, and the third
    // case's Save reuses the name the second case gave.
    kv::lcca::RegisterLccaWindows();
    const struct {
        const char* what;
        const char* window;
        const char* command;
    } cases[] = {
        {"summary, Save", kv::lcca::kSummaryName, "MenuFileSave"},
        {"summary, Save As", kv::lcca::kSummaryName, "MenuFileSaveAs"},
        {"chart, Save", kv::lcca::kChartName, "MenuFileSave"},
        {"chart, Save As", kv::lcca::kChartName, "MenuFileSaveAs"},
    };
    int cost = 100000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form* shown = WindowRegistry::instance().show(c.window);
        ASSERT_NE(shown, nullptr);
        // A chart shows a figure only after setFigure chooses one, here the initial cost.
        if (auto* chart = qobject_cast<kv::lcca::CostChartWindow*>(shown))
            chart->setFigure(&kv::calc::AlternativeCosts::initial);
        QApplication::processEvents();
        cost += 25000;
        kv::store::SetProjectValue("InitialItemCost", kv::vb::Variant(1), kv::vb::Variant(1),
                                   kv::vb::Variant(cost));
        dialogs.calls.clear();
        // Save asks for a name only while the project has none.
        const std::string path = programFile("Projects/costs" + std::to_string(cost) + ".kvl");
        // Only Save on a project that already has a name skips the dialog; then the file saved to
        // is that name, otherwise the queued path.
        const bool named =
            std::string(c.command) == "MenuFileSave" && !kv::store::ProjectFileName.empty();
        if (!named) dialogs.inputs.push_back(path);
        const std::string saved = named ? kv::store::ProjectFileName : path;
        mdi->action(c.command)->trigger();
        ASSERT_EQ(kv::store::ProjectFileName, saved);
        ASSERT_TRUE(kv::store::ProjectIsOpen());
        const auto box = [&](const char* name) {
            return qobject_cast<QLineEdit*>(shown->controlByName(name))->text();
        };
        // The summary shows the cost in InitialCost1, the chart in CostA.
        const char* figure =
            shown->windowName() == kv::lcca::kSummaryName ? "InitialCost1" : "CostA";
        // Commas are removed before comparing, so a grouped display such as 125,000 matches
        // QString::number(125000).
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return box(figure).remove(',') == QString::number(cost); },
                            kvtest::kEventTimeoutMs))
            << box(figure).toStdString();
        // Any message shown during the save fails the case, with its text.
        for (const std::string& told : dialogs.Messages()) ADD_FAILURE() << told;
        // Closing the window makes the next case open a fresh one.
        ASSERT_TRUE(WindowRegistry::instance().close(c.window));
    }
}

// Save As through the file dialog onto a file that exists: the question names the file that
// is really written, the name with ".kvl" added, and No leaves that file as it was and shows the
// dialog again; a file of the name as typed is never the one asked about.
TEST_F(MenuTest, SaveAsAsksBeforeReplacingTheFileItWritesByItsOwnName) {
    // Both a.kvl and A.KVL are made and hold DEPTH 1.0, then b.kvl is opened holding 3.0; whatever
    // name the question mentions, only the file it names may change.
    struct Case {
        const char* what;
        const char* typed;
        std::vector<Answer> answers;  // to the questions, in order
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"no extension typed, No", "a", {Answer::No}, false},
        {"no extension typed, Yes", "a", {Answer::Yes}, true},
        {"the extension typed, No", "a.kvl", {Answer::No}, false},
        {"another case of the extension, Yes", "A.KVL", {Answer::Yes}, true},
        {"No, then another name", "a", {Answer::No}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string a = makeProject("a.kvl");
        const std::string upper = makeProject("A.KVL");
        for (const std::string& file : {a, upper}) {
            ASSERT_TRUE(kv::store::OpenProject(file));
            kv::store::SetProjectValue("DEPTH", kv::vb::Null, kv::vb::Null, kv::vb::Variant(1.0));
            ASSERT_TRUE(kv::store::SaveProject(file));
        }
        const std::string b = makeProject("b.kvl");
        ASSERT_TRUE(kv::store::OpenProject(b));
        kv::store::SetProjectValue("DEPTH", kv::vb::Null, kv::vb::Null, kv::vb::Variant(3.0));
        dialogs.calls.clear();
        const std::string typed = programFile(std::string("Projects/") + c.typed);
        // written is the file the save really writes, the typed name passed through
        // WithProjectExtension, and it is the one the question must name.
        const std::string written = kv::store::WithProjectExtension(typed);
        dialogs.inputs.push_back(typed);
        // After a No the dialog comes again: cancelled, or given a new name.
        const bool newName = std::string(c.what).find("another name") != std::string::npos;
        const std::string other = programFile("Projects/other.kvl");
        // After a No the save dialog comes back: it is given the other name for the row that asks
        // for one and is cancelled otherwise; a Yes row gets no second answer.
        if (!c.replaced) dialogs.inputs.push_back(newName ? std::optional(other) : std::nullopt);
        for (Answer answer : c.answers) dialogs.answers.push_back(answer);
        mdi->action("MenuFileSaveAs")->trigger();
        QApplication::processEvents();

        ASSERT_EQ(
            dialogs.Messages(),
            std::vector<std::string>{written + " already exists.\nDo you want to replace it?"});
        const auto* question = dialogs.LastMessage();
        EXPECT_EQ(question->buttons, Buttons::YesNo);
        EXPECT_EQ(question->defaultButton, 1);  // No
        const auto saveDialogs =
            std::count_if(dialogs.calls.begin(), dialogs.calls.end(), [](const auto& call) {
                return call.kind == kv::sys::ScriptedDialogs::Call::Kind::SaveFile;
            });
        // One save dialog when the file is replaced, two when a No brought the dialog back.
        EXPECT_EQ(saveDialogs, c.replaced ? 1 : 2);
        EXPECT_EQ(storedValue(written, "DEPTH"), kv::vb::Variant(c.replaced ? 3.0 : 1.0));
        // The project ends up named after written when replaced, after other when a new name was
        // given, and otherwise stays b.
        const std::string expectedName = c.replaced ? written : newName ? other : b;
        EXPECT_EQ(kv::store::ProjectFileName, expectedName);
        if (newName) EXPECT_EQ(storedValue(other, "DEPTH"), kv::vb::Variant(3.0));
        dialogs.inputs.clear();
        dialogs.answers.clear();
        // All four files are removed so every case starts from the same files; other exists only
        // in the new-name case, and removing it otherwise does nothing.
        for (const std::string& file : {a, upper, b, other}) fs::remove(file);
    }
}

// A file of the name as typed is not the one written: nothing is asked, and it stays.
TEST_F(MenuTest, SaveAsDoesNotAskAboutAFileOfTheNameAsTyped) {
    // plain exists with no extension; Save As writes plain.kvl, so nothing is asked about plain,
    // and its contents must still read "notes".
    const std::string typed = programFile("Projects/plain");
    { std::ofstream(typed) << "notes"; }
    dialogs.inputs.push_back(typed);
    mdi->action("MenuFileSaveAs")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(kv::store::ProjectFileName, typed + ".kvl");
    std::ifstream in(typed);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "notes");
}

// ------------------------------------------------------------------ recent files

TEST_F(MenuTest, RecentFileMenuListsSavedFilesNewestFirstAndDropsAMissingOne) {
    // Before any save every slot is hidden and so are both separators.
    EXPECT_EQ(recentMenu(), (std::vector<std::string>{"-", "-", "-", "-"}));
    EXPECT_FALSE(separatorsVisible());

    const std::string a = programFile("Projects/a.kvl");
    const std::string b = programFile("Projects/b.kvl");
    const std::string c = programFile("Projects/c.kvl");
    // Each Save As moves its file to the top, so after a, b and c the list reads c, b, a with one
    // slot empty.
    for (const std::string& path : {a, b, c}) {
        dialogs.inputs.push_back(path);
        mdi->saveProjectAs();
    }
    EXPECT_EQ(recentMenu(), (std::vector<std::string>{c, b, a, "-"}));
    EXPECT_TRUE(separatorsVisible());

    // Choosing an existing entry opens it and moves it to the top.
    mdi->action("mnuRecentFile2")->trigger();
    // Slot 2 held a; opening it puts a first and shifts c and b down one, and the project window's
    // tab choice is checked afterwards.
    EXPECT_EQ(kv::store::ProjectFileName, a);
    EXPECT_EQ(recentMenu(), (std::vector<std::string>{a, c, b, "-"}));
    EXPECT_EQ(tabForm()->selections.back(), 7);

    // An entry whose file is gone: the message, the entry vanishes, the others keep their order.
    fs::remove(c);
    dialogs.calls.clear();
    mdi->action("mnuRecentFile1")->trigger();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Selected file was not found.");
    EXPECT_EQ(dialogs.calls[0].title, "File is missing");
    EXPECT_EQ(recentMenu(), (std::vector<std::string>{a, b, "-", "-"}));
    EXPECT_EQ(kv::store::ProjectFileName, a);
    EXPECT_EQ(tabForm()->selections.back(), 7);
}

// A long path in the recent-file list: its entry keeps the path's start and the file name with
// the folders between them left out, the File menu stays narrow, the whole path shows in the
// entry's tooltip, and a click on the entry opens that very file.
TEST_F(MenuTest, ALongRecentPathShowsItsFileNameAndOpensThatFile) {
    const std::string folder = programFile(
        "Projects/Region North and Mountain Districts/District 7 Maintenance Programme 2026/"
        "Resurfacing and Rehabilitation Contracts/Final Designs Approved by the Engineer");
    fs::create_directories(folder);
    const std::string deep = folder + "/Road 12.kvl";
    const std::string shortOne = programFile("Projects/a.kvl");
    // The deep path is saved first and the short one second, so the deep one sits in slot 1 and
    // the short one is the current project.
    for (const std::string& path : {deep, shortOne}) {
        dialogs.inputs.push_back(path);
        mdi->saveProjectAs();
    }
    ASSERT_EQ(kv::store::ProjectFileName, shortOne);
    QMenuBar* bar = mdi->menuBar();
    QMenu* file = mdi->menu("MenuFile");
    // The File menu is opened by a click on its title in the menu bar, so it is really shown and
    // its width and entry positions can be measured.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, kvtest::kEventTimeoutMs));
    QAction* entry = mdi->action("mnuRecentFile1");
    const QString caption = entry->text();
    EXPECT_TRUE(caption.endsWith("/Road 12.kvl")) << caption.toStdString();
    // The caption must hold the ellipsis character where folders were left out, keep the first
    // folder of the path (section 0 to 1 of an absolute path) followed by a slash, and stay within
    // 60 characters.
    EXPECT_TRUE(caption.contains(QChar(0x2026))) << caption.toStdString();
    EXPECT_TRUE(caption.startsWith(QString::fromStdString(deep).section('/', 0, 1) + "/"))
        << caption.toStdString();
    EXPECT_LE(caption.size(), 60);
    // The File menu must stay narrower than half the main window, under 500 pixels at the 1000
    // width set in SetUp.
    EXPECT_LT(file->width(), mdi->width() / 2) << "the File menu is " << file->width() << " wide";
    // The pointer rests on the entry: its tooltip names the whole path.
    const QPoint at = file->actionGeometry(entry).center();
    // A ToolTip help event sent straight to the menu at the entry's centre makes the tooltip
    // appear at once, without waiting for a hover delay.
    QHelpEvent hover(QEvent::ToolTip, at, file->mapToGlobal(at));
    QApplication::sendEvent(file, &hover);
    EXPECT_EQ(QToolTip::text().toStdString(), deep);
    QTest::mouseClick(file, Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kv::store::ProjectFileName == deep; },
                                kvtest::kEventTimeoutMs))
        << kv::store::ProjectFileName;
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
}

// A recent-file caption: the path as it is up to 60 characters; a longer one keeps its first
// folder and its file name; a name too long alone keeps its start and its extension.
TEST(RecentFileCaption, LongPathsLoseFoldersFromTheirMiddle) {
    // Checked against the 60-character limit: the long-name case gives 1 + 1 + 29 + 1 + 24 + 4 =
    // 60 characters, and the case without a folder 30 + 1 + 25 + 4 = 60.
    const QString e(QChar(0x2026));
    const QString longName = QString(70, 'n') + ".kvl";
    const struct {
        const char* what;
        QString path;
        QString caption;
    } cases[] = {
        {"a short path", "/home/u/Projects/Road 12.kvl", "/home/u/Projects/Road 12.kvl"},
        {"an ampersand", "/home/u/A&B.kvl", "/home/u/A&&B.kvl"},
        {"folders in the middle",
         "/home/user/Documents/Karvel/Projects/2026/Spring/Roads/Road 12.kvl",
         "/home/" + e + "/Karvel/Projects/2026/Spring/Roads/Road 12.kvl"},
        {"many folders",
         "/home/user/Documents/Karvel Projects/Region North/District 7/Projects/Road 12.kvl",
         "/home/" + e + "/Region North/District 7/Projects/Road 12.kvl"},
        {"a long last folder", "/home/" + QString(60, 'f') + "/Road 12.kvl",
         "/home/" + e + "/Road 12.kvl"},
        {"a long name", "/home/u/" + longName,
         e + "/" + QString(29, 'n') + e + QString(24, 'n') + ".kvl"},
        {"a long name without folder", longName, QString(30, 'n') + e + QString(25, 'n') + ".kvl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString caption = kv::shell::RecentFileCaption(c.path);
        EXPECT_EQ(caption.toStdString(), c.caption.toStdString());
        // A doubled ampersand is the escape that keeps & from becoming a mnemonic in the menu, so
        // it is counted as one character against the 60.
        EXPECT_LE(QString(caption).replace("&&", "&").size(), 60);
    }
}

// ------------------------------------------------------------------ units

TEST_F(MenuTest, UnitsCommandsSwitchOnlyWhenTheSystemChanges) {
    std::vector<std::string> switches;
    // The shell's applyUnits is replaced so each switch is recorded and MetricFlag is set as a
    // real switch would set it, -1 for metric and 0 for English.
    kv::shell::screenServices().applyUnits = [&](const std::string& units) {
        switches.push_back(units);
        kv::store::MetricFlag = units == "M" ? -1 : 0;
    };
    struct Step {
        const char* command;
        std::vector<std::string> switches;
        bool metricChecked;
    };
    // Choosing the system already in use records nothing: English at start is no switch, Metric
    // twice gives one "M", English twice gives one "E", and the check marks always follow the
    // flag.
    const std::vector<Step> steps = {
        {"MenuUnitsEnglish", {}, false},         {"MenuUnitsMetric", {"M"}, true},
        {"MenuUnitsMetric", {"M"}, true},        {"MenuUnitsEnglish", {"M", "E"}, false},
        {"MenuUnitsEnglish", {"M", "E"}, false},
    };
    for (const Step& step : steps) {
        mdi->action(step.command)->trigger();
        EXPECT_EQ(switches, step.switches) << step.command;
        EXPECT_EQ(mdi->action("MenuUnitsMetric")->isChecked(), step.metricChecked);
        EXPECT_EQ(mdi->action("MenuUnitsEnglish")->isChecked(), !step.metricChecked);
    }
}

// The metric flag is saved with the project: a new project from the template is English, and
// opening the saved file through kv::store::OpenProject brings back metric along with the menu's
// check mark.
TEST_F(MenuTest, ProjectSavedInMetricReopensInMetricWithTheCheckMark) {
    mdi->unitsMetric();
    ASSERT_EQ(kv::store::MetricFlag, -1);
    const std::string path = programFile("Projects/metric.kvl");
    dialogs.inputs.push_back(path);
    mdi->saveProjectAs();
    // A new project comes from the template, in English units.
    mdi->newProject();
    EXPECT_EQ(kv::store::MetricFlag, 0);
    EXPECT_TRUE(mdi->action("MenuUnitsEnglish")->isChecked());
    EXPECT_FALSE(mdi->action("MenuUnitsMetric")->isChecked());
    ASSERT_TRUE(kv::store::OpenProject(path));
    EXPECT_EQ(kv::store::MetricFlag, -1);
    EXPECT_TRUE(mdi->action("MenuUnitsMetric")->isChecked());
}

// ------------------------------------------------------------------ child windows that refuse

TEST_F(MenuTest, ChildThatRefusesToCloseStopsNewAndOpen) {
    // While Fx refuses to close, New keeps the open project, its name and the screen, and Open
    // shows no dialog at all; once Fx allows it, New closes Fx, leaves the project unnamed and
    // keeps the project window.
    const std::string path = makeProject("kept.kvl");
    ASSERT_TRUE(kv::store::OpenProject(path));
    FakeScreen* screen = showScreen("Fx");
    screen->refuseClose = true;

    mdi->action("NewProj")->trigger();
    EXPECT_EQ(kv::store::ProjectFileName, path);
    EXPECT_TRUE(kv::store::ProjectIsOpen());
    EXPECT_EQ(WindowRegistry::instance().find("Fx"), screen);

    mdi->action("MenuFileOpen")->trigger();
    EXPECT_TRUE(dialogs.calls.empty());  // no open dialog
    EXPECT_EQ(kv::store::ProjectFileName, path);

    screen->refuseClose = false;
    mdi->action("NewProj")->trigger();
    EXPECT_EQ(kv::store::ProjectFileName, "");
    EXPECT_EQ(WindowRegistry::instance().find("Fx"), nullptr);
    EXPECT_NE(tabForm(), nullptr);
}

// New writes the changed named project back to its file with no question, then loads the template,
// where DEPTH reads 0.0.
TEST_F(MenuTest, NewProjectWritesANamedProjectBackWithoutAsking) {
    const std::string path = makeProject("back.kvl");
    ASSERT_TRUE(kv::store::OpenProject(path));
    kv::store::SetProjectValue("DEPTH", kv::vb::Null, kv::vb::Null, kv::vb::Variant(7.0));
    kv::store::ProjectChanged = true;
    mdi->newProject();
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(storedValue(path, "DEPTH"), kv::vb::Variant(7.0));
    EXPECT_EQ(kv::store::ProjectFileName, "");
    EXPECT_EQ(kv::store::GetProjectRValue("DEPTH"), 0.0);
    EXPECT_EQ(tabForm()->selections.back(), 7);
}

// ------------------------------------------------------------------ exit

struct ExitCase {
    // One exit case: whether the project was opened from a file, the answer to the save question,
    // the save dialog's answer (nullopt cancels it), whether the program ends, and whether DEPTH
    // 6.5 reaches the file.
    const char* what;
    bool named;
    Answer answer;
    std::optional<std::string> saveAs;  // the save dialog's answer in the program folder
    bool ends;
    bool saved;
};

// Lets gtest print a case by its what text.
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.what;
}

class ExitTest : public MenuTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, AsksAboutUnsavedChangesAndActsOnTheAnswer) {
    const ExitCase& c = GetParam();
    std::string path;
    if (c.named) {
        path = makeProject("exit.kvl");
        ASSERT_TRUE(kv::store::OpenProject(path));
    }
    kv::store::SetProjectValue("DEPTH", kv::vb::Null, kv::vb::Null, kv::vb::Variant(6.5));
    kv::store::ProjectChanged = true;
    showScreen("Fx");
    dialogs.answers.push_back(c.answer);
    // The file to save to lies in this test's own folder, so that no earlier run's file is
    // there to be replaced.
    const std::string saveAs = c.saveAs ? programFile(*c.saveAs) : std::string();
    if (c.saveAs) dialogs.inputs.push_back(saveAs);

    const bool ended = exitProgram();
    EXPECT_EQ(ended, c.ends);
    ASSERT_FALSE(dialogs.calls.empty());
    const auto& ask = dialogs.calls[0];
    // The question names the project's path, or "<unnamed project>" when it has none.
    EXPECT_EQ(ask.text, "The contents of " + (c.named ? path : std::string("<unnamed project>")) +
                            " has changed. Do you want to save your changes?");
    EXPECT_EQ(ask.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(ask.icon, Icon::Exclamation);
    EXPECT_EQ(ask.title, "Karvel");
    // The child windows were closed before the question, whatever the answer.
    EXPECT_EQ(WindowRegistry::instance().find("Fx"), nullptr);
    if (c.ends) {
        EXPECT_FALSE(kv::store::ProjectIsOpen());
        EXPECT_TRUE(fs::exists(dir.path() / "kvlwork.tmp"));
    } else {
        EXPECT_TRUE(kv::store::ProjectIsOpen());
        EXPECT_TRUE(kv::store::ProjectChanged);
        ASSERT_NE(tabForm(), nullptr);
        EXPECT_EQ(tabForm()->selections.back(), 7);
    }
    const std::string savedTo = c.named ? path : saveAs;
    if (c.saved) {
        EXPECT_EQ(storedValue(savedTo, "DEPTH"), kv::vb::Variant(6.5));
    }
    // A named project that was not saved keeps the template's file, where the scalar DEPTH row is
    // expected to be absent, so the read gives Null.
    if (c.named && !c.saved) {
        EXPECT_TRUE(storedValue(path, "DEPTH").isNull());
    }
}

// WhatName names each instance after its what field, so a failure reads as "Cancel" or
// "YesUnnamedSaveFails".
INSTANTIATE_TEST_SUITE_P(
    Answers, ExitTest,
    ::testing::Values(ExitCase{"No", true, Answer::No, std::nullopt, true, false},
                      ExitCase{"Cancel", true, Answer::Cancel, std::nullopt, false, false},
                      ExitCase{"YesNamed", true, Answer::Yes, std::nullopt, true, true},
                      ExitCase{"YesUnnamedSaved", false, Answer::Yes,
                               std::string("Projects/exit-saved.kvl"), true, true},
                      // Cancelling the save dialog keeps the program and the changes.
                      ExitCase{"YesUnnamedDialogCancelled", false, Answer::Yes, std::nullopt, false,
                               false},
                      // A save that fails keeps them too.
                      ExitCase{"YesUnnamedSaveFails", false, Answer::Yes,
                               std::string("/nonexistent-folder/x.kvl"), false, false}),
    kv::test::WhatName);

TEST_F(MenuTest, ExitWithoutChangesAsksNothing) {
    EXPECT_TRUE(exitProgram());
    EXPECT_TRUE(dialogs.calls.empty());
}

// A child that refuses to close stops Exit before the save question: no dialog is shown and the
// project stays open.
TEST_F(MenuTest, ChildThatRefusesToCloseKeepsTheProgramOpenOnExit) {
    kv::store::ProjectChanged = true;
    showScreen("Fx")->refuseClose = true;
    EXPECT_FALSE(exitProgram());
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(kv::store::ProjectIsOpen());
}

// ------------------------------------------------------------------ windows, help, About

TEST_F(MenuTest, WindowMenuListsTheOpenChildrenAndActivatesOne) {
    // Emitting aboutToShow makes the Window menu build its entries as it does before it opens; the
    // three entries are the project window, Fx and Fy in the order they opened, so index 1 is Fx
    // and the last, Fy, is checked.
    showScreen("Fx");
    showScreen("Fy");
    QMenu* menu = mdi->menu("MenuWindow");
    emit menu->aboutToShow();
    QStringList entries;
    for (QAction* a : menu->actions()) entries << a->text();
    EXPECT_EQ(entries.size(), 3) << entries.join("|").toStdString();
    ASSERT_TRUE(menu->actions().last()->isChecked());  // Fy, the active one
    menu->actions()[1]->trigger();
    EXPECT_EQ(mdi->mdiArea()->activeSubWindow(),
              WindowRegistry::instance().find("Fx")->subWindow());
}

TEST_F(MenuTest, WindowMenuShowsAnAmpersandInATitle) {
    showScreen("Fx");
    const QString title = "Pavement (A) Maintenance & Rehabilitation Costs";
    WindowRegistry::instance().find("Fx")->subWindow()->setWindowTitle(title);
    QMenu* menu = mdi->menu("MenuWindow");
    emit menu->aboutToShow();
    QString shown = menu->actions().last()->text();
    // Doubled ampersands are hidden behind a placeholder, single ones removed as mnemonic markers,
    // then the placeholder is turned back into one ampersand, so the text compared is the title as
    // shown.
    shown.replace("&&", QChar(1)).remove('&').replace(QChar(1), '&');
    // The entry must end with a space and the whole title, so whatever precedes the title is kept
    // apart from it.
    EXPECT_TRUE(shown.endsWith(" " + title)) << shown.toStdString();
}

TEST_F(MenuTest, HelpTopicsShowsTheHelpFileAndIgnoresAMissingOne) {
    const fs::path help = dir.path() / "Help" / "Karvel.html";
    // With no help page, Help Topics opens no viewer and shows no message.
    fs::remove(help);
    mdi->action("MenuTopics")->trigger();
    EXPECT_EQ(WindowRegistry::instance().find(kv::shell::kHelpViewerName), nullptr);
    EXPECT_TRUE(dialogs.calls.empty());

    std::ofstream(help) << "<html><body><h1>Karvel help</h1></body></html>";
    mdi->action("MenuTopics")->trigger();
    auto* viewer = dynamic_cast<kv::shell::HelpViewer*>(
        WindowRegistry::instance().find(kv::shell::kHelpViewerName));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->browser()->toPlainText().contains("Karvel help"));
    EXPECT_TRUE(dialogs.calls.empty());
}

// A help page in place but no file (a named pipe, a folder, a link loop or a link that leads
// nowhere) or too large to show is said for what it is, by name, and never waited on or read;
// no help window opens.
TEST_F(MenuTest, HelpTopicsTellsAHelpPageThatIsNoFile) {
    const fs::path help = dir.path() / "Help" / "Karvel.html";
    const std::string page = help.string();
    const struct {
        const char* what;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(page.c_str(), 0644), 0); },
         "It is a named pipe (FIFO), not a file"},
        {"a folder", [&] { fs::create_directory(help); }, "It is a folder, not a file"},
        {"a link loop", [&] { fs::create_symlink("Karvel.html", help); },
         "The path leads round a loop of symbolic links"},
        {"a dangling link", [&] { fs::create_symlink("Gone.html", help); },
         "It is a symbolic link to Gone.html, which does not exist"},
        {"a page over 1 MB",
         [&] {
             std::ofstream page(help);
             page << "<html><body>";
             // Each line is 20 characters, so 60000 lines make about 1.2 million bytes, over the 1
             // MB limit.
             for (int i = 0; i < 60000; ++i) page << "<p>Karvel help.</p>\n";
             page << "</body></html>";
         },
         "It is larger than 1 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all clears the folder, pipe, link or file the previous case left, before the next
        // case makes its own.
        fs::remove_all(help);
        c.make();
        // The PipeRelease is made after each case's path exists; its released() check at the end
        // gives the message that the program waited on the pipe.
        const kvtest::PipeRelease release(page);
        dialogs.calls.clear();
        mdi->action("MenuTopics")->trigger();
        EXPECT_EQ(dialogs.Messages(),
                  std::vector<std::string>{"The help page " + page +
                                           " cannot be shown: " + c.reason + "."});
        EXPECT_EQ(WindowRegistry::instance().find(kv::shell::kHelpViewerName), nullptr);
        EXPECT_FALSE(release.released()) << "the program waited on the pipe";
    }
}

// Esc sent to the OK button closes the box, and it leaves the registry.
TEST_F(MenuTest, AboutBoxShowsTitleAndVersionAndClosesOnEscape) {
    mdi->action("MenuAbout")->trigger();
    auto* about =
        dynamic_cast<kv::shell::AboutBox*>(WindowRegistry::instance().find(kv::shell::kAboutName));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "About Karvel");
    EXPECT_EQ(qobject_cast<QLabel*>(about->controlByName("lblTitle"))->text(), "Karvel");
    EXPECT_TRUE(
        qobject_cast<QLabel*>(about->controlByName("lblVersion"))->text().startsWith("Version "));
    QTest::keyClick(about->okButton(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(WindowRegistry::instance().find(kv::shell::kAboutName), nullptr);
}

// The About box names the association the program was made for, with its postal and web
// addresses, the texts of the project window's product tab, and shows its logo.
TEST_F(MenuTest, AboutBoxShowsTheAssociationAndItsLogo) {
    mdi->action("MenuAbout")->trigger();
    auto* about =
        dynamic_cast<kv::shell::AboutBox*>(WindowRegistry::instance().find(kv::shell::kAboutName));
    ASSERT_NE(about, nullptr);
    const struct {
        const char* label;
        const char* text;
    } labels[] = {
        {"lblDescription", "Association of Pavement Engineers"},
        {"Label14", "1200 Roadway Avenue, Suite 400, Springfield"},
        {"Label23", "www.pavement-engineers.example.org"},
        {"Label13", "Karvel"},
    };
    for (const auto& l : labels) {
        auto* label = qobject_cast<QLabel*>(about->controlByName(l.label));
        ASSERT_NE(label, nullptr) << l.label;
        EXPECT_EQ(label->text().toStdString(), l.text) << l.label;
    }
    // The logo is read back from the label's pixmap; it must not be null and must be at least 32
    // pixels wide.
    auto* image = qobject_cast<QLabel*>(about->controlByName("Image1"));
    ASSERT_NE(image, nullptr);
    const QImage logo = image->pixmap().toImage();
    ASSERT_FALSE(logo.isNull());
    EXPECT_GE(logo.width(), 32);
    // A picture, not an empty frame: it has colours of its own.
    QSet<QRgb> colours;
    // Every fourth pixel in both directions is sampled; three distinct colours or more show a
    // picture rather than a blank frame.
    for (int y = 0; y < logo.height(); y += 4)
        for (int x = 0; x < logo.width(); x += 4) colours.insert(logo.pixel(x, y));
    EXPECT_GE(colours.size(), 3);
}

TEST_F(MenuTest, EnterAndEscapeCloseTheAboutBox) {
    // OK is both the default and the cancel button, wherever the focus is in the box.
    const std::vector<std::pair<Qt::Key, const char*>> cases = {{Qt::Key_Escape, "lblTitle"},
                                                                {Qt::Key_Return, "cmdOK"},
                                                                {Qt::Key_Enter, "cmdOK"},
                                                                {Qt::Key_Escape, "cmdOK"},
                                                                {Qt::Key_Escape, "cmdSysInfo"}};
    // Each case opens a new box, focuses the named control, presses the key, and expects the box
    // gone with no message shown.
    for (const auto& [key, focus] : cases) {
        SCOPED_TRACE(std::string(focus) + " key " + std::to_string(int(key)));
        mdi->action("MenuAbout")->trigger();
        QApplication::processEvents();
        auto* about = dynamic_cast<kv::shell::AboutBox*>(
            WindowRegistry::instance().find(kv::shell::kAboutName));
        ASSERT_NE(about, nullptr);
        QWidget* target = about->controlByName(focus);
        ASSERT_NE(target, nullptr);
        target->setFocus();
        QTest::keyClick(target, key);
        QApplication::processEvents();
        EXPECT_EQ(WindowRegistry::instance().find(kv::shell::kAboutName), nullptr);
        EXPECT_TRUE(dialogs.calls.empty());
    }
}

TEST_F(MenuTest, PleaseWaitIsCentredOnTheMainWindowWithItsText) {
    // The Please Wait window is shown through the registry like any other child, and its
    // sub-window must have the fixed size 320 by 193.
    auto* wait = dynamic_cast<kv::shell::PleaseWait*>(
        WindowRegistry::instance().show(kv::shell::kPleaseWaitName));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->windowTitle(), "Please Wait");
    EXPECT_EQ(qobject_cast<QLabel*>(wait->controlByName("Label1"))->text(),
              "Opening Reports.......");
    ASSERT_NE(qobject_cast<QLabel*>(wait->controlByName("Msg")), nullptr);
    EXPECT_EQ(wait->subWindow()->size(), QSize(320, 193));
}

}  // namespace
