/*
 * Makes the calculator window's controls and joins them to a view that holds the input, the
 * entries and the selection. User events go to the view through slots, callbacks and the event
 * filter; the view answers through the host functions, chiefly changed(), which copies the named
 * part of its state back into the widgets. List updates run with signals blocked, so they do not
 * return as the user's selections. The constructor makes the controls first, then fits the
 * captions, sets a size and runs Form_Load; the first show settles size and place.
 */
#include "ui/calculator/fmain.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QSignalBlocker>

#include "platform/qt/qt_platform.h"
#include "rules/places.h"
#include "texts/captions.h"
#include "ui/about/frmabout.h"
#include "ui/keys.h"
#include "ui/placement.h"
#include "ui/program_icon.h"

namespace nk::ui {

using qt::fromQ;
using qt::toQ;

namespace {

constexpr Place kOuter = place(kFmainPlaces, "Fmain");
// Design units, not pixels: Twips converts them at the window's current scale wherever they are
// used.
constexpr int kOuterWidth = kOuter.width, kOuterHeight = kOuter.height;
constexpr int kInputHeight = place(kFmainPlaces, "txtInp").height;

// The keys of the input line and the list that the rules answer to.
CalcKey calcKey(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return CalcKey::Return;
        case Qt::Key_Up: return CalcKey::Up;
        case Qt::Key_Down: return CalcKey::Down;
        case Qt::Key_Escape: return CalcKey::Escape;
        case Qt::Key_Space: return CalcKey::Space;
        default: return CalcKey::Other;
    }
}

}  // namespace

