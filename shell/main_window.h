#pragma once
// The main window Mdi: the multiple-document frame with the program's menus. Each command
// forwards to the part of the program that owns the operation.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;

namespace kv::store {
class ProjectUi;
}
namespace kv::screens {
class Form;
}

namespace kv::shell {

class Mdi : public QMainWindow {
    Q_OBJECT
  public:
    Mdi();
    ~Mdi() override;

    // The main window while one exists.
    static Mdi* instance();

    QMdiArea* mdiArea() const { return area_; }
    // Menu commands by control name ("NewProj", "MenuFileSave", "mnuRecentFile0" ...).
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // Recent-file entries by menu position 0..3 ("" hides an entry); the separators show when
    // at least one entry does.
    void setRecentFiles(const std::vector<std::string>& files);
    // Check mark on the command of the active unit system.
    void setUnitsChecks(bool metric);

    // Menu commands.
    void newProject();
    void openProject();
    void print();
    void saveProject();
    void saveProjectAs();
    void openRecentFile(int k);
    void exitProgram();
    void unitsEnglish();
    void unitsMetric();
    void about();
    void helpTopics();

    // Closes the main window without asking (start-up that cannot go on).
    void abandon();

  signals:
    // Shutdown ran to its end: the process ends now.
    void shutdownComplete();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The current screen and the field last used on it.
    struct PendingEntry {
        QPointer<screens::Form> form;
        QPointer<QWidget> control;
        // The help or calculator in front, and its box that had the cursor.
        QPointer<screens::Form> help;
        QPointer<QWidget> helpControl;
        bool refused = false;  // the help refused its entry: the command does not go on
    };
    // Stores what the user typed and has not stored yet, as leaving the field would: the entry
    // of the help or calculator in front, the project window's edited fields and the current
    // screen's field. A value the screen only shows is not stored again.
    PendingEntry commitPendingEntry();
    // A menu command: what is typed is stored first (commitPendingEntry), and the command runs
    // unless a help refused its entry.
    QAction* addCommand(QMenu* menu, const QString& name, const QString& caption,
                        std::function<void()> command = {});
    void fillWindowMenu();
    void save(bool saveAs);
    // A menu of the bar opened by mouse and closed with Esc gives the cursor straight back to
    // the field it came from, instead of leaving the bar waiting for menu keys.
    void watchMenusOpenedByMouse();

    QMdiArea* area_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    std::array<QAction*, 4> recent_{};
    QAction* break1_ = nullptr;
    QAction* break2_ = nullptr;
    std::unique_ptr<store::ProjectUi> projectUi_;
    store::ProjectUi* previousUi_ = nullptr;
    bool abandoning_ = false;
    bool menuOpenedByMouse_ = false;
};

// The caption of a recent-file entry: the path as it is up to 60 characters; a longer one keeps
// its first folder and the file name and drops folders from the middle ("/home/…/Projects/
// Road 12.kvl"), and a name that alone is too long loses characters from its middle. An "&" shows
// as itself.
QString RecentFileCaption(const QString& path);

// Asks about unsaved changes before the program ends. Sets cancel when the program must stay:
// the user cancelled, or answered Yes and the project was not saved (cancelled dialog or a
// failed save); the project window then shows its product tab.
void QuerySaveChanges(bool& cancel);

// Unloads the child windows except the project window, most recently active first. False when
// one refused to close (it stays, and so do the windows behind it).
bool CloseChildForms();
// Unloads every child window, the project window included; false when one refused.
bool CloseAllChildForms();

}  // namespace kv::shell
