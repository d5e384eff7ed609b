#include "app/instance.h"

#include <QDir>
#include <QStandardPaths>

namespace nk::app {

namespace {
// More programs than this at once share the last number.
constexpr int kNumbers = 64;
}  // namespace

Instance::Instance() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    for (int n = 0; n < kNumbers; ++n) {
        auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/pokoran-%1.lock").arg(n));
        lock->setStaleLockTime(0);  // held for the program's life; stale only once it ended
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            number_ = n;
            return;
        }
    }
    number_ = kNumbers - 1;
}

}  // namespace nk::app