// Without a session, view_ works on ownSession_, which is declared before view_ and so already
// exists when the view takes it.
Fmain::Fmain(EngineGate& gate, Nkalo& engine, CalculatorSession* session, QWidget* parent)
    : QMainWindow(parent),
      view_(gate, engine, session ? *session : ownSession_, *this),
      placement_(new ScreenPlacement(this)) {
    // Closing deletes the window, so it has to be created with new, and pointers to it end with
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(toQ(gate.settings().title));
    setWindowIcon(programIcon());
    endProgram = [] { QCoreApplication::exit(0); };

    const Twips t(this);  // the designed scale: the captions are measured against it
    auto* inner = new QWidget(this);
    setCentralWidget(inner);
    inner->installEventFilter(this);

    lisAns = new AnswerList(inner);
    lisAns->setObjectName(QStringLiteral("lisAns"));
    lisAns->setToolTip(toQ(tipOf("lisAns")));
    lisAns->setAccessibleName(QStringLiteral("答えの一覧"));
    // Gives a reference into the view's entries without a bounds check. It relies on row n of the
    // list being entries()[n], which changed() maintains.
    lisAns->wholeEntry = [this](std::size_t row) -> const Text& { return view_.entries()[row]; };

    txtInp = new QLineEdit(inner);
    txtInp->setObjectName(QStringLiteral("txtInp"));
    txtInp->setToolTip(toQ(tipOf("txtInp")));
    txtInp->setAccessibleName(QStringLiteral("計算式の入力欄"));
    // Just the height is settled here; left, top and width come later from the view with
    // CalcChange::Places.
    txtInp->resize(txtInp->width(), t.y(kInputHeight));
    txtInp->setMaxLength(view_.inputLimit());
    txtInp->installEventFilter(this);

    Picture1 = new QFrame(inner);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Picture1->setAccessibleName(QStringLiteral("ボタン"));
    comCalSt = makeButton(captionOf("comCalSt"), "comCalSt");
    comCalSt->setToolTip(toQ(tipOf("comCalSt")));
    comToClipBoard = makeButton(captionOf("comToClipBoard"), "comToClipBoard");
    comIns = makeButton(captionOf("comIns"), "comIns");
    comGrafu = makeButton(captionOf("comGrafu"), "comGrafu");
    // Alt+M belongs to the menu "数学関数(&M)": the button keeps its caption and
    // takes a key of its own, which its tooltip names.
    comGrafu->setShortcut(kGraphKey);
    comGrafu->setToolTip(
        toQ(tipOf("comGrafu")).arg(QKeySequence(kGraphKey).toString(QKeySequence::NativeText)));
    comExit = makeButton(captionOf("comExit"), "comExit");

    // Never shown; a window of its own (to the toolkit), so assistive tools do
    // not list it and its rows among the window's controls.
    lstFunc = new QListWidget(this);
    lstFunc->setWindowFlag(Qt::Window);
    lstFunc->setObjectName(QStringLiteral("lstFunc"));
    lstFunc->hide();
    lstFunc->setAccessibleName(QStringLiteral("関数の一覧"));
    for (const char16_t* entry : kFunctionEntries) lstFunc->addItem(toQ(entry));

    m_file = menuBar()->addMenu(toQ(captionOf("m_file")));
    m_file_exit = m_file->addAction(toQ(captionOf("m_file_exit")));
    m_file_exit->setShortcut(kQuitKey);
    m_func = new FunctionMenu(toQ(captionOf("m_func")), this);
    // The view searches during the first call and its result is read straight after, so the
    // FunctionFound notice needs no work in changed().
    m_func->find = [this](const QString& typed, std::optional<std::size_t> current) {
        view_.m_function_Type(fromQ(typed), current);
        return view_.functionFound();
    };
    menuBar()->addMenu(m_func);
    // Position k in m_function stands for row k of lstFunc. Form_Load appends the rest and gives
    // this one its text too.
    m_function.push_back(m_func->addAction(QString()));  // item 0 as designed
    m_help = menuBar()->addMenu(toQ(captionOf("m_help")));
    m_help_help = m_help->addAction(toQ(captionOf("m_help_help")));
    m_help_help->setShortcut(kHelpKey);
    m_help_version = m_help->addAction(toQ(captionOf("m_help_version")));
    // Assistive tools name an open menu by its window title.
    menuBar()->setAccessibleName(QStringLiteral("メニュー"));
    // The title carries the access-key mark, so "ファイル(&F)" becomes "ファイル(F)" as a window title.
    for (QMenu* m : {m_file, static_cast<QMenu*>(m_func), m_help})
        m->setWindowTitle(m->title().remove(u'&'));

    connect(comCalSt, &QPushButton::clicked, this, &Fmain::comCalSt_Click);
    connect(comToClipBoard, &QPushButton::clicked, this, &Fmain::comToClipBoard_Click);
    connect(comIns, &QPushButton::clicked, this, &Fmain::comIns_Click);
    connect(comGrafu, &QPushButton::clicked, this, &Fmain::comGrafu_Click);
    connect(comExit, &QPushButton::clicked, this, &Fmain::comExit_Click);
    connect(m_file_exit, &QAction::triggered, this, &Fmain::m_file_exit_Click);
    connect(lisAns, &AnswerList::dblClick, this, &Fmain::lisAns_DblClick);
    lisAns->keyDown = [this](const QKeyEvent& key, std::optional<std::size_t> focused) {
        return view_.lisAns_KeyDown(calcKey(key), focused);
    };
    // Passes the user's selection to the view, with no value when nothing is selected. Changes
    // made by changed() are blocked and do not arrive here.
    connect(lisAns, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> items = lisAns->selectedItems();
        view_.lisAns_Select(items.isEmpty() ? std::nullopt
                                            : std::optional<std::size_t>(static_cast<std::size_t>(
                                                  lisAns->row(items.first()))));
    });
    connect(m_function[0], &QAction::triggered, this, [this] { m_function_Click(0); });
    connect(m_help_help, &QAction::triggered, this, &Fmain::m_help_help_Click);
    connect(m_help_version, &QAction::triggered, this, &Fmain::m_help_version_Click);

    openMenusOnShiftF10(this);
    // Comes before the resize because it can enlarge the window's scale; the fresh Twips below
    // then measures with the final one.
    fitCaptions();
    resize(Twips(this).size(kOuterWidth, kOuterHeight));
    Form_Load();
    txtInp->setFocus();  // typing starts a calculation at once
}

// The object name must be set before placeButton, which looks up the designed place by that name.
CaptionButton* Fmain::makeButton(const char16_t* caption, std::string_view name) {
    auto* b = new CaptionButton(toQ(caption), Picture1);
    b->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    b->setAutoDefault(false);
    placeButton(b);
    return b;
}

