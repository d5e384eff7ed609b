// The picture `nkalo --plot` writes is well-formed SVG with the window's dots.
#include <gtest/gtest.h>

#include <QPointF>
#include <QXmlStreamReader>

#include "pictures/graph_driver.h"
#include "tests/support/fake_platform.h"
#include "tests/support/nkalo_process.h"

namespace nk::ui {
namespace {

std::vector<QPointF> parseDots(const std::string& svg, QString& error) {
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::vector<QPointF> dots;
    bool inDots = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("g"))
            inDots = xml.attributes().value(QStringLiteral("id")) == QStringLiteral("dots");
        if (xml.isStartElement() && xml.name() == QStringLiteral("rect") && inDots) {
            const auto a = xml.attributes();
            dots.emplace_back(a.value(QStringLiteral("x")).toDouble(),
                              a.value(QStringLiteral("y")).toDouble());
        }
    }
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
    ASSERT_GT(fromProgram.size(), 400u);
    EXPECT_EQ(fromProgram, inProcess);
}

}  // namespace
}  // namespace nk::ui
