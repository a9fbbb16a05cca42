#pragma once

#include <QPointer>

class QString;
class QWidget;

// Has the user's screen reader say a text at once, whatever has the focus:
// as an announcement where Qt makes them (6.8 on); before, as a notification
// in the window that appears with the text, which screen readers present as
// it appears. The notification is drawn as nothing.
class Announcer {
  public:
    explicit Announcer(QWidget* window);

    void announce(const QString& text);

  private:
    QWidget* window_;
    // Made at the first announcement.
    QPointer<QWidget> notification_;
};
