/*
 * Builds the About box and the free functions behind it: the version label filled in on load and
 * the launcher behind the System Info button. The constructor lays out the logo, the texts and two
 * buttons, and registers each control under its name with addControl. formLoad sets the title and
 * version and puts the cursor on OK. System Info looks through the PATH folders for the first
 * known program in list order and starts it; when none is found or starting fails, a message box
 * says so. OK unloads the window, and unloading gives back the menus that a preview under it took.
 */
#include "shell/about_box.h"

#include <unistd.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "common/program_version.h"
#include "platform/sys/dialogs.h"
#include "platform/sys/environment.h"
#include "platform/vb/skip_failure.h"
#include "reports/report_preview.h"
#include "shell/shell_texts.h"
#include "shell/window_catalog.h"

namespace kv::shell {

// Reads exactly three dot-separated parts, and each part that is missing or that stol cannot read
// becomes 0. For "2.5", pass one reads "2", pass two finds no dot and reads "5", and pass three
// starts past the end and reads an empty piece, which gives "Version 2.5.0".
std::string VersionLabel(const std::string& version) {
    std::string result = text::kVersionPrefix;
    size_t start = 0;
    for (int part = 0; part < 3; ++part) {
        const size_t dot = version.find('.', start);
        // Once start is past the end of the text, the remaining parts read as empty instead of
        // calling substr out of range.
        const std::string piece =
            start <= version.size()
                ? version.substr(start, dot == std::string::npos ? std::string::npos : dot - start)
                : std::string();
        long value = 0;
        try {
            value = piece.empty() ? 0 : std::stol(piece);
        } catch (const std::exception&) {
            value = 0;
        }
        if (part > 0) result += ".";
        result += std::to_string(value);
        // When no dot is left, start moves one past the end, so every later part reads as empty.
        start = dot == std::string::npos ? version.size() + 1 : dot + 1;
    }
    return result;
}

std::string BuildVersion() {
    return common::ProgramVersion();
}

std::vector<std::string> SystemInfoPrograms() {
    return {"hardinfo", "hardinfo2", "kinfocenter", "gnome-system-monitor", "lshw-gtk"};
}

// The program order outranks the folder order: each program is looked for in every folder before
// the next program is tried.
std::string FindSystemInfoProgram(const std::string& pathValue) {
    for (const std::string& program : SystemInfoPrograms()) {
        size_t start = 0;
        // The <= test lets a PATH that ends in ':' yield its final empty entry, which is then
        // skipped; an empty PATH yields one empty entry and finds nothing.
        while (start <= pathValue.size()) {
            size_t colon = pathValue.find(':', start);
            if (colon == std::string::npos) colon = pathValue.size();
            const std::string folder = pathValue.substr(start, colon - start);
            start = colon + 1;
            if (folder.empty()) continue;
            const std::string candidate = sys::JoinPath(folder, program);
            std::error_code ec;
            // The candidate must be a regular file, not a directory, and executable by this
            // process; the error_code form keeps is_regular_file from throwing on a path it cannot
            // inspect.
            if (std::filesystem::is_regular_file(candidate, ec) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
    }
    return {};
}

void StartSysInfo() {
    // Any exception thrown by the search or the start counts as not started, so the user gets the
    // unavailable message instead.
    bool started = false;
    try {
        // An unset PATH is searched as an empty one.
        const char* path = std::getenv("PATH");
        const std::string program = FindSystemInfoProgram(path ? path : "");
        if (!program.empty()) started = sys::processStarter().Start(program, {});
    } catch (const std::exception&) {
        started = false;
    }
    if (started) return;
    vb::SkipFailure("system information message", [] {
        sys::MsgBox(text::kSysInfoUnavailable, sys::Buttons::OK, sys::Icon::None, "");
    });
}

AboutBox::AboutBox() : Form(kAboutName) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* image = new QLabel(this);
    image->setObjectName("Image1");
    image->setPixmap(QPixmap(QString::fromUtf8(text::kAssociationLogo)));
    top->addWidget(image, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    lblTitle_ = new QLabel(this);
    QFont big = lblTitle_->font();
    // The title font is 1.6 times the label's default size, and bold.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblTitle_->setFont(big);
    lblVersion_ = new QLabel(this);
    auto* description = new QLabel(text::kAssociationName, this);
    auto* address = new QLabel(text::kAssociationAddress, this);
    auto* web = new QLabel(text::kAssociationWeb, this);
    auto* product = new QLabel(text::kAboutProduct, this);
    for (QLabel* l : {lblTitle_, lblVersion_, description, address, web, product}) {
        texts->addWidget(l);
    }
    top->addLayout(texts, 1);
    layout->addLayout(top);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setDefault(true);
    cmdOK_->setAutoDefault(true);
    cmdOK_->setFocusPolicy(Qt::StrongFocus);
    cmdSysInfo_ = new QPushButton("&System Info...", this);
    cmdSysInfo_->setAutoDefault(true);
    cmdSysInfo_->setFocusPolicy(Qt::StrongFocus);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdSysInfo_);
    layout->addLayout(buttons);

    addControl(image, "Image1");
    addControl(lblTitle_, "lblTitle");
    addControl(lblVersion_, "lblVersion");
    addControl(description, "lblDescription");
    addControl(address, "Label14");
    addControl(web, "Label23");
    addControl(product, "Label13");
    addControl(line, "Line1");
    addControl(cmdOK_, "cmdOK");
    addControl(cmdSysInfo_, "cmdSysInfo");

    // Unloading runs formUnload, which never refuses.
    connect(cmdOK_, &QPushButton::clicked, this, [this] { unloadForm(); });
    connect(cmdSysInfo_, &QPushButton::clicked, this, [] { StartSysInfo(); });
}

void AboutBox::formLoad() {
    setWindowTitle(QString(text::kAboutPrefix) + text::kTitle);
    lblTitle_->setText(text::kTitle);
    lblVersion_->setText(QString::fromStdString(VersionLabel(BuildVersion())));
    setFocusTo(cmdOK_);
}

void AboutBox::formUnload(bool& cancel) {
    cancel = false;
    reports::MenusBackAfterWindowOverPreviewsClosed();
}

void AboutBox::formKeyDown(int keyCode, QWidget* focused) {
    // OK is both the default and the cancel button: Esc, and Enter outside a button, press it.
    if (keyCode == 27 || (keyCode == screens::kKeyEnter && !qobject_cast<QPushButton*>(focused))) {
        // The click is queued so that it runs only after this key event has been fully handled.
        queue([this] { cmdOK_->click(); });
    }
}

}  // namespace kv::shell
