#pragma once

#include "measurement/messung.h"
#include "toolkit/application.h"
#include "toolkit/form.h"

class TForm1 : public TForm {
  public:
    // Presses are timed by the application's input clock, or by a test's.
    explicit TForm1(InputClock& clock = Application.Clock());

    // Each holds the control of its row of the design.
    TButton* Button_Ereignis;
    TButton* Button_ende;
    TMemo* Memo_anzeige;
    TLabel* Label1;
    TEdit* Edit_mw;
    TButton* Button_stabw;
    TEdit* Edit_stabw;
    TLabel* Label2;
    TEdit* Edit_min;
    TLabel* Label3;
    TEdit* Edit_max;
    TLabel* Label4;
    TButton* Button1;

    void Button_EreignisClick(BootTime zeitpunkt);
    void Button_endeClick();
    void Button_stabwClick();
    void Button1Click();

  private:
    TMessung messung;
};

extern TForm1* Form1;
