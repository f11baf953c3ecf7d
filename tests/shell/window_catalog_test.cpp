// The window catalog: every window that a launcher, button or menu opens by name is registered,
// and every registered window opens offscreen and closes through its frame's close box.
#include "shell/window_catalog.h"

#include <QMdiSubWindow>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "gestures_fixture.h"
#include "shell/shell_services.h"
#include "shell/tab_form.h"

namespace kvtest {
namespace {

namespace fs = std::filesystem;

// The folders whose code opens windows by name.
constexpr const char* kWindowFolders[] = {"screens",    "design",       "traffic",
                                          "evaluation", "overlay",      "lcca",
                                          "reports",    "crosssection", "shell"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> SourceFiles() {
    std::vector<fs::path> files;
    for (const char* folder : kWindowFolders) {
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(KV_TEST_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".cpp" || ext == ".h") files.push_back(entry.path());
        }
    }
    return files;
}

// Every text constant of the code by its name (a name defined twice keeps both texts).
std::multimap<QString, QString> TextConstants(const std::vector<fs::path>& files) {
    static const QRegularExpression constant(
        R"re(constexpr\s+const\s+char\s*\*\s*(?:const\s+)?(k\w+)\s*=\s*"([^"]*)")re");
    std::multimap<QString, QString> constants;
    for (const fs::path& file : files) {
        const QString text = QString::fromStdString(ReadFile(file));
        for (const auto& m : constant.globalMatch(text))
            constants.insert({m.captured(1), m.captured(2)});
    }
    return constants;
}

struct Opened {
    QString name;
    std::string where;
};

// The windows the code opens by a name written in it: the window registry's show and load,
// and the screens' showWindow, with a text or a text constant as the name.
std::vector<Opened> NamesTheCodeOpens() {
    static const QRegularExpression call(
        R"re((?:\bshow|\bload|\bshowWindow)\(\s*(?:S\(|QString::fromUtf8\(|QStringLiteral\(|QLatin1String\()?\s*(?:"([^"]+)"|\b(k\w+)\b)\s*\)?\s*[),])re");
    const std::vector<fs::path> files = SourceFiles();
    const std::multimap<QString, QString> constants = TextConstants(files);
    std::vector<Opened> opened;
    for (const fs::path& file : files) {
        const QString text = QString::fromStdString(ReadFile(file));
        for (const auto& m : call.globalMatch(text)) {
            const std::string where = fs::relative(file, KV_TEST_SOURCE_DIR).string() + ": " +
                                      m.captured(0).toStdString();
            if (!m.captured(1).isEmpty()) {
                opened.push_back({m.captured(1), where});
                continue;
            }
            const auto [first, last] = constants.equal_range(m.captured(2));
            for (auto it = first; it != last; ++it) opened.push_back({it->second, where});
        }
    }
    return opened;
}

class WindowCatalog : public GesturesTest {};

TEST_F(WindowCatalog, EveryWindowTheCodeOpensByNameIsRegistered) {
    const std::vector<Opened> opened = NamesTheCodeOpens();
    // The scan reads what it should: the project window, a help window, a cost page.
    std::set<QString> names;
    for (const Opened& o : opened) names.insert(o.name);
    for (const char* known : {"TabForm", "HelpGrid", "LcA1"})
        EXPECT_TRUE(names.contains(known)) << known;
    for (const Opened& o : opened) {
        EXPECT_TRUE(kv::screens::WindowRegistry::instance().isRegistered(o.name))
            << o.name.toStdString() << " opened at " << o.where;
    }
}

TEST_F(WindowCatalog, EveryLauncherOfTheProjectWindowOpensARegisteredWindow) {
    auto* tab = dynamic_cast<kv::shell::TabForm*>(open(kv::shell::kTabFormName));
    ASSERT_NE(tab, nullptr);
    const QStringList launched = tab->launcherScreens();
    EXPECT_FALSE(launched.isEmpty());
    for (const QString& name : launched) {
        EXPECT_TRUE(kv::screens::WindowRegistry::instance().isRegistered(name))
            << name.toStdString();
    }
}

TEST_F(WindowCatalog, EveryRegisteredWindowOpensAndClosesByItsCloseBox) {
    auto& registry = kv::screens::WindowRegistry::instance();
    const QStringList names = registry.registeredNames();
    ASSERT_GT(names.size(), 1);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Any question a window asks on opening or closing is answered Yes.
        for (int i = 0; i < 10; ++i) dialogs_.answers.push_back(kv::sys::Answer::Yes);
        dialogs_.calls.clear();
        kv::screens::Form* form = open(name);
        ASSERT_NE(form, nullptr);
        if (!registry.find(name)) {
            // A window with nothing to show closes itself at once, and says why.
            EXPECT_FALSE(dialogs_.Messages().empty()) << "closed itself without a word";
            continue;
        }
        EXPECT_TRUE(form->isVisible());
        auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_NE(frame, nullptr) << "not an MDI child";
        frame->close();
        QApplication::processEvents();
        if (name == kv::shell::kTabFormName) {
            // The project window's close box puts it away with its choices kept.
            EXPECT_FALSE(frame->isVisible()) << "still shown after its close box";
        } else {
            EXPECT_EQ(registry.find(name), nullptr) << "still open after its close box";
        }
        registry.closeAll();
        QApplication::processEvents();
        dialogs_.answers.clear();
    }
}

}  // namespace
}  // namespace kvtest