void Fmain::placeButton(CaptionButton* b) {
    // Child positions count from the frame's outer corner, while the designed places count from
    // inside its border. With a border of 2 pixels, a button designed at (10, 5) goes to (12, 7).
    const int f = Picture1->frameWidth();
    b->setGeometry(designed(this, kFmainPlaces, b->objectName().toStdString()).translated(f, f));
}

void Fmain::fitCaptions() {
    // comExit is the last button made, so once it exists the others do too. Font and style events
    // can arrive earlier, during construction.
    if (!comExit) return;  // a change before the controls are made
    const QList<QWidget*> captions = {comCalSt, comToClipBoard, comIns, comGrafu, comExit, txtInp};
    const auto placeControls = [this] {
        for (CaptionButton* b : {comCalSt, comToClipBoard, comIns, comGrafu, comExit})
            placeButton(b);
        txtInp->resize(txtInp->width(), Twips(this).y(kInputHeight));
    };
    // Nothing more is needed when the scale stays as it was. After growth the view has to lay out
    // the controls again, and the placement has to learn of the new size.
    if (!growForCaptions(this, captions, placeControls)) return;
    view_.Form_Resize();
    placement_->resized();
}

void Fmain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A desktop's settings may bring another font or style once the window is up.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitCaptions();
    }
}

// Null before the first box and again once a closed box has been deleted, since about_ is a
// QPointer.
frmAbout* Fmain::about() const { return about_.data(); }

void Fmain::Form_Load() {
    view_.Form_Load();
    // The function menu's items 1 to n - 1, each showing its entry of lstFunc.
    const int n = lstFunc->count();
    // Starts at 1 because the constructor already made item 0. With 35 entries it adds items 1 to
    // 34. Each call appends again, so this runs once, after lstFunc is filled.
    for (int k = 1; k < n; ++k) {
        QAction* a = m_func->addAction(QString());
        a->setVisible(true);
        connect(a, &QAction::triggered, this, [this, k] { m_function_Click(k); });
        m_function.push_back(a);
    }
    for (int k = 0; k < n; ++k)
        m_function[static_cast<std::size_t>(k)]->setText(lstFunc->item(k)->text());
}

CalcSize Fmain::innerSize() const {
    // The area below the menu bar, which is what the view has to divide among the controls.
    const QSize inner = centralWidget()->size();
    return {inner.width(), inner.height()};
}

CalcSize Fmain::pixels(CalcSize twips) const {
    const Twips t(this);
    return {t.x(twips.width), t.y(twips.height)};
}

int Fmain::listHeight(int asked) const {
    // The list may not accept the height asked for, so it is applied and the resulting height read
    // back. The function is const, yet it does resize the control.
    lisAns->resize(lisAns->width(), asked);
    return lisAns->height();
}

// Called by the view after its own state has changed; each case reads the new state from the view
// instead of receiving it.
void Fmain::changed(CalcChange c) {
    switch (c) {
        case CalcChange::Input: txtInp->setText(toQ(view_.input())); break;
        case CalcChange::InputInsert: {
            const InputInsert& i = view_.lastInsert();
            // Start 2, length 0 and the text "3" turn "1+" into "1+3"; with a length above 0 those
            // characters are replaced. The caret is set last, because insert() leaves it after the
            // new text.
            txtInp->setSelection(i.start, i.length);
            txtInp->insert(toQ(i.inserted));  // replaces the selection, keeps undo
            txtInp->setCursorPosition(view_.caret());
            break;
        }
        case CalcChange::InputFocus: txtInp->setFocus(); break;
        case CalcChange::Entries: {
            // Emptying the list can change its selection; unblocked, that would reach the view as
            // if the user had done it.
            const QSignalBlocker block(lisAns);
            lisAns->clear();
            for (const Text& e : view_.entries()) lisAns->addEntry(e);
            break;
        }
        case CalcChange::EntryAdded: {
            const QSignalBlocker block(lisAns);
            lisAns->addEntry(view_.entries().back());
            break;
        }
        case CalcChange::OldestRemoved: {
            const QSignalBlocker block(lisAns);
            // takeItem hands the item over to the caller, so it must be deleted here. Row 0 is the
            // oldest because new entries are added at the end.
            delete lisAns->takeItem(0);
            break;
        }
        case CalcChange::Selection: showSelection(); break;
        case CalcChange::Places: {
            const auto put = [](QWidget* w, const Box& b) {
                w->setGeometry(b.left, b.top, b.width, b.height);
            };
            put(Picture1, view_.place(CalcControl::Picture1));
            put(lisAns, view_.place(CalcControl::lisAns));
            put(txtInp, view_.place(CalcControl::txtInp));
            break;
        }
        case CalcChange::FunctionFound: break;  // the menu reads it where it asked
    }
}

