#pragma once
// The platform of the program `pokoran`: Qt dialogs, the desktop clipboard, the
// default printer, the desktop's opener; files through the shared POSIX layer.
#include <QString>

#include "platform/posix_platform.h"
#include "platform/qt/print_module.h"

class QWidget;

namespace nk::qt {

inline QString toQ(const Text& t) { return QString::fromStdU16String(t); }
inline Text fromQ(const QString& s) { return s.toStdU16String(); }
// Engine texts end lines with CR LF; Qt widgets want LF alone.
QString displayText(const Text& t);

class QtPlatform : public PosixPlatform {
  public:
    QtPlatform();

    void messageBox(const Text& text, const Text& caption) override;
    Text inputBox(const Text& prompt, const Text& caption, const Text& initial) override;
    void setClipboardText(const Text& text) override;
    Text clipboardText() override;
    void printLine(const Text& line) override;
    Text dateText() override;
    Text timeText() override;
    bool shellOpen(const Text& path) override;
    const BuildSettings& settings() override { return settings_; }

  protected:
    // Seams for tests: no test may print a page or start a program.
    virtual PrintReply printText(const PrintRequest& request);
    virtual bool openUrl(const QString& absolutePath);

  private:
    QWidget* dialogOwner() const;

    BuildSettings settings_;
};

// The build's settings with the program's folder as Qt sees it.
BuildSettings qtBuildSettings();

}  // namespace nk::qt
