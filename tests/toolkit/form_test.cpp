/*
 * Builds a form from a constexpr design of one button and one edit, then checks by object name and
 * Qt widget class which control each member pointer received.
 */
#include "toolkit/application.h"
#include "toolkit/form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TTestForm : public TForm {
  public:
    TTestForm();
    void Click() {}

    // Declared in the opposite order to the rows of Controls, so filling by position would swap
    // the two.
    TEdit* Edit1;
    TButton* Button1;
};

constexpr TControlDesign<TTestForm> Controls[] = {
    {"Button1", &TTestForm::Button1, TControlKind::Button, 8, 8, 80, 24, "OK", ParentFont, 0,
     &TTestForm::Click},
    {"Edit1", &TTestForm::Edit1, TControlKind::Edit, 8, 40, 80, 24, "", ParentFont, 1, nullptr},
};

constexpr TFormDesign<TTestForm> Design{
    {"Test", 200, 100, clBtnFace, {"Sans", -11, false}},
    Controls,
};

TTestForm::TTestForm()
    : TForm(Design, Application.Clock())
{
    // The pointers have no initial values, so nothing may read them before this call.
    HoldControls();
}

// Each member holds the control of its own row, of the row's kind, whatever
// order the members are declared in.
TEST(TFormTest, FillsEachMemberWithTheControlOfItsRow)
{
    int argc = 1;
    char name[14] = "toolkit_tests";
    char* argv[2] = {name, nullptr};
    // Qt needs the application before any widget; declared first, it also outlives the form.
    const QApplication application(argc, argv);
    const TTestForm form;
    EXPECT_EQ(form.Button1->Widget()->objectName().toStdString(), "Button1");
    EXPECT_NE(dynamic_cast<QPushButton*>(form.Button1->Widget()), nullptr);
    EXPECT_EQ(form.Edit1->Widget()->objectName().toStdString(), "Edit1");
    EXPECT_NE(dynamic_cast<QLineEdit*>(form.Edit1->Widget()), nullptr);
}

} // namespace
