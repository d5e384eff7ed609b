#include "ui/calculator/fmain.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "platform/qt/qt_platform.h"
#include "ui/about/frmabout.h"
#include "ui/core/places.h"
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

Fmain::Fmain(EngineGate& gate, Nkalo& engine, QWidget* parent)
    : QMainWindow(parent), gate_(gate), engine_(engine), calc_(engine) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(toQ(engine_.platform().settings().title));
    setWindowIcon(programIcon());
    endProgram = [] { QCoreApplication::exit(0); };

    const Twips t(this);
    auto* inner = new QWidget(this);
    setCentralWidget(inner);
    inner->installEventFilter(this);

    lisAns = new AnswerList(inner);
    lisAns->setObjectName(QStringLiteral("lisAns"));
    lisAns->setToolTip(QStringLiteral("ここに答えが出ます"));

    txtInp = new QLineEdit(inner);
    txtInp->setObjectName(QStringLiteral("txtInp"));
    txtInp->setToolTip(QStringLiteral("ここに計算式を入力して、リターンキーを押してください"));
    txtInp->resize(txtInp->width(), t.y(kInputHeight));
    // One character more than an expression may hold: a longer paste is cut
    // there, and the engine says it is too long (error 10) instead of
    // calculating a text cut short.
    txtInp->setMaxLength(static_cast<int>(engine_.limits().expressionLength + 1));
    txtInp->installEventFilter(this);

    Picture1 = new QFrame(inner);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    comCalSt = makeButton(u"計算開始(&S)", "comCalSt");
    comCalSt->setToolTip(QStringLiteral("計算を開始します"));
    comToClipBoard = makeButton(u"答えをｸﾘｯﾌﾟ ﾎﾞｰﾄﾞへ(&C)", "comToClipBoard");
    comIns = makeButton(u"問題を入力位置へ張付(&I)", "comIns");
    comGrafu = makeButton(u"ｸﾞﾗﾌﾓｰﾄﾞ(&M)", "comGrafu");
    comGrafu->setToolTip(QStringLiteral("グラフ表示をします"));
    // Alt+M belongs to the menu "数学関数(&M)"; the button keeps its caption.
    comGrafu->setShortcut(QKeySequence());
    comExit = makeButton(u"終了(&E)", "comExit");

    lstFunc = new QListWidget(inner);
    lstFunc->setObjectName(QStringLiteral("lstFunc"));
    lstFunc->hide();
    for (const char16_t* entry : kFunctionEntries) lstFunc->addItem(toQ(entry));

    m_file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    m_file_exit = m_file->addAction(QStringLiteral("終了"));
    m_func = menuBar()->addMenu(QStringLiteral("数学関数(&M)"));
    m_function.push_back(m_func->addAction(QString()));  // item 0 as designed
    m_help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    m_help_help = m_help->addAction(QStringLiteral("ヘルプ"));
    m_help_version = m_help->addAction(QStringLiteral("バージョン情報"));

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

    resize(t.size(kOuterWidth, kOuterHeight));
    Form_Load();
    txtInp->setFocus();  // typing starts a calculation at once
}

CaptionButton* Fmain::makeButton(const char16_t* caption, std::string_view name) {
    auto* b = new CaptionButton(toQ(caption), Picture1);
    b->setAutoDefault(false);
    const int f = Picture1->frameWidth();
    b->setGeometry(designed(this, kFmainPlaces, name).translated(f, f));
    return b;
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
        // Picture1 is docked to the right edge over the full inner height.
        const Twips t(this);
        const QSize inner = centralWidget()->size();
        Picture1->setGeometry(inner.width() - t.x(kPanelWidth), 0, t.x(kPanelWidth),
                              inner.height());
        Form_Resize();
    } else if (watched == txtInp && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) comCalSt_Click();
    }
    return QMainWindow::eventFilter(watched, event);  // every key still reaches the box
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
    lisAns->addEntry(toQ(Calculator::shownEntry(entry)), toQ(entry));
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
    const CalcResult r = calc_.calculate(fromQ(txtInp->text()));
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
    if (const auto q = Calculator::questionOf(*entry)) txtInp->setText(toQ(*q));
}

void Fmain::comGrafu_Click() {
    if (!openGraphWindow) return;
    openGraphWindow();
    close();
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

void Fmain::m_help_help_Click() { runHelp(HelpDocument::Guide); }

void Fmain::runHelp(HelpDocument first) {
    // A dialog opened by a calculation must not let another one start underneath it.
    EngineGate::Hold hold(gate_);
    if (!hold.entered()) return;
    const HelpOutcome r = calc_.help(first);
    helpStarted_.reset();
    if (r.started) helpStarted_ = StartedHelp{*r.started, gate_.lastStarted()};
    if (!r.report.empty()) say(r.report, engine_.platform().settings().title);
}

bool Fmain::openFailed(const Text& path) {
    if (!helpStarted_ || helpStarted_->path != path) return false;
    const HelpDocument failed = helpStarted_->document;
    helpStarted_.reset();
    // As when the open fails at once: the guide gives way to the readme, and the
    // readme's failure is its run's report.
    std::optional<EngineGate::Refusal> refusal;
    if (failed == HelpDocument::Readme) refusal.emplace(gate_);
    runHelp(HelpDocument::Readme);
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
