#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <exception>
#include <optional>

#include "common/files.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "platform/sys/regular_file.h"
#include "platform/vb/skip_failure.h"
#include "screens/form.h"
#include "screens/help_state.h"
#include "screens/told_failures.h"
#include "screens/window_registry.h"
#include "shell/help_viewer.h"
#include "shell/report_commands.h"
#include "shell/shell_services.h"
#include "shell/shell_texts.h"
#include "shell/tab_form.h"
#include "shell/window_catalog.h"
#include "store/globals.h"
#include "store/project_files.h"
#include "store/project_lock.h"

namespace kv::shell {

namespace {

Mdi* gInstance = nullptr;

// Commands whose failure is told: the user would otherwise take the project as saved or opened.
constexpr const char* kSavingWords = "Saving the project";
constexpr const char* kSaveAsTitle = "Save As";
constexpr const char* kNewProjectWords = "Starting a new project";
constexpr const char* kOpeningWords = "Opening the project";
constexpr const char* kTypedFieldsWords = "the fields typed on the project window";
// The other menu steps show or close windows; their failure changes nothing stored.
constexpr const char* kMenuStep = "menu: windows";
constexpr const char* kExitStep = "exit: close";

// What the project files need of the windows.
class MdiProjectUi : public store::ProjectUi {
  public:
    explicit MdiProjectUi(Mdi* mdi) : mdi_(mdi) {}
    void CloseChildForms() override { shell::CloseChildForms(); }
    void RefreshRecentFilesMenu(const std::vector<std::string>& files) override {
        if (mdi_) mdi_->setRecentFiles(files);
    }
    void ApplyUnits(bool metric) override { shell::ApplyUnits(metric ? "M" : "E"); }
    void SetMainCaption(const std::string& caption) override {
        if (mdi_) mdi_->setWindowTitle(QString::fromStdString(caption));
    }
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    std::optional<std::string> ChooseProjectFile(const store::FileChoice& choice) override {
        sys::FileDialogRequest request;
        request.filter = choice.filter;
        request.initialDir = choice.initialDir;
        return choice.save ? sys::dialogs().SaveFile(request) : sys::dialogs().OpenFile(request);
    }
    bool AskToReplaceFile(const std::string& question) override {
        // No is the default, as a file dialog's own question has it.
        return sys::MsgBox(question, sys::Buttons::YesNo, sys::Icon::Exclamation, kSaveAsTitle,
                           1) == sys::Answer::Yes;
    }
    store::SaveAnswer AskToSaveChanges(const std::string& question) override {
        switch (sys::MsgBox(question, sys::Buttons::YesNoCancel, sys::Icon::Exclamation, "")) {
            case sys::Answer::Yes:
                return store::SaveAnswer::Save;
            case sys::Answer::No:
                return store::SaveAnswer::Discard;
            default:
                return store::SaveAnswer::Cancel;
        }
    }

  private:
    QPointer<Mdi> mdi_;
};

// The longest recent-file caption, in characters: a longer path would widen the File menu to the
// screen and push the file name out of sight.
constexpr int kRecentCaptionChars = 60;

bool IsTabForm(const QMdiSubWindow* sw) {
    const auto* form = sw ? qobject_cast<const screens::Form*>(sw->widget()) : nullptr;
    return form && form->windowName() == kTabFormName;
}

// Closes one child window through its own close handling; false when it refused.
bool CloseChild(QMdiSubWindow* sw) {
    if (auto* form = qobject_cast<screens::Form*>(sw->widget())) {
        bool closed = false;
        vb::SkipFailure(kMenuStep, [&] { closed = form->unloadForm(); });
        return closed;
    }
    return sw->close();
}

bool CloseChildren(bool keepTabForm) {
    auto& registry = screens::WindowRegistry::instance();
    QMdiArea* area = registry.mdiArea();
    if (!area) {
        const auto forms = registry.openForms();
        for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
            if (keepTabForm && (*it)->windowName() == kTabFormName) continue;
            if (!(*it)->unloadForm()) return false;
        }
        return true;
    }
    // Most recently active first, as the window system hands them over.
    auto windows = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QPointer<QMdiSubWindow> sw = *it;
        if (!sw) continue;
        // Windows already closed wait for deletion: skip them.
        if (auto* form = qobject_cast<screens::Form*>(sw->widget())) {
            if (!registry.openForms().contains(form)) continue;
        } else if (!sw->isVisible()) {
            continue;
        }
        if (keepTabForm && IsTabForm(sw)) continue;
        if (!CloseChild(sw)) return false;
    }
    return true;
}

}  // namespace

