#pragma once
// Printing lives in a module of its own (modules/libpokoran_print.so beside the program),
// loaded on the first print: Qt's print support then costs nothing at start-up.
#include <QFont>
#include <QString>

namespace nk::qt {

struct PrintRequest {
    QString docName;
    QFont font;
    QString text;
};

struct PrintReply {
    enum Outcome { Printed, NoPrinter, Failed } outcome = NoPrinter;
    QString printerName;  // the default printer, when there is one
};

// The module's one entry point, looked up by this name.
using PrintEntry = void (*)(const PrintRequest*, PrintReply*);
// The module's path from the program's folder.
inline constexpr char kPrintModulePath[] = "modules/pokoran_print";
inline constexpr char kPrintEntryName[] = "pokoran_print_text";

}  // namespace nk::qt
