#include "ui/caption_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace nk::ui {

namespace {

constexpr const char* kScaleProperty = "nkCaptionScale";

QString withoutAccessMark(QString caption) {
    for (qsizetype i = caption.indexOf(u'&'); i >= 0 && i < caption.size();
         i = caption.indexOf(u'&', i + 1))
        caption.remove(i, 1);  // "&&" leaves one "&", which the next turn steps over
    return caption;
}

// The room a control's text has across: its width, or up to the first control to
// its right that overlaps it (a label reaching under the next field), taking the
// rows from `top` to `bottom` of the control (all of it by default).
int roomAcross(const QWidget* c, int top = 0, int bottom = -1) {
    int room = c->width();
    const QWidget* parent = c->parentWidget();
    if (!parent) return room;
    const QRect r = c->geometry();
    const int from = r.top() + top, to = bottom < 0 ? r.bottom() : r.top() + bottom;
    for (const QObject* o : parent->children()) {
        const auto* s = qobject_cast<const QWidget*>(o);
        if (!s || s == c || s->isHidden()) continue;
        const QRect q = s->geometry();
        const bool sameRow = q.top() < to && q.bottom() > from;
        if (sameRow && q.left() > r.left()) room = std::min(room, q.left() - r.left());
    }
    return room;
}

qreal ratio(int need, int room) { return room > 0 ? qreal(need) / room : 1; }

// How much larger than it is a control must be for its caption to show: across
// and down apart, since a window narrower than designed squeezes its rows across.
struct Need {
    qreal across = 0, down = 0;
    qreal most() const { return std::max(across, down); }
};

Need need(const QWidget* c) {
    const QFontMetrics fm(c->font());
    const QStyle* st = c->style();
    const int frame = st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, c);
    if (const auto* m = dynamic_cast<const MeasuresCaption*>(c)) {
        const qreal r = m->captionNeed();  // its caption wraps: across and down at once
        return {r, r};
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(c))
        return {ratio(box->sizeHint().width(), roomAcross(c)), 0};  // its height grows by itself
    if (const auto* b = qobject_cast<const QAbstractButton*>(c)) {
        // The label goes inside the bevel, centred.
        const QString text = withoutAccessMark(b->text());
        return {ratio(fm.horizontalAdvance(text) + 2 * frame, roomAcross(c)),
                ratio(fm.tightBoundingRect(text).height() + 2 * frame, c->height())};
    }
    if (const auto* l = qobject_cast<const QLabel*>(c)) {
        const QStringList lines = withoutAccessMark(l->text()).split(u'\n');
        if (lines.size() == 1)
            return {ratio(fm.horizontalAdvance(lines[0]), roomAcross(c)),
                    ratio(fm.tightBoundingRect(lines[0]).height(), c->height())};
        // Lines from the top, each with the room beside it (the label grows downwards).
        qreal r = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const int top = static_cast<int>(i) * fm.lineSpacing();
            r = std::max(r, ratio(fm.horizontalAdvance(lines[i]),
                                  roomAcross(c, top, top + fm.lineSpacing())));
        }
        return {r, 0};
    }
    if (qobject_cast<const QLineEdit*>(c)) {
        // Numbers are what the fields hold; they scroll sideways, not up and down.
        const int ink = fm.tightBoundingRect(QStringLiteral("0123456789")).height();
        return {0, ratio(ink + 2 * frame + 2, c->height())};
    }
    return {1, 1};
}

// How much larger than they are now the captions need their places to be (below
// 1 when they have room to spare). A style sheet gives a control its font when
// it is polished, which may not have happened yet.
Need captionNeed(const QList<QWidget*>& captions) {
    Need most;
    for (const QWidget* c : captions) {
        if (!c || c->isHidden()) continue;
        c->ensurePolished();
        const Need n = need(c);
        most = {std::max(most.across, n.across), std::max(most.down, n.down)};
    }
    return most;
}

}  // namespace

qreal captionScale(const QWidget* w) {
    const QWidget* window = w ? w->window() : nullptr;
    const QVariant v = window ? window->property(kScaleProperty) : QVariant();
    return v.isValid() ? v.toReal() : 1.0;
}

void setCaptionScale(QWidget* window, qreal scale) { window->setProperty(kScaleProperty, scale); }

qreal neededCaptionScale(const QWidget* window, const QList<QWidget*>& captions) {
    // Measured at the places they have now, which the window's scale made.
    const qreal s = captionScale(window) * captionNeed(captions).most();
    // In steps of 1/32, so that a pixel of rounding does not change it back and forth.
    return std::max(1.0, std::ceil(s * 32 - 0.01) / 32);
}

int captionWidth(const QWidget* c) {
    c->ensurePolished();
    return static_cast<int>(std::ceil(need(c).across * roomAcross(c)));
}

bool growForCaptions(QWidget* window, const QList<QWidget*>& captions,
                     const std::function<void()>& placeControls) {
    const qreal before = captionScale(window), after = neededCaptionScale(window, captions);
    if (after == before) return false;
    setCaptionScale(window, after);
    placeControls();
    window->resize((QSizeF(window->size()) * after / before).toSize());
    return true;
}

}  // namespace nk::ui
