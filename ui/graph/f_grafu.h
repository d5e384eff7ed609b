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

#include "ui/core/graph/view.h"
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

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // graph::GraphHost
    graph::Size innerSize() const override;
    graph::Size labelSize(graph::Control label) const override;
    void changed(graph::Control c) override;

    QLineEdit* fieldWidget(graph::Control c) const;
    MouseLabel* labelWidget(graph::Control c) const;
    void dock();
    void boundToScreens();
    void mirrorBar(graph::Control c);
    void mirrorTimer();
    QRect px(const graph::Rect& twips) const;
    QLineEdit* makeField(QWidget* strip, graph::Control c, const char* name);
    MouseLabel* makeAxisLabel(const char* name);

    DrawArea* area_;  // made before the view, which draws into it
    graph::GraphView view_;
    bool placed_ = false;
    bool loaded_ = false;
};

}  // namespace nk::ui
