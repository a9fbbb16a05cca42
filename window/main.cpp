#include "measurement/number_text.h"
#include "toolkit/application.h"
#include "window/Vovarazoruruzudevi.h"

int main()
{
    Application.Initialize();
    Application.FollowDecimalSeparator(SetDecimalSeparator);
    Application.CreateForm(Form1);
    Application.Run();
}
