#pragma once

#include "toolkit/controls.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class QWidget;

enum class TControlKind { Button, Label, Edit, Memo };

// A font by name, height in pixels at 96 pixels per inch (negative: the
// character height, without the internal leading) and weight.
struct TFont {
    std::string_view name;
    int height;
    bool bold;
};

// A control that uses the form's font.
inline constexpr std::optional<TFont> ParentFont;
inline constexpr int NoTabStop = -1;

// One control of a stored form design; positions and sizes are client pixels
// at 96 pixels per inch.
template <class Form>
struct TControlDesign {
    std::string_view name;
    TControlKind kind;
    int left;
    int top;
    int width;
    int height;
    std::string_view caption;
    std::optional<TFont> font;
    int tabOrder;
    void (Form::*onClick)();
    // For a label: the control it names.
    std::string_view focusControl = {};
};

// The colour and the placement that the designs use.
enum TColor { clBtnFace };
enum TPosition { poDefaultPosOnly };

struct TWindowDesign {
    std::string_view caption;
    int clientWidth;
    int clientHeight;
    TColor color;
    TFont font;
    TPosition position;
};

template <class Form>
struct TFormDesign {
    TWindowDesign window;
    std::span<const TControlDesign<Form>> controls;
};

// A top-level window built from its stored design. Each control's widget is
// named after the control.
class TForm {
  public:
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    void Show();
    QWidget* Widget() const { return window_.get(); }

  protected:
    template <class Form>
    explicit TForm(const TFormDesign<Form>& design)
        : TForm(design.window)
    {
        for (const TControlDesign<Form>& c : design.controls) {
            Place({c.name, c.kind, c.left, c.top, c.width, c.height, c.caption, c.font, c.tabOrder,
                   static_cast<void (TForm::*)()>(c.onClick), c.focusControl});
        }
        Arrange();
    }

    // The control of the design with this name; null when there is none of type T.
    template <class T>
    T* FindComponent(std::string_view name) const
    {
        return dynamic_cast<T*>(Find(name));
    }

  private:
    explicit TForm(const TWindowDesign& design);
    void Place(const TControlDesign<TForm>& design);
    void Arrange();
    TControl* Find(std::string_view name) const;

    struct Component {
        std::string_view name;
        int tabOrder;
        std::string_view focusControl;
        std::unique_ptr<TControl> control;
    };

    std::unique_ptr<QWidget> window_;
    std::vector<Component> components_;
};
