#include "ui/graph/f_grafu.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>

#include "pictures/picture_file.h"
#include "pictures/png_picture.h"
#include "platform/qt/qt_platform.h"
#include "rules/places.h"
#include "ui/keys.h"
#include "ui/placement.h"
#include "ui/program_icon.h"

namespace nk::ui {

using graph::Control;
using qt::toQ;
using namespace Qt::StringLiterals;

namespace {

class DrawAreaAccessible : public QAccessibleWidget {
  public:
    explicit DrawAreaAccessible(DrawArea* area) : QAccessibleWidget(area, QAccessible::Chart) {}
    QString text(QAccessible::Text t) const override {
        const auto* area = static_cast<const DrawArea*>(widget());
        if (t == QAccessible::Description && area->describe) return area->describe();
        return QAccessibleWidget::text(t);
    }
};

// A scroll bar by the view's values (widgets.h).
class ViewBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit ViewBarAccessible(ViewBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}
    const ViewBar* bar() const { return static_cast<const ViewBar*>(widget()); }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(bar()->viewValue());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return bar()->viewValue(); }
    void setCurrentValue(const QVariant& v) override {
        static_cast<ViewBar*>(widget())->setViewValue(v.toInt());
    }
    QVariant maximumValue() const override { return bar()->viewMaximum(); }
    QVariant minimumValue() const override { return bar()->viewMinimum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }
};

