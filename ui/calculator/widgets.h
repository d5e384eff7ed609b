#pragma once
// Small widgets the calculator window needs beyond stock Qt.
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace nk::ui {

// A button whose caption wraps onto several lines, as the designed two-line
// buttons need, keeping its "&" access key.
class CaptionButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The answer list: entries are dragged out as plain text (copied, never moved
// out of the list), and every double-click is reported.
class AnswerList : public QListWidget {
    Q_OBJECT
  public:
    explicit AnswerList(QWidget* parent = nullptr);
    // What a drag of these entries carries.
    QMimeData* dragData(const QList<QListWidgetItem*>& items) const { return mimeData(items); }

  signals:
    // A double-click, or Return or Space on an entry.
    void dblClick();

  protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The function menu: letters typed while it is open go to the function whose
// name starts with them, since its Japanese captions carry no access keys.
class FunctionMenu : public QMenu {
    Q_OBJECT
  public:
    using QMenu::QMenu;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QString typed_;
    QElapsedTimer lastKey_;
};

}  // namespace nk::ui
