// The design check runs as this file compiles: a design with one fault at a
// time, and the control and fault it must name.
#include "toolkit/design.h"

#include <array>

namespace {

struct TTestForm {
    void Click() {}
    void Press(BootTime) {}
    TLabel* Label1;
    TEdit* Edit1;
    TButton* Button1;
    TMemo* Memo1;
};

using enum TControlKind;
using Row = TControlDesign<TTestForm>;

// The label names a control further down, as the labels of a form may.
constexpr std::array<Row, 4> Sound = {{
    {"Label1", &TTestForm::Label1, Label, 8, 8, 40, 20, "Wert", ParentFont, NoTabStop, nullptr,
     "Edit1"},
    {"Edit1", &TTestForm::Edit1, Edit, 56, 8, 80, 24, "", ParentFont, 2, nullptr},
    {"Button1", &TTestForm::Button1, Button, 8, 40, 80, 24, "OK", ParentFont, 0, &TTestForm::Click},
    {"Memo1", &TTestForm::Memo1, Memo, 8, 72, 128, 80, "", ParentFont, 1, nullptr},
}};

template <class Change>
constexpr std::optional<TDesignFault> faultAfter(Change change)
{
    auto rows = Sound;
    change(rows);
    return FindDesignFault<TTestForm>(rows);
}

static_assert(!FindDesignFault<TTestForm>(Sound));

static_assert(faultAfter([](auto& rows) { rows[3].name = "Edit1"; }) ==
              TDesignFault{"Edit1", "has the name of an earlier control"});
// A member whose type does not fit the control.
static_assert(faultAfter([](auto& rows) {
                  rows[1].member = TControlMember<TTestForm>(&TTestForm::Memo1);
              }) == TDesignFault{"Edit1", "is held by a member of another type"});
static_assert(faultAfter([](auto& rows) { rows[3].kind = Edit; }) ==
              TDesignFault{"Memo1", "is held by a member of another type"});
static_assert(faultAfter([](auto& rows) { rows[1].onClick = &TTestForm::Click; }) ==
              TDesignFault{"Edit1", "has a click handler but is not a button"});
static_assert(faultAfter([](auto& rows) { rows[1].onClick = &TTestForm::Press; }) ==
              TDesignFault{"Edit1", "has a click handler but is not a button"});
// A press button's handler takes the time of the press, and only its.
static_assert(!faultAfter([](auto& rows) {
    rows[2].kind = PressButton;
    rows[2].onClick = &TTestForm::Press;
}));
static_assert(faultAfter([](auto& rows) { rows[2].kind = PressButton; }) ==
              TDesignFault{"Button1", "is a press button whose click handler takes no press time"});
static_assert(faultAfter([](auto& rows) { rows[2].onClick = &TTestForm::Press; }) ==
              TDesignFault{
                  "Button1",
                  "has a click handler that takes a press time but is not a press button"});
static_assert(faultAfter([](auto& rows) { rows[3].focusControl = "Edit1"; }) ==
              TDesignFault{"Memo1", "names a control but is not a label"});
static_assert(faultAfter([](auto& rows) { rows[0].focusControl = "Edit_1"; }) ==
              TDesignFault{"Label1", "names a control that is not in the design"});
static_assert(faultAfter([](auto& rows) { rows[1].name = "Edit_1"; }) ==
              TDesignFault{"Label1", "names a control that is not in the design"});
static_assert(faultAfter([](auto& rows) { rows[1].tabOrder = 3; }) ==
              TDesignFault{"Edit1", "has a tab order that leaves a gap"});
static_assert(faultAfter([](auto& rows) { rows[3].tabOrder = 2; }) ==
              TDesignFault{"Memo1", "has the tab order of an earlier control"});
static_assert(faultAfter([](auto& rows) { rows[2].tabOrder = -2; }) ==
              TDesignFault{"Button1", "has a negative tab order"});
// A control without a tab stop leaves no gap.
static_assert(!faultAfter([](auto& rows) {
    rows[1].tabOrder = NoTabStop;
    rows[3].tabOrder = 1;
}));

} // namespace
