#include "ui/graph/f_grafu.h"

#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>

#include "base/shown_text.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/twips.h"
#include "ui/core/places.h"

namespace nk::ui {

using graph::Control;
using qt::fromQ;
using qt::toQ;
using qt::Twips;

namespace {

QRect designed(const QWidget* w, std::string_view control) {
    const Place p = place(kGrafuPlaces, control);
    return Twips(w).rect(p.left, p.top, p.width, p.height);
}

// The vertical bar counts down from its top: Qt's counts up, so it shows the negated value.
int qtSign(Control bar) { return bar == Control::VScroll1 ? -1 : 1; }

}  // namespace

F_GRAFU::F_GRAFU(EngineGate& gate, Nkalo& engine, QWidget* parent)
    : QWidget(parent), area_(new DrawArea), view_(gate, engine, *area_, *this) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(toQ(graph::kTitle));
    setWindowIcon(qt::programIcon());
    const Twips t(this);

    // ---- the frame and the drawing area ----
    PicVal = new Frame(this);
    PicVal->setObjectName(QStringLiteral("PicVal"));
    PicDrow = area_;
    PicDrow->setParent(PicVal);
    PicDrow->setObjectName(QStringLiteral("PicDrow"));
    L_X_MIN = makeAxisLabel("L_X_MIN");
    L_X_MAX = makeAxisLabel("L_X_MAX");
    L_Y_MAX = makeAxisLabel("L_Y_MAX");
    L_Y_MIN = makeAxisLabel("L_Y_MIN");
    Laberr = new MouseLabel(PicDrow);
    Laberr->setObjectName(QStringLiteral("Laberr"));
    Laberr->setAlignment(Qt::AlignCenter);
    Laberr->setWordWrap(true);
    Laberr->setAttribute(Qt::WA_TranslucentBackground);
    QFont errFont = qt::japaneseUiFont(12);
    errFont.setBold(true);
    Laberr->setFont(errFont);
    QPalette red = Laberr->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Laberr->setPalette(red);

    // ---- Picture5: the vertical bar ----
    Picture5 = new QWidget(this);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    VScroll1 = new QScrollBar(Qt::Vertical, Picture5);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(designed(this, "VScroll1"));

    // ---- Picture1: the horizontal bar ----
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    HScroll1 = new QScrollBar(Qt::Horizontal, Picture1);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(designed(this, "HScroll1"));
    T_kankaku = makeField(Picture1, Control::T_kankaku, "T_kankaku");
    T_kankaku->hide();

    // ---- Picture2: the range fields ----
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto label = [this](QWidget* strip, const char16_t* text, const char* name) {
        auto* l = new QLabel(toQ(text), strip);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(designed(this, name));
        return l;
    };
    Label4 = label(Picture2, u"X軸の左端", "Label4");
    T_Left = makeField(Picture2, Control::T_Left, "T_Left");
    Label5 = label(Picture2, u"X軸の右端", "Label5");
    T_Right = makeField(Picture2, Control::T_Right, "T_Right");
    T_Right->setEnabled(false);
    Label7 = label(Picture2, u"表示する幅", "Label7");
    T_Width = makeField(Picture2, Control::T_Width, "T_Width");
    ComAutoSize = new QPushButton(QStringLiteral("Y軸の上端、下端を適切化(&A)"), Picture2);
    ComAutoSize->setObjectName(QStringLiteral("ComAutoSize"));
    ComAutoSize->setGeometry(designed(this, "ComAutoSize"));
    Label8 = label(Picture2, u"Y軸の上端", "Label8");
    T_TOP = makeField(Picture2, Control::T_TOP, "T_TOP");
    Label9 = label(Picture2, u"Y軸の下端", "Label9");
    T_SITA = makeField(Picture2, Control::T_SITA, "T_SITA");
    Label10 = label(Picture2, u"表示する幅", "Label10");
    Label10->adjustSize();  // sized to its text
    T_height = makeField(Picture2, Control::T_height, "T_height");
    T_height->setEnabled(false);
    T_height->setReadOnly(true);
    chkErr = new QCheckBox(QStringLiteral("エラーメッセージの表示"), Picture2);
    chkErr->setObjectName(QStringLiteral("chkErr"));
    chkErr->setGeometry(designed(this, "chkErr"));
    chkErr->setChecked(true);
    Check1 = new QCheckBox(QStringLiteral("ﾍﾟｲﾝﾄ"), Picture2);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(designed(this, "Check1"));
    Check1->setToolTip(
        QStringLiteral("グラフ上に文字を書き込めます（書き込み中はグラフを書きません）"));
    // The designed boxes are 180 twips high, less than a check box needs here.
    for (QCheckBox* box : {chkErr, Check1})
        box->resize(box->width(), std::max(box->height(), box->sizeHint().height()));

