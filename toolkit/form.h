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
// named after the control; the clock times the presses of its press buttons.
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

    // The control of the design with this name. A name the design lacks, or
    // a control of another type, is a fault of the program: it stops with a
    // message that names the control.
    template <class T>
    T* FindComponent(std::string_view name) const
    {
        const Component& component = Find(name);
        auto* control = dynamic_cast<T*>(component.control.get());
        if (!control)
            WrongType(component.design);
        return control;
    }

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
    [[noreturn]] void WrongType(const TControlDesign<TForm>& design) const;

    InputClock& clock_;
    std::unique_ptr<QWidget> window_;
    std::vector<Component> components_;
    std::unique_ptr<Announcer> announcer_;
};
