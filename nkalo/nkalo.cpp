/*
 * Forwards each public call to the one Engine this object owns, so state such as the stores and
 * the end flag lasts from one run to the next.
 */
#include "nkalo/nkalo.h"

#include "commands/vocabulary.h"
#include "interp/engine.h"

namespace nk {

// The engine keeps a reference to platform, which must outlive this object.
Nkalo::Nkalo(Platform& platform, const Limits& limits)
    : engine_(std::make_unique<Engine>(platform, nkaloLanguage(), limits)) {}

// Defined where Engine is complete, as unique_ptr needs to delete it.
Nkalo::~Nkalo() = default;

RunResult Nkalo::run(TextView text) { return engine_->run(text); }

RunResult Nkalo::runWords(std::initializer_list<TextView> words) {
    return engine_->runWords(std::span<const TextView>(words.begin(), words.size()));
}

Evaluation Nkalo::evaluate(const Text& expression) { return engine_->evaluate(expression); }

Text Nkalo::strNkaloMain(const Text& text, Text& report) {
    return engine_->strNkaloMain(text, report);
}

bool Nkalo::ended() const { return engine_->endFlag(); }
int Nkalo::depth() const { return engine_->depth(); }
Platform& Nkalo::platform() { return engine_->platform(); }
const Limits& Nkalo::limits() const { return engine_->limits(); }
TextView Nkalo::languageVersion() { return kLanguageVersion; }

}  // namespace nk
