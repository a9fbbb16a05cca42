// Must not compile: the label names a control the design lacks. The build
// stops with the control and its fault.
#include "toolkit/design.h"

namespace {

struct TTestForm {
    TEdit* Edit_mw;
    TLabel* Label1;
};

constexpr TControlDesign<TTestForm> Controls[] = {
    {"Edit_mw", &TTestForm::Edit_mw, TControlKind::Edit, 160, 120, 169, 28, "", ParentFont, 0,
     nullptr},
    {"Label1", &TTestForm::Label1, TControlKind::Label, 40, 120, 89, 24, "Mittelwert", ParentFont,
     NoTabStop, nullptr, "Edit_mx"},
};

[[maybe_unused]] constexpr TFormDesign<TTestForm> Design{
    {"Form1", 688, 446, clBtnFace, {"MS Sans Serif", -11, false}},
    Controls,
};

} // namespace