    // ---- Picture3: the formula ----
    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Label1 = label(Picture3, u"式", "Label1");
    Label2 = label(Picture3, u"f(x)=", "Label2");
    QFont bold9 = qt::japaneseUiFont(9);
    bold9.setBold(true);
    Label2->setFont(bold9);
    Label2->setAttribute(Qt::WA_TranslucentBackground);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TexSiki = makeField(Picture3, Control::TexSiki, "TexSiki");
    ComCul = new QPushButton(QStringLiteral("計算開始(&S)"), Picture3);
    ComCul->setObjectName(QStringLiteral("ComCul"));
    ComCul->setGeometry(designed(this, "ComCul"));
    ComNormal = new QPushButton(QStringLiteral("ﾉｰﾏﾙﾓｰﾄﾞ(&M)"), Picture3);
    ComNormal->setObjectName(QStringLiteral("ComNormal"));
    ComNormal->setGeometry(designed(this, "ComNormal"));
    for (QPushButton* b : {ComAutoSize, ComCul, ComNormal}) b->setAutoDefault(false);

    // ---- the pop-up menu; the window has no menu bar ----
    MnuMouseRightBbtton = new QMenu(QStringLiteral("MouseRightButton"), this);
    MnuMrbCal = MnuMouseRightBbtton->addAction(QStringLiteral("計算式の変更"));
    MnuMrbPaint = MnuMouseRightBbtton->addAction(QStringLiteral("ペイントモード"));
    MnuMrbPaint->setCheckable(true);
    MnuMrbToolVisible = MnuMouseRightBbtton->addMenu(QStringLiteral("ツールの表示"));
    MnuMrbtvX = MnuMrbToolVisible->addAction(QStringLiteral("X軸バー"));
    MnuMrbtvY = MnuMrbToolVisible->addAction(QStringLiteral("Ｙ軸バー"));
    MnuMrbtvZiku = MnuMrbToolVisible->addAction(QStringLiteral("軸値"));
    MnuMrbtvSiki = MnuMrbToolVisible->addAction(QStringLiteral("式"));
    for (QAction* a : {MnuMrbtvX, MnuMrbtvY, MnuMrbtvZiku, MnuMrbtvSiki}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    MnuMrbToolVisible->addSeparator();
    MnuMrbtvAllToolTrue = MnuMrbToolVisible->addAction(QStringLiteral("すべてのツールを表示"));
    MnuMrbtvAllToolFalse = MnuMrbToolVisible->addAction(QStringLiteral("すべてのツールを非表示"));
    MnuMrbSample = MnuMouseRightBbtton->addMenu(QStringLiteral("サンプルグラフ"));
    MnuMrbSampleGrafu.push_back(MnuMrbSample->addAction(QStringLiteral("０")));  // as designed
    popUp = [this](QPoint global) { MnuMouseRightBbtton->popup(global); };

    // ---- wiring: user edits go in once, the view's changes come out ----
    for (Control c :
         {Control::T_Left, Control::T_Width, Control::T_TOP, Control::T_SITA, Control::TexSiki}) {
        connect(fieldWidget(c), &QLineEdit::textEdited, this,
                [this, c](const QString& text) { view_.setText(c, fromQ(text)); });
    }
    connect(TexSiki, &QLineEdit::returnPressed, this, [this] { view_.ComCul_Click(); });
    for (QScrollBar* b : {HScroll1, VScroll1}) {
        const Control c = b == HScroll1 ? Control::HScroll1 : Control::VScroll1;
        // Only the user moves the Qt bar while its signals are not blocked.
        connect(b, &QScrollBar::valueChanged, this,
                [this, c](int v) { view_.setBarValue(c, qtSign(c) * v); });
    }
    connect(chkErr, &QCheckBox::clicked, this,
            [this](bool on) { view_.setChecked(Control::chkErr, on); });
    connect(Check1, &QCheckBox::clicked, this,
            [this](bool on) { view_.setChecked(Control::Check1, on); });
    connect(ComAutoSize, &QPushButton::clicked, this, [this] { view_.ComAutoSize_Click(); });
    connect(ComCul, &QPushButton::clicked, this, [this] { view_.ComCul_Click(); });
    connect(ComNormal, &QPushButton::clicked, this, &F_GRAFU::ComNormal_Click);
    connect(MnuMrbCal, &QAction::triggered, this, [this] { view_.MnuMrbCal_Click(); });
    connect(MnuMrbPaint, &QAction::triggered, this, [this] {
        MnuMrbPaint->setChecked(view_.checked(Control::MnuMrbPaint));  // the view decides
        view_.MnuMrbPaint_Click();
    });
    const std::pair<QAction*, graph::Tool> tools[] = {{MnuMrbtvX, graph::Tool::X},
                                                      {MnuMrbtvY, graph::Tool::Y},
                                                      {MnuMrbtvZiku, graph::Tool::Ziku},
                                                      {MnuMrbtvSiki, graph::Tool::Siki}};
    for (const auto& [action, tool] : tools) {
        connect(action, &QAction::triggered, this, [this, action, tool] {
            action->setChecked(!action->isChecked());  // the view sets the mark
            view_.toolItem_Click(tool);
        });
    }
    connect(MnuMrbtvAllToolTrue, &QAction::triggered, this,
            [this] { view_.MnuMrbtvAllToolTrue_Click(); });
    connect(MnuMrbtvAllToolFalse, &QAction::triggered, this,
            [this] { view_.MnuMrbtvAllToolFalse_Click(); });

    PicDrow->mouseUp = [this](int button, QPointF, QPoint global) {
        PicDrow_MouseUp(button, global);
    };
    PicDrow->mouseMove = [this](int buttons, QPointF at) {
        view_.PicDrow_MouseMove(buttons, at.x(), at.y());
    };
    for (MouseLabel* l : {L_X_MIN, L_X_MAX, L_Y_MAX, L_Y_MIN, Laberr})
        l->mouseUp = [this](QMouseEvent* e) {
            PicDrow_MouseUp(DrawArea::buttonNumber(e->button()), e->globalPosition().toPoint());
        };
    // The error label lies over the whole area: painting goes on through it.
    Laberr->mouseMove = [this](QMouseEvent* e) {
        const QPointF at = PicDrow->toLogical(Laberr->mapTo(PicDrow, e->position()));
        view_.PicDrow_MouseMove(DrawArea::buttonNumber(e->buttons()), at.x(), at.y());
    };
    PicVal->mouseUp = [this](QMouseEvent* e) {
        const double toTwipsX = 1440.0 / logicalDpiX(), toTwipsY = 1440.0 / logicalDpiY();
        view_.PicVal_MouseUp(DrawArea::buttonNumber(e->button()), e->position().x() * toTwipsX,
                             e->position().y() * toTwipsY);
    };

    TimDrow = new QTimer(this);
    TimDrow->setTimerType(Qt::PreciseTimer);
    TimDrow->setInterval(1);
    connect(TimDrow, &QTimer::timeout, this, [this] { view_.TimDrow_Timer(); });

    // Every control shows the view's designed values before the load changes them.
    for (int c = 0; c <= static_cast<int>(Control::TimDrow); ++c) changed(static_cast<Control>(c));

    resize(t.size(place(kGrafuPlaces, "F_GRAFU").width, place(kGrafuPlaces, "F_GRAFU").height));
    boundToScreens();
    dock();
    view_.Form_Load();
    loaded_ = true;
    // Load step 8: entries 1 to 9 beside the designed one, then all ten captions.
    for (std::size_t k = 1; k < graph::kSampleFormulas.size(); ++k)
        MnuMrbSampleGrafu.push_back(MnuMrbSample->addAction(QString()));
    for (std::size_t k = 0; k < MnuMrbSampleGrafu.size(); ++k) {
        MnuMrbSampleGrafu[k]->setText(toQ(graph::kSampleFormulas[k]));
        const int index = static_cast<int>(k);
        connect(MnuMrbSampleGrafu[k], &QAction::triggered, this,
                [this, index] { view_.MnuMrbSampleGrafu_Click(index); });
    }
    mirrorTimer();
}

F_GRAFU::~F_GRAFU() { TimDrow->stop(); }

QLineEdit* F_GRAFU::makeField(QWidget* strip, Control c, const char* name) {
    auto* f = new QLineEdit(strip);
    f->setObjectName(QString::fromLatin1(name));
    if (c != Control::T_kankaku) f->setGeometry(designed(this, name));
    return f;
}

MouseLabel* F_GRAFU::makeAxisLabel(const char* name) {
    auto* l = new MouseLabel(PicVal);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* F_GRAFU::fieldWidget(Control c) const {
    switch (c) {
        case Control::T_Left: return T_Left;
        case Control::T_Width: return T_Width;
        case Control::T_Right: return T_Right;
        case Control::T_TOP: return T_TOP;
        case Control::T_SITA: return T_SITA;
        case Control::T_height: return T_height;
        case Control::T_kankaku: return T_kankaku;
        case Control::TexSiki: return TexSiki;
        default: return nullptr;
    }
}

MouseLabel* F_GRAFU::labelWidget(Control c) const {
    switch (c) {
        case Control::L_X_MIN: return L_X_MIN;
        case Control::L_X_MAX: return L_X_MAX;
        case Control::L_Y_MAX: return L_Y_MAX;
        case Control::L_Y_MIN: return L_Y_MIN;
        default: return nullptr;
    }
}

// By its edges, so that places which meet in twips meet in pixels too.
QRect F_GRAFU::px(const graph::Rect& r) const {
    const Twips t(this);
    const int left = t.x(r.left), top = t.y(r.top);
    return {left, top, t.x(r.left + r.width) - left, t.y(r.top + r.height) - top};
}

graph::Size F_GRAFU::innerSize() const {
    return {static_cast<int>(std::lround(width() * 1440.0 / logicalDpiX())),
            static_cast<int>(std::lround(height() * 1440.0 / logicalDpiY()))};
}

graph::Size F_GRAFU::labelSize(Control label) const {
    const QLabel* l = labelWidget(label);
    return {static_cast<int>(std::lround(l->width() * 1440.0 / logicalDpiX())),
            static_cast<int>(std::lround(l->height() * 1440.0 / logicalDpiY()))};
}

// What the view changed, shown without calling the view again.
void F_GRAFU::changed(Control c) {
    if (QLineEdit* f = fieldWidget(c)) {
        const QString t = toQ(view_.text(c));
        if (f->text() != t) {
            const QSignalBlocker block(f);
            f->setText(t);
        }
        return;
    }
    if (MouseLabel* l = labelWidget(c)) {
        const QString t = toQ(view_.text(c));
        if (l->text() != t) {
            l->setText(t);
            l->adjustSize();  // resized, not moved, until the next layout
        }
        const graph::Rect at = view_.geometry(c);
        const QPoint pos = px({at.left, at.top, 0, 0}).topLeft();
        if (l->pos() != pos) l->move(pos);
        return;
    }
    switch (c) {
        case Control::Laberr: {
            // Over the drawing area from its corner, rounded as the area is.
            const graph::Rect r = view_.geometry(c), d = view_.geometry(Control::PicDrow);
            const QSize area = px({d.left, d.top, r.width, r.height}).size();
            // What fits the area: a long report laid out whole made every repaint slow.
            const QFontMetrics fm(Laberr->font());
            Laberr->setText(qt::displayText(shortenToScreen(
                view_.errorText(),
                static_cast<std::size_t>(std::max(3, area.height() / fm.lineSpacing())),
                static_cast<std::size_t>(
                    std::max(40, area.width() / fm.horizontalAdvance(u'x'))))));
            Laberr->setVisible(view_.errorVisible());
            Laberr->setGeometry(QRect(QPoint(0, 0), area));
            break;
        }
        case Control::HScroll1:
        case Control::VScroll1: mirrorBar(c); break;
        case Control::Check1:
        case Control::chkErr: {
            QCheckBox* box = c == Control::Check1 ? Check1 : chkErr;
            const QSignalBlocker block(box);
            box->setChecked(view_.checked(c));
            break;
        }
        case Control::MnuMrbPaint: MnuMrbPaint->setChecked(view_.checked(c)); break;
        case Control::MnuMrbtvX: MnuMrbtvX->setChecked(view_.checked(c)); break;
        case Control::MnuMrbtvY: MnuMrbtvY->setChecked(view_.checked(c)); break;
        case Control::MnuMrbtvZiku: MnuMrbtvZiku->setChecked(view_.checked(c)); break;
        case Control::MnuMrbtvSiki: MnuMrbtvSiki->setChecked(view_.checked(c)); break;
        case Control::Picture5:
        case Control::Picture1:
        case Control::Picture2:
        case Control::Picture3: dock(); break;
        case Control::PicVal: PicVal->setGeometry(px(view_.geometry(c))); break;
        case Control::PicDrow:
            PicDrow->setGeometry(px(view_.geometry(c)));
            PicDrow->ensureImage();
            break;
        case Control::TimDrow: mirrorTimer(); break;
        default: break;
    }
}

void F_GRAFU::mirrorBar(Control c) {
    const graph::ScrollBar& b = view_.bar(c);
    QScrollBar* q = c == Control::VScroll1 ? VScroll1 : HScroll1;
    const int s = qtSign(c);
    const QSignalBlocker block(q);
    q->setRange(std::min(s * b.min, s * b.max), std::max(s * b.min, s * b.max));
    q->setPageStep(b.largeChange);
    q->setSingleStep(1);
    q->setValue(s * b.value);
}

// The timer starts once the load, formula box included, is done.
void F_GRAFU::mirrorTimer() {
    if (!TimDrow || !loaded_) return;
    if (view_.timerRunning() && !TimDrow->isActive()) TimDrow->start();
    if (!view_.timerRunning() && TimDrow->isActive()) TimDrow->stop();
}

// The strips docked to the edges: the right one from the top down to the
// visible bottom strips, the bottom ones stacked, Picture3 lowest.
void F_GRAFU::dock() {
    const Twips t(this);
    int bottom = height();
    const std::pair<QWidget*, Control> stack[] = {{Picture3, Control::Picture3},
                                                  {Picture2, Control::Picture2},
                                                  {Picture1, Control::Picture1}};
    for (const auto& [strip, c] : stack) {
        const bool shown = view_.stripVisible(c);
        strip->setVisible(shown);
        if (!shown) continue;
        const int h = t.y(place(kGrafuPlaces, strip->objectName().toStdString()).height);
        bottom -= h;
        strip->setGeometry(0, bottom, width(), h);
    }
    const bool right = view_.stripVisible(Control::Picture5);
    Picture5->setVisible(right);
    const int w = t.x(place(kGrafuPlaces, "Picture5").width);
    Picture5->setGeometry(width() - w, 0, w, std::max(0, bottom));
}

void F_GRAFU::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    dock();
    view_.Form_Resize();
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
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void F_GRAFU::PicDrow_MouseUp(int button, QPoint global) {
    if (graph::GraphView::PicDrow_MouseUp(button) && popUp) popUp(global);
}

void F_GRAFU::ComNormal_Click() {
    if (openCalculator) openCalculator();
    close();
}

}  // namespace nk::ui
