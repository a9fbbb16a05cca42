#include "toolkit/form.h"

#include "toolkit/push_button.h"
#include "toolkit/text.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// The design's font is not installed here: take a metric-compatible face of
// similar width, or the system's sans-serif face when that is missing too.
void substituteFonts(std::string_view name)
{
    QFont::insertSubstitutions(toQString(name), {"Liberation Sans", "Sans Serif"});
}

QFont toQFont(const TFont& font)
{
    QFont qfont(toQString(font.name));
    qfont.setStyleHint(QFont::SansSerif);
    qfont.setPixelSize(-font.height);
    qfont.setBold(font.bold);
    return qfont;
}

std::unique_ptr<TControl> createControl(TControlKind kind, const QString& caption, QWidget* parent)
{
    switch (kind) {
    case TControlKind::Button: {
        auto* button = new PushButton(caption, parent);
        // Enter presses the focused button, as Space does; Qt does this only in dialogs.
        button->setAutoDefault(true);
        return std::make_unique<TButton>(button);
    }
    case TControlKind::Label: {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return std::make_unique<TLabel>(label);
    }
    case TControlKind::Edit:
        return std::make_unique<TEdit>(new QLineEdit(caption, parent));
    case TControlKind::Memo: {
        auto* memo = new QPlainTextEdit(caption, parent);
        memo->setWordWrapMode(QTextOption::WordWrap);
        memo->setTabChangesFocus(true);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return std::make_unique<TMemo>(memo);
    }
    }
    return nullptr;
}

} // namespace

TForm::TForm(const TWindowDesign& design)
    : window_(std::make_unique<QWidget>())
{
    // Sizes are in Qt's device-independent pixels at 96 per inch, which Qt
    // scales to the screen's text size. With poDefaultPosOnly the window
    // manager places the window, so it is not moved.
    substituteFonts(design.font.name);
    window_->setWindowTitle(toQString(design.caption));
    window_->resize(design.clientWidth, design.clientHeight);
    window_->setFont(toQFont(design.font));
    // clBtnFace: the style's button colour.
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window_->setPalette(palette);
    window_->setAutoFillBackground(true);
}

TForm::~TForm() = default;

void TForm::Place(const TControlDesign<TForm>& design)
{
    std::unique_ptr<TControl> control =
        createControl(design.kind, toQString(design.caption), window_.get());
    QWidget* widget = control->Widget();
    widget->setObjectName(toQString(design.name));
    widget->setGeometry(design.left, design.top, design.width, design.height);
    if (design.font)
        widget->setFont(toQFont(*design.font));
    // Labels size themselves to their caption, so that no font clips it.
    if (design.kind == TControlKind::Label)
        widget->adjustSize();
    if (design.onClick) {
        QObject::connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, widget,
                         [this, onClick = design.onClick] { (this->*onClick)(); });
    }
    components_.push_back({design.name, design.tabOrder, design.focusControl, std::move(control)});
}

// Links the labels to the controls they name, then the tab order; both may
// refer to controls further down the design.
void TForm::Arrange()
{
    std::vector<QWidget*> order;
    for (const auto& component : components_) {
        if (!component.focusControl.empty()) {
            static_cast<QLabel*>(component.control->Widget())
                ->setBuddy(Find(component.focusControl)->Widget());
        }
        if (component.tabOrder != NoTabStop) {
            order.resize(std::max<std::size_t>(order.size(), component.tabOrder + 1));
            order[component.tabOrder] = component.control->Widget();
        }
    }
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // The first control in tab order has the focus when the window opens.
    if (!order.empty())
        order.front()->setFocus();
}

TControl* TForm::Find(std::string_view name) const
{
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [name](const Component& c) { return c.name == name; });
    return found == components_.end() ? nullptr : found->control.get();
}

void TForm::Show()
{
    window_->show();
}
