#pragma once

#include "toolkit/form.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QApplication;
class StartupMessages;

class TApplication {
  public:
    TApplication();
    ~TApplication();

    // Opens the display, unless a QApplication exists already. When that or
    // opening the main form fails, it says why in one line on stderr and ends
    // the process with status 1.
    void Initialize();

    // Hands the user's decimal separator to `use` now, and again whenever the
    // locale settings are announced to have changed. After Initialize.
    void FollowDecimalSeparator(std::function<void(std::string_view)> use);

    // Creates a form; the first one created is the main form.
    template <class Form>
    void CreateForm(Form*& form)
    {
        auto created = std::make_unique<Form>();
        form = created.get();
        forms_.push_back(std::move(created));
    }

    // Shows the main form and handles events until Terminate or until the main
    // form is closed; then closes all forms.
    void Run();
    void Terminate();

  private:
    // From opening the display until the main form is shown: some platforms
    // find out only then that they have no screen.
    std::unique_ptr<StartupMessages> startup_;
    std::unique_ptr<QApplication> platform_;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication Application;
