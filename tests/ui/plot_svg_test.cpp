// The picture `nkalo --plot` writes is well-formed SVG with the window's dots,
// and the graph window saves and copies that same picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPointF>
#include <QPointer>
#include <QTest>
#include <QXmlStreamReader>
#include <filesystem>
#include <functional>
#include <map>

#include "pictures/graph_driver.h"
#include "platform/qt/qt_platform.h"
#include "tests/support/fake_platform.h"
#include "tests/support/nkalo_process.h"
#include "tests/support/row.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/own_graph_window.h"
#include "ui/graph/f_grafu.h"

using namespace Qt::StringLiterals;

namespace nk::ui {
namespace {

// Collects the x and y of each rect in the group with id "dots", in document order. `error` is
// written only when parsing fails, so the caller passes it in empty.
std::vector<QPointF> parseDots(const std::string& svg, QString& error) {
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::vector<QPointF> dots;
    bool inDots = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Each opening g decides afresh, so rects ahead of the dots group are not counted.
        if (xml.isStartElement() && xml.name() == QStringLiteral("g"))
            inDots = xml.attributes().value(QStringLiteral("id")) == QStringLiteral("dots");
        if (xml.isStartElement() && xml.name() == QStringLiteral("rect") && inDots) {
            const auto a = xml.attributes();
            dots.emplace_back(a.value(QStringLiteral("x")).toDouble(),
                              a.value(QStringLiteral("y")).toDouble());
        }
    }
    // Malformed XML also ends the loop, leaving the dots read so far; only this check tells that
    // from a complete picture.
    if (xml.hasError()) error = xml.errorString();
    return dots;
}

TEST(PlotSvg, ThePictureParsesAndHoldsTheWindowsDots) {
    const test::ProcessResult r = test::nkalo({"--plot", "X+1"});
    ASSERT_EQ(r.status, 0) << r.err;
    QString error;
    const auto fromProgram = parseDots(r.out, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    test::FakePlatform platform;
    const nkalo::Plot plot = nkalo::plotFormula(platform, u"X+1", {});
    const auto inProcess = parseDots(plot.svg, error);
    // Without this, two empty lists would compare equal and the test would pass with nothing
    // drawn.
    ASSERT_GT(fromProgram.size(), 400u);
    EXPECT_EQ(fromProgram, inProcess);
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// 画像を保存… after one full cycle writes, byte for byte, what `nkalo --plot`
// writes for the same formula and the same typing, as PNG and as SVG; the
// window's size on the screen and its strips do not change the picture.
TEST(WindowPicture, ASavedPictureIsTheOneNkaloPlotWrites) {
    struct Row {
        Text formula;
        std::vector<std::string> actions;  // nkalo's, done in the window's fields
        bool resized;                      // the window smaller, two strips hidden
        int ticksBefore;  // plotted before the actions: their redraw comes mid-cycle
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{u"X^2", {}, false, 0},
        Row{u"Tan(X度)", {"--left", "-200", "--width", "400", "--auto"}, false, 0},
        Row{u"Sin(X度)*100", {"--top", "150", "--bottom", "-150"}, true, 0},
        Row{u"X^3", {"--left", "-30", "--width", "60", "--auto"}, true, 0},
        Row{u"X^2-50X", {"--auto"}, false, 333},
        Row{u"100/X", {"--left", "-100", "--width", "200", "--auto"}, true, 1234},
    };
    const test::TempFolder dir("pokoran-picture");
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        test::OwnGraphWindow own(row.formula);
        F_GRAFU* w = own.w;
        w->show();
        settle();
        if (row.resized) {
            w->MnuMrbtvSiki->trigger();
            w->MnuMrbtvY->trigger();
            w->resize(w->width() * 3 / 4, w->height() * 3 / 4);
            settle();
        }
        for (int t = 0; t < row.ticksBefore; ++t) w->view().TimDrow_Timer();
        const std::map<std::string, QLineEdit*> fields = {{"--left", w->T_Left},
                                                          {"--width", w->T_Width},
                                                          {"--top", w->T_TOP},
                                                          {"--bottom", w->T_SITA}};
        for (std::size_t i = 0; i < row.actions.size(); ++i) {
            if (row.actions[i] == "--auto") {
                w->ComAutoSize->click();
                continue;
            }
            QLineEdit* f = fields.at(row.actions[i]);
            f->selectAll();
            QTest::keyClicks(f, QString::fromStdString(row.actions[++i]));
        }
        for (int t = 0; t < graph::kTicksPerCycle; ++t) w->view().TimDrow_Timer();
        for (const char* ending : {".svg", ".png"}) {
            SCOPED_TRACE(ending);
            const auto saved = dir / (std::string("window") + ending);
            const auto plotted = dir / (std::string("nkalo") + ending);
            w->askImageFile = [&] { return QString::fromStdString(saved.string()); };
            w->MnuMrbSaveImage->trigger();
            std::vector<std::string> args{"--plot", toUtf8(row.formula)};
            args.insert(args.end(), row.actions.begin(), row.actions.end());
            args.insert(args.end(), {"-o", plotted.string()});
            // Status 1 tells the red label's last report (100/X near 0); the
            // picture is written all the same.
            const test::ProcessResult r = test::nkalo(args);
            ASSERT_TRUE(r.status == 0 || r.status == 1) << r.err;
            const std::string picture = test::fileBytes(saved);
            ASSERT_FALSE(picture.empty());
            EXPECT_TRUE(picture == test::fileBytes(plotted));
        }
        // The same picture on the clipboard, as an image and as the files' bytes.
        w->MnuMrbCopyImage->trigger();
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        const std::string png = test::fileBytes(dir / "window.png");
        EXPECT_TRUE(mime->data(u"image/png"_s).toStdString() == png);
        EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(),
                  QImage::fromData(QByteArray::fromStdString(png)).size());
        EXPECT_TRUE(mime->data(u"image/svg+xml"_s).toStdString() ==
                    test::fileBytes(dir / "window.svg"));
    }
}

// A name without an ending takes the filter's; any other ending, or a folder
// that cannot be written, is said and leaves nothing behind.
TEST(WindowPicture, ANameThatCannotBeSavedIsSaid) {
    test::OwnGraphWindow own(u"X");
    F_GRAFU* w = own.w;
    test::FakePlatform& platform = own.platform;
    const test::TempFolder dir("pokoran-picture");
    struct Row {
        std::string name;
        bool saved;
        nk::test::RowAt at{};
    };
    const Row rows[] = {
        Row{"plain", true},  // written as plain.png
        Row{"picture.jpg", false},
        Row{"no-such-folder/picture.png", false},
    };
    for (const Row& row : rows) {
        NK_TRACE_ROW(row);
        platform.messages.clear();
        w->askImageFile = [&] { return QString::fromStdString((dir / row.name).string()); };
        w->MnuMrbSaveImage->trigger();
        EXPECT_EQ(platform.messages.empty(), row.saved);
        if (!row.saved) {
            ASSERT_EQ(platform.messages.size(), 1u);
            EXPECT_NE(platform.messages[0].text.find(u"画像を保存できませんでした。"), Text::npos);
        }
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "plain.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "picture.jpg"));
    // Cancelled: nothing is said, nothing written.
    platform.messages.clear();
    w->askImageFile = [] { return QString(); };
    w->MnuMrbSaveImage->trigger();
    EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace nk::ui
