#pragma once
// The project window "TabForm": eight index tabs leading to the project identification fields,
// the launchers of the input screens, the economic factors and the cost wizard, the report
// selection, the list maintenance and the product page.
//
// Its screen name moves between "TabForm" (initial), "InfForm" (Project ID tab) and "EcFa"
// (Life Cycle Costing tab). Other windows reach it through the window registry by name: its
// options by control name, selectTab as an invokable method, and the overlay refresh through
// screens::ProjectWindow().
#include <QHash>
#include <QPointer>
#include <QVector>
#include <functional>

#include "screens/screen_form.h"
#include "shell/shell_services.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kv::shell {

// Control names of the project window's buttons, by role (the names the program has always used).
inline constexpr const char* kTrafficOkControl = "Command1";
inline constexpr const char* kDesignOkControl = "Command4";
inline constexpr const char* kOverlaysOkControl = "Command7";
inline constexpr const char* kCostsOkControl = "Command2";
inline constexpr const char* kGraphsButtonControl = "Command8";
inline constexpr const char* kReportButtonControl = "Command10";

class ListMaintenancePage;

class TabForm : public screens::ScreenForm, public TabHost {
    Q_OBJECT
  public:
    // Tab indexes.
    enum Tab {
        ProjectId = 0,
        Traffic,
        Design,
        Overlays,
        LifeCycleCosting,
        Reports,
        Lists,
        Product
    };

    static constexpr const char* kSelectGraph = "Please select the graph.";
    static constexpr const char* kGraphsTitle = "Graphs";

    TabForm();

    // The report run and the export of the Reports tab; a button without its command is hidden.
    static void SetReportCommands(std::function<void()> report, std::function<void()> exportRtf);

    QTabWidget* tabs() const { return tabs_; }
    ListMaintenancePage* listsPage() const { return lists_; }
    // An option, check box or button by control name (nullptr when none).
    QAbstractButton* button(const QString& name) const;

    // TabHost: choose a tab as the user would.
    void selectTab(int index) override;

    // What choosing a tab does.
    void UpdateTabFormPage(int index);
    // Shows the values of the page's screen, taken as no entry of the user's.
    void loadPageFields();
    // Enables the seven overlay options from the existing-pavement values.
    void UpdateOverlayOptions();

    // Launch buttons and the graphs button.
    void launchTraffic();   // kTrafficOkControl
    void launchDesign();    // kDesignOkControl
    void launchOverlays();  // kOverlaysOkControl
    void launchCosts();     // kCostsOkControl
    void showGraph();       // kGraphsButtonControl
    // A click on a report option or check box (after the click changed it).
    void reportOptionClicked(const QString& name);
    // Makes every launcher whose window is not registered unavailable (hidden).
    void refreshAvailability();
    // The window names the launcher options open, in launch order.
    QStringList launcherScreens() const;
    // Stores every field the user typed into and that has not reached the store yet, however
    // the field was left (Tab out of the window, another tab, a command while typing).
    void commitEditedFields();

    void formLoad() override;
    void formActivate() override;
    void controlChanged(QWidget* control) override;
    void controlGotFocus(QWidget* control) override;
    void controlLostFocus(QWidget* control) override;
    void formKeyDown(int keyCode, QWidget* focused) override;
    // The launch buttons, the graphs button and the options that press them with Enter.
    bool isLauncher(const QWidget* control) const override;

  protected:
    void helpClicked() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Launcher {
        QRadioButton* option;
        QString screen;
        QPushButton* button;
    };

    QWidget* buildProjectIdPage();
    QWidget* buildTrafficPage();
    QWidget* buildDesignPage();
    QWidget* buildOverlaysPage();
    QWidget* buildCostPage();
    QWidget* buildReportsPage();
    QWidget* buildListsPage();
    QWidget* buildProductPage();

    QRadioButton* addOption(QButtonGroup* group, const QString& name, const QString& caption,
                            const QString& screen, QPushButton* launch);
    QPushButton* addButton(const QString& name, const QString& caption);
    void launch(QPushButton* button);
    void setChecked(QAbstractButton* b, bool checked);
    bool isFieldName(const QString& name) const;
    bool isProjectIdField(const QString& name) const;
    void applyCostPeriods();
    // A changed analysis period that would leave an entered work year beyond it is refused; the
    // box shows the stored period again. True when refused.
    bool refuseCostPeriod(QWidget* control);
    // The box of an analysis period shows the stored period and the cost options follow it; any
    // other box is left as it is.
    void showStoredCostPeriod(QLineEdit* edit);

    QTabWidget* tabs_ = nullptr;
    ListMaintenancePage* lists_ = nullptr;
    QVector<Launcher> launchers_;
    QHash<QString, QPushButton*> enterButtons_;  // option name -> its page's launch button
    QVector<QRadioButton*> graphOptions_;
    QVector<QCheckBox*> reportBoxes_;
    QVector<QRadioButton*> reportGroups_;
    QPushButton* reportButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QLabel* version_ = nullptr;
};

// Registers "TabForm" in the window registry (registering twice is harmless).
void RegisterProjectWindow();

}  // namespace kv::shell
