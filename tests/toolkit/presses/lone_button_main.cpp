// The lone button tests' main.
#include "tests/toolkit/presses/tests_in_application.h"

int main(int argc, char** argv)
{
    return runTestsInApplication(argc, argv);
}
