// The window tests' main: the application started as the program starts it.
#include "measurement/number_text.h"
#include "tests/toolkit/presses/tests_in_application.h"
#include "toolkit/application.h"
#include "toolkit/decimal_separator.h"

int main(int argc, char** argv)
{
    return runTestsInApplication(argc, argv, [] {
        Application.Initialize();
        SetDecimalSeparator(UserDecimalSeparator());
    });
}
