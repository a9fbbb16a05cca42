#pragma once

#include "toolkit/presses/clock.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

class TButton;
class TEdit;
class TForm;
class TLabel;
class TMemo;

// A Button clicks when it is released over it; a PressButton as it goes down,
// once for each physical press, and its click handler takes the time of the
// press.
enum class TControlKind { Button, PressButton, Label, Edit, Memo };

// A font by name, height in pixels at 96 pixels per inch (negative: the
// character height, without the internal leading) and weight.
struct TFont {
    std::string_view name;
    int height;
    bool bold;
};

// A control that uses the form's font.
inline constexpr std::optional<TFont> ParentFont;
// A control that Tab passes by.
inline constexpr std::optional<int> NoTabStop;

// A control's click handler, or none: one that takes nothing, or one that
// takes the time of the press. Whether there is one is known from the row as
// written: GCC cannot compare a member function pointer with null at compile
// time under -fsanitize=null.
template <class Form>
struct TNotifyEvent {
    constexpr TNotifyEvent(std::nullptr_t = nullptr) {}
    constexpr TNotifyEvent(void (Form::*handler)())
        : handler(handler),
          assigned(true)
    {
    }
    constexpr TNotifyEvent(void (Form::*handler)(BootTime))
        : pressHandler(handler),
          assigned(true),
          takesPressTime(true)
    {
    }
    // The same handler as one of a base class.
    template <std::derived_from<Form> Derived>
    TNotifyEvent(const TNotifyEvent<Derived>& event)
        : handler(static_cast<void (Form::*)()>(event.handler)),
          pressHandler(static_cast<void (Form::*)(BootTime)>(event.pressHandler)),
          assigned(event.assigned),
          takesPressTime(event.takesPressTime)
    {
    }

    constexpr explicit operator bool() const { return assigned; }

    void (Form::*handler)() = nullptr;
    void (Form::*pressHandler)(BootTime) = nullptr;
    bool assigned = false;
    bool takesPressTime = false;
};

// The member of the form that holds a control.
template <class Form>
using TControlMember =
    std::variant<TButton* Form::*, TLabel* Form::*, TEdit* Form::*, TMemo* Form::*>;

// One control of a stored form design; positions and sizes are client pixels
// at 96 pixels per inch. The form fills the member with the control as it is
// built.
template <class Form>
struct TControlDesign {
    std::string_view name;
    TControlMember<Form> member;
    TControlKind kind;
    int left;
    int top;
    int width;
    int height;
    std::string_view caption;
    std::optional<TFont> font;
    std::optional<int> tabOrder;
    TNotifyEvent<Form> onClick;
    // For a label: the control it names.
    std::string_view focusControl = {};
};

// The row as TForm places it. Binding every field makes a field added to the
// row a compile error here, not a field left out.
template <class Form>
TControlDesign<TForm> ForTForm(const TControlDesign<Form>& row)
{
    const auto& [name, member, kind, left, top, width, height, caption, font, tabOrder, onClick,
                 focusControl] = row;
    const TControlMember<TForm> held = std::visit(
        []<class Control>(Control* Form::*field) -> TControlMember<TForm> {
            return static_cast<Control* TForm::*>(field);
        },
        member);
    return {name,   held,    kind, left,     top,     width,
            height, caption, font, tabOrder, onClick, focusControl};
}

// Whether the member is of the type that holds a control of the kind.
template <class Form>
constexpr bool holdsKind(const TControlMember<Form>& member, TControlKind kind)
{
    switch (kind) {
    case TControlKind::Button:
    case TControlKind::PressButton:
        return std::holds_alternative<TButton* Form::*>(member);
    case TControlKind::Label:
        return std::holds_alternative<TLabel* Form::*>(member);
    case TControlKind::Edit:
        return std::holds_alternative<TEdit* Form::*>(member);
    case TControlKind::Memo:
        return std::holds_alternative<TMemo* Form::*>(member);
    }
    return false;
}

