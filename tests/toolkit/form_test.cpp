#include "toolkit/application.h"
#include "toolkit/form.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

class TTestForm : public TForm {
  public:
    TTestForm();
    using TForm::FindComponent;
    void Click() {}
};

constexpr TControlDesign<TTestForm> Controls[] = {
    {"Button1", TControlKind::Button, 8, 8, 80, 24, "OK", ParentFont, 0, &TTestForm::Click},
    {"Edit1", TControlKind::Edit, 8, 40, 80, 24, "", ParentFont, 1, nullptr},
};

constexpr TFormDesign<TTestForm> Design{
    {"Test", 200, 100, clBtnFace, {"Sans", -11, false}},
    Controls,
};

TTestForm::TTestForm()
    : TForm(Design, Application.Clock())
{
}

// Starts the program's way, builds the form and looks the control up, in the
// process the death test starts.
template <class T>
void findComponent(std::string_view name)
{
    Application.OnStartupFailure = [](const TStartupFailure&) {
        std::fprintf(stderr, "blamed on the platform\n");
    };
    Application.Initialize();
    TTestForm().FindComponent<T>(name);
}

// A name or type that the design does not have is a fault of the program: it
// stops at once and says which control, rather than handing on null, and is
// not taken for a platform that cannot open a window.
TEST(FindComponentDeathTest, StopsAtANameOrTypeTheDesignLacks)
{
    EXPECT_EXIT(findComponent<TEdit>("Edit_1"), testing::KilledBySignal(SIGABRT),
                "Test: the design has no control Edit_1");
    EXPECT_EXIT(findComponent<TButton>("Edit1"), testing::KilledBySignal(SIGABRT),
                "Test: Edit1 is a TEdit, not the type asked for");
}

} // namespace
