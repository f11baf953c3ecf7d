#pragma once
// Felbrook's windows: the main window (an MDI frame without menus), the progress window and
// the file-name window, and the start-up that opens them.
#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "updater/process.h"
#include "updater/startup.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

namespace kv::updater {

// Progress window: a heading, the message label that the running step sets, and a Cancel
// button that is never offered.
class PleaseWaitWindow : public QWidget, public Progress {
  public:
    explicit PleaseWaitWindow(QWidget* parent = nullptr);
    void SetMessage(const std::string& text) override;
    void DoEvents() override;

    QLabel* label1() const { return label1_; }
    QLabel* msgText() const { return msgText_; }
    QPushButton* cmdbCancel() const { return cmdbCancel_; }

  private:
    QLabel* label1_;
    QLabel* msgText_;
    QPushButton* cmdbCancel_;
};

// File-name window: the path of the file to update, Continue and Exit.
class FileNameWindow : public QWidget {
  public:
    explicit FileNameWindow(QWidget* parent = nullptr);

    QGroupBox* frame1() const { return frame1_; }
    QLineEdit* fileName() const { return fileName_; }
    QPushButton* cmdbContinue() const { return cmdbContinue_; }
    QPushButton* cmdExit() const { return cmdExit_; }

  private:
    QGroupBox* frame1_;
    QLineEdit* fileName_;
    QPushButton* cmdbContinue_;
    QPushButton* cmdExit_;
};

// Sizes of the child windows, in twips (15 to a pixel).
inline constexpr int kPleaseWaitWidth = 6465;
inline constexpr int kPleaseWaitHeight = 3105;
inline constexpr int kFileNameWidth = 6465;
inline constexpr int kFileNameHeight = 2895;

// Felbrook itself: its state and its windows.
class FelbrookApp : public Host {
  public:
    FelbrookApp(std::string programFolder, std::string exeName);
    ~FelbrookApp() override;
    FelbrookApp(const FelbrookApp&) = delete;
    FelbrookApp& operator=(const FelbrookApp&) = delete;

    // The start-up: opens the main window, reads the settings and offers the file to update.
    void Main();

    Session& session() { return session_; }
    QMainWindow* mainWindow() const { return main_.get(); }
    FileNameWindow* fileNameWindow() const;
    PleaseWaitWindow* progressWindow() const;
    // True once the program has been ended (Exit, leaving after the update, a missing source
    // database, a failure in the start-up).
    bool ended() const { return ended_; }
    // Called when the program ends (the program quits its event loop there).
    void setOnEnded(std::function<void()> onEnded) { onEnded_ = std::move(onEnded); }

    // The buttons of the file-name window.
    void ContinueClicked();
    void ExitClicked();

    Progress& ShowProgress() override;
    void CloseProgress() override;
    void EndProgram() override;
    void DoEvents() override;

  private:
    void LoadMainWindow();
    void ShowFileNameWindow();
    QMdiSubWindow* AddChild(QWidget* content, int widthTwips, int heightTwips);

    Session session_;
    std::string exeName_;
    std::unique_ptr<QMainWindow> main_;
    QMdiArea* mdi_ = nullptr;
    QPointer<QMdiSubWindow> progressSub_;
    QPointer<QMdiSubWindow> fileNameSub_;
    QPointer<PleaseWaitWindow> progress_;
    QPointer<FileNameWindow> fileName_;
    bool ended_ = false;
    std::function<void()> onEnded_;
};

}  // namespace kv::updater
