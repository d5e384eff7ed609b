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
#include <optional>
#include <vector>

#include "graph/view.h"
#include "pictures/svg.h"
#include "rules/help.h"
#include "rules/squeeze.h"
#include "ui/graph/widgets.h"
#include "ui/placement.h"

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
    // Where the window goes on its screen.
    ScreenPlacement& placement() { return *placement_; }

    // The platform's word, from the event loop, that the opener of `path` failed
    // after the open had returned; true when it was one the help (F1) started.
    bool openFailed(const Text& path);

    // Controls, named as designed.
    QWidget* Picture5 = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* Picture2 = nullptr;
    QWidget* Picture3 = nullptr;
    ViewBar* VScroll1 = nullptr;
    ViewBar* HScroll1 = nullptr;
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
    ErrorLabel* Laberr = nullptr;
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
    // Beyond the designed menu: the graph as a picture to keep.
    QAction* MnuMrbSaveImage = nullptr;
    QAction* MnuMrbCopyImage = nullptr;
    QTimer* TimDrow = nullptr;

    // The pop-up opens here; tests replace it to see where it would open.
    std::function<void(QPoint global)> popUp;
    // Asks where 画像を保存… writes its picture: a file dialog; empty when
    // cancelled. Tests replace it.
    std::function<QString()> askImageFile;

    // What the window shows, as the picture `nkalo --plot` draws of it: SVG, or
    // PNG through the writer's module (nothing then, the reason in `note`).
    std::string svgImage() const;
    std::optional<std::string> pngImage(std::string& note) const;

  public slots:
    void ComNormal_Click();
    void MnuMrbSaveImage_Click();
    void MnuMrbCopyImage_Click();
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
    ViewBar* bar(QWidget* strip, graph::Control c, Qt::Orientation o, const char* name);
    QCheckBox* check(QWidget* strip, graph::Control c, const char16_t* text, const char* name);
    QPushButton* button(QWidget* strip, const char16_t* text, const char* name,
                        const std::function<void()>& click);
    MouseLabel* axisLabel(graph::Control c, const char* name, const char16_t* meaning);
    QAction* mark(QMenu* menu, graph::Control c, const char16_t* text);
    QAction* item(QMenu* menu, const char16_t* text, const std::function<void()>& click);

    void dock();
    void boundToScreens();
    // The strips' controls at their designed places, the bottom strips' rows
    // squeezed into `room` pixels when that is less than designed.
    void placeControls(int room);
    struct StripRow {
        int top, bottom;
        std::vector<QWidget*> widgets;
        std::vector<RowControl> controls;
    };
    std::vector<StripRow> stripRows() const;
    // The room the bottom strips' rows have: the window's width, at most the designed one.
    int stripRoom() const;
    // The least width at which every control of the strips shows whole.
    int leastWidth() const;
    static constexpr int kLeastGap = 2;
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
    // The picture kept beside it, to be saved: the designed drawing area's,
    // drawn with the same calls.
    graph::SvgCanvas picture_;
    graph::CanvasPair canvases_;
    graph::GraphView view_;
    QString imageFolder_;  // where the last picture was saved
    ScreenPlacement* placement_;
    int placedFor_ = 0;                      // the room the controls were placed for
    std::optional<graph::Control> editing_;  // the field whose change the view is taking
    bool fitting_ = false;
    bool placed_ = false;
    bool loaded_ = false;
};

}  // namespace nk::ui
