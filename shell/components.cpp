#include "shell/components.h"

#include <QFileDialog>
#include <QLabel>
#include <QPrinter>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>
#include <exception>

#include "common/errors.h"
#include "platform/sys/dialogs.h"
#include "platform/vb/skip_failure.h"
#include "platform/vb/vb_error.h"
#include "shell/shell_texts.h"
#include "store/globals.h"

namespace kv::shell {

namespace {

QtComponentProvider gQtProvider;
// When this is null, the built-in gQtProvider is in force.
ComponentProvider* gProvider = nullptr;

// The report renderer and its printer, kept together as one component.
class ReportStandIn : public QObject {
  public:
    explicit ReportStandIn(QObject* parent) : QObject(parent), document_(this) {
        printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        // The printer writes PDF, and works() reports whether that printer is valid.
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    bool works() const { return printer_ && printer_->isValid(); }

  private:
    QTextDocument document_;
    std::unique_ptr<QPrinter> printer_;
};

// Each enum value gives a new object whose parent is parent; the trailing nullptr is reached only
// by a value outside the enum.
QObject* MakeStandIn(Component c, QWidget* parent) {
    switch (c) {
        case Component::Report:
            return new ReportStandIn(parent);
        case Component::Grid:
            return new QTableView(parent);
        case Component::FileDialog: {
            auto* dialog = new QFileDialog(parent);
            // Qt's own dialog widget is used instead of the platform's native dialog.
            dialog->setOption(QFileDialog::DontUseNativeDialog, true);
            return dialog;
        }
        case Component::IndexTab:
            return new QTabWidget(parent);
        case Component::Panel: {
            auto* panel = new QWidget(parent);
            new QVBoxLayout(panel);
            return panel;
        }
    }
    return nullptr;
}

}  // namespace

const char* ComponentWord(Component c) {
    switch (c) {
        case Component::Report:
            return "vsReport";
        case Component::Grid:
            return "TDBGrid";
        case Component::FileDialog:
            return "CommonDialog";
        case Component::IndexTab:
            return "VideoSoftIndexTab";
        case Component::Panel:
            return "VideoSoftElastic";
    }
    return "";
}

bool IsComponentError(int number) {
    // These are the three numbers the header lists for a component that cannot be created.
    return number == 429 || number == 713 || number == 339;
}

// Any std::exception thrown during construction, and a null result, both become the cannot-create
// VbError.
QObject* QtComponentProvider::Create(Component c, QWidget* parent) {
    QObject* made = nullptr;
    try {
        made = MakeStandIn(c, parent);
    } catch (const std::exception&) {
        made = nullptr;
    }
    if (!made) {
        throw vb::VbError(vb::err::CannotCreateObject, "ActiveX component can't create object");
    }
    // Widgets are hidden so that creating one never shows it. The name is the component word plus
    // "1", so Grid becomes "TDBGrid1", and Touch relies on that name being present.
    if (auto* w = qobject_cast<QWidget*>(made)) w->hide();
    made->setObjectName(ComponentWord(c) + QString("1"));
    return made;
}

void QtComponentProvider::Touch(Component c, QObject* instance) {
    // A null instance, or one that has lost its name, raises error 91.
    if (!instance || instance->objectName().isEmpty()) {
        throw vb::VbError(91, "Object variable or With block variable not set");
    }
    if (c == Component::Report) {
        // A report instance that is not a ReportStandIn, such as one from another provider, is not
        // checked for printer support.
        auto* report = dynamic_cast<ReportStandIn*>(instance);
        if (report && !report->works()) {
            throw vb::VbError(vb::err::CannotCreateObject, "The printer support does not work");
        }
    }
}

void QtComponentProvider::Register(Component c) {
    // Nothing is installed separately: registering makes the stand-in once more.
    QWidget scratch;
    QObject* made = Create(c, &scratch);
    delete made;
}

ComponentProvider& componentProvider() {
    // Never null: with nothing installed, the built-in provider is returned.
    return gProvider ? *gProvider : gQtProvider;
}

ComponentProvider* SetComponentProvider(ComponentProvider* p) {
    // Passing nullptr restores the built-in provider; this code never deletes a provider it is
    // given.
    ComponentProvider* previous = gProvider;
    gProvider = p;
    return previous;
}

// ------------------------------------------------------------------ component check window

CheckOcx::CheckOcx(ComponentProvider& provider) : provider_(provider) {
    setObjectName("CheckOCX");
    setWindowTitle(text::kLoadingCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(text::kPleaseWaitDots, this);
    label_->setObjectName("Label1");
    layout->addWidget(label_);
    resize(260, 80);
    // Created in the order of the window's controls; a failure leaves the window unmade.
    for (Component c : {Component::Report, Component::Grid, Component::FileDialog,
                        Component::IndexTab, Component::Panel}) {
        // A throw from Create leaves the constructor, so the caller gets no window.
        instances_.emplace_back(c, provider_.Create(c, this));
    }
}

// Linear search. After a completed constructor every component has an entry, but the QPointer
// reads null once its object is deleted, and Touch then raises error 91 for it.
QObject* CheckOcx::instance(Component c) const {
    for (const auto& [component, object] : instances_) {
        if (component == c) return object;
    }
    return nullptr;
}

void CheckOcx::load() {
    // The touch order differs from the creation order and checks the report last, so a report
    // failure, which returns at once, skips no other check.
    for (Component c : {Component::Panel, Component::IndexTab, Component::Grid,
                        Component::FileDialog, Component::Report}) {
        try {
            provider_.Touch(c, instance(c));
        } catch (const vb::VbError& e) {
            if (c == Component::Report) {
                store::ReportsUnavailable = true;
            } else {
                // The message is the component word, then a newline, then the error's description,
                // shown with its error number.
                common::ShowErrorMessage(text::kCheckPlace,
                                         std::string(ComponentWord(c)) + "\n" + e.description(),
                                         e.number());
            }
            return;
        } catch (const std::exception& e) {
            if (c == Component::Report) {
                store::ReportsUnavailable = true;
            } else {
                // An exception that is not a VbError is shown with number 0.
                common::ShowErrorMessage(text::kCheckPlace,
                                         std::string(ComponentWord(c)) + "\n" + e.what(), 0);
            }
            return;
        }
    }
}

// ------------------------------------------------------------------ registration

void RegisterComponents(ComponentProvider& provider) {
    // Unlike load, a failure here does not stop the loop, so every component is tried.
    for (Component c : {Component::Grid, Component::FileDialog, Component::IndexTab,
                        Component::Panel, Component::Report}) {
        try {
            provider.Register(c);
        } catch (const vb::VbError& e) {
            // File-not-found is shown in a message box for any component, the report included, and
            // in that case ReportsUnavailable is not set. Any other VbError is silent except for
            // the report.
            if (e.number() == vb::err::FileNotFound) {
                vb::SkipFailure("component file message",
                                [&] { sys::MsgBox("File " + e.description() + " not found."); });
            } else if (c == Component::Report) {
                store::ReportsUnavailable = true;
            }
        } catch (const std::exception&) {
            if (c == Component::Report) store::ReportsUnavailable = true;
        }
    }
}

}  // namespace kv::shell
