#include "ui/calculator/fmain.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "platform/qt/qt_platform.h"
#include "rules/places.h"
#include "ui/about/frmabout.h"
#include "ui/keys.h"
#include "ui/placement.h"
#include "ui/program_icon.h"

namespace nk::ui {

using qt::fromQ;
using qt::toQ;

namespace {

constexpr Place kOuter = place(kFmainPlaces, "Fmain");
constexpr int kOuterWidth = kOuter.width, kOuterHeight = kOuter.height;
constexpr int kPanelWidth = place(kFmainPlaces, "Picture1").width;
constexpr int kInputHeight = place(kFmainPlaces, "txtInp").height;
constexpr int kGap = place(kFmainPlaces, "gap").width;

}  // namespace

Fmain::Fmain(EngineGate& gate, Nkalo& engine, CalculatorSession* session, QWidget* parent)
    : QMainWindow(parent),
      gate_(gate),
      engine_(engine),
      calc_(engine),
      session_(session ? *session : ownSession_),
      help_(gate, engine) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(toQ(engine_.platform().settings().title));
    setWindowIcon(programIcon());
    endProgram = [] { QCoreApplication::exit(0); };

    const Twips t(this);  // the designed scale: the captions are measured against it
    auto* inner = new QWidget(this);
    setCentralWidget(inner);
    inner->installEventFilter(this);

    lisAns = new AnswerList(inner);
    lisAns->setObjectName(QStringLiteral("lisAns"));
    lisAns->setToolTip(QStringLiteral("ここに答えが出ます"));
    lisAns->setAccessibleName(QStringLiteral("答えの一覧"));

    txtInp = new QLineEdit(inner);
    txtInp->setObjectName(QStringLiteral("txtInp"));
    txtInp->setToolTip(QStringLiteral("ここに計算式を入力して、リターンキーを押してください"));
    txtInp->setAccessibleName(QStringLiteral("計算式の入力欄"));
    txtInp->resize(txtInp->width(), t.y(kInputHeight));
    // One character more than an expression may hold: a longer paste is cut
    // there, and the engine says it is too long (error 10) instead of
    // calculating a text cut short.
    txtInp->setMaxLength(static_cast<int>(engine_.limits().expressionLength + 1));
    txtInp->installEventFilter(this);

    Picture1 = new QFrame(inner);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Picture1->setAccessibleName(QStringLiteral("ボタン"));
    comCalSt = makeButton(u"計算開始(&S)", "comCalSt");
    comCalSt->setToolTip(QStringLiteral("計算を開始します"));
    comToClipBoard = makeButton(u"答えをｸﾘｯﾌﾟ ﾎﾞｰﾄﾞへ(&C)", "comToClipBoard");
    comIns = makeButton(u"問題を入力位置へ張付(&I)", "comIns");
    comGrafu = makeButton(u"ｸﾞﾗﾌﾓｰﾄﾞ(&M)", "comGrafu");
    // Alt+M belongs to the menu "数学関数(&M)": the button keeps its caption and
    // takes a key of its own, which its tooltip names.
    comGrafu->setShortcut(kGraphKey);
    comGrafu->setToolTip(QStringLiteral("グラフ表示をします（%1）")
                             .arg(QKeySequence(kGraphKey).toString(QKeySequence::NativeText)));
    comExit = makeButton(u"終了(&E)", "comExit");

    lstFunc = new QListWidget(inner);
    lstFunc->setObjectName(QStringLiteral("lstFunc"));
    lstFunc->hide();
    lstFunc->setAccessibleName(QStringLiteral("関数の一覧"));
    for (const char16_t* entry : kFunctionEntries) lstFunc->addItem(toQ(entry));

    m_file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    m_file_exit = m_file->addAction(QStringLiteral("終了"));
    m_file_exit->setShortcut(kQuitKey);
    m_func = new FunctionMenu(QStringLiteral("数学関数(&M)"), this);
    menuBar()->addMenu(m_func);
    m_function.push_back(m_func->addAction(QString()));  // item 0 as designed
    m_help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    m_help_help = m_help->addAction(QStringLiteral("ヘルプ"));
    m_help_help->setShortcut(kHelpKey);
    m_help_version = m_help->addAction(QStringLiteral("バージョン情報"));
    // Assistive tools name an open menu by its window title.
    menuBar()->setAccessibleName(QStringLiteral("メニュー"));
    for (QMenu* m : {m_file, static_cast<QMenu*>(m_func), m_help})
        m->setWindowTitle(m->title().remove(u'&'));

