// F_GRAFU's controls, strip by strip, in the order the window was designed: each
// control made at its designed place, bound to the view's value it shows and
// wired so that the user's edits reach the view once.
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_platform.h"
#include "rules/places.h"
#include "rules/squeeze.h"
#include "texts/captions.h"
#include "ui/graph/f_grafu.h"
#include "ui/placement.h"

namespace nk::ui {

using graph::Control;
using qt::fromQ;
using qt::toQ;
using namespace Qt::StringLiterals;

namespace {

QString name16(const char* name) { return QString::fromLatin1(name); }

}  // namespace

void F_GRAFU::bind(Control c, QObject* widget, Mirror mirror) {
    rows_[static_cast<std::size_t>(c)] = {widget, mirror};
}

// A strip paints its own background: in a window too small for the drawing
// area, the area keeps its size and lies under the strips.
QWidget* F_GRAFU::strip(const char* name, const char16_t* tool) {
    auto* s = new QWidget(this);
    s->setObjectName(name16(name));
    s->setAutoFillBackground(true);
    s->setAccessibleName(toQ(tool));  // named as the tool item that shows and hides it
    return s;
}

QLabel* F_GRAFU::label(QWidget* strip, const char16_t* text, const char* name) {
    auto* l = new QLabel(toQ(text), strip);
    l->setObjectName(name16(name));
    return l;
}

// Only a field the user can type into sends its changes: however they come
// (typed, pasted, undone, dropped, or set by an assistive tool), each reaches
// the view's change rule. The view's own changes come back with the signals blocked.
QLineEdit* F_GRAFU::field(QWidget* strip, Control c, const char* name, bool typed) {
    auto* f = new QLineEdit(strip);
    f->setObjectName(name16(name));
    bind(c, f, &F_GRAFU::showField);
    if (typed)
        connect(f, &QLineEdit::textChanged, this, [this, c](const QString& text) {
            editing_ = c;
            view_.setText(c, fromQ(text));
            editing_.reset();
        });
    return f;
}

ViewBar* F_GRAFU::bar(QWidget* strip, Control c, Qt::Orientation o, const char* name) {
    auto* b = new ViewBar(o, qtSign(c), strip);
    b->setObjectName(name16(name));
    bind(c, b, &F_GRAFU::showBar);
    // Only the user moves the Qt bar while its signals are not blocked.
    connect(b, &QScrollBar::valueChanged, this,
            [this, c](int v) { view_.setBarValue(c, qtSign(c) * v); });
    return b;
}

QCheckBox* F_GRAFU::check(QWidget* strip, Control c, const char16_t* text, const char* name) {
    auto* box = new QCheckBox(toQ(text), strip);
    box->setObjectName(name16(name));
    bind(c, box, &F_GRAFU::showCheck);
    connect(box, &QCheckBox::clicked, this, [this, c](bool on) { view_.setChecked(c, on); });
    return box;
}

QPushButton* F_GRAFU::button(QWidget* strip, const char16_t* text, const char* name,
                             const std::function<void()>& click) {
    auto* b = new QPushButton(toQ(text), strip);
    b->setObjectName(name16(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, click);
    return b;
}

// Around the drawing area; a right-button release opens the pop-up. Its text is
// its name; what it stands for, its description.
MouseLabel* F_GRAFU::axisLabel(Control c, const char* name, const char16_t* meaning) {
    auto* l = new MouseLabel(PicVal);
    l->setObjectName(name16(name));
    l->setAccessibleDescription(toQ(meaning));
    bind(c, l, &F_GRAFU::showLabel);
    return l;
}

// A check mark of the pop-up menu that the view sets.
QAction* F_GRAFU::mark(QMenu* menu, Control c, const char16_t* text) {
    QAction* a = menu->addAction(toQ(text));
    a->setCheckable(true);
    bind(c, a, &F_GRAFU::showMark);
    return a;
}

QAction* F_GRAFU::item(QMenu* menu, const char16_t* text, const std::function<void()>& click) {
    QAction* a = menu->addAction(toQ(text));
    connect(a, &QAction::triggered, this, click);
    return a;
}

// The rows of the bottom strips: their controls as designed, side by side, with
// the least width each needs (its caption, a field's widest number, a bar's
// arrows and a thumb).
std::vector<F_GRAFU::StripRow> F_GRAFU::stripRows() const {
    std::vector<StripRow> rows;
    for (QWidget* s : {Picture1, Picture2, Picture3}) {
        const std::size_t first = rows.size();
        for (QObject* o : s->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            const std::string name = w ? w->objectName().toStdString() : std::string();
            if (!w || place(kGrafuPlaces, name).control.empty()) continue;
            const QRect r = designed(this, kGrafuPlaces, name);
            int least = 0;
            if (qobject_cast<QScrollBar*>(w)) {
                least = 3 * w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
            } else if (qobject_cast<QLineEdit*>(w)) {
                const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
                least = w->fontMetrics().horizontalAdvance(u"-30000"_s) + 2 * frame + 4;
            } else {
                least = captionWidth(w) + 2;
            }
            // A row is the controls that share some of their height.
            auto row = std::find_if(
                rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end(),
                [&](const StripRow& x) { return x.top < r.bottom() && x.bottom > r.top(); });
            if (row == rows.end())
                row = rows.insert(rows.end(), StripRow{r.top(), r.bottom(), {}, {}});
            row->top = std::min(row->top, r.top());
            row->bottom = std::max(row->bottom, r.bottom());
            row->widgets.push_back(w);
            // The label sized to its text may be wider than its designed place.
            const int width = w == Label10 ? std::max(r.width(), w->sizeHint().width()) : r.width();
            row->controls.push_back({r.left(), width, least});
        }
    }
    return rows;
}

// Every control of the strips at its designed place, at the window's scale; a
// control without a place (T_kankaku) keeps Qt's own. In a window narrower
// than designed the bottom strips' rows are squeezed into `room`.
void F_GRAFU::placeControls(int room) {
    const int width = Twips(this).x(graph::kDesignedSize.width);
    placedFor_ = std::min(room, width);
    const QRect bar = designed(this, kGrafuPlaces, "VScroll1");
    VScroll1->setGeometry(bar);
    for (const StripRow& row : stripRows()) {
        const std::vector<Span> spans = squeezeRow(row.controls, width, room, kLeastGap);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const QRect r =
                designed(this, kGrafuPlaces, row.widgets[i]->objectName().toStdString());
            row.widgets[i]->setGeometry(spans[i].left, r.top(), spans[i].width, r.height());
        }
    }
    Label10->adjustSize();  // sized to its text
    // The designed boxes are 180 twips high, less than a check box needs here.
    for (QCheckBox* box : {chkErr, Check1})
        box->resize(box->width(), std::max(box->height(), box->sizeHint().height()));
}

int F_GRAFU::stripRoom() const {
    return std::min(width(), Twips(this).x(graph::kDesignedSize.width));
}

int F_GRAFU::leastWidth() const {
    const int width = Twips(this).x(graph::kDesignedSize.width);
    int least = 0;
    for (const StripRow& row : stripRows())
        least = std::max(least, leastRoom(row.controls, width, kLeastGap));
    return least;
}

void F_GRAFU::fitCaptions() {
    if (!ComNormal) return;  // a change before the controls are made
    const QList<QWidget*> captions = {
        Label1,  Label2, Label4, Label5,   Label7,  Label8,      Label9, Label10,   T_Left, T_Right,
        T_Width, T_TOP,  T_SITA, T_height, TexSiki, ComAutoSize, ComCul, ComNormal, chkErr, Check1};
    // Measured at the designed places; the window's own resize waits till then.
    fitting_ = true;
    const auto designedPlaces = [this] {
        placeControls(Twips(this).x(graph::kDesignedSize.width));
    };
    designedPlaces();
    const bool grown = growForCaptions(this, captions, designedPlaces);
    // No narrower than its rows can be squeezed with every control whole, if the
    // screen has that much room.
    int least = leastWidth();
    if (const QScreen* s = screen()) {
        const QMargins f = placement_->frame();
        least = std::min(least, s->availableGeometry().width() - f.left() - f.right());
    }
    if (minimumWidth() != std::max(0, least)) setMinimumWidth(std::max(0, least));
    fitting_ = false;
    placeControls(stripRoom());
    if (!grown) return;
    // Grown as a whole, the drawing area with it (which the resize lays out again).
    dock();
    placement_->resized();
}

// The frame, the drawing area inside it, the axis labels and the error label
// over the area; mouse releases open the pop-up, moves paint.
void F_GRAFU::buildArea() {
    PicVal = new Frame(this);
    PicVal->setObjectName(QStringLiteral("PicVal"));
    bind(Control::PicVal, PicVal, &F_GRAFU::showFrame);
    PicDrow = area_;
    PicDrow->setParent(PicVal);
    PicDrow->setObjectName(QStringLiteral("PicDrow"));
    PicDrow->setAccessibleName(QStringLiteral("グラフ"));
    PicDrow->describe = [this] { return toQ(view_.areaDescription()); };
    bind(Control::PicDrow, PicDrow, &F_GRAFU::showArea);
    L_X_MIN = axisLabel(Control::L_X_MIN, "L_X_MIN", u"X軸の左端");
    L_X_MAX = axisLabel(Control::L_X_MAX, "L_X_MAX", u"X軸の右端");
    L_Y_MAX = axisLabel(Control::L_Y_MAX, "L_Y_MAX", u"Y軸の上端");
    L_Y_MIN = axisLabel(Control::L_Y_MIN, "L_Y_MIN", u"Y軸の下端");
    Laberr = new ErrorLabel(PicDrow);
    Laberr->setObjectName(QStringLiteral("Laberr"));
    Laberr->setAccessibleName(QStringLiteral("エラーメッセージ"));  // its text, the description
    Laberr->setAlignment(Qt::AlignCenter);
    Laberr->setAttribute(Qt::WA_TranslucentBackground);
    QFont errFont = Laberr->font();
    errFont.setPointSizeF(12);
    errFont.setBold(true);
    Laberr->setFont(errFont);
    QPalette red = Laberr->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Laberr->setPalette(red);
    bind(Control::Laberr, Laberr, &F_GRAFU::showError);

    PicDrow->mouseUp = [this](int button, QPointF, QPoint global) {
        PicDrow_MouseUp(button, global);
    };
    PicDrow->mouseMove = [this](int buttons, QPointF at) {
        view_.PicDrow_MouseMove(buttons, at.x(), at.y());
    };
    PicDrow->keyDown = [this](graph::ViewKey key) { view_.PicDrow_KeyDown(key); };
    for (MouseLabel* l :
         std::initializer_list<MouseLabel*>{L_X_MIN, L_X_MAX, L_Y_MAX, L_Y_MIN, Laberr})
        l->mouseUp = [this](QMouseEvent* e) {
            PicDrow_MouseUp(DrawArea::buttonNumber(e->button()), e->globalPosition().toPoint());
        };
    // The error label lies over the whole area: painting goes on through it.
    Laberr->mouseMove = [this](QMouseEvent* e) {
        const QPointF at = PicDrow->toLogical(Laberr->mapTo(PicDrow, e->position()));
        view_.PicDrow_MouseMove(DrawArea::buttonNumber(e->buttons()), at.x(), at.y());
    };
    PicVal->mouseUp = [this](QMouseEvent* e) {
        const QPointF at = Twips(this).twips(e->position());
        view_.PicVal_MouseUp(DrawArea::buttonNumber(e->button()), at.x(), at.y());
    };
}

// Picture5, the vertical bar on the right; Picture1, the horizontal bar below,
// with the hidden step of the auto-range.
void F_GRAFU::buildBars() {
    Picture5 = strip("Picture5", captionOf("MnuMrbtvY"));
    VScroll1 = bar(Picture5, Control::VScroll1, Qt::Vertical, "VScroll1");
    VScroll1->setAccessibleName(Picture5->accessibleName());
    Picture1 = strip("Picture1", captionOf("MnuMrbtvX"));
    HScroll1 = bar(Picture1, Control::HScroll1, Qt::Horizontal, "HScroll1");
    HScroll1->setAccessibleName(Picture1->accessibleName());
    T_kankaku = field(Picture1, Control::T_kankaku, "T_kankaku", false);
    // Hidden for good: out of the assistive tools' tree too (a window of its own
    // to the toolkit, never shown), as lstFunc is.
    T_kankaku->setWindowFlag(Qt::Window);
    T_kankaku->hide();
    for (auto [s, c] : {std::pair{Picture5, Control::Picture5}, {Picture1, Control::Picture1}})
        bind(c, s, &F_GRAFU::showStrips);
}

// Picture2: the range fields, the auto-range and the two check boxes.
void F_GRAFU::buildRanges() {
    Picture2 = strip("Picture2", captionOf("MnuMrbtvZiku"));
    bind(Control::Picture2, Picture2, &F_GRAFU::showStrips);
    Label4 = label(Picture2, captionOf("Label4"), "Label4");
    T_Left = field(Picture2, Control::T_Left, "T_Left");
    Label5 = label(Picture2, captionOf("Label5"), "Label5");
    T_Right = field(Picture2, Control::T_Right, "T_Right", false);
    T_Right->setEnabled(false);
    Label7 = label(Picture2, captionOf("Label7"), "Label7");
    T_Width = field(Picture2, Control::T_Width, "T_Width");
    ComAutoSize = button(Picture2, captionOf("ComAutoSize"), "ComAutoSize",
                         [this] { view_.ComAutoSize_Click(); });
    Label8 = label(Picture2, captionOf("Label8"), "Label8");
    T_TOP = field(Picture2, Control::T_TOP, "T_TOP");
    Label9 = label(Picture2, captionOf("Label9"), "Label9");
    T_SITA = field(Picture2, Control::T_SITA, "T_SITA");
    Label10 = label(Picture2, captionOf("Label10"), "Label10");
    T_height = field(Picture2, Control::T_height, "T_height", false);
    T_height->setEnabled(false);
    T_height->setReadOnly(true);
    // Each field is named by the label before it; the two widths apart by what they measure.
    for (auto [l, f] : {std::pair{Label4, T_Left},
                        {Label5, T_Right},
                        {Label7, T_Width},
                        {Label8, T_TOP},
                        {Label9, T_SITA},
                        {Label10, T_height}})
        l->setBuddy(f);
    T_Width->setAccessibleDescription(QStringLiteral("X軸の範囲の幅"));
    T_height->setAccessibleDescription(QStringLiteral("Y軸の範囲の幅（上端−下端）"));
    chkErr = check(Picture2, Control::chkErr, captionOf("chkErr"), "chkErr");
    chkErr->setChecked(true);
    Check1 = check(Picture2, Control::Check1, captionOf("Check1"), "Check1");
    Check1->setToolTip(toQ(tipOf("Check1")));
}

// Picture3: the formula, which Return redraws, and the two buttons.
void F_GRAFU::buildFormula() {
    Picture3 = strip("Picture3", captionOf("MnuMrbtvSiki"));
    bind(Control::Picture3, Picture3, &F_GRAFU::showStrips);
    Label1 = label(Picture3, captionOf("Label1"), "Label1");
    Label2 = label(Picture3, captionOf("Label2"), "Label2");
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setAttribute(Qt::WA_TranslucentBackground);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TexSiki = field(Picture3, Control::TexSiki, "TexSiki");
    Label1->setBuddy(TexSiki);
    Label2->setBuddy(TexSiki);
    TexSiki->setAccessibleName(QStringLiteral("式 f(x)="));
    connect(TexSiki, &QLineEdit::returnPressed, this, [this] { view_.ComCul_Click(); });
    ComCul = button(Picture3, captionOf("ComCul"), "ComCul", [this] { view_.ComCul_Click(); });
    ComNormal =
        button(Picture3, captionOf("ComNormal"), "ComNormal", [this] { ComNormal_Click(); });
}

// The pop-up menu; the window has no menu bar. The view sets every check mark:
// a triggered item first takes back the mark Qt toggled.
void F_GRAFU::buildMenu() {
    MnuMouseRightBbtton = new QMenu(QStringLiteral("MouseRightButton"), this);
    MnuMrbCal =
        item(MnuMouseRightBbtton, captionOf("MnuMrbCal"), [this] { view_.MnuMrbCal_Click(); });
    MnuMrbPaint = mark(MnuMouseRightBbtton, Control::MnuMrbPaint, captionOf("MnuMrbPaint"));
    connect(MnuMrbPaint, &QAction::triggered, this, [this] {
        MnuMrbPaint->setChecked(view_.checked(Control::MnuMrbPaint));
        view_.MnuMrbPaint_Click();
    });
    MnuMrbToolVisible = MnuMouseRightBbtton->addMenu(toQ(captionOf("MnuMrbToolVisible")));
    struct ToolItem {
        QAction* F_GRAFU::*action;
        Control mark;
        graph::Tool tool;
        const char16_t* text;
    };
    static constexpr ToolItem kTools[] = {
        {&F_GRAFU::MnuMrbtvX, Control::MnuMrbtvX, graph::Tool::X, captionOf("MnuMrbtvX")},
        {&F_GRAFU::MnuMrbtvY, Control::MnuMrbtvY, graph::Tool::Y, captionOf("MnuMrbtvY")},
        {&F_GRAFU::MnuMrbtvZiku, Control::MnuMrbtvZiku, graph::Tool::Ziku,
         captionOf("MnuMrbtvZiku")},
        {&F_GRAFU::MnuMrbtvSiki, Control::MnuMrbtvSiki, graph::Tool::Siki,
         captionOf("MnuMrbtvSiki")},
    };
    for (const ToolItem& t : kTools) {
        QAction* a = mark(MnuMrbToolVisible, t.mark, t.text);
        a->setChecked(true);
        this->*t.action = a;
        connect(a, &QAction::triggered, this, [this, a, tool = t.tool] {
            a->setChecked(!a->isChecked());
            view_.toolItem_Click(tool);
        });
    }
    MnuMrbToolVisible->addSeparator();
    MnuMrbtvAllToolTrue = item(MnuMrbToolVisible, captionOf("MnuMrbtvAllToolTrue"),
                               [this] { view_.MnuMrbtvAllToolTrue_Click(); });
    MnuMrbtvAllToolFalse = item(MnuMrbToolVisible, captionOf("MnuMrbtvAllToolFalse"),
                                [this] { view_.MnuMrbtvAllToolFalse_Click(); });
    MnuMrbSample = MnuMouseRightBbtton->addMenu(toQ(captionOf("MnuMrbSample")));
    MnuMrbSampleGrafu.push_back(MnuMrbSample->addAction(QStringLiteral("０")));  // as designed
    // After the designed items: the graph as a picture to keep.
    MnuMouseRightBbtton->addSeparator();
    MnuMrbSaveImage =
        item(MnuMouseRightBbtton, graph::kSaveImageItem, [this] { MnuMrbSaveImage_Click(); });
    MnuMrbCopyImage =
        item(MnuMouseRightBbtton, graph::kCopyImageItem, [this] { MnuMrbCopyImage_Click(); });
    // Assistive tools name an open menu by its window title; the pop-up's own
    // caption is never shown.
    MnuMouseRightBbtton->setWindowTitle(QStringLiteral("グラフのメニュー"));
    for (QMenu* m : {MnuMrbToolVisible, MnuMrbSample}) m->setWindowTitle(m->title());
    popUp = [this](QPoint global) { MnuMouseRightBbtton->popup(global); };
}

// Load step 8: entries 1 to 9 beside the designed one, then all ten captions.
void F_GRAFU::buildSamples() {
    for (std::size_t k = 1; k < graph::kSampleFormulas.size(); ++k)
        MnuMrbSampleGrafu.push_back(MnuMrbSample->addAction(QString()));
    for (std::size_t k = 0; k < MnuMrbSampleGrafu.size(); ++k) {
        MnuMrbSampleGrafu[k]->setText(toQ(graph::kSampleFormulas[k]));
        const int index = static_cast<int>(k);
        connect(MnuMrbSampleGrafu[k], &QAction::triggered, this,
                [this, index] { view_.MnuMrbSampleGrafu_Click(index); });
    }
}

}  // namespace nk::ui
