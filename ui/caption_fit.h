#pragma once
// Controls keep their designed size as a minimum and grow with their text. A
// window whose captions do not fit their designed places (a larger font than the
// 9-point face the windows were designed for, or a wider one) is laid out larger
// as a whole, as it would be on a screen of a higher DPI: every place grows by
// the same factor, so the design's proportions and alignments stay. Under the
// designed font the factor is 1 at any DPI.
#include <QList>
#include <functional>

class QWidget;

namespace nk::ui {

// A control that measures its own caption (one that wraps, say): how much larger
// than it is it must be for the caption to show whole.
class MeasuresCaption {
  public:
    virtual qreal captionNeed() const = 0;

  protected:
    ~MeasuresCaption() = default;
};

// The factor a window's twips are scaled by (1 unless a caption needed more).
qreal captionScale(const QWidget* w);
void setCaptionScale(QWidget* window, qreal scale);

// The factor the window needs for these captions; never below 1. Each control is
// measured against its own size and, for its width, against the next control to
// its right that it would run into.
qreal neededCaptionScale(const QWidget* window, const QList<QWidget*>& captions);

// The width a control needs across for its caption to show whole, in pixels;
// 0 for a control whose text scrolls (a text field).
int captionWidth(const QWidget* c);

// A resizable window takes the factor its captions need: when that changes it,
// `placeControls` puts the controls at the new scale and the window grows (or
// shrinks back) by the same ratio from its size, once shown the size the user
// left it at. False when the factor stays.
bool growForCaptions(QWidget* window, const QList<QWidget*>& captions,
                     const std::function<void()>& placeControls);

}  // namespace nk::ui
