#pragma once
// The platform of the program `pokoran`: Qt dialogs, the desktop clipboard, the
// default printer, the desktop's opener; files through the shared POSIX layer.
#include <QString>
#include <chrono>
#include <functional>

#include "platform/posix/posix_opener.h"
#include "platform/posix/posix_platform.h"
#include "platform/qt/opener_watch.h"
#include "platform/qt/print_module.h"

class QWidget;

namespace nk::qt {

inline QString toQ(const Text& t) { return QString::fromStdU16String(t); }
inline Text fromQ(const QString& s) { return s.toStdU16String(); }
// Engine texts end lines with CR LF; Qt widgets want LF alone.
QString displayText(const Text& t);

class QtPlatform : public PosixPlatform {
  public:
    // `openGrace`: how long an opener is watched; failing within it is a failure
    // to open. The window's openers are watched until they end.
    explicit QtPlatform(std::chrono::milliseconds openGrace = posix::kUntilItEnds);

    void messageBox(const Text& text, const Text& caption) override;
    Text inputBox(const Text& prompt, const Text& caption, const Text& initial) override;
    void setClipboardText(const Text& text) override;
    Text clipboardText() override;
    PrintOutcome printLine(const Text& line) override;
    Text dateText() override;
    Text timeText() override;
    bool shellOpen(const Text& path) override;
    const BuildSettings& settings() override { return settings_; }

    // An open is a success once its opener has started; an opener that fails
    // later (within the grace period, by default whenever it ends) is told here
    // afterwards, from the event loop, with the path shellOpen was given. Set by
    // the program.
    std::function<void(const Text& path)> openFailed;
    int openersWatched() const { return openers_.watching(); }

  protected:
    // Seams for tests: no test may print a page or start a program. openUrl
    // calls `failed` later if the opener it started fails.
    virtual PrintReply printText(const PrintRequest& request);
    // Where the print module is: beside the program.
    virtual QString printModule() const;
    virtual bool openUrl(const QString& absolutePath, std::function<void()> failed);

  private:
    QWidget* dialogOwner() const;

    BuildSettings settings_;
    OpenerWatches openers_;
};

// The build's settings with the program's folder as Qt sees it.
BuildSettings qtBuildSettings();

}  // namespace nk::qt
