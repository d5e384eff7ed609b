#pragma once
// Where each window's controls sit as designed: left, top, width, height in twips
// (1/1440 inch), one table per window, so the numbers can be read side by side
// with the design. The windows place their controls from these rows only.
#include <span>
#include <string_view>

namespace nk::ui {

struct Place {
    std::string_view control;
    int left = 0, top = 0, width = 0, height = 0;
};

// The row of `control`; an all-zero row when the table has none.
constexpr Place place(std::span<const Place> table, std::string_view control) {
    for (const Place& p : table)
        if (p.control == control) return p;
    return {};
}

// ---- Fmain, the calculator window ----
// "Fmain" is the outer size at first show; "Picture1" is docked to the right edge
// over the full inner height (its height is set by the dock); "txtInp" has only
// its height, the rest comes from the resize rule; "gap" is the resize rule's margin.
inline constexpr Place kFmainPlaces[] = {
    {"Fmain", 0, 0, 5130, 2730},       {"Picture1", 0, 0, 1485, 0},
    {"txtInp", 0, 0, 0, 375},          {"gap", 50, 50, 50, 50},
    {"comCalSt", 120, 120, 1215, 375}, {"comToClipBoard", 120, 600, 1215, 495},
    {"comIns", 120, 1200, 1215, 495},  {"comGrafu", 120, 1800, 1215, 375},
    {"comExit", 120, 2280, 1215, 375},
};

// ---- frmAbout ----
inline constexpr Place kAboutPlaces[] = {
    {"frmAbout", 0, 0, 5910, 2625},
    {"picIcon", 240, 240, 540, 540},
    {"lblTitle", 1050, 240, 3885, 480},
    {"lblVersion", 1080, 780, 3885, 225},
    {"lblDescription", 720, 1080, 5175, 3180},
    {"cmdOK", 4560, 1680, 1310, 345},
    {"cmdSysInfo", 4560, 2160, 1310, 345},
};

// ---- F_GRAFU, the graph window ----
// "F_GRAFU" is the inner size at first show. The strips' rows give the size of the
// docked side (width of the right strip, heights of the bottom ones); the other
// side follows the window. Controls inside a strip are relative to it.
inline constexpr Place kGrafuPlaces[] = {
    {"F_GRAFU", 0, 0, 10395, 7125},
    {"Picture5", 0, 0, 375, 0},
    {"Picture1", 0, 0, 0, 405},
    {"Picture2", 0, 0, 0, 735},
    {"Picture3", 0, 0, 0, 525},
    // Picture5
    {"VScroll1", 0, 0, 300, 5535},
    // Picture1
    {"HScroll1", 0, 0, 9975, 255},
    // Picture2
    {"Label4", 360, 0, 1215, 255},
    {"T_Left", 1320, 0, 975, 270},
    {"Label5", 2640, 0, 855, 255},
    {"T_Right", 3600, 0, 615, 270},
    {"Label7", 4680, 0, 1215, 255},
    {"T_Width", 5640, 0, 615, 270},
    {"ComAutoSize", 6360, 0, 3735, 300},
    {"Label8", 360, 360, 855, 255},
    {"T_TOP", 1320, 360, 975, 270},
    {"Label9", 2640, 360, 855, 255},
    {"T_SITA", 3600, 360, 615, 270},
    {"Label10", 4680, 360, 870, 180},
    {"T_height", 5640, 360, 615, 270},
    {"chkErr", 6480, 360, 2415, 180},
    {"Check1", 9000, 360, 1095, 180},
    // Picture3
    {"Label1", 120, 120, 1215, 255},
    {"Label2", 360, 165, 8655, 375},
    {"TexSiki", 840, 120, 6975, 270},
    {"ComCul", 7920, 0, 1095, 495},
    {"ComNormal", 9120, 0, 1095, 495},
    // PicVal: the drawing area's margin inside the frame
    {"PicDrow", 250, 250, 0, 0},
};

}  // namespace nk::ui
