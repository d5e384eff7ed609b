#pragma once
// Fmain, the calculator window: the program's start-up window. Its rules live in
// ui::CalculatorView; this class makes the controls, forwards the user's events
// to the view and mirrors what it says changed.
#include <QFrame>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/qt/qt_platform.h"
#include "rules/calculator_view.h"
#include "ui/calculator/widgets.h"
#include "ui/placement.h"

namespace nk::ui {

class frmAbout;

class Fmain : public QMainWindow, private CalculatorHost {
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

    CalculatorView& view() { return view_; }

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
    // Where the window goes on its screen.
    ScreenPlacement& placement() { return *placement_; }
    // The platform's word, from the event loop, that the opener of `path` failed
    // after the open had returned; true when it was one the help started.
    bool openFailed(const Text& path) { return view_.openFailed(path); }

  public slots:
    void Form_Load();
    void Form_Resize() { view_.Form_Resize(); }
    void comCalSt_Click() { view_.comCalSt_Click(qt::fromQ(txtInp->text())); }
    void comToClipBoard_Click() { view_.comToClipBoard_Click(); }
    void comIns_Click() { view_.comIns_Click(); }
    void comGrafu_Click() { view_.comGrafu_Click(); }
    void comExit_Click() { view_.comExit_Click(); }
    void m_file_exit_Click() { view_.m_file_exit_Click(); }
    void lisAns_DblClick() { view_.lisAns_DblClick(); }
    void m_function_Click(int index);
    void m_help_help_Click() { view_.m_help_help_Click(); }
    void m_help_version_Click() { view_.m_help_version_Click(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // CalculatorHost
    CalcSize innerSize() const override;
    CalcSize pixels(CalcSize twips) const override;
    int listHeight(int asked) const override;
    void changed(CalcChange c) override;
    void exitProgram() override;
    void showGraph() override;
    void closeWindow() override { close(); }
    void showAbout() override;

    CaptionButton* makeButton(const char16_t* caption, std::string_view name);
    void placeButton(CaptionButton* b);
    // The window grows as a whole when a caption does not fit (ui/caption_fit.h).
    void fitCaptions();
    void showSelection();

    CalculatorSession ownSession_;
    CalculatorView view_;
    QPointer<frmAbout> about_;
    ScreenPlacement* placement_;
    bool placed_ = false;
};

}  // namespace nk::ui
