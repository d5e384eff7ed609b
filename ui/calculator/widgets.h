#pragma once
// Small widgets the calculator window needs beyond stock Qt.
#include <QListWidget>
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
    // An entry shown as `shown`, kept whole for copying, putting back and dragging.
    void addEntry(const QString& shown, const QString& whole);
    // The whole entry of a row, whatever it shows.
    static QString wholeText(const QListWidgetItem* item);
    // What a drag of these entries carries.
    QMimeData* dragData(const QList<QListWidgetItem*>& items) const { return mimeData(items); }

  signals:
    void dblClick();

  protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace nk::ui
