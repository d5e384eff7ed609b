#pragma once
// Controls keep their designed size as a minimum and grow with their text. A
// window whose captions do not fit their designed places (a larger font than the
// 9-point face the windows were designed for, or a wider one) is laid out larger
// as a whole, as it would be on a screen of a higher DPI: every place grows by
// the same factor, so the design's proportions and alignments stay. Under the
// designed font the factor is 1 at any DPI.
#include <QList>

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

// How much larger than they are now the captions need their places to be (below
// 1 when they have room to spare), each control measured against its own size and, for its width,
// against the next control to its right that it would run into.
qreal captionNeed(const QList<QWidget*>& captions);

// The factor the window needs for these captions; never below 1.
qreal neededCaptionScale(const QWidget* window, const QList<QWidget*>& captions);

}  // namespace nk::ui
