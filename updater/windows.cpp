/*
 * Builds Felbrook's Qt windows and runs its start-up. FelbrookApp owns a maximized MDI main
 * window, and the progress and file-name windows are added to it as centred sub-windows that
 * delete themselves on close; QPointer members track them and read null once they are gone. Main
 * shows the progress window, reads the settings, and then either offers the file-name window or
 * ends the program. Continue passes the typed path to ProcessDataBase, while Exit goes through
 * EndProgram, which closes every window and calls the onEnded callback if one is set.
 * LoadMainWindow must run before AddChild, which uses mdi_.
 */
#include "updater/windows.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/sys/environment.h"
#include "updater/messages.h"

namespace kv::updater {

namespace {

// Child sizes are given in twips and divided by this to get pixels: 6465 twips wide becomes 431
// pixels, 3105 high becomes 207.
constexpr int kTwipsPerPixel = 15;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The main window's caption. Qt shows the program's name in place of an empty window title, so
// an empty caption is shown as a blank.
void SetMainCaption(QWidget& window, const std::string& caption) {
    window.setWindowTitle(caption.empty() ? QStringLiteral(" ") : Q(caption));
}

}  // namespace

// -------------------------------------------------------------------------------------------
// Progress window

PleaseWaitWindow::PleaseWaitWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("PleaseWait");
    setWindowTitle(msg::kPleaseWaitCaption);

    label1_ = new QLabel(msg::kPleaseWaitHeading, this);
    label1_->setObjectName("Label1");
    label1_->setAlignment(Qt::AlignCenter);
    QFont heading = label1_->font();
    heading.setPointSizeF(9.75);
    label1_->setFont(heading);
    label1_->setStyleSheet("color: blue;");

    msgText_ = new QLabel(msg::kPleaseWaitCaption, this);
    msgText_->setObjectName("MsgText");
    msgText_->setAlignment(Qt::AlignCenter);
    msgText_->setWordWrap(true);
    msgText_->setStyleSheet("background-color: #d4d4d4; padding: 6px;");
    msgText_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    cmdbCancel_ = new QPushButton(msg::kCancel, this);
    cmdbCancel_->setObjectName("cmdbCancel");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1_);
    layout->addWidget(msgText_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdbCancel_);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void PleaseWaitWindow::SetMessage(const std::string& text) {
    msgText_->setText(Q(text));
    // repaint paints the label at once instead of waiting for the event loop, so the text shows
    // even while a long step keeps the loop busy.
    msgText_->repaint();
}

void PleaseWaitWindow::DoEvents() {
    // Processes all pending events, input included, so windows repaint between steps.
    QCoreApplication::processEvents();
}

// -------------------------------------------------------------------------------------------
// File-name window

FileNameWindow::FileNameWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("frmFileName");

    frame1_ = new QGroupBox(msg::kFrameCaption, this);
    frame1_->setObjectName("Frame1");
    fileName_ = new QLineEdit(frame1_);
    fileName_->setObjectName("FileName");
    cmdbContinue_ = new QPushButton(msg::kContinue, frame1_);
    cmdbContinue_->setObjectName("cmdbContinue");
    cmdbContinue_->setAutoDefault(true);
    cmdExit_ = new QPushButton(msg::kExit, this);
    cmdExit_->setObjectName("cmdExit");
    cmdExit_->setAutoDefault(true);

    auto* frameLayout = new QHBoxLayout(frame1_);
    frameLayout->addWidget(fileName_, 1);
    frameLayout->addWidget(cmdbContinue_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdExit_);
    layout->addLayout(bottom);
    layout->addStretch();

    // Tab moves from the path box to Continue and then to Exit.
    setTabOrder(fileName_, cmdbContinue_);
    setTabOrder(cmdbContinue_, cmdExit_);
}

// -------------------------------------------------------------------------------------------
// Felbrook

FelbrookApp::FelbrookApp(std::string programFolder, std::string exeName)
    : exeName_(std::move(exeName)) {
    session_.programFolder = std::move(programFolder);
}

FelbrookApp::~FelbrookApp() {
    // The children belong to the main window.
    main_.reset();
}

FileNameWindow* FelbrookApp::fileNameWindow() const {
    return fileName_.data();
}

PleaseWaitWindow* FelbrookApp::progressWindow() const {
    return progress_.data();
}

void FelbrookApp::LoadMainWindow() {
    // Both Main and ShowProgress call this; the guard keeps a single main window.
    if (main_) return;
    main_ = std::make_unique<QMainWindow>();
    main_->setObjectName("MDI");
    mdi_ = new QMdiArea(main_.get());
    mdi_->setObjectName("MDIArea");
    main_->setCentralWidget(mdi_);
    // Main calls this before the settings are read, so the caption may still be empty here; Main
    // sets it again once ReadSettings succeeds.
    SetMainCaption(*main_, session_.settings.updateCaption);
    main_->showMaximized();
}

