// Karvel: the desktop program.
#include <QApplication>
#include <memory>
#include <string>

#include "platform/ui/qt_dialogs.h"
#include "shell/command_script.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/window_catalog.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Karvel");
    QApplication::setQuitOnLastWindowClosed(false);
    kv::ui::InstallQtSeams();
    kv::shell::RegisterProgramWindows();

    // The argument is the project's path, byte for byte as the shell passed it (QApplication
    // has taken out its own options); several arguments are one path with single spaces.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

    std::unique_ptr<kv::shell::Mdi> mdi(kv::shell::Main(commandLine));
    if (!mdi) return 1;
    QObject::connect(mdi.get(), &kv::shell::Mdi::shutdownComplete, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    if (!kv::shell::StartCommandScript(*mdi)) return 1;
    const int status = QApplication::exec();
    mdi.reset();
    kv::shell::CloseProgramDatabases();
    return status;
}
