/*
 * Puts Qt behind the program's dialog, busy-pointer and process-starting seams, which
 * InstallQtSeams registers. Message boxes are built from the platform's button set, icon and text,
 * and the clicked Qt button is mapped back to a platform Answer. File dialogs turn Windows-style
 * filter strings into Qt name filters and return the first chosen path. Every dialog takes the
 * active window as its parent.
 */
#include "platform/ui/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QProcess>
#include <QPushButton>
#include <algorithm>

namespace kv::ui {

using kv::sys::Answer;
using kv::sys::Buttons;
using kv::sys::Icon;

namespace {

// The size is passed explicitly, so a std::string holding a zero byte is not cut short there.
QString Utf8(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
std::string Utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

// An empty title falls back to the application's title.
QString Title(const std::string& title) {
    return Utf8(title.empty() ? kv::sys::kAppTitle : title);
}

// Null when no window of the application is active, which leaves the dialog without a parent.
QWidget* DialogParent() {
    return QApplication::activeWindow();
}

// One Windows pattern list ("*.kvl;*.txt") in Qt's form ("*.kvl *.txt"); "*.*" is every file.
QString Patterns(const QString& windowsPatterns) {
    QStringList out;
    // SkipEmptyParts drops only truly empty parts, so a blank part is trimmed and skipped below.
    // For example, "*.kvl; *.*" becomes "*.kvl *".
    for (QString p : windowsPatterns.split(';', Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p.isEmpty()) continue;
        out << (p == "*.*" ? QStringLiteral("*") : p);
    }
    return out.join(' ');
}

// Saving allows any name, so a new file can be typed; opening accepts only a file that exists.
std::optional<std::string> RunFileDialog(const kv::sys::FileDialogRequest& request, bool save) {
    QFileDialog dialog(DialogParent(), Utf8(request.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // An empty filter string yields no filters, leaving the dialog's own default.
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.defaultExt.empty()) dialog.setDefaultSuffix(Utf8(request.defaultExt));
    // The caller asks before replacing a file: only it knows the name it will really write
    // (the project files add their extension to a name typed without it).
    if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.initialDir.empty())
        dialog.setDirectory(Utf8(kv::sys::NormalizePath(request.initialDir)));
    if (!request.fileName.empty())
        dialog.selectFile(Utf8(kv::sys::NormalizePath(request.fileName)));
    // Cancelling gives nullopt, and only the first selected file is returned.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return Utf8(chosen.first());
}

}  // namespace

// The final return covers a value outside the enumeration, which gets a single OK button.
std::vector<QMessageBox::StandardButton> MessageButtons(Buttons buttons) {
    using B = QMessageBox;
    switch (buttons) {
        case Buttons::OK:
            return {B::Ok};
        case Buttons::OKCancel:
            return {B::Ok, B::Cancel};
        case Buttons::AbortRetryIgnore:
            return {B::Abort, B::Retry, B::Ignore};
        case Buttons::YesNoCancel:
            return {B::Yes, B::No, B::Cancel};
        case Buttons::YesNo:
            return {B::Yes, B::No};
        case Buttons::RetryCancel:
            return {B::Retry, B::Cancel};
    }
    return {B::Ok};
}

// AbortRetryIgnore and YesNo get NoButton, so MsgBox sets no escape button for them.
QMessageBox::StandardButton EscapeButton(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK:
            return QMessageBox::Ok;
        case Buttons::OKCancel:
        case Buttons::YesNoCancel:
        case Buttons::RetryCancel:
            return QMessageBox::Cancel;
        case Buttons::AbortRetryIgnore:
        case Buttons::YesNo:
            return QMessageBox::NoButton;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon MessageIcon(Icon icon) {
    switch (icon) {
        case Icon::None:
            return QMessageBox::NoIcon;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Information:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// Buttons with no platform equivalent, NoButton among them, answer None.
Answer AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::OK;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Abort:
            return Answer::Abort;
        case QMessageBox::Retry:
            return Answer::Retry;
        case QMessageBox::Ignore:
            return Answer::Ignore;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::None;
    }
}

// "\r\n" is replaced first; handling lone "\r" first would turn "a\r\nb" into "a\n\nb" instead of
// "a\nb".
QString MessageText(const std::string& text) {
    QString s = Utf8(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// With two or more parts the strings pair up as description and patterns. An odd trailing part is
// ignored by the loop bound, and a pair whose patterns are empty is dropped.
QStringList NameFilters(const std::string& filter) {
    QStringList out;
    const QStringList parts = Utf8(filter).split('|');
    if (parts.size() == 1) {  // a bare pattern list
        const QString patterns = Patterns(parts.first());
        if (!patterns.isEmpty()) out << patterns;
        return out;
    }
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = Patterns(parts[i + 1]);
        if (patterns.isEmpty()) continue;
        // Qt reads the patterns from the last parentheses; replace any the description shows.
        if (description.endsWith(')')) {
            const qsizetype open = description.lastIndexOf('(');
            if (open >= 0) description = description.left(open).trimmed();
        }
        out << (description.isEmpty() ? patterns : description + " (" + patterns + ")");
    }
    return out;
}

Answer QtDialogs::MsgBox(const std::string& text, Buttons buttons, Icon icon,
                         const std::string& title, int defaultButton) {
    // The text is set as plain text, so angle brackets show literally instead of being read as
    // markup.
    QMessageBox box(MessageIcon(icon), Title(title), MessageText(text), QMessageBox::NoButton,
                    DialogParent());
    box.setTextFormat(Qt::PlainText);
    const auto standard = MessageButtons(buttons);
    for (auto b : standard) box.addButton(b);
    const int last = static_cast<int>(standard.size()) - 1;
    // MessageButtons never returns an empty list, so last is at least 0. The clamp maps an
    // out-of-range index onto the ends: with YesNoCancel, 5 selects Cancel and -1 selects Yes.
    box.setDefaultButton(standard[static_cast<size_t>(std::clamp(defaultButton, 0, last))]);
    if (auto escape = EscapeButton(buttons); escape != QMessageBox::NoButton)
        box.setEscapeButton(escape);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // A box closed without a click answers as its escape button would, or None when the set has no
    // escape button.
    if (!clicked) return AnswerOf(EscapeButton(buttons));
    return AnswerOf(box.standardButton(clicked));
}

std::optional<std::string> QtDialogs::InputBox(const std::string& prompt, const std::string& title,
                                               const std::string& defaultText) {
    // ok is false only when the dialog is cancelled, so accepting an empty entry returns "" rather
    // than nullopt.
    bool ok = false;
    const QString text = QInputDialog::getText(DialogParent(), Title(title), MessageText(prompt),
                                               QLineEdit::Normal, Utf8(defaultText), &ok);
    if (!ok) return std::nullopt;
    return Utf8(text);
}

std::optional<std::string> QtDialogs::OpenFile(const kv::sys::FileDialogRequest& request) {
    return RunFileDialog(request, false);
}

std::optional<std::string> QtDialogs::SaveFile(const kv::sys::FileDialogRequest& request) {
    return RunFileDialog(request, true);
}

void QtBusyPointer::SetBusy(bool busy) {
    // Repeating the same state returns early, so each setOverrideCursor is matched by exactly one
    // restoreOverrideCursor.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The program is started detached, never waited on; the result says only whether it was started.
bool QtProcessStarter::Start(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) return false;
    QStringList list;
    for (const auto& a : args) list << Utf8(a);
    return QProcess::startDetached(Utf8(program), list);
}

void InstallQtSeams() {
    // Function-local statics live until the program exits, so the registered pointers stay valid.
    // Repeated calls register the same objects again.
    static QtDialogs dialogs;
    static QtBusyPointer busy;
    static QtProcessStarter starter;
    kv::sys::SetDialogs(&dialogs);
    kv::sys::SetBusyPointer(&busy);
    kv::sys::SetProcessStarter(&starter);
}

}  // namespace kv::ui
