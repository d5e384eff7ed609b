#pragma once
// Small widgets the calculator window needs beyond stock Qt.
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextLayout>
#include <cstddef>
#include <functional>
#include <optional>

#include "base/text.h"
#include "ui/caption_fit.h"

namespace nk::ui {

// A button whose caption wraps onto several lines, as the designed two-line
// buttons need, keeping its "&" access key.
class CaptionButton : public QPushButton, public MeasuresCaption {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

    // How much larger than it is the button must be for its wrapped caption to
    // show whole (below 1 when it has room to spare).
    qreal captionNeed() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The caption without its access mark, laid out in lines across `box`; true
    // when the lines fit it, squeezed to their ink as the painting squeezes them.
    bool layOut(QTextLayout& layout, const QRect& box) const;
    QRect contentsAt(QSize size) const;
};

// The answer list: entries are dragged out as plain text (copied, never moved
// out of the list), and every double-click is reported.
class AnswerList : public QListWidget {
    Q_OBJECT
  public:
    explicit AnswerList(QWidget* parent = nullptr);
    // An entry, shown as Calculator::shownEntry gives it.
    void addEntry(const Text& entry);
    // The whole entry of a row, whatever it shows (the window's rules keep it).
    std::function<const Text&(std::size_t row)> wholeEntry;
    // What a drag of these entries carries.
    QMimeData* dragData(const QList<QListWidgetItem*>& items) const { return mimeData(items); }

    // Return or Space on the list, with the row under the keyboard: true when
    // the window's rules took it.
    std::function<bool(const QKeyEvent& key, std::optional<std::size_t> focused)> keyDown;

  signals:
    void dblClick();

  protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The function menu: letters typed while it is open go to the function whose
// name starts with them, since its Japanese captions carry no access keys.
class FunctionMenu : public QMenu {
    Q_OBJECT
  public:
    using QMenu::QMenu;

    // The entry the letters typed find from the current one on.
    std::function<std::optional<std::size_t>(const QString& typed,
                                             std::optional<std::size_t> current)>
        find;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QString typed_;
    QElapsedTimer lastKey_;
};

}  // namespace nk::ui
