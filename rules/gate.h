#pragma once
// The one gate between the engine and the real platform, which every home's
// engine runs behind. Every outward effect of a run passes it (a message, an
// input box, a print, an open, a clipboard write): it counts each, shows the
// message of a print that did not go out (the platforms show nothing of their
// own), and is busy while a dialog is open. The windows hold it while they run
// the engine, so a timer tick or a handler that finds it busy does not start.
#include <cstdint>

#include "platform/platform.h"

namespace nk::ui {

class EngineGate : public Platform {
  public:
    explicit EngineGate(Platform& inner) : inner_(inner) {}
    EngineGate(const EngineGate&) = delete;
    EngineGate& operator=(const EngineGate&) = delete;

    // A run is under way or a dialog is open.
    bool busy() const { return holds_ > 0 || dialogs_ > 0; }
    // Outward effects so far: messages and input boxes shown, prints, documents
    // or programs opened, clipboard writes. A caller compares two readings to learn whether a
    // run reached the world outside it.
    std::uint64_t effects() const { return effects_; }
    // The path of the last program opened.
    const Text& lastStarted() const { return lastStarted_; }

    // While it lives, the engine's next open fails without starting anything:
    // how an opener that failed after the open returned (the desktop's opener is
    // watched from the event loop) is worded by the engine as it would have been
    // at once, error 34 and all.
    class Refusal {
      public:
        explicit Refusal(EngineGate& g) : g_(g) { g_.refuse_ = true; }
        ~Refusal() { g_.refuse_ = false; }
        Refusal(const Refusal&) = delete;
        Refusal& operator=(const Refusal&) = delete;

      private:
        EngineGate& g_;
    };

    // Held while a window runs the engine; entered() is false when the gate was
    // busy, and then the caller must not run anything.
    class Hold {
      public:
        explicit Hold(EngineGate& g) : g_(g), entered_(!g.busy()) {
            if (entered_) ++g_.holds_;
        }
        ~Hold() {
            if (entered_) --g_.holds_;
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        bool entered() const { return entered_; }

      private:
        EngineGate& g_;
        bool entered_;
    };

    void messageBox(const Text& text, const Text& caption) override;
    Text inputBox(const Text& prompt, const Text& caption, const Text& initial) override;
    void setClipboardText(const Text& text) override;
    Text clipboardText() override { return inner_.clipboardText(); }
    PrintOutcome printLine(const Text& line) override;
    Text dateText() override { return inner_.dateText(); }
    Text timeText() override { return inner_.timeText(); }
    std::uint64_t clockSeed() override { return inner_.clockSeed(); }
    bool fileExists(const Text& path) override { return inner_.fileExists(path); }
    std::optional<std::uint64_t> fileSize(const Text& path) override {
        return inner_.fileSize(path);
    }
    ReadStatus readFile(const Text& path, std::string& bytes) override {
        return inner_.readFile(path, bytes);
    }
    std::vector<Text> listFiles(const Text& pattern) override { return inner_.listFiles(pattern); }
    bool shellOpen(const Text& path) override;
    Text findProgram(const Text& name) override { return inner_.findProgram(name); }
    const BuildSettings& settings() override { return inner_.settings(); }

  private:
    class DialogScope;

    Platform& inner_;
    int holds_ = 0;
    int dialogs_ = 0;
    std::uint64_t effects_ = 0;
    Text lastStarted_;
    bool refuse_ = false;
};

}  // namespace nk::ui
