#include "toolkit/application.h"

#include "measurement/number_text.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <utility>

TApplication Application;

namespace {

// The user's locale for numbers, read afresh each time: QLocale::system()
// keeps the one Qt saw at start.
QLocale numberLocale()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return QLocale(name);
    }
    return QLocale::c();
}

void readDecimalSeparator()
{
    SetDecimalSeparator(numberLocale().decimalPoint().toStdString());
}

class LocaleWatcher : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application sees every object's events; Qt passes
        // the change on to each widget too, but one reading is enough.
        if (watched == qApp && event->type() == QEvent::LocaleChange)
            readDecimalSeparator();
        return false;
    }
};

// Qt explains a missing display over several lines and then aborts; say it in one.
QStringList startupMessages;

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        startupMessages << qFormatLogMessage(type, context, text);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr, "abstandsmessung: kann kein Fenster öffnen: %s\n",
                 display.isEmpty() ? "keine grafische Anzeige (DISPLAY ist nicht gesetzt)"
                                   : ("Anzeige " + display + " nicht erreichbar").constData());
    std::_Exit(EXIT_FAILURE);
}

} // namespace

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (!QCoreApplication::instance()) {
        // The program takes no arguments; Qt's own are not passed on either.
        static int argc = 1;
        static char name[] = "abstandsmessung";
        static char* argv[] = {name, nullptr};
        const QtMessageHandler previous = qInstallMessageHandler(startupMessageHandler);
        platform_ = std::make_unique<QApplication>(argc, argv);
        qInstallMessageHandler(previous);
        for (const QString& message : std::exchange(startupMessages, {}))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    readDecimalSeparator();
    qApp->installEventFilter(new LocaleWatcher(qApp));
}

void TApplication::Run()
{
    if (!forms_.empty())
        forms_.front()->Show();
    QApplication::exec();
    forms_.clear();
    platform_.reset();
}

void TApplication::Terminate()
{
    QCoreApplication::quit();
}