void Fmain::showSelection() {
    const QSignalBlocker block(lisAns);
    const std::optional<std::size_t> row = view_.selected();
    if (!row) {
        lisAns->clearSelection();
        return;
    }
    lisAns->setCurrentRow(static_cast<int>(*row));
}

// Returning true ends the event here. That happens just for a key the view says it has handled;
// resizes and other keys go on as usual.
bool Fmain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        view_.Form_Resize();
    } else if (watched == txtInp && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const CalcKey k = calcKey(*key);
        // A key the rules do not answer to goes to the box without a copy of the line.
        if (k == CalcKey::Other) return QMainWindow::eventFilter(watched, event);
        // Return calculates whatever the modifiers; the other keys only alone.
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        if ((k == CalcKey::Return || plain) && view_.txtInp_KeyDown(k, fromQ(txtInp->text())))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);  // every other key still reaches the box
}

void Fmain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The size and place are settled on the first show alone; a later hide and show keeps what the
    // user has made of the window.
    if (placed_) return;
    placed_ = true;
    const Twips t(this);
    resizeOuter(this, t.size(kOuterWidth, kOuterHeight));
    // The designed size leaves "終了(&E)" below the edge once the menu bar takes
    // its share; grow just enough that every button shows.
    const int needed = comExit->geometry().bottom() + 1 + t.y(place(kFmainPlaces, "comCalSt").top);
    // bottom() is the last pixel row inside the button, hence the + 1; the gap above comCalSt is
    // repeated below comExit. A bottom of 229 and a gap of 8 need 238, so an inner height of 220
    // grows the window by 18.
    if (centralWidget()->height() < needed)
        resize(width(), height() + needed - centralWidget()->height());
    placement_->shown();
}

void Fmain::exitProgram() {
    if (endProgram) endProgram();
}

void Fmain::showGraph() {
    // Without an opener the calculator stays open, so the user is not left without a window.
    if (!openGraphWindow) return;
    // The graph opens before this window closes: by default Qt quits the application when its last
    // visible window closes.
    openGraphWindow();
    close();
}

void Fmain::m_function_Click(int index) {
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= m_function.size()) return;
    // selectionStart() is -1 when nothing is selected, so the caret serves as the start, with
    // length 0. With "ABS" selected in "1+ABS", the view gets start 2 and length 3.
    const int start =
        txtInp->hasSelectedText() ? txtInp->selectionStart() : txtInp->cursorPosition();
    const int length =
        txtInp->hasSelectedText() ? static_cast<int>(txtInp->selectedText().size()) : 0;
    view_.m_function_Click(static_cast<std::size_t>(index), fromQ(txtInp->text()), start, length);
}

void Fmain::showAbout() {
    // The box deletes itself on closing. Its constructor connects its own finished() handler
    // first, and Qt calls slots in the order they were connected, so this window is enabled before
    // it takes the focus back.
    auto* box = new frmAbout(view_.gate(), this);
    about_ = box;
    // However the box closes, it has enabled this window first; typing goes on here.
    connect(box, &QDialog::finished, this, [this] {
        activateWindow();
        txtInp->setFocus();
    });
    // show() returns at once; disabling this window, not a nested event loop, is what keeps the
    // user in the box.
    box->show();
    setEnabled(false);
}

}  // namespace nk::ui
