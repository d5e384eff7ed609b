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
    // NoModule: the module did not load (reason says why); NotStarted: the
    // printer refused the document; NotFinished: ending it, which sends the
    // page, failed.
    enum Outcome { Printed, NoPrinter, NotStarted, NotFinished, NoModule } outcome = NoModule;
    QString printerName;  // the default printer, when there is one
    QString reason;
};

// The module's one entry point, looked up by this name.
using PrintEntry = void (*)(const PrintRequest*, PrintReply*);
// The module's path from the program's folder.
inline constexpr char kPrintModulePath[] = "modules/pokoran_print";
inline constexpr char kPrintEntryName[] = "pokoran_print_text";

}  // namespace nk::qt