// The colour that the designs use.
enum TColor { clBtnFace };

// The window manager places the window; only its size comes from the design.
struct TWindowDesign {
    std::string_view caption;
    int clientWidth;
    int clientHeight;
    TColor color;
    TFont font;
    // The window's icon: images of it at the sizes that window managers draw,
    // NAME-16.rgba to NAME-128.rgba, square, as raw 8-bit RGBA pixels in
    // resources compiled into the program uncompressed (":/icon/name"); the
    // platform's default icon when empty.
    std::string_view icon = {};
};

// What is wrong with a row of a design.
struct TDesignFault {
    std::string_view control;
    std::string_view fault;

    friend constexpr bool operator==(const TDesignFault&, const TDesignFault&) = default;
};

// The first row that a form could not be built from faithfully: names are
// unique; a control's member is of its type; only buttons have a click
// handler, a press button's takes the time of the press and another's nothing;
// only labels name a control, and one of the design; the controls with a tab
// stop are numbered 0 to n - 1.
template <class Form>
constexpr std::optional<TDesignFault>
FindDesignFault(std::span<const TControlDesign<Form>> controls)
{
    const auto find = [controls](std::string_view name) {
        for (const TControlDesign<Form>& c : controls) {
            if (c.name == name)
                return &c;
        }
        return static_cast<const TControlDesign<Form>*>(nullptr);
    };
    std::size_t tabStops = 0;
    for (const TControlDesign<Form>& c : controls)
        tabStops += c.tabOrder.has_value();

    for (const TControlDesign<Form>& c : controls) {
        if (find(c.name) != &c)
            return TDesignFault{c.name, "has the name of an earlier control"};
        if (!holdsKind(c.member, c.kind))
            return TDesignFault{c.name, "is held by a member of another type"};
        const bool pressButton = c.kind == TControlKind::PressButton;
        if (c.onClick && c.kind != TControlKind::Button && !pressButton)
            return TDesignFault{c.name, "has a click handler but is not a button"};
        if (c.onClick && pressButton && !c.onClick.takesPressTime)
            return TDesignFault{c.name,
                                "is a press button whose click handler takes no press time"};
        if (c.onClick && !pressButton && c.onClick.takesPressTime)
            return TDesignFault{
                c.name, "has a click handler that takes a press time but is not a press button"};
        if (!c.focusControl.empty()) {
            if (c.kind != TControlKind::Label)
                return TDesignFault{c.name, "names a control but is not a label"};
            if (!find(c.focusControl))
                return TDesignFault{c.name, "names a control that is not in the design"};
        }
        if (!c.tabOrder)
            continue;
        if (*c.tabOrder < 0)
            return TDesignFault{c.name, "has a negative tab order"};
        if (static_cast<std::size_t>(*c.tabOrder) >= tabStops)
            return TDesignFault{c.name, "has a tab order that leaves a gap"};
        for (const TControlDesign<Form>* earlier = controls.data(); earlier != &c; ++earlier) {
            if (earlier->tabOrder == c.tabOrder)
                return TDesignFault{c.name, "has the tab order of an earlier control"};
        }
    }
    return std::nullopt;
}

// A form's design, checked when it is compiled: a faulty design does not build.
template <class Form>
struct TFormDesign {
    consteval TFormDesign(const TWindowDesign& window,
                          std::span<const TControlDesign<Form>> controls)
        : window(window),
          controls(controls)
    {
        if (const auto found = FindDesignFault(controls))
            stopCompiling(*found);
    }

    TWindowDesign window;
    std::span<const TControlDesign<Form>> controls;

  private:
    // Unrelated texts have no order in a constant expression: the compiler
    // stops at this comparison and quotes both, the control and its fault;
    // GCC in the comparison, clang in the call, which shows the argument only
    // when it is passed by value.
    static consteval void stopCompiling(TDesignFault found)
    {
        if (found.control.data() < found.fault.data())
            return;
    }
};
