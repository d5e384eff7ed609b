/*
 * Turns the outcome of a print into the message for the user, which ends with the line that was
 * not printed.
 */
#include "texts/messages.h"

namespace nk::ui {

Text printFailure(const PrintOutcome& o, const Text& line) {
    // Stays empty without a reason, so no empty brackets appear; otherwise the bracketed reason
    // stands just before the closing "。".
    const Text why = o.reason.empty() ? Text() : u"（" + o.reason + u"）";
    Text head;
    switch (o.kind) {
        case PrintOutcome::Printed: return {};
        case PrintOutcome::NoPrinter:
            head = u"既定のプリンターが見つからないため、次の文字列を印刷できませんでした" + why;
            break;
        case PrintOutcome::NoPrintSupport:
            head = u"印刷の機能を読み込めないため、次の文字列を印刷できませんでした" + why;
            break;
        case PrintOutcome::Failed:
            head = (o.printer.empty() ? Text(u"既定のプリンター")
                                      : u"プリンター「" + o.printer + u"」") +
                   u"に、次の文字列を印刷できませんでした" + why;
            break;
    }
    return head + u"。" + CRLF + line;
}

}  // namespace nk::ui