bool CloseChildForms() {
    return CloseChildren(true);
}
bool CloseAllChildForms() {
    return CloseChildren(false);
}

QString RecentFileCaption(const QString& path) {
    const QString ellipsis(QChar(0x2026));
    QString shown = path;
    const int cut = static_cast<int>(path.lastIndexOf('/'));
    const QString name = path.mid(cut + 1);
    if (shown.size() > kRecentCaptionChars && cut >= 0) {
        // The first folder stays ("/home/", "C:/"), then the folders nearest the name that fit.
        const QString folder = path.left(cut + 1);
        const int headEnd = static_cast<int>(folder.indexOf('/', folder.startsWith('/') ? 1 : 0));
        const QString head = folder.left(headEnd + 1);
        QString kept = folder.mid(head.size());
        while (!kept.isEmpty() && shown.size() > kRecentCaptionChars) {
            kept = kept.mid(kept.indexOf('/') + 1);
            shown = head + ellipsis + "/" + kept + name;
        }
        if (shown.size() > kRecentCaptionChars) shown = ellipsis + "/" + name;
    }
    if (shown.size() > kRecentCaptionChars) {
        // A name too long alone keeps its start and its end, the extension with it.
        const QString prefix = cut >= 0 ? ellipsis + "/" : QString();
        const int room = kRecentCaptionChars - static_cast<int>(prefix.size()) - 1;
        shown = prefix + name.left(room - room / 2) + ellipsis + name.right(room / 2);
    }
    return shown.replace('&', "&&");
}

void QuerySaveChanges(bool& cancel) {
    if (!store::ProjectChanged) return;
    bool goOn = false;
    vb::SkipFailure(kMenuStep, [&] { goOn = store::QuerySaveChanges(true); });
    if (goOn) return;
    cancel = true;
    vb::SkipFailure(kMenuStep, [] { ShowTabForm(); });
    vb::SkipFailure(kMenuStep, [] { SelectProductTab(); });
}

// ------------------------------------------------------------------ the window

Mdi* Mdi::instance() {
    return gInstance;
}

Mdi::Mdi() {
    setObjectName("Mdi");
    setWindowTitle(text::kTitle);
    gInstance = this;
    RegisterShellWindows();
    InstallReportCommands();

    area_ = new QMdiArea(this);
    area_->setObjectName("MdiClient");
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
    screens::WindowRegistry::instance().setMdiArea(area_);

    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("MenuFile");
    addCommand(file, "NewProj", "&New Project", [this] { newProject(); });
    addCommand(file, "MenuFileOpen", "&Open Project...", [this] { openProject(); });
    addCommand(file, "MenuFilePrint", "&Print", [this] { print(); });
    addCommand(file, "MenuFileSave", "&Save Project...", [this] { saveProject(); });
    addCommand(file, "MenuFileSaveAs", "Save Project &As...", [this] { saveProjectAs(); });
    // Only the recent files carry a tooltip: their whole path.
    file->setToolTipsVisible(true);
    break1_ = file->addSeparator();
    break1_->setObjectName("BreakLine1");
    for (int k = 0; k < 4; ++k) {
        QAction* a = addCommand(file, QString("mnuRecentFile%1").arg(k), QString(),
                                [this, k] { openRecentFile(k); });
        a->setVisible(false);
        recent_[static_cast<size_t>(k)] = a;
    }
    break2_ = file->addSeparator();
    break2_->setObjectName("BreakLine2");
    break1_->setVisible(false);
    break2_->setVisible(false);
    addCommand(file, "MenuFileExit", "E&xit", [this] { exitProgram(); });

    QMenu* units = menuBar()->addMenu("&Units");
    units->setObjectName("MenuUnits");
    QAction* english = addCommand(units, "MenuUnitsEnglish", "&English");
    QAction* metric = addCommand(units, "MenuUnitsMetric", "&Metric");
    english->setCheckable(true);
    metric->setCheckable(true);
    english->setChecked(true);
    connect(english, &QAction::triggered, this, &Mdi::unitsEnglish);
    connect(metric, &QAction::triggered, this, &Mdi::unitsMetric);

    windowMenu_ = menuBar()->addMenu("&Window");
    windowMenu_->setObjectName("MenuWindow");
    connect(windowMenu_, &QMenu::aboutToShow, this, &Mdi::fillWindowMenu);

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("MenuHelp");
    addCommand(help, "MenuAbout", "A&bout Karvel", [this] { about(); });
    addCommand(help, "MenuTopics", "Help &Topics", [this] { helpTopics(); });

    watchMenusOpenedByMouse();
    projectUi_ = std::make_unique<MdiProjectUi>(this);
    previousUi_ = store::SetProjectUi(projectUi_.get());
    store::SetTeller(&screens::TellStoreMessage);
}

