#pragma once

#include "toolkit/presses/clock.h"
#include "toolkit/form.h"
#include "toolkit/startup/startup_failure.h"

#include <errno.h>

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QTranslator;
class StartupMessages;

class TApplication {
  public:
    TApplication();
    ~TApplication();

    // Opens the display, unless a QApplication exists already, tells the
    // input clock where the display server runs, and has Qt's own texts (a
    // text field's context menu, say) in the user's language where Qt has
    // them translated. When opening the display fails, it calls
    // OnStartupFailure and ends the process with status 1.
    void Initialize();

    // Told why no window could open. Unset, Qt says it in its own words.
    std::function<void(const TStartupFailure&)> OnStartupFailure;

    // Creates a form; the first one created is the main form.
    template <class Form>
    void CreateForm(Form*& form)
    {
        auto created = std::make_unique<Form>();
        form = created.get();
        forms_.push_back(std::move(created));
    }

    // Shows the main form and handles events until Terminate or until the main
    // form is closed; then closes all forms. When showing the main form fails,
    // it calls OnStartupFailure and ends the process with status 1.
    void Run();
    void Terminate();

    // Times the user's input by the display server's stamps.
    InputClock& Clock() { return clock_; }

  private:
    friend struct StartupMessageHandler;

    std::unique_ptr<StartupMessages> startupMessages_;
    // The program takes no arguments; Qt's own are not passed on either. Qt
    // names the application after the file it was started from, and keeps
    // both for as long as it runs.
    int argc_ = 1;
    char* argv_[2] = {program_invocation_name, nullptr};
    std::unique_ptr<QTranslator> qtTexts_;
    std::unique_ptr<QApplication> platform_;
    InputClock clock_;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication Application;
