/*
 * Puts off making the two toolbar overflow arrows until they are drawn or measured, and passes
 * requests for other stock icons to the base class. The returned QIcon wraps an engine holding a
 * function; the first paint, pixmap or size request runs it, and later ones use the stored icon.
 */
#include "app/startup_style.h"

#include <QIconEngine>
#include <QPainter>
#include <functional>

namespace nk::app {

namespace {

// An icon made only when first drawn or measured.
class DeferredIconEngine : public QIconEngine {
  public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}
    void paint(QPainter* p, const QRect& r, QIcon::Mode m, QIcon::State s) override {
        icon().paint(p, r, Qt::AlignCenter, m, s);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode m, QIcon::State s) override {
        return icon().pixmap(size, m, s);
    }
    QSize actualSize(const QSize& size, QIcon::Mode m, QIcon::State s) override {
        return icon().actualSize(size, m, s);
    }
    QList<QSize> availableSizes(QIcon::Mode m, QIcon::State s) override {
        return icon().availableSizes(m, s);
    }
    bool isNull() override { return false; }  // asked at once; answered without making it
    // A copy taken before the icon is made carries the function and makes its own.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

  private:
    // make_ also serves as the mark for "not made yet", so clearing it keeps the function to one
    // run.
    const QIcon& icon() {
        if (make_) {
            icon_ = make_();
            make_ = nullptr;
        }
        return icon_;
    }
    std::function<QIcon()> make_;
    QIcon icon_;
};

}  // namespace

QIcon StartUpStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The function keeps this pointer, so the base style must still exist when the icon is first
    // drawn.
    const QStyle* base = baseStyle();
    return QIcon(new DeferredIconEngine([base, icon] { return base->standardIcon(icon); }));
}

}  // namespace nk::app
