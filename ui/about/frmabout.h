#pragma once
// frmAbout, the version dialog. The calculator window stays disabled while it is
// open; however the dialog closes, it enables that window again.
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "platform/platform.h"

namespace nk::ui {

class frmAbout : public QDialog {
    Q_OBJECT
  public:
    // owner: the window to enable again; the dialog is a window of its own so
    // that disabling the owner leaves the dialog usable.
    frmAbout(Platform& platform, QWidget* owner);
    ~frmAbout() override;

    // Starts a program detached, never through a shell; tests record it instead.
    std::function<bool(const QString& program)> startProgram;

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

  public slots:
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Form_Unload();
    void placeControls();
    void blackText();
    // The version in the face the window really uses (see the .cpp).
    void windowFace();

    Platform& platform_;
    QPointer<QWidget> owner_;
    bool placed_ = false;
};

}  // namespace nk::ui
