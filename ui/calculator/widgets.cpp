#include "ui/calculator/widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_platform.h"
#include "rules/calculator.h"

namespace nk::ui {

namespace {

// "&x" marks the access key, "&&" is a literal "&".
QString stripMnemonic(const QString& caption, int& keyIndex) {
    QString out;
    keyIndex = -1;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != u'&' && keyIndex < 0) keyIndex = static_cast<int>(out.size());
        }
        out += caption[i];
    }
    return out;
}

// With uniform rows the list measures only its newest entry; answering with the
// widest entry seen so far keeps older, longer entries whole and scrollable.
class WidestRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        widest_ = std::max(widest_, s.width());
        s.setWidth(widest_);
        return s;
    }

  private:
    mutable int widest_ = 0;
};

}  // namespace

QRect CaptionButton::contentsAt(QSize size) const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.rect = QRect(QPoint(0, 0), size);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
}

bool CaptionButton::layOut(QTextLayout& layout, const QRect& box) const {
    QTextOption to(Qt::AlignLeft);
    to.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(to);
    layout.beginLayout();
    int lines = 0;
    bool wide = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        wide &= line.naturalTextWidth() <= box.width();
        ++lines;
    }
    layout.endLayout();
    const int ink = QFontMetrics(font()).tightBoundingRect(layout.text()).height();
    return wide && lines * ink + (lines - 1) <= box.height();
}

qreal CaptionButton::captionNeed() const {
    int key = -1;
    const QString plain = stripMnemonic(text(), key);
    for (int k = 8; k < 128; ++k) {  // from a quarter to four times its size
        const qreal r = k / 32.0;
        QTextLayout layout(plain, font());
        const QSize at(static_cast<int>(std::lround(width() * r)),
                       static_cast<int>(std::lround(height() * r)));
        if (layOut(layout, contentsAt(at))) return r;
    }
    return 4;
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);  // bevel and focus, no label

    int key = -1;
    const QString plain = stripMnemonic(caption, key);
    const QRect box = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);

    QTextLayout layout(plain, font());
    if (key >= 0 && style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, this)) {
        QTextLayout::FormatRange r;
        r.start = key;
        r.length = 1;
        r.format.setFontUnderline(true);
        layout.setFormats({r});
    }
    layOut(layout, box);
    if (layout.lineCount() == 0) return;

    // Japanese fonts have tall line gaps; squeeze the lines to fit the button.
    const qreal natural = layout.lineAt(0).height();
    const int lines = layout.lineCount();
    const qreal step = std::min(natural, qreal(box.height()) / lines);
    const qreal total = step * (lines - 1) + natural;
    qreal y = box.top() + (box.height() - total) / 2;
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal x = box.left() + (box.width() - line.naturalTextWidth()) / 2;
        line.draw(&p, QPointF(x, y - line.y()));
        y += step;
    }
}

void CaptionButton::keyPressEvent(QKeyEvent* event) {
    // Return presses the focused button, as Space does; outside a dialog no
    // default button would take it.
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

AnswerList::AnswerList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    // Every entry is one line, so a new answer need not measure every row; and
    // scrolling by pixels spares the table of row steps that scrolling by rows
    // rebuilds on each change. Either would make a full list slower than an empty one.
    setUniformItemSizes(true);
    setItemDelegate(new WidestRowDelegate(this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void AnswerList::addEntry(const Text& entry) {
    addItem(new QListWidgetItem(qt::toQ(Calculator::shownEntry(entry))));
}

QStringList AnswerList::mimeTypes() const { return {QStringLiteral("text/plain")}; }

QMimeData* AnswerList::mimeData(const QList<QListWidgetItem*>& items) const {
    auto* mime = new QMimeData;
    QStringList texts;
    for (const QListWidgetItem* item : items)
        texts << qt::toQ(wholeEntry(static_cast<std::size_t>(row(item))));
    mime->setText(texts.join(u'\n'));
    return mime;
}

void AnswerList::startDrag(Qt::DropActions) { QListWidget::startDrag(Qt::CopyAction); }

void AnswerList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    emit dblClick();
}

void AnswerList::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    QListWidgetItem* item = currentItem();
    if (!opens || (event->modifiers() & ~Qt::KeypadModifier) || !item || !keyDown) {
        QListWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat()) keyDown(*event, static_cast<std::size_t>(row(item)));
}

// Where the keyboard is, in the highlight colour over the list's edge: the
// styles' own sign of it (a thin frame a shade darker) is lost in a dark palette.
void AnswerList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!hasFocus()) return;
    QPainter p(viewport());
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

void AnswerList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void AnswerList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

void FunctionMenu::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool letter = text.size() == 1 && text[0].isLetter() && text[0].unicode() < 128 &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!letter) {
        typed_.clear();
        QMenu::keyPressEvent(event);
        return;
    }
    // Letters typed in quick succession make one prefix, as in a file list.
    if (!lastKey_.isValid() || lastKey_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    lastKey_.start();
    typed_ += text;
    const QList<QAction*> items = actions();
    std::optional<std::size_t> current;
    if (const auto at = items.indexOf(activeAction()); at >= 0)
        current = static_cast<std::size_t>(at);
    const auto found = find ? find(typed_, current) : std::nullopt;
    if (found && *found < static_cast<std::size_t>(items.size()))
        setActiveAction(items[static_cast<qsizetype>(*found)]);
    event->accept();
}

void FunctionMenu::hideEvent(QHideEvent* event) {
    typed_.clear();
    QMenu::hideEvent(event);
}

}  // namespace nk::ui
