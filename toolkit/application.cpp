#include "toolkit/application.h"

#include "toolkit/decimal_separator.h"
#include "toolkit/display_server.h"
#include "toolkit/startup_messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

// Qt's message handler is a plain function: it reaches the application's
// start-up messages through the one application.
struct StartupMessageHandler {
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        Application.startupMessages_->Hold(type, context, text);
    }
};

TApplication::TApplication()
    : startupMessages_(std::make_unique<StartupMessages>())
{
}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (!QCoreApplication::instance()) {
        startupMessages_->Begin(OnStartupFailure, StartupMessageHandler::hold);
        platform_ = std::make_unique<QApplication>(argc_, argv_);
        // A platform that finds no screen fails only at the first window.
        if (!QGuiApplication::primaryScreen())
            startupMessages_->GiveUp();
        startupMessages_->End();
    }
    clock_.SetStampsOnOurClock(DisplayServerOnThisMachine());
    qtTexts_ = std::make_unique<QTranslator>();
    if (qtTexts_->load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts_.get());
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
        startupMessages_->Begin(OnStartupFailure, StartupMessageHandler::hold);
        forms_.front()->Show();
        startupMessages_->End();
    }
    QApplication::exec();
    forms_.clear();
    platform_.reset();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
}