Mdi::~Mdi() {
    if (&store::projectUi() == projectUi_.get()) store::SetProjectUi(previousUi_);
    auto& registry = screens::WindowRegistry::instance();
    if (registry.mdiArea() == area_) registry.setMdiArea(nullptr);
    if (gInstance == this) gInstance = nullptr;
}

QAction* Mdi::addCommand(QMenu* menu, const QString& name, const QString& caption,
                         std::function<void()> command) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    // Every command stores what is being typed first, with its checks: connected before the
    // command itself, so that it runs first. An entry a help refused holds the help, and the
    // command does not run.
    connect(a, &QAction::triggered, this, [this, command] {
        const PendingEntry entry = commitPendingEntry();
        if (command && !entry.refused) command();
    });
    // Exceptions never leave a menu command.
    return a;
}

void Mdi::watchMenusOpenedByMouse() {
    menuBar()->installEventFilter(this);
    for (QAction* title : menuBar()->actions()) {
        if (!title->menu()) continue;
        // Cleared once the Esc that closed the menu has been handled.
        connect(title->menu(), &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, [this] { menuOpenedByMouse_ = false; }); });
    }
}

bool Mdi::eventFilter(QObject* watched, QEvent* event) {
    if (watched != menuBar()) return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        menuOpenedByMouse_ = true;
    } else if (event->type() == QEvent::FocusIn && menuOpenedByMouse_ &&
               static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason) {
        // Esc closed a menu opened by mouse and the bar took the keyboard: a second Esc, as the
        // keyboard route gives, hands the cursor back to the field being typed, so that the next
        // command stores it.
        menuOpenedByMouse_ = false;
        QTimer::singleShot(0, this, [this] {
            if (!menuBar()->hasFocus()) return;
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(menuBar(), &esc);
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

QAction* Mdi::action(const QString& name) const {
    return findChild<QAction*>(name);
}
QMenu* Mdi::menu(const QString& name) const {
    return findChild<QMenu*>(name);
}

void Mdi::setRecentFiles(const std::vector<std::string>& files) {
    bool any = false;
    for (size_t k = 0; k < recent_.size(); ++k) {
        const std::string name = k < files.size() ? files[k] : std::string();
        const QString path = QString::fromStdString(name);
        // The caption may be shortened; the whole path shows in its tooltip and status tip.
        recent_[k]->setText(RecentFileCaption(path));
        recent_[k]->setToolTip(path);
        recent_[k]->setStatusTip(path);
        recent_[k]->setVisible(!name.empty());
        any = any || !name.empty();
    }
    break1_->setVisible(any);
    break2_->setVisible(any);
}

void Mdi::setUnitsChecks(bool metric) {
    action("MenuUnitsMetric")->setChecked(metric);
    action("MenuUnitsEnglish")->setChecked(!metric);
}

void Mdi::fillWindowMenu() {
    windowMenu_->clear();
    QMdiSubWindow* active = area_->activeSubWindow();
    int n = 0;
    auto add = [&](QString title, bool checked) {
        ++n;
        // A title's own "&" is shown, not taken for a shortcut marker.
        QAction* a = windowMenu_->addAction(QString("&%1 %2").arg(n).arg(title.replace('&', "&&")));
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    // The project window is always offered: put away by its close box, it comes back from here.
    auto& registry = screens::WindowRegistry::instance();
    screens::Form* tab = registry.find(kTabFormName);
    if (registry.isRegistered(kTabFormName) && (!tab || !tab->isVisible())) {
        QAction* a = add(tab ? tab->windowTitle() : QString(text::kTitle), false);
        connect(a, &QAction::triggered, this,
                [] { vb::SkipFailure(kMenuStep, [] { ShowTabForm(); }); });
    }
    for (QMdiSubWindow* sw : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (!sw->isVisible()) continue;
        QAction* a = add(sw->windowTitle(), sw == active);
        QPointer<QMdiSubWindow> target = sw;
        connect(a, &QAction::triggered, this, [this, target] {
            if (commitPendingEntry().refused) return;
            if (target) area_->setActiveSubWindow(target);
        });
    }
}

// ------------------------------------------------------------------ commands

void Mdi::newProject() {
    // A child window that refuses to close keeps the open project.
    bool closed = false;
    vb::SkipFailure(kMenuStep, [&] { closed = CloseChildForms(); });
    if (!closed) return;
    vb::SkipFailure(kMenuStep, [] {
        if (screens::Form* tab = ShowTabForm()) SetCurrentForm(tab);
    });
    screens::RunOrTell(kNewProjectWords, [] { store::NewProjectCommand(); });
    vb::SkipFailure(kMenuStep, [] { SelectProductTab(); });
}

void Mdi::openProject() {
    vb::SkipFailure(kMenuStep, [] { ShowTabForm(); });
    bool closed = false;
    vb::SkipFailure(kMenuStep, [&] { closed = CloseChildForms(); });
    if (!closed) return;
    screens::RunOrTell(kOpeningWords, [] { store::OpenProjectDialog(); });
    vb::SkipFailure(kMenuStep, [] { SelectProductTab(); });
}

void Mdi::print() {
    vb::SkipFailure(kMenuStep, [] { PrintCurrent(); });
}

Mdi::PendingEntry Mdi::commitPendingEntry() {
    PendingEntry entry;
    // The help or calculator in front takes what is typed in it first, as leaving its box does;
    // a refused entry is told there, and nothing else is stored.
    vb::SkipFailure(kMenuStep, [&] {
        screens::Form* front = screens::WindowRegistry::instance().activeForm();
        if (!front || !front->isHelpWindow()) return;
        entry.help = front;
        QWidget* focused = QApplication::focusWidget();
        if (screens::formOf(focused) == front) entry.helpControl = focused;
    });
    if (entry.help && !screens::TakeHelpEntry()) {
        entry.refused = true;
        return entry;
    }
    vb::SkipFailure(kMenuStep, [&] {
        entry.form = CurrentForm();
        if (entry.form) entry.control = entry.form->control(CurrentFieldIndex());
    });
    // Only an entry the user typed is committed: a value the screen merely shows is never
    // stored again (it would come back rounded to its display format).
    // The project window stores whatever of its fields was typed into and not yet stored,
    // whichever window is the current one.
    if (auto* tab =
            qobject_cast<TabForm*>(screens::WindowRegistry::instance().find(kTabFormName))) {
        screens::StoreOrTell(kTypedFieldsWords, [&] { tab->commitEditedFields(); });
    }
    // A value typed into a grid cell whose editor is still open, on whichever window.
    for (screens::Form* form : screens::WindowRegistry::instance().openForms()) {
        const QPointer<screens::Form> alive = form;
        vb::SkipFailure(kMenuStep, [&] {
            if (alive) alive->storeCellBeingTyped();
        });
    }
    if (entry.form && entry.control && screens::EntryTyped(entry.control)) {
        screens::StoreOrTell(entry.control->objectName().toStdString(),
                             [&] { CommitField(entry.form, entry.control); });
        if (auto* edit = qobject_cast<QLineEdit*>(entry.control.data())) edit->setModified(false);
    }
    return entry;
}

void Mdi::save(bool saveAs) {
    const PendingEntry entry = commitPendingEntry();
    if (entry.refused) return;
    // The cursor goes back where it was: into the help in front, else the current screen's field.
    const QPointer<screens::Form> form = entry.help ? entry.help : entry.form;
    const QPointer<QWidget> control = entry.help ? entry.helpControl : entry.control;
    // The store tells what it could not write; anything else that stops the save is told here.
    screens::RunOrTell(kSavingWords, [&] {
        if (saveAs) {
            store::SaveProjectAsDialog();
        } else {
            store::SaveProjectCommand();
        }
    });
    vb::SkipFailure(kMenuStep, [&] {
        if (form && control) form->setFocusTo(control);
    });
}

void Mdi::saveProject() {
    save(false);
}
void Mdi::saveProjectAs() {
    save(true);
}

void Mdi::openRecentFile(int k) {
    // The project window comes forward as it does for Open, also when its close box put it away.
    vb::SkipFailure(kMenuStep, [] {
        if (screens::Form* tab = ShowTabForm()) SetCurrentForm(tab);
    });
    std::string name;
    vb::SkipFailure(kMenuStep, [&] {
        const auto files = store::RecentFiles();
        if (k >= 0 && static_cast<size_t>(k) < files.size()) name = files[static_cast<size_t>(k)];
    });
    if (!name.empty() && common::FileExists(name)) {
        bool closed = false;
        vb::SkipFailure(kMenuStep, [&] { closed = CloseChildForms(); });
        if (!closed) return;
    }
    screens::RunOrTell(kOpeningWords, [&] { store::OpenRecentFile(k); });
    vb::SkipFailure(kMenuStep, [] { SelectProductTab(); });
}

void Mdi::exitProgram() {
    close();
}

void Mdi::unitsEnglish() {
    if (store::MetricFlag != 0) {
        // A value typed in the old units is stored before the screen shows the new ones.
        commitPendingEntry();
        vb::SkipFailure(kMenuStep, [] { ApplyUnits("E"); });
    } else {
        setUnitsChecks(false);
    }
}

void Mdi::unitsMetric() {
    if (store::MetricFlag == 0) {
        commitPendingEntry();
        vb::SkipFailure(kMenuStep, [] { ApplyUnits("M"); });
    } else {
        setUnitsChecks(true);
    }
}

void Mdi::about() {
    vb::SkipFailure(kMenuStep, [] { screens::WindowRegistry::instance().show(kAboutName); });
}

void Mdi::helpTopics() {
    // A missing help file or a failing viewer is not reported.
    vb::SkipFailure(kMenuStep, [] {
        const std::string path =
            sys::JoinPath(sys::JoinPath(sys::ProgramFolder(), "Help"), "Karvel.html");
        std::string page;
        try {
            page = sys::ReadRegularFile(path, kHelpPageMaxBytes);
        } catch (const sys::RegularFileError& e) {
            // Something else in its place (a folder, a named pipe, a link that leads nowhere,
            // a page too large to show) is said for what it is: reinstalling the program would
            // not remove it.
            if (!e.missing())
                sys::MsgBox(text::HelpPageRefusedMessage(path, e.reason()), sys::Buttons::OK,
                            sys::Icon::Exclamation, text::kTitle);
            return;
        }
        auto* viewer =
            dynamic_cast<HelpViewer*>(screens::WindowRegistry::instance().show(kHelpViewerName));
        if (viewer) viewer->showPage(QString::fromStdString(path), QString::fromStdString(page));
    });
}

void Mdi::abandon() {
    abandoning_ = true;
    vb::SkipFailure(kMenuStep, [] { CloseAllChildForms(); });
    close();
}

// ------------------------------------------------------------------ shutdown

void Mdi::closeEvent(QCloseEvent* event) {
    if (abandoning_) {
        event->accept();
        return;
    }
    // Exit, as every command, stores what is being typed first; its questions then see it. An
    // entry a help refused keeps the program running, the help holding it.
    if (commitPendingEntry().refused) {
        event->ignore();
        return;
    }
    // Every child first, each through its own close handling (any may refuse). The project
    // window stays as it is, with its choices and hooks: a cancelled exit goes on with it.
    bool closed = false;
    vb::SkipFailure(kMenuStep, [&] { closed = CloseChildForms(); });
    if (!closed) {
        event->ignore();
        return;
    }
    bool cancel = false;
    QuerySaveChanges(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    vb::SkipFailure(kExitStep, [] { store::CloseProjectDatabase(); });
    vb::SkipFailure(kExitStep, [] { store::ReleaseWorkFileLock(); });
    vb::SkipFailure(kExitStep, [] { store::ReleaseProjectLock(); });
    event->accept();
    emit shutdownComplete();
}

}  // namespace kv::shell