    connect(comCalSt, &QPushButton::clicked, this, &Fmain::comCalSt_Click);
    connect(comToClipBoard, &QPushButton::clicked, this, &Fmain::comToClipBoard_Click);
    connect(comIns, &QPushButton::clicked, this, &Fmain::comIns_Click);
    connect(comGrafu, &QPushButton::clicked, this, &Fmain::comGrafu_Click);
    connect(comExit, &QPushButton::clicked, this, &Fmain::comExit_Click);
    connect(m_file_exit, &QAction::triggered, this, &Fmain::m_file_exit_Click);
    connect(lisAns, &AnswerList::dblClick, this, &Fmain::lisAns_DblClick);
    connect(m_function[0], &QAction::triggered, this, [this] { m_function_Click(0); });
    connect(m_help_help, &QAction::triggered, this, &Fmain::m_help_help_Click);
    connect(m_help_version, &QAction::triggered, this, &Fmain::m_help_version_Click);

    openMenusOnShiftF10(this);
    fitCaptions();
    resize(Twips(this).size(kOuterWidth, kOuterHeight));
    Form_Load();
    restoreAnswers();
    txtInp->setFocus();  // typing starts a calculation at once
}

CaptionButton* Fmain::makeButton(const char16_t* caption, std::string_view name) {
    auto* b = new CaptionButton(toQ(caption), Picture1);
    b->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    b->setAutoDefault(false);
    placeButton(b);
    return b;
}

void Fmain::placeButton(CaptionButton* b) {
    const int f = Picture1->frameWidth();
    b->setGeometry(designed(this, kFmainPlaces, b->objectName().toStdString()).translated(f, f));
}

void Fmain::fitCaptions() {
    if (!comExit) return;  // a change before the controls are made
    const QList<QWidget*> captions = {comCalSt, comToClipBoard, comIns, comGrafu, comExit, txtInp};
    const auto placeControls = [this] {
        for (CaptionButton* b : {comCalSt, comToClipBoard, comIns, comGrafu, comExit})
            placeButton(b);
        txtInp->resize(txtInp->width(), Twips(this).y(kInputHeight));
    };
    if (growForCaptions(this, captions, placeControls)) dockPanel();
}

void Fmain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A desktop's settings may bring another font or style once the window is up.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitCaptions();
    }
}

frmAbout* Fmain::about() const { return about_.data(); }

void Fmain::Form_Load() {
    calc_.load();
    txtInp->clear();
    const int n = lstFunc->count();
    for (int k = 1; k < n; ++k) {
        QAction* a = m_func->addAction(QString());
        a->setVisible(true);
        connect(a, &QAction::triggered, this, [this, k] { m_function_Click(k); });
        m_function.push_back(a);
    }
    for (int k = 0; k < n; ++k)
        m_function[static_cast<std::size_t>(k)]->setText(lstFunc->item(k)->text());
}

void Fmain::Form_Resize() {
    const Twips t(this);
    const QSize inner = centralWidget()->size();
    const auto box = [](const QWidget* w) { return Box{w->x(), w->y(), w->width(), w->height()}; };
    const FmainPlaces p = fmainResize(inner.width(), inner.height(), t.x(kGap), t.y(kGap),
                                      Picture1->width(), {box(lisAns), box(txtInp)}, [this](int h) {
                                          lisAns->resize(lisAns->width(), h);
                                          return lisAns->height();
                                      });
    lisAns->setGeometry(p.list.left, p.list.top, p.list.width, p.list.height);
    txtInp->setGeometry(p.input.left, p.input.top, p.input.width, p.input.height);
}

bool Fmain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        dockPanel();
    } else if (watched == txtInp && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) comCalSt_Click();
        if (inputKey(*key)) return true;
    }
    return QMainWindow::eventFilter(watched, event);  // every other key still reaches the box
}

// Picture1 is docked to the right edge over the full inner height.
void Fmain::dockPanel() {
    const Twips t(this);
    const QSize inner = centralWidget()->size();
    Picture1->setGeometry(inner.width() - t.x(kPanelWidth), 0, t.x(kPanelWidth), inner.height());
    Form_Resize();
}

bool Fmain::inputKey(const QKeyEvent& key) {
    if (key.modifiers() & ~Qt::KeypadModifier) return false;
    std::optional<Text> shown;
    switch (key.key()) {
        case Qt::Key_Up: shown = session_.history.older(fromQ(txtInp->text())); break;
        case Qt::Key_Down: shown = session_.history.newer(fromQ(txtInp->text())); break;
        case Qt::Key_Escape:
            // A menu or a dialog takes Escape before the line sees it.
            session_.history.restart();
            txtInp->clear();
            return true;
        default: return false;
    }
    if (shown) txtInp->setText(toQ(*shown));
    return true;
}

void Fmain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placed_) return;
    placed_ = true;
    const Twips t(this);
    resizeOuter(this, t.size(kOuterWidth, kOuterHeight));
    // The designed size leaves "終了(&E)" below the edge once the menu bar takes
    // its share; grow just enough that every button shows.
    const int needed = comExit->geometry().bottom() + 1 + t.y(place(kFmainPlaces, "comCalSt").top);
    if (centralWidget()->height() < needed)
        resize(width(), height() + needed - centralWidget()->height());
    centreOnScreen(this);
}

void Fmain::say(const Text& text, const Text& caption) {
    engine_.platform().messageBox(text, caption);
}

