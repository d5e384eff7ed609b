// The print module: the text on one page of the default printer.
#include "platform/qt/print_module.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

extern "C" Q_DECL_EXPORT void pokoran_print_text(const nk::qt::PrintRequest* request,
                                                 nk::qt::PrintReply* reply) {
    using nk::qt::PrintReply;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        reply->outcome = PrintReply::NoPrinter;
        return;
    }
    reply->printerName = info.printerName();
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(request->docName);
    QPainter painter;
    if (!painter.begin(&printer)) {
        reply->outcome = PrintReply::NotStarted;
        return;
    }
    painter.setFont(request->font);
    const QRect page(0, 0, painter.device()->width(), painter.device()->height());
    painter.drawText(page, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, request->text);
    // Ending the document sends the page: a spool that fails there has printed nothing.
    reply->outcome = painter.end() ? PrintReply::Printed : PrintReply::NotFinished;
}
