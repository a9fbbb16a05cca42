#include "toolkit/announcements/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

Announcer::Announcer(QWidget* window)
    : window_(window)
{
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

void Announcer::announce(const QString& text)
{
    QAccessibleAnnouncementEvent event(window_, text);
    QAccessible::updateAccessibility(&event);
}

#else

namespace {

class Notification : public QWidget {
  public:
    explicit Notification(QWidget* window)
        : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 1, 1);
    }
};

QAccessibleInterface* accessibleNotification(const QString&, QObject* object)
{
    if (auto* notification = dynamic_cast<Notification*>(object))
        return new QAccessibleWidget(notification, QAccessible::Notification);
    return nullptr;
}

} // namespace

// Screen readers present a notification when it shows, with its name.
void Announcer::announce(const QString& text)
{
    if (!notification_) {
        // Qt keeps a factory once however often it is installed, and forgets
        // it with its application.
        QAccessible::installFactory(accessibleNotification);
        notification_ = new Notification(window_);
    }
    notification_->hide();
    notification_->setAccessibleName(text);
    notification_->show();
}

#endif