QListWidgetItem* Fmain::selectedEntry() const {
    const QList<QListWidgetItem*> items = lisAns->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

void Fmain::appendEntry(const Text& entry, bool keepLimit) {
    lisAns->addEntry(entry);
    // The oldest goes before the new entry is selected: selecting lays the list
    // out, and a removal after it would lay it out again.
    if (keepLimit && Calculator::overLimit(static_cast<std::size_t>(lisAns->count())))
        delete lisAns->takeItem(0);
    lisAns->setCurrentRow(lisAns->count() - 1);
}

void Fmain::comCalSt_Click() {
    // A dialog opened by a calculation must not let another one start underneath it.
    EngineGate::Hold hold(gate_);
    if (!hold.entered()) return;
    const Text title = engine_.platform().settings().title;
    const Text input = fromQ(txtInp->text());
    const CalcResult r = calc_.calculate(input);
    session_.entered(input, r.kind);
    switch (r.kind) {
        case CalcKind::Exit:
            if (endProgram) endProgram();
            return;
        case CalcKind::Empty:
            appendEntry(r.entry, false);  // the entry limit is not applied here
            return;
        case CalcKind::Failed:
            say(r.report, title);
            appendEntry(r.entry, true);
            txtInp->setFocus();
            break;
        case CalcKind::Answer:
            appendEntry(r.entry, true);
            txtInp->clear();
            break;
    }
}

std::optional<Text> Fmain::selectedOrSay() {
    if (const QListWidgetItem* item = selectedEntry()) return fromQ(AnswerList::wholeText(item));
    say(kNoSelection, engine_.platform().settings().title);
    return std::nullopt;
}

void Fmain::comToClipBoard_Click() {
    if (const auto entry = selectedOrSay())
        engine_.platform().setClipboardText(Calculator::answerOf(*entry));
}

void Fmain::comIns_Click() {
    const auto entry = selectedOrSay();
    if (!entry) return;
    const auto q = Calculator::questionOf(*entry);
    if (!q) return;
    txtInp->setText(toQ(*q));
    txtInp->setFocus();  // the question is back to be edited, wherever the key was pressed
}

void Fmain::comGrafu_Click() {
    if (!openGraphWindow) return;
    keepAnswers();
    openGraphWindow();
    close();
}

void Fmain::keepAnswers() {
    KeptAnswers kept;
    kept.entries.reserve(static_cast<std::size_t>(lisAns->count()));
    for (int i = 0; i < lisAns->count(); ++i)
        kept.entries.push_back(fromQ(AnswerList::wholeText(lisAns->item(i))));
    if (const QListWidgetItem* item = selectedEntry())
        kept.selected = static_cast<std::size_t>(lisAns->row(item));
    session_.keep(std::move(kept));
}

void Fmain::restoreAnswers() {
    // The window holds them now; the session takes them back when it makes way again.
    const KeptAnswers kept = session_.take();
    for (const Text& entry : kept.entries) lisAns->addEntry(entry);
    if (kept.selected) {
        lisAns->setCurrentRow(static_cast<int>(*kept.selected));
        lisAns->scrollToItem(lisAns->currentItem());
    }
}

void Fmain::comExit_Click() { close(); }
void Fmain::m_file_exit_Click() { close(); }

void Fmain::lisAns_DblClick() {
    const QListWidgetItem* item = selectedEntry();
    const auto details = Calculator::detailsOf(item ? fromQ(AnswerList::wholeText(item)) : Text());
    if (!details) {
        say(kNoFormula, engine_.platform().settings().title);
        return;
    }
    say(*details, kDetailsTitle);
}

void Fmain::m_function_Click(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_function.size()) return;
    const int start =
        txtInp->hasSelectedText() ? txtInp->selectionStart() : txtInp->cursorPosition();
    const int length =
        txtInp->hasSelectedText() ? static_cast<int>(txtInp->selectedText().size()) : 0;
    const FunctionInsert r =
        Calculator::insertFunction(fromQ(m_function[static_cast<std::size_t>(index)]->text()),
                                   fromQ(txtInp->text()), start, length);
    txtInp->setSelection(start, length);
    txtInp->insert(toQ(r.inserted));  // replaces the selection, keeps undo
    txtInp->setCursorPosition(r.caret);
    txtInp->setFocus();
}

void Fmain::m_help_help_Click() {
    const Text report = help_.start();
    if (!report.empty()) say(report, engine_.platform().settings().title);
}

bool Fmain::openFailed(const Text& path) {
    const std::optional<Text> report = help_.openFailed(path);
    if (!report) return false;
    if (!report->empty()) say(*report, engine_.platform().settings().title);
    return true;
}

void Fmain::m_help_version_Click() {
    auto* box = new frmAbout(engine_.platform(), this);
    about_ = box;
    // However the box closes, it has enabled this window first; typing goes on here.
    connect(box, &QDialog::finished, this, [this] {
        activateWindow();
        txtInp->setFocus();
    });
    box->show();
    setEnabled(false);
}

}  // namespace nk::ui
