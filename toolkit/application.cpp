#include "toolkit/application.h"

#include "toolkit/decimal_separator.h"
#include "toolkit/display_server.h"
#include "toolkit/startup_messages.h"

#include <QApplication>

#include <errno.h>

#include <utility>

TApplication Application;

namespace {

// On Linux nothing announces a change of the locale settings to a running
// program: they come from its environment, fixed when it starts, and a
// desktop's region settings reach only the programs of a later session. Qt's
// X11 and Wayland platforms send no QEvent::LocaleChange (its Windows and macOS
// platforms do); here it comes only from within the program.
class LocaleWatcher : public QObject {
  public:
    LocaleWatcher(std::function<void(std::string_view)> use, QObject* parent)
        : QObject(parent),
          use_(std::move(use))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application sees every object's events; Qt passes
        // the change on to each widget too, but one reading is enough.
        if (watched == qApp && event->type() == QEvent::LocaleChange)
            use_(UserDecimalSeparator());
        return false;
    }

  private:
    std::function<void(std::string_view)> use_;
};

} // namespace

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (!QCoreApplication::instance()) {
        // The program takes no arguments; Qt's own are not passed on either.
        // Qt names the application after the file it was started from.
        static int argc = 1;
        static char* argv[] = {program_invocation_name, nullptr};
        const StartupMessages startup(OnStartupFailure);
        platform_ = std::make_unique<QApplication>(argc, argv);
        // A platform that finds no screen fails only at the first window.
        if (!QGuiApplication::primaryScreen())
            startup.GiveUp();
    }
    clock_.SetStampsOnOurClock(DisplayServerOnThisMachine());
}

void TApplication::FollowDecimalSeparator(std::function<void(std::string_view)> use)
{
    use(UserDecimalSeparator());
    qApp->installEventFilter(new LocaleWatcher(std::move(use), qApp));
}

void TApplication::Run()
{
    // Some platforms find out only now that they have no screen.
    if (!forms_.empty()) {
        const StartupMessages startup(OnStartupFailure);
        forms_.front()->Show();
    }
    QApplication::exec();
    forms_.clear();
    platform_.reset();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
}
