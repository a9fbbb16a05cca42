#include "toolkit/application.h"

#include "toolkit/presses/display_server.h"
#include "toolkit/presses/stamp_keeping_application.h"
#include "toolkit/startup/startup_messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TApplication Application;

// Qt's message handler is a plain function: it reaches the application's
// start-up messages through the one application.
struct StartupMessageHandler {
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        Application.startupMessages_->hold(type, context, text);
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
        startupMessages_->begin(OnStartupFailure, StartupMessageHandler::hold);
        platform_ = std::make_unique<StampKeepingApplication>(argc_, argv_);
        // A platform that finds no screen fails only at the first window.
        if (!QGuiApplication::primaryScreen())
            startupMessages_->giveUp();
        startupMessages_->end();
    }
    clock_.setStampsOnOurClock(displayServerOnThisMachine());
    qtTexts_ = std::make_unique<QTranslator>();
    if (qtTexts_->load(QLocale(), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts_.get());
}

void TApplication::Run()
{
    // Some platforms find out only now that they have no screen.
    if (!forms_.empty()) {
        startupMessages_->begin(OnStartupFailure, StartupMessageHandler::hold);
        forms_.front()->Show();
        startupMessages_->end();
    }
    QApplication::exec();
    forms_.clear();
    platform_.reset();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
}
