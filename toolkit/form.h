#pragma once

#include "toolkit/controls.h"
#include "toolkit/design.h"
#include "toolkit/presses/clock.h"

#include <memory>
#include <string_view>
#include <vector>

class Announcer;
class QWidget;

// A top-level window built from its stored design. Each control's widget is
// named after the control, and the form's member for it holds it once the
// form's constructor has called HoldControls(). The clock times the presses
// of its press buttons.
class TForm {
  public:
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    void Show();

    // The user's screen reader says the text at once, whatever has the focus.
    void Announce(std::string_view text);

  protected:
    template <class Form>
    TForm(const TFormDesign<Form>& design, InputClock& clock)
        : TForm(design.window, clock)
    {
        for (const TControlDesign<Form>& row : design.controls)
            Place(ForTForm(row));
        Arrange();
    }

    // Fills the form's member of each control with it. The members are the
    // form's own, so TForm's constructor cannot reach them: the form's
    // constructor calls this first.
    void HoldControls();

  private:
    struct Component {
        TControlDesign<TForm> design;
        std::unique_ptr<TControl> control;
    };

    TForm(const TWindowDesign& design, InputClock& clock);
    std::unique_ptr<TControl> Create(const TControlDesign<TForm>& design);
    void Place(const TControlDesign<TForm>& design);
    void Arrange();
    const Component& Find(std::string_view name) const;

    InputClock& clock_;
    std::unique_ptr<QWidget> window_;
    std::vector<Component> components_;
    std::unique_ptr<Announcer> announcer_;
};
