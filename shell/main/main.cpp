// Karvel: the desktop program.
#include <QApplication>
#include <QStringList>
#include <memory>

#include "platform/ui/qt_dialogs.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/window_catalog.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Karvel");
    QApplication::setQuitOnLastWindowClosed(false);
    kv::ui::InstallQtSeams();
    kv::shell::RegisterProgramWindows();

    // The whole command line is one path.
    QStringList args = QApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    const std::string commandLine = args.join(' ').toStdString();

    std::unique_ptr<kv::shell::Mdi> mdi(kv::shell::Main(commandLine));
    if (!mdi) return 1;
    QObject::connect(mdi.get(), &kv::shell::Mdi::shutdownComplete, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    return QApplication::exec();
}