QMdiSubWindow* FelbrookApp::AddChild(QWidget* content, int widthTwips, int heightTwips) {
    // The sub-window takes the content as its child, so deleting the sub-window on close deletes
    // the content as well.
    QMdiSubWindow* sub = mdi_->addSubWindow(content);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(content->windowTitle());
    const int width = widthTwips / kTwipsPerPixel;
    const int height = heightTwips / kTwipsPerPixel;
    sub->resize(width, height);
    const QSize area = mdi_->viewport()->size();
    // Centres the child in the viewport: an 800 by 600 viewport and the 431 by 207 progress window
    // give a top-left of (184, 196). A child larger than the area gets a negative offset.
    sub->move((area.width() - width) / 2, (area.height() - height) / 2);
    sub->show();
    return sub;
}

Progress& FelbrookApp::ShowProgress() {
    LoadMainWindow();
    // Closes any earlier progress window first, so at most one exists at a time.
    CloseProgress();
    // Created without a parent; the sub-window made by AddChild becomes its owner.
    progress_ = new PleaseWaitWindow;
    progress_->cmdbCancel()->hide();  // never offered: the update cannot be cancelled
    progressSub_ = AddChild(progress_, kPleaseWaitWidth, kPleaseWaitHeight);
    return *progress_;
}

void FelbrookApp::CloseProgress() {
    if (progressSub_) {
        progressSub_->hide();
        // With WA_DeleteOnClose the deletion is deferred, so the pointers below are cleared at
        // once rather than left pointing at a window that is about to go.
        progressSub_->close();
    }
    progressSub_ = nullptr;
    progress_ = nullptr;
}

void FelbrookApp::ShowFileNameWindow() {
    // A later call shows the existing window again and keeps whatever the user typed.
    if (fileNameSub_) {
        fileNameSub_->show();
        return;
    }
    fileName_ = new FileNameWindow;
    fileName_->setWindowTitle(Q(session_.settings.updateCaption));
    fileName_->fileName()->setText(Q(session_.settings.prodDatabase));
    // The lambdas capture this; the buttons live inside the main window, which the destructor
    // destroys before the rest of FelbrookApp.
    QObject::connect(fileName_->cmdbContinue(), &QPushButton::clicked,
                     [this] { ContinueClicked(); });
    QObject::connect(fileName_->cmdExit(), &QPushButton::clicked, [this] { ExitClicked(); });
    fileNameSub_ = AddChild(fileName_, kFileNameWidth, kFileNameHeight);
    fileName_->fileName()->setFocus();
}

void FelbrookApp::EndProgram() {
    if (fileNameSub_) {
        fileNameSub_->hide();
        fileNameSub_->close();
    }
    fileNameSub_ = nullptr;
    fileName_ = nullptr;
    CloseProgress();
    if (main_) main_->close();
    // Set even when no main window was ever created.
    ended_ = true;
    if (onEnded_) onEnded_();
}

void FelbrookApp::DoEvents() {
    QCoreApplication::processEvents();
}

void FelbrookApp::ContinueClicked() {
    // After EndProgram the pointer is null, and a late click does nothing.
    if (!fileName_) return;
    try {
        // Any exception from the update is caught here and shown in a numbered error box, so it
        // does not leave the slot.
        ProcessDataBase(session_, *this, vb::Variant(fileName_->fileName()->text().toStdString()));
    } catch (...) {
        const ErrorInfo error = CurrentError();
        sys::MsgBox(
            NumberedErrorText(msg::kErrorInProcessDataBase, error.number, error.description),
            sys::Buttons::OK, sys::Icon::None, msg::kCopyTableTitle);
    }
}

void FelbrookApp::ExitClicked() {
    EndProgram();
}

void FelbrookApp::Main() {
    try {
        LoadMainWindow();
        // The cast holds because ShowProgress returns the PleaseWaitWindow it has just created.
        PleaseWaitWindow& progress = static_cast<PleaseWaitWindow&>(ShowProgress());
        progress.cmdbCancel()->hide();
        progress.SetMessage(msg::kOpening);
        sys::busyPointer().SetBusy(true);

        // Only two outcomes act here. None offers the file-name window with the caption from the
        // settings, and NoSourceDatabase ends the program. Any other stop leaves the main window
        // open with nothing offered.
        switch (ReadSettings(session_.programFolder, exeName_, session_.settings)) {
            case StartupStop::None:
                SetMainCaption(*main_, session_.settings.updateCaption);
                ShowFileNameWindow();
                break;
            case StartupStop::NoSourceDatabase:
                EndProgram();
                break;
            default:
                break;
        }
    } catch (...) {
        const ErrorInfo error = CurrentError();
        // The windows are closed before the error box appears.
        EndProgram();
        ShowRoutineError(msg::kMainRoutine, error.description, error.number);
    }
    // Reached on both the normal and the error path, so the busy pointer is reset and the progress
    // window closed either way.
    sys::busyPointer().SetBusy(false);
    CloseProgress();
}

}  // namespace kv::updater