QAccessibleInterface* graphAccessible(const QString& key, QObject* object) {
    if (key == QLatin1StringView(DrawArea::staticMetaObject.className()))
        return new DrawAreaAccessible(static_cast<DrawArea*>(object));
    if (key == QLatin1StringView(ViewBar::staticMetaObject.className()))
        return new ViewBarAccessible(static_cast<ViewBar*>(object));
    // A plain widget to the toolkit; to a screen reader a window of the program
    // (a frame), as the calculator window is.
    if (key == QLatin1StringView(F_GRAFU::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

// Assistive tools ask the factory for each widget; it is installed once.
void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(graphAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace

F_GRAFU::F_GRAFU(EngineGate& gate, Nkalo& engine, QWidget* parent)
    : QWidget(parent),
      gate_(gate),
      help_(gate, engine),
      area_(new DrawArea),
      picture_(graph::pixels(graph::GraphView::designedArea().width),
               graph::pixels(graph::GraphView::designedArea().height),
               graph::SvgCanvas::Repeats::Dropped),
      canvases_(*area_, picture_),
      view_(gate, engine, canvases_, *this),
      placement_(new ScreenPlacement(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(toQ(graph::kTitle));
    setWindowIcon(programIcon());
    installAccessibility();
    buildArea();
    buildBars();
    buildRanges();
    buildFormula();
    buildMenu();
    TimDrow = new QTimer(this);
    TimDrow->setTimerType(Qt::PreciseTimer);
    TimDrow->setInterval(1);
    connect(TimDrow, &QTimer::timeout, this, [this] { view_.TimDrow_Timer(); });
    bind(Control::TimDrow, TimDrow, &F_GRAFU::showTimer);
    addKeys();

    // Every control shows the view's designed values before the load changes them.
    for (int c = 0; c < graph::kControlCount; ++c) changed(static_cast<Control>(c));

    fitCaptions();
    resize(Twips(this).size(graph::kDesignedSize.width, graph::kDesignedSize.height));
    boundToScreens();
    dock();
    view_.Form_Load();
    loaded_ = true;
    buildSamples();
    showTimer(Control::TimDrow);
}

F_GRAFU::~F_GRAFU() { TimDrow->stop(); }

QRect F_GRAFU::px(const graph::Rect& r) const {
    return Twips(this).edges(r.left, r.top, r.width, r.height);
}

graph::Size F_GRAFU::innerSize() const {
    const QSize t = Twips(this).twips(size());
    return {t.width(), t.height()};
}

graph::Size F_GRAFU::labelSize(Control label) const {
    const QSize t = Twips(this).twips(widgetOf<QLabel>(label)->size());
    return {t.width(), t.height()};
}

// What the view changed, shown without calling the view again.
void F_GRAFU::changed(Control c) {
    const Row& row = rows_[static_cast<std::size_t>(c)];
    if (row.mirror) (this->*row.mirror)(c);
}

void F_GRAFU::showField(Control c) {
    auto* f = widgetOf<QLineEdit>(c);
    const QString t = toQ(view_.text(c));
    if (f->text() == t) return;
    const QSignalBlocker block(f);
    f->setText(t);
    // From its start, as a number is read: " 5.67128181961771", not its last
    // digits; but the field being typed in keeps its caret where typing goes on.
    if (editing_ != c) f->setCursorPosition(0);
}

void F_GRAFU::showLabel(Control c) {
    auto* l = widgetOf<MouseLabel>(c);
    const QString t = toQ(view_.text(c));
    if (l->text() != t) {
        l->setText(t);
        l->adjustSize();  // resized, not moved, until the next layout
    }
    const graph::Rect at = view_.geometry(c);
    const QPoint pos = px({at.left, at.top, 0, 0}).topLeft();
    if (l->pos() != pos) l->move(pos);
}

void F_GRAFU::showError(Control c) {
    // Over the drawing area from its corner, rounded as the area is.
    const graph::Rect r = view_.geometry(c), d = view_.geometry(Control::PicDrow);
    const QSize area = px({d.left, d.top, r.width, r.height}).size();
    Laberr->setGeometry(QRect(QPoint(0, 0), area));
    Laberr->setReport(view_.errorText());
    Laberr->setVisible(view_.errorVisible());
}

void F_GRAFU::showBar(Control c) {
    const graph::ScrollBar& b = view_.bar(c);
    auto* q = widgetOf<QScrollBar>(c);
    const int s = qtSign(c);
    const QSignalBlocker block(q);
    q->setRange(std::min(s * b.min, s * b.max), std::max(s * b.min, s * b.max));
    q->setPageStep(b.largeChange);
    q->setSingleStep(graph::kSmallChange);
    q->setValue(s * b.value);
}

void F_GRAFU::showCheck(Control c) {
    auto* box = widgetOf<QCheckBox>(c);
    const QSignalBlocker block(box);
    box->setChecked(view_.checked(c));
}

void F_GRAFU::showMark(Control c) { widgetOf<QAction>(c)->setChecked(view_.checked(c)); }

void F_GRAFU::showStrips(Control) { dock(); }

void F_GRAFU::showFrame(Control c) { PicVal->setGeometry(px(view_.geometry(c))); }

void F_GRAFU::showArea(Control c) {
    PicDrow->setGeometry(px(view_.geometry(c)));
    PicDrow->ensureImage();
}

// The timer starts once the load, formula box included, is done.
void F_GRAFU::showTimer(Control) {
    if (!TimDrow || !loaded_) return;
    if (view_.timerRunning() && !TimDrow->isActive()) TimDrow->start();
    if (!view_.timerRunning() && TimDrow->isActive()) TimDrow->stop();
}

// The strips docked to the edges: the right one from the top down to the
// visible bottom strips, the bottom ones stacked, Picture3 lowest.
void F_GRAFU::dock() {
    for (const auto& [strip, c] :
         {std::pair{Picture3, Control::Picture3}, std::pair{Picture2, Control::Picture2},
          std::pair{Picture1, Control::Picture1}, std::pair{Picture5, Control::Picture5}}) {
        const bool shown = view_.stripVisible(c);
        strip->setVisible(shown);
        if (shown) strip->setGeometry(px(view_.stripPlace(c)));
    }
    // The vertical bar is taller than its strip as designed: it ends where its
    // strip does, its lower arrow whole.
    const QRect bar = designed(this, kGrafuPlaces, "VScroll1");
    VScroll1->resize(bar.width(), std::min(bar.height(), Picture5->height()));
    keepFocusVisible();
}

void F_GRAFU::keepFocusVisible() {
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == this && !focus->isVisibleTo(this)) PicDrow->setFocus();
}

void F_GRAFU::addKeys() {
    // The drawing area takes the keyboard last in the tab order, and whenever a
    // hidden strip gives it up.
    PicDrow->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(ComNormal, PicDrow);
    T_Left->setFocus();  // where the keyboard starts, as before the area took it
    openMenusOnShiftF10(this);
    const auto key = [this](QKeyCombination k, auto slot) {
        auto* a = new QAction(this);
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    key(kHelpKey, &F_GRAFU::help);
    key(kQuitKey, &QWidget::close);  // the calculator window is gone: the program ends
}

void F_GRAFU::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A desktop's settings may bring another font or style once the window is up.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitCaptions();
}

void F_GRAFU::contextMenuEvent(QContextMenuEvent* event) {
    // A right button opens the menu only where its release does (PicDrow_MouseUp).
    if (event->reason() != QContextMenuEvent::Keyboard || !popUp) {
        event->ignore();
        return;
    }
    popUp(event->globalPos());
    event->accept();
}

void F_GRAFU::help() {
    const Text report = help_.start();
    if (!report.empty()) gate_.messageBox(report, gate_.settings().title);
}

bool F_GRAFU::openFailed(const Text& path) {
    const std::optional<Text> report = help_.openFailed(path);
    if (!report) return false;
    if (!report->empty()) gate_.messageBox(*report, gate_.settings().title);
    return true;
}

void F_GRAFU::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!fitting_ && stripRoom() != placedFor_) placeControls(stripRoom());
    dock();
    view_.windowResized();
}

// The drawing area keeps a picture as large as itself beside the toolkit's own
// buffer: at 30000 × 30000 that took gigabytes. The window grows no larger than
// the screens together can show.
void F_GRAFU::boundToScreens() {
    if (const QScreen* s = screen()) setMaximumSize(s->availableVirtualSize());
}

void F_GRAFU::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    boundToScreens();
    if (placed_) return;
    placed_ = true;
    placement_->shown();
}

void F_GRAFU::PicDrow_MouseUp(int button, QPoint global) {
    if (graph::GraphView::PicDrow_MouseUp(button) && popUp) popUp(global);
}

namespace {

// The writer's module lives beside the program.
std::string programFolder() { return QCoreApplication::applicationDirPath().toStdString(); }

}  // namespace

std::string F_GRAFU::svgImage() const { return graph::svgPicture(view_, picture_); }

std::optional<std::string> F_GRAFU::pngImage(std::string& note) const {
    return nkalo::pngPicture(graph::pictureLayout(view_), picture_, programFolder(), note);
}

namespace {

// The ending names the format; a name without one takes the chosen filter's.
enum class ImageKind { Png, Svg, Unknown };
ImageKind imageKind(QString& file, const QString& filter) {
    const QString name = QFileInfo(file).fileName();
    if (!name.contains(u'.')) file += filter.contains(u"svg"_s) ? u".svg"_s : u".png"_s;
    if (file.endsWith(u".png"_s, Qt::CaseInsensitive)) return ImageKind::Png;
    if (file.endsWith(u".svg"_s, Qt::CaseInsensitive)) return ImageKind::Svg;
    return ImageKind::Unknown;
}

}  // namespace

void F_GRAFU::MnuMrbSaveImage_Click() {
    // What the window shows when the item was chosen, not what it has plotted
    // since, while the dialog was open.
    const graph::PictureLayout layout = graph::pictureLayout(view_);
    const graph::SvgCanvas area = picture_;
    QString filter;
    QString file = askImageFile ? askImageFile() : QString();
    if (!askImageFile) {
        const QString folder =
            !imageFolder_.isEmpty()
                ? imageFolder_
                : QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        file = QFileDialog::getSaveFileName(this, toQ(graph::kSaveImageItem).chopped(1),
                                            folder + u"/graph.png"_s, toQ(graph::kImageFilters),
                                            &filter);
    }
    if (file.isEmpty()) return;
    const ImageKind kind = imageKind(file, filter);
    const Text path = qt::fromQ(file);
    std::string bytes, reason;
    if (kind == ImageKind::Unknown) {
        gate_.messageBox(Text(graph::kImageNotSaved) + graph::kImageEnding + CRLF + path,
                         gate_.settings().title);
        return;
    }
    if (kind == ImageKind::Png) {
        std::optional<std::string> png = nkalo::pngPicture(layout, area, programFolder(), reason);
        if (!png) {
            gate_.messageBox(graph::kImageNotMade + Text(CRLF) + fromUtf8(reason),
                             gate_.settings().title);
            return;
        }
        bytes = std::move(*png);
    } else {
        bytes = graph::svgPicture(layout, area);
    }
    if (!nkalo::writePicture(file.toStdString(), bytes, reason)) {
        gate_.messageBox(graph::kImageNotSaved + Text(CRLF) + path + CRLF + fromUtf8(reason),
                         gate_.settings().title);
        return;
    }
    imageFolder_ = QFileInfo(file).absolutePath();
}

void F_GRAFU::MnuMrbCopyImage_Click() {
    std::string note;
    const std::optional<std::string> png = pngImage(note);
    if (!png) {
        gate_.messageBox(graph::kImageNotMade + Text(CRLF) + fromUtf8(note),
                         gate_.settings().title);
        return;
    }
    // As an image for what takes one, and as the files' bytes for what takes those.
    auto* mime = new QMimeData;
    const QByteArray pngBytes(png->data(), static_cast<qsizetype>(png->size()));
    mime->setImageData(QImage::fromData(pngBytes, "PNG"));
    mime->setData(u"image/png"_s, pngBytes);
    const std::string svg = svgImage();
    mime->setData(u"image/svg+xml"_s, QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void F_GRAFU::ComNormal_Click() {
    if (openCalculator) openCalculator();
    close();
}

}  // namespace nk::ui
