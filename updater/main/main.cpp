// Felbrook: brings a Karvel installation (or another application of the maker) up to date.
#include <QApplication>
#include <QFileInfo>

#include "platform/sys/environment.h"
#include "platform/ui/qt_dialogs.h"
#include "updater/startup.h"
#include "updater/windows.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kv::ui::InstallQtSeams();

    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const std::string folder = exe.absolutePath().toStdString();
    kv::sys::SetProgramFolder(folder);

    kv::updater::FelbrookApp felbrook(
        folder, kv::updater::ExecutableBaseName(exe.fileName().toStdString()));
    // Ending the program from an update quits the event loop once it is running.
    felbrook.setOnEnded([] { QCoreApplication::quit(); });
    felbrook.Main();
    // When Main already ended the program, the event loop is never started and the exit code is 0.
    if (felbrook.ended()) return 0;
    return app.exec();
}
