#pragma once
// F_GRAFU, the graph window. Its rules live in graph::GraphView; this class owns
// the controls, mirrors the view's values into them and feeds user edits back.
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "graph/view.h"
#include "rules/help.h"
#include "ui/graph/widgets.h"

namespace nk::ui {

class F_GRAFU : public QWidget, private graph::GraphHost {
    Q_OBJECT
  public:
    // Runs the load, the formula box included, before the window is shown.
    F_GRAFU(EngineGate& gate, Nkalo& engine, QWidget* parent = nullptr);
    ~F_GRAFU() override;

    // Shows a fresh calculator window; set by the program (tests record it).
    std::function<void()> openCalculator;

    graph::GraphView& view() { return view_; }

    // The platform's word, from the event loop, that the opener of `path` failed
    // after the open had returned; true when it was one the help (F1) started.
    bool openFailed(const Text& path);

    // Controls, named as designed.
    QWidget* Picture5 = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* Picture2 = nullptr;
    QWidget* Picture3 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLineEdit* T_kankaku = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* T_Left = nullptr;
    QLineEdit* T_Right = nullptr;
    QLineEdit* T_Width = nullptr;
    QLineEdit* T_TOP = nullptr;
    QLineEdit* T_SITA = nullptr;
    QLineEdit* T_height = nullptr;
    QPushButton* ComAutoSize = nullptr;
    QCheckBox* chkErr = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* TexSiki = nullptr;
    QPushButton* ComCul = nullptr;
    QPushButton* ComNormal = nullptr;
    Frame* PicVal = nullptr;
    DrawArea* PicDrow = nullptr;
    MouseLabel* L_X_MIN = nullptr;
    MouseLabel* L_X_MAX = nullptr;
    MouseLabel* L_Y_MAX = nullptr;
    MouseLabel* L_Y_MIN = nullptr;
    MouseLabel* Laberr = nullptr;
    QMenu* MnuMouseRightBbtton = nullptr;
    QAction* MnuMrbCal = nullptr;
    QAction* MnuMrbPaint = nullptr;
    QMenu* MnuMrbToolVisible = nullptr;
    QAction* MnuMrbtvX = nullptr;
    QAction* MnuMrbtvY = nullptr;
    QAction* MnuMrbtvZiku = nullptr;
    QAction* MnuMrbtvSiki = nullptr;
    QAction* MnuMrbtvAllToolTrue = nullptr;
    QAction* MnuMrbtvAllToolFalse = nullptr;
    QMenu* MnuMrbSample = nullptr;
    std::vector<QAction*> MnuMrbSampleGrafu;
    QTimer* TimDrow = nullptr;

    // The pop-up opens here; tests replace it to see where it would open.
    std::function<void(QPoint global)> popUp;

  public slots:
    void ComNormal_Click();
    void PicDrow_MouseUp(int button, QPoint global);
    // F1: the calculator's help document.
    void help();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The Menu key or Shift+F10 on a control without a menu of its own.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // graph::GraphHost
    graph::Size innerSize() const override;
    graph::Size labelSize(graph::Control label) const override;
    void changed(graph::Control c) override;

    // Each control the view keeps a value of: the widget that shows it and how.
    using Mirror = void (F_GRAFU::*)(graph::Control);
    struct Row {
        QObject* widget = nullptr;
        Mirror mirror = nullptr;
    };
    void bind(graph::Control c, QObject* widget, Mirror mirror);
    template <class Widget>
    Widget* widgetOf(graph::Control c) const {
        return static_cast<Widget*>(rows_[static_cast<std::size_t>(c)].widget);
    }
    void showField(graph::Control c);
    void showLabel(graph::Control c);
    void showError(graph::Control c);
    void showBar(graph::Control c);
    void showCheck(graph::Control c);
    void showMark(graph::Control c);
    void showStrips(graph::Control c);
    void showFrame(graph::Control c);
    void showArea(graph::Control c);
    void showTimer(graph::Control c);

    // The builders, one a strip (ui/graph/f_grafu_strips.cpp), and the controls
    // they make: each bound to its row and wired to the view.
    void buildArea();
    void buildBars();
    void buildRanges();
    void buildFormula();
    void buildMenu();
    void buildSamples();
    QWidget* strip(const char* name, const char16_t* tool);
    QLabel* label(QWidget* strip, const char16_t* text, const char* name);
    QLineEdit* field(QWidget* strip, graph::Control c, const char* name, bool typed = true);
    QScrollBar* bar(QWidget* strip, graph::Control c, Qt::Orientation o, const char* name);
    QCheckBox* check(QWidget* strip, graph::Control c, const char16_t* text, const char* name);
    QPushButton* button(QWidget* strip, const char16_t* text, const char* name,
                        const std::function<void()>& click);
    MouseLabel* axisLabel(graph::Control c, const char* name, const char16_t* meaning);
    QAction* mark(QMenu* menu, graph::Control c, const char16_t* text);
    QAction* item(QMenu* menu, const char16_t* text, const std::function<void()>& click);

    void dock();
    void boundToScreens();
    void placeControls();
    // The window grows as a whole when a caption does not fit (ui/caption_fit.h).
    void fitCaptions();
    // The keyboard leaves a strip that was hidden, for the drawing area.
    void keepFocusVisible();
    void addKeys();
    QRect px(const graph::Rect& twips) const;
    // The vertical bar counts down from its top: Qt's counts up, so it shows the
    // negated value.
    static int qtSign(graph::Control bar) { return bar == graph::Control::VScroll1 ? -1 : 1; }

    EngineGate& gate_;
    HelpStarter help_;
    std::array<Row, graph::kControlCount> rows_{};
    DrawArea* area_;  // made before the view, which draws into it
    graph::GraphView view_;
    bool placed_ = false;
    bool loaded_ = false;
};

}  // namespace nk::ui
