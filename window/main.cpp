#include "toolkit/application.h"
#include "window/Vovarazoruruzudevi.h"

int main()
{
    Application.Initialize();
    Application.CreateForm(Form1);
    Application.Run();
}
