#pragma once
// Fmain, the calculator window: the program's start-up window. Its rules live in
// ui::Calculator; this class wires them to the controls.
#include <QFrame>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "rules/calculator.h"
#include "rules/gate.h"
#include "rules/help.h"
#include "ui/calculator/widgets.h"

namespace nk::ui {

class frmAbout;

class Fmain : public QMainWindow {
    Q_OBJECT
  public:
    // The session keeps the answers and the input history from one calculator
    // window to the next; without one the window keeps its own.
    Fmain(EngineGate& gate, Nkalo& engine, CalculatorSession* session = nullptr,
          QWidget* parent = nullptr);

    // "exit" ends the program at once; the program sets how (tests record it).
    std::function<void()> endProgram;
    // Shows the graph window; set by the program.
    std::function<void()> openGraphWindow;

    // Controls, named as designed.
    AnswerList* lisAns = nullptr;
    QLineEdit* txtInp = nullptr;
    QFrame* Picture1 = nullptr;
    CaptionButton* comCalSt = nullptr;
    CaptionButton* comToClipBoard = nullptr;
    CaptionButton* comIns = nullptr;
    CaptionButton* comGrafu = nullptr;
    CaptionButton* comExit = nullptr;
    QListWidget* lstFunc = nullptr;
    QMenu* m_file = nullptr;
    QAction* m_file_exit = nullptr;
    FunctionMenu* m_func = nullptr;
    std::vector<QAction*> m_function;
    QMenu* m_help = nullptr;
    QAction* m_help_help = nullptr;
    QAction* m_help_version = nullptr;

    // The About box while it is open.
    frmAbout* about() const;
    // The platform's word, from the event loop, that the opener of `path` failed
    // after the open had returned; true when it was one the help started.
    bool openFailed(const Text& path);

  public slots:
    void Form_Load();
    void Form_Resize();
    void comCalSt_Click();
    void comToClipBoard_Click();
    void comIns_Click();
    void comGrafu_Click();
    void comExit_Click();
    void m_file_exit_Click();
    void lisAns_DblClick();
    void m_function_Click(int index);
    void m_help_help_Click();
    void m_help_version_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    CaptionButton* makeButton(const char16_t* caption, std::string_view name);
    void placeButton(CaptionButton* b);
    void dockPanel();
    // The window grows as a whole when a caption does not fit (ui/caption_fit.h).
    void fitCaptions();
    QListWidgetItem* selectedEntry() const;
    // The selected entry's text; with none, the user is told to select one.
    std::optional<Text> selectedOrSay();
    void appendEntry(const Text& entry, bool keepLimit);
    void say(const Text& text, const Text& caption);
    // The keys of the input line beyond a text box's own: Up and Down recall,
    // Escape clears. True when the key was taken.
    bool inputKey(const QKeyEvent& key);
    // The answers go to the session when the window makes way for the graph,
    // and come back from it into the next window.
    void keepAnswers();
    void restoreAnswers();

    EngineGate& gate_;
    Nkalo& engine_;
    Calculator calc_;
    CalculatorSession ownSession_;
    CalculatorSession& session_;
    QPointer<frmAbout> about_;
    HelpStarter help_;
    bool placed_ = false;
};

}  // namespace nk::ui
