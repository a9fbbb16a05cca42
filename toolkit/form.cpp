#include "toolkit/form.h"

#include "toolkit/announcements/announcer.h"
#include "toolkit/form_window.h"
#include "toolkit/line_edit.h"
#include "toolkit/memo/memo.h"
#include "toolkit/presses/press_button.h"
#include "toolkit/presses/push_button.h"
#include "toolkit/text.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QResource>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

namespace {

// Where the design's font is not installed, a metric-compatible face of
// similar width stands in, or the system's sans-serif face where that is
// missing too.
void substituteFonts(std::string_view name)
{
    QFont::insertSubstitutions(toQString(name), {"Liberation Sans", "Sans Serif"});
}

// The palette role of a colour of the designs.
QPalette::ColorRole toColorRole(TColor color)
{
    switch (color) {
    case clBtnFace:
        return QPalette::Button;
    }
    Q_UNREACHABLE();
}

// An icon as images of it at the sizes that window managers draw,
// NAME-SIZE.rgba: square, raw 8-bit RGBA pixels, stored uncompressed, so that
// the images are the resource's own bytes. Raw and named outright, because
// image readers and folder listings wake parts of Qt that cost more memory at
// start than the icon.
QIcon iconFromImages(const QString& name)
{
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128}) {
        const QResource pixels(QStringLiteral("%1-%2.rgba").arg(name).arg(side));
        if (pixels.size() != side * side * 4 ||
            pixels.compressionAlgorithm() != QResource::NoCompression)
            continue;
        const QImage image(pixels.data(), side, side, side * 4, QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QFont toQFont(const TFont& font)
{
    QFont qfont(toQString(font.name));
    qfont.setStyleHint(QFont::SansSerif);
    qfont.setPixelSize(-font.height);
    qfont.setBold(font.bold);
    return qfont;
}

} // namespace

TForm::TForm(const TWindowDesign& design, InputClock& clock)
    : clock_(clock),
      window_(std::make_unique<FormWindow>()),
      announcer_(std::make_unique<Announcer>(window_.get()))
{
    // Sizes are in Qt's device-independent pixels at 96 per inch, which Qt
    // scales to the screen's text size. The window is not moved: the window
    // manager places it. The controls keep their places whatever the size, so
    // a window smaller than designed would hide some of them.
    substituteFonts(design.font.name);
    window_->setWindowTitle(toQString(design.caption));
    if (!design.icon.empty())
        window_->setWindowIcon(iconFromImages(toQString(design.icon)));
    window_->setMinimumSize(design.clientWidth, design.clientHeight);
    window_->resize(design.clientWidth, design.clientHeight);
    window_->setFont(toQFont(design.font));
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, palette.color(toColorRole(design.color)));
    window_->setPalette(palette);
    window_->setAutoFillBackground(true);
}

TForm::~TForm() = default;

std::unique_ptr<TControl> TForm::Create(const TControlDesign<TForm>& design)
{
    const QString caption = toQString(design.caption);
    QWidget* parent = window_.get();
    switch (design.kind) {
    case TControlKind::Button: {
        auto* button = new PushButton(caption, parent);
        if (design.onClick)
            button->setOnClick([this, onClick = design.onClick.handler] { (this->*onClick)(); });
        return std::make_unique<TButton>(button);
    }
    case TControlKind::PressButton: {
        auto* button = new PressButton(caption, clock_, parent);
        if (design.onClick) {
            button->setOnClick([this, button, onClick = design.onClick.pressHandler] {
                (this->*onClick)(button->pressTime());
            });
        }
        return std::make_unique<TButton>(button);
    }
    case TControlKind::Label: {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return std::make_unique<TLabel>(label);
    }
    case TControlKind::Edit:
        return std::make_unique<TEdit>(new LineEdit(caption, parent));
    case TControlKind::Memo: {
        auto* memo = new Memo(caption, parent);
        memo->setWordWrapMode(QTextOption::WordWrap);
        memo->setTabChangesFocus(true);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return std::make_unique<TMemo>(memo);
    }
    }
    return nullptr;
}

void TForm::Place(const TControlDesign<TForm>& design)
{
    std::unique_ptr<TControl> control = Create(design);
    QWidget* widget = control->Widget();
    widget->setObjectName(toQString(design.name));
    widget->setGeometry(design.left, design.top, design.width, design.height);
    if (design.font)
        widget->setFont(toQFont(*design.font));
    // Labels size themselves to their caption, so that no font clips it.
    if (design.kind == TControlKind::Label)
        widget->adjustSize();
    components_.push_back({design, std::move(control)});
}

void TForm::HoldControls()
{
    for (const Component& component : components_) {
        std::visit(
            [&component, this]<class Control>(Control* TForm::*member) {
                this->*member = static_cast<Control*>(component.control.get());
            },
            component.design.member);
    }
}

// Links the labels to the controls they name, then the tab order; both may
// refer to controls further down the design, which is checked: only labels
// name a control, and the tab orders run from 0 without a gap.
void TForm::Arrange()
{
    std::vector<QWidget*> order;
    for (const auto& [design, control] : components_) {
        if (!design.focusControl.empty()) {
            static_cast<QLabel*>(control->Widget())
                ->setBuddy(Find(design.focusControl).control->Widget());
        }
        if (const std::optional<int> place = design.tabOrder) {
            order.resize(std::max<std::size_t>(order.size(), *place + 1));
            order[*place] = control->Widget();
        }
    }
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // The first control in tab order has the focus when the window opens.
    if (!order.empty())
        order.front()->setFocus();
}

const TForm::Component& TForm::Find(std::string_view name) const
{
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [name](const Component& c) { return c.design.name == name; });
    if (found == components_.end()) {
        qFatal("%s: the design has no control %s", qPrintable(window_->windowTitle()),
               qPrintable(toQString(name)));
    }
    return *found;
}

void TForm::Show()
{
    window_->show();
}

void TForm::Announce(std::string_view text)
{
    announcer_->announce(toQString(text));
}
