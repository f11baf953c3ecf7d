#pragma once
// The components the program needs at run time and the start-up check that makes one of each.
// Each component is a Qt stand-in: the report renderer with printer support, the grid, the file
// dialog, the index tabs and the resizing panel. "Registering" a component re-creates its
// stand-in once; a provider that cannot make one reports the failure with error 429, 713 or 339.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace kv::shell {

enum class Component { Report, Grid, FileDialog, IndexTab, Panel };

// The word that names a component in the check's error message.
const char* ComponentWord(Component c);
// True for the error numbers of a component that cannot be created.
bool IsComponentError(int number);

class ComponentProvider {
  public:
    virtual ~ComponentProvider() = default;
    // Makes one instance as a child of parent. Throws vb::VbError (429, 713 or 339) when the
    // component cannot be created.
    virtual QObject* Create(Component c, QWidget* parent) = 0;
    // Touches an instance made by Create (the check reads its name). Throws vb::VbError when the
    // instance does not work.
    virtual void Touch(Component c, QObject* instance) = 0;
    // Registers the component again. Throws vb::VbError on failure; number 53 (file not found)
    // when what it is made from cannot be found, the description naming that place.
    virtual void Register(Component c) = 0;
};

// The program's provider: the Qt classes above.
class QtComponentProvider : public ComponentProvider {
  public:
    QObject* Create(Component c, QWidget* parent) override;
    void Touch(Component c, QObject* instance) override;
    void Register(Component c) override;
};

// The provider in force (never null); tests install their own.
ComponentProvider& componentProvider();
ComponentProvider* SetComponentProvider(ComponentProvider* p);  // returns the previous one

// The component check window "Loading...": creating it creates one instance of each component
// (failures pass to the caller); load() touches them (failures handled here).
class CheckOcx : public QWidget {
    Q_OBJECT
  public:
    explicit CheckOcx(ComponentProvider& provider);
    // The load handler: touches each component; the first failure ends it. The report
    // component's failure sets ReportsUnavailable silently; any other shows the common error box.
    void load();
    QObject* instance(Component c) const;

  private:
    ComponentProvider& provider_;
    QLabel* label_ = nullptr;
    std::vector<std::pair<Component, QPointer<QObject>>> instances_;
};

// Registers every component in order: grid, file dialog, index tabs, resizing panel, report.
// Each step is guarded; a report component that cannot be registered sets ReportsUnavailable.
void RegisterComponents(ComponentProvider& provider);

}  // namespace kv::shell
