/*
 * Drives the main window from a script file that an environment variable names. StartCommandScript
 * reads every line into one shared Script, puts the script's dialogs in place of the current ones
 * until the main window is destroyed, and queues RunNext. Each RunNext call consumes blank lines,
 * comments, and the file and answer lines that only queue input for later dialogs, then runs the
 * first action or close it reaches. It queues itself again while lines remain.
 */
#include "shell/command_script.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <memory>
#include <optional>

#include "platform/sys/dialogs.h"
#include "shell/main_window.h"

namespace kv::shell {

namespace {

// Shared by every queued step, so the remaining lines and the queued answers outlive each call;
// previous holds the dialogs to restore.
struct Script {
    QStringList commands;
    sys::ScriptedDialogs dialogs;
    sys::Dialogs* previous = nullptr;
};

// Matches without regard to case; an unknown word gives nullopt, and its answer line is dropped.
std::optional<sys::Answer> AnswerNamed(const QString& word) {
    const QString w = word.toLower();
    if (w == "yes") return sys::Answer::Yes;
    if (w == "no") return sys::Answer::No;
    if (w == "ok") return sys::Answer::OK;
    if (w == "cancel") return sys::Answer::Cancel;
    return std::nullopt;
}

// Runs the next command, then queues the one after it, so each command's own events are
// handled before the next begins.
void RunNext(QPointer<Mdi> mdi, std::shared_ptr<Script> script) {
    while (mdi && !script->commands.isEmpty()) {
        const QString line = script->commands.takeFirst().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        // The line is split at the first space: "file /tmp/a b" gives the word "file" and the rest
        // "/tmp/a b".
        const QString word = line.section(' ', 0, 0);
        const QString rest = line.section(' ', 1).trimmed();
        if (word == "file") {
            script->dialogs.inputs.push_back(rest.toStdString());
            continue;
        }
        if (word == "answer") {
            if (auto a = AnswerNamed(rest)) script->dialogs.answers.push_back(*a);
            continue;
        }
        if (word == "close") {
            mdi->close();
            break;
        }
        // A word that names no action is passed over silently, but it still ends this step.
        if (QAction* action = mdi->action(word)) action->trigger();
        break;
    }
    // The QPointer ends the chain once the main window is gone.
    if (mdi && !script->commands.isEmpty()) {
        QTimer::singleShot(0, mdi, [mdi, script] { RunNext(mdi, script); });
    }
}

}  // namespace

bool StartCommandScript(Mdi& mdi) {
    const QString path = qEnvironmentVariable(kCommandsVariable);
    if (path.isEmpty()) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    auto script = std::make_shared<Script>();
    QTextStream in(&file);
    while (!in.atEnd()) script->commands << in.readLine();
    // The script's answers stand in for the dialogs for the rest of the run.
    script->previous = sys::SetDialogs(&script->dialogs);
    // Puts the earlier dialogs back when the main window is destroyed.
    QObject::connect(&mdi, &QObject::destroyed, [script] { sys::SetDialogs(script->previous); });
    QPointer<Mdi> guard(&mdi);
    QTimer::singleShot(0, &mdi, [guard, script] { RunNext(guard, script); });
    return true;
}

}  // namespace kv::shell
