#include "window/Vovarazoruruzudevi.h"

TForm1* Form1 = nullptr;

namespace {

using enum TControlKind;

constexpr std::string_view SansSerif = "MS Sans Serif";
constexpr TFont Regular16{SansSerif, -16, false};
constexpr TFont Bold16{SansSerif, -16, true};
constexpr TFont Regular19{SansSerif, -19, false};
constexpr TFont Bold19{SansSerif, -19, true};

// A control's name and the member of TForm1 that holds it, from one word.
#define CONTROL(member) #member, &TForm1::member

// clang-format off
constexpr TControlDesign<TForm1> Controls[] = {
    // name and member, kind, left, top, width, height, caption, font, tab order, click handler, the control a label names
    {CONTROL(Button_Ereignis), PressButton, 32,  24,  169, 57,  "Ereignis",     ParentFont, 0,         &TForm1::Button_EreignisClick},
    {CONTROL(Button_ende),     Button,      520, 384, 145, 49,  "ENDE",         ParentFont, 1,         &TForm1::Button_endeClick},
    {CONTROL(Memo_anzeige),    Memo,        400, 16,  281, 345, "",             ParentFont, 2,         nullptr},
    {CONTROL(Edit_mw),         Edit,        160, 120, 169, 28,  "",             Regular16,  3,         nullptr},
    {CONTROL(Button_stabw),    Button,      40,  160, 169, 33,  "Statistik",    Regular19,  4,         &TForm1::Button_stabwClick},
    {CONTROL(Edit_stabw),      Edit,        160, 208, 169, 28,  "",             Bold16,     5,         nullptr},
    {CONTROL(Edit_min),        Edit,        160, 248, 169, 28,  "",             Bold16,     6,         nullptr},
    {CONTROL(Edit_max),        Edit,        160, 288, 169, 28,  "",             Bold16,     7,         nullptr},
    {CONTROL(Button1),         Button,      40,  336, 177, 33,  "Tabelle",      Regular19,  8,         &TForm1::Button1Click},
    {CONTROL(Label1),          Label,       40,  120, 89,  24,  "Mittelwert",   Bold19,     NoTabStop, nullptr,                      "Edit_mw"},
    {CONTROL(Label2),          Label,       40,  216, 112, 20,  "Standardabw.", Bold16,     NoTabStop, nullptr,                      "Edit_stabw"},
    {CONTROL(Label3),          Label,       40,  256, 71,  20,  "Minimum",      Bold16,     NoTabStop, nullptr,                      "Edit_min"},
    {CONTROL(Label4),          Label,       40,  296, 75,  20,  "Maximum",      Bold16,     NoTabStop, nullptr,                      "Edit_max"},
};
// clang-format on

#undef CONTROL

constexpr TFormDesign<TForm1> Design{
    {"Form1", 688, 446, clBtnFace, {SansSerif, -11, false}, ":/icon/abstandsmessung"},
    Controls,
};

} // namespace

TForm1::TForm1(InputClock& clock)
    : TForm(Design, clock)
{
    HoldControls();
    Memo_anzeige->SetAccessibleName("Anzeige der Abstände");
}

// Each result is also said to a screen reader, the focus left where it is.

void TForm1::Button_EreignisClick(BootTime zeitpunkt)
{
    // Every press is a passing vehicle, even one that overlaps another; an
    // event happens when its press does.
    if (const auto texte = messung.Ereignis(zeitpunkt.time_since_epoch())) {
        Memo_anzeige->Lines.Add(texte->zeile);
        Edit_mw->SetText(texte->mittelwert);
        Announce(texte->zeile);
    }
}

void TForm1::Button_endeClick()
{
    Application.Terminate();
}

void TForm1::Button_stabwClick()
{
    const TStatistikTexte texte = messung.Statistik();
    Edit_stabw->SetText(texte.stabw);
    Edit_min->SetText(texte.minimum);
    Edit_max->SetText(texte.maximum);
    const auto wert = [](const TLabel* label, const std::string& text) {
        return label->Caption() + " " + (text.empty() ? "leer" : text);
    };
    Announce(wert(Label2, texte.stabw) + ", " + wert(Label3, texte.minimum) + ", " +
             wert(Label4, texte.maximum));
}

void TForm1::Button1Click()
{
    Memo_anzeige->Clear();
    const std::vector<std::string> zeilen = messung.Tabelle();
    // Said: the classes that hold gaps.
    std::string besetzt;
    for (std::size_t k = 0; k < zeilen.size(); ++k) {
        Memo_anzeige->Lines.Add(zeilen[k]);
        if (messung.Intervalle()[k] != 0)
            besetzt += ", " + zeilen[k];
    }
    Announce("Tabelle" + (besetzt.empty() ? ": keine Abstände" : besetzt));
}
