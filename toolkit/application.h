#pragma once

#include "toolkit/form.h"

#include <memory>
#include <vector>

class QApplication;

class TApplication {
  public:
    TApplication();
    ~TApplication();

    // Opens the display, unless a QApplication exists already, and reads the
    // decimal separator from the user's locale, again whenever the locale
    // changes. Without a display it says so on stderr and ends the process
    // with status 1.
    void Initialize();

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
    std::unique_ptr<QApplication> platform_;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication Application;
