#include "toolkit/form_window.h"

#include <QAccessibleWidget>

namespace {

// Qt takes any plain QWidget for a client area, which AT-SPI passes on as a
// "filler"; a screen reader announces windows by their role.
QAccessibleInterface* accessibleFormWindow(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<FormWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

FormWindow::FormWindow()
{
    // Once for all forms: Qt asks each factory installed about every object.
    static const bool installed = (QAccessible::installFactory(accessibleFormWindow), true);
    (void)installed;
}
