#include "platform/qt/opener_watch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "platform/posix/posix_opener.h"

namespace nk::qt {

struct OpenerWatches::Watch {
    posix::OpenerWatch opener;
    std::unique_ptr<QSocketNotifier> notifier;
};

OpenerWatches::OpenerWatches(std::chrono::milliseconds grace) : grace_(grace) {}

OpenerWatches::~OpenerWatches() {
    // A program that ends meanwhile does not wait for the word: the watcher
    // ends by itself when its opener ends (or its grace period is over).
    for (const auto& w : watches_) {
        w->notifier.reset();
        ::close(w->opener.verdict);
        ::waitpid(w->opener.watcher, nullptr, WNOHANG);
    }
}

bool OpenerWatches::start(const std::string& program, const std::string& path,
                          std::function<void()> failed) {
    const std::optional<posix::OpenerWatch> opener = posix::startOpener(program, path, grace_);
    if (!opener) return false;
    auto watch = std::make_unique<Watch>();
    watch->opener = *opener;
    watch->notifier = std::make_unique<QSocketNotifier>(opener->verdict, QSocketNotifier::Read);
    Watch* w = watch.get();
    watches_.push_back(std::move(watch));
    QObject::connect(w->notifier.get(), &QSocketNotifier::activated, w->notifier.get(),
                     [this, w, failed = std::move(failed)] {
                         w->notifier->setEnabled(false);
                         // The word is there: reading it does not wait.
                         const bool opened = posix::openerVerdict(w->opener);
                         for (auto it = watches_.begin(); it != watches_.end(); ++it) {
                             if (it->get() != w) continue;
                             // The notifier whose signal this is goes after it returns.
                             it->get()->notifier.release()->deleteLater();
                             watches_.erase(it);
                             break;
                         }
                         if (!opened && failed) failed();
                     });
    return true;
}

}  // namespace nk::qt
