// The shared controls as windows: attached to the placeholders of a dialog
// loaded from XRC, as the windows that use them attach them, and painted
// by the toolkit.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <memory>

#include "controls/colorbutton.h"
#include "controls/coloredit.h"
#include "controls/colorstatic.h"
#include "controls/core/controlsids.h"
#include "controls/dccanvas.h"
#include "controls/linecombobox.h"
#include "controls/memdc.h"
#include "controls/numspinctrl.h"
#include "controls/readoutfield.h"
#include "controls/okcancelpage.h"
#include "controls/sevensegdisplay.h"
#include "dialogs.h"
#include "testsupport.h"
#include "shelltest.h"

using controls::ToWxColour;

namespace {

// Each id matches a placeholder's name in kGalleryXrc; an enumerator after an explicit value
// counts up by one, so kGreenButton is 9002, kStaticDash 9021, kStyleCombo 9031, kSpin 9041 and
// kSevenSegSmall 9051. kSpinBuddy names the real wxTextCtrl rather than a placeholder.
enum GalleryId {
  kBlueButton = 9001, kGreenButton, kYellowButton,
  kEdit = 9010,
  kStaticText = 9020, kStaticDash, kStaticWide,
  kWidthCombo = 9030, kStyleCombo,
  kSpinBuddy = 9040, kSpin,
  kSevenSeg = 9050, kSevenSegSmall,
};

// A dialog as the language module would hold one: sizers, labels, a text
// control and "unknown" placeholders for the project's controls.
const char* kGalleryXrc = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
 <object class="wxDialog" name="controls_gallery">
  <title>Shared controls</title>
  <style>wxCAPTION|wxRESIZE_BORDER</style>
  <object class="wxBoxSizer"><orient>wxVERTICAL</orient>
   <object class="sizeritem"><flag>wxALL|wxEXPAND</flag><border>10</border>
    <object class="wxFlexGridSizer"><cols>2</cols><vgap>8</vgap><hgap>12</hgap>
     <object class="sizeritem"><flag>wxALIGN_CENTER_VERTICAL</flag><object class="wxStaticText"><label>Colour buttons</label></object></object>
     <object class="sizeritem"><object class="wxBoxSizer"><orient>wxHORIZONTAL</orient>
      <object class="sizeritem"><object class="unknown" name="9001"><size>40,22</size></object></object>
      <object class="sizeritem"><flag>wxLEFT</flag><border>6</border><object class="unknown" name="9002"><size>40,22</size></object></object>
      <object class="sizeritem"><flag>wxLEFT</flag><border>6</border><object class="unknown" name="9003"><size>40,22</size></object></object>
     </object></object>
     <object class="sizeritem"><flag>wxALIGN_CENTER_VERTICAL</flag><object class="wxStaticText"><label>Colour edit</label></object></object>
     <object class="sizeritem"><object class="unknown" name="9010"><size>200,-1</size></object></object>
     <object class="sizeritem"><flag>wxALIGN_CENTER_VERTICAL</flag><object class="wxStaticText"><label>Colour static</label></object></object>
     <object class="sizeritem"><object class="unknown" name="9020"><size>200,20</size></object></object>
     <object class="sizeritem"><flag>wxALIGN_CENTER_VERTICAL</flag><object class="wxStaticText"><label>Line samples</label></object></object>
     <object class="sizeritem"><object class="wxBoxSizer"><orient>wxHORIZONTAL</orient>
      <object class="sizeritem"><object class="unknown" name="9021"><size>97,20</size></object></object>
      <object class="sizeritem"><flag>wxLEFT</flag><border>6</border><object class="unknown" name="9022"><size>97,20</size></object></object>
     </object></object>
     <object class="sizeritem"><flag>wxALIGN_CENTER_VERTICAL</flag><object class="wxStaticText"><label>Line widths</label></object></object>
     <object class="sizeritem"><object class="unknown" name="9030"><size>200,-1</size></object></object>
     <object class="sizeritem"><flag>wxALIGN_CENTER_VERTICAL</flag><object class="wxStaticText"><label>Line styles</label></object></object>
     <object class="sizeritem"><object class="unknown" name="9031"><size>200,-1</size></object></object>
     <object class="sizeritem"><flag>wxALIGN_CENTER_VERTICAL</flag><object class="wxStaticText"><label>Meter maximum</label></object></object>
     <object class="sizeritem"><object class="wxBoxSizer"><orient>wxHORIZONTAL</orient>
      <object class="sizeritem"><object class="wxTextCtrl" name="9040"><size>100,-1</size></object></object>
      <object class="sizeritem"><flag>wxEXPAND</flag><object class="unknown" name="9041"><size>17,-1</size></object></object>
     </object></object>
     <object class="sizeritem"><flag>wxALIGN_CENTER_VERTICAL</flag><object class="wxStaticText"><label>Keypad display</label></object></object>
     <object class="sizeritem"><object class="wxBoxSizer"><orient>wxVERTICAL</orient>
      <object class="sizeritem"><object class="unknown" name="9050"><size>252,50</size></object></object>
      <object class="sizeritem"><flag>wxTOP</flag><border>6</border><object class="unknown" name="9051"><size>152,30</size></object></object>
     </object></object>
    </object>
   </object>
  </object>
 </object>
</resource>)";

// Every test builds a Gallery, so the static flag registers the XRC document only once per
// process. If an ASSERT fails, the function returns early and leaves the flag false, so the next
// Gallery tries again.
void LoadGalleryResource() {
  static bool loaded = false;
  if (loaded) return;
  wxStringInputStream in(kGalleryXrc);
  auto doc = std::make_unique<wxXmlDocument>(in);
  ASSERT_TRUE(doc->IsOk());
  // release() gives up the unique_ptr's ownership, so the document is not deleted here once it has
  // been handed to the resource system.
  ASSERT_TRUE(wxXmlResource::Get()->LoadDocument(doc.release(), "controls_gallery"));
  loaded = true;
}

// The colour is built from red, green and blue alone, so comparisons with opaque constants such as
// *wxGREEN ignore any alpha in the image.
wxColour Pixel(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Draws with a control's own Draw into an image of the control's size.
template <class Control>
wxImage Drawn(Control* control) {
  // The bitmap takes the client size, so pixel coordinates in the tests match the control's own
  // drawing coordinates.
  wxBitmap bitmap(control->GetClientSize());
  {
    // The inner scope destroys the memory DC before ConvertToImage, so the bitmap is no longer
    // selected into a DC when it is read.
    wxMemoryDC dc(bitmap);
    control->Draw(dc);
  }
  return bitmap.ConvertToImage();
}

// Every control pointer stays null unless the dialog loaded and that control was attached.
// Complete() lets each test stop early instead of dereferencing a null pointer.
struct Gallery {
  wxDialog* dialog = nullptr;
  CColorButton* buttons[3] = {};
  CColorEdit* edit = nullptr;
  CColorStatic* text = nullptr;
  CColorStatic* dashed = nullptr;
  CColorStatic* wide = nullptr;
  CLineComboBox* widths = nullptr;
  CLineComboBox* styles = nullptr;
  wxTextCtrl* buddy = nullptr;
  CNumSpinCtrl* spin = nullptr;
  CSevenSegDisplay* display = nullptr;
  CSevenSegDisplay* small = nullptr;
  COkCancelPage* strip = nullptr;

  // The order matters. The language module must be installed before the strip is created from its
  // template, and the resource must be loaded before LoadDialog can find "controls_gallery".
  Gallery() {
    EXPECT_TRUE(shelltest::InstallLanguageModule());  // the strip's template
    LoadGalleryResource();
    dialog = new wxDialog;
    // If loading fails, the constructor returns with every control null, so Complete() is false.
    // The destructor still destroys the empty dialog.
    if (!wxXmlResource::Get()->LoadDialog(dialog, nullptr, "controls_gallery")) return;
    // The ids run kBlueButton, kBlueButton+1 and kBlueButton+2, that is 9001 to 9003, the three
    // small placeholders in the first row.
    for (int i = 0; i < 3; ++i) buttons[i] = platform::ui::AttachNewControl<CColorButton>(dialog, kBlueButton + i);
    edit = platform::ui::AttachNewControl<CColorEdit>(dialog, kEdit);
    text = platform::ui::AttachNewControl<CColorStatic>(dialog, kStaticText);
    dashed = platform::ui::AttachNewControl<CColorStatic>(dialog, kStaticDash);
    wide = platform::ui::AttachNewControl<CColorStatic>(dialog, kStaticWide);
    widths = platform::ui::AttachNewControl<CLineComboBox>(dialog, kWidthCombo);
    styles = platform::ui::AttachNewControl<CLineComboBox>(dialog, kStyleCombo);
    spin = platform::ui::AttachNewControl<CNumSpinCtrl>(dialog, kSpin);
    display = platform::ui::AttachNewControl<CSevenSegDisplay>(dialog, kSevenSeg);
    small = platform::ui::AttachNewControl<CSevenSegDisplay>(dialog, kSevenSegSmall);
    // The buddy is not attached but found among the loaded windows. dynamic_cast yields null if
    // the window with that id is not a text control.
    buddy = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(kSpinBuddy));
    // The strip has no placeholder. It is appended to the dialog's top sizer, and Fit then resizes
    // the dialog to hold it.
    strip = new COkCancelPage(controls::kIddOkCancelPage, 0, dialog);
    dialog->GetSizer()->Add(strip, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    dialog->GetSizer()->Fit(dialog);
  }
  // The controls are children of the dialog, so destroying the dialog also takes them away.
  ~Gallery() { dialog->Destroy(); }
  bool Complete() const {
    for (auto* b : buttons)
      if (!b) return false;
    return edit && text && dashed && wide && widths && styles && spin && display && small && buddy && strip;
  }
};

// Items are appended with empty text. The tests show each item drawn as a line whose width comes
// from its index, and the height of 18 is what OnMeasureItem reports.
void FillLineCombo(CLineComboBox* combo, int mode, int items) {
  combo->SetMode(mode);
  combo->SetPenStyle(controls::kPenSolid);
  combo->SetItemHeight(18);
  for (int i = 0; i < items; ++i) combo->Append(wxString());
}

}  // namespace

TEST(ControlsGalleryTest, EveryControlAttachesToItsPlaceholderAndShows) {
  Gallery g;
  ASSERT_TRUE(g.Complete());
  // Colours are given in blue-green-red order: 0x0000FF draws red and 0x800000 draws dark blue in
  // ColorStaticTest. So 0xFF0000 is blue and 0x00FFFF is yellow, matching the button ids.
  g.buttons[0]->SetColor(0xFF0000);
  g.buttons[1]->SetColor(0x00A000);
  g.buttons[2]->SetColor(0x00FFFF);
  g.edit->SetValue("OC1  Overcurrent during acceleration");  // longer than the control
  g.edit->SetTextColor(0x0000FF);
  g.edit->SetBkColor(0xE0FFFF);
  g.text->SetLabel("Alarm: OH2 external alarm, cut at the edge");
  g.text->SetTextColor(0xFFFFFF);
  g.text->SetBkColor(0x0000C0);
  g.dashed->SetLineMode(true);
  g.dashed->SetLineStyle(controls::kPenDash);
  g.dashed->SetLineColor(0xFF0000);
  g.wide->SetLineMode(true);
  g.wide->SetLineWidth(4);
  g.wide->SetLineColor(0x0080FF);
  FillLineCombo(g.widths, controls::kComboWidths, 6);
  g.widths->SetCurSel(3);
  FillLineCombo(g.styles, controls::kComboStyles, controls::kStyleFormItems);
  g.styles->SetCurSel(3);
  g.spin->SetBuddy(g.buddy);
  // With a step of 0.5, Step(1) moves 1500 up one step to 1500.5.
  g.spin->SetRange(0, 3000, 0.5);
  g.spin->SetDecimals(2);
  g.spin->SetValue(1500);
  g.spin->Step(1);
  g.display->SetValue(-1234.5);
  g.small->SetText("50.00");
  g.strip->SetCaption("Compare the data with the drive");
  g.dialog->Show();
  // Pumping events lets the dialog lay out and paint before its picture is taken.
  shelltest::Pump(200);
  // Two decimals are allowed, but the buddy text shows no trailing zeros: "1500.5", and "2" for
  // 2.0 in NumSpinCtrlTest.
  EXPECT_EQ(g.buddy->GetValue(), "1500.5");
  const std::string file = testsupport::ArtifactFolder() + "controls-gallery.png";
  ASSERT_TRUE(shelltest::SaveWindowPicture(g.dialog, file));

  // Attached controls sit where their placeholders were, at their size.
  EXPECT_EQ(g.display->GetSize(), wxSize(252, 50));
  // The button keeps the size of its placeholder, 40 by 22.
  EXPECT_EQ(g.buttons[0]->GetSize(), wxSize(40, 22));
}

TEST(ColorButtonTest, ShowsItsColourAndClicksAsAButton) {
  Gallery g;
  ASSERT_TRUE(g.Complete());
  g.dialog->Show();
  CColorButton* button = g.buttons[0];
  EXPECT_EQ(button->GetColor(), controls::kColorButtonDefault);
  button->SetColor(0x00FF00);
  wxImage picture = shelltest::WindowPicture(button);
  ASSERT_TRUE(picture.IsOk());
  // Point (20, 11) is the middle of the 40 by 22 button. The top row is expected in the shadow
  // edge colour and the last column, x 39, in white.
  EXPECT_EQ(Pixel(picture, 20, 11), *wxGREEN);
  EXPECT_EQ(Pixel(picture, 20, 0), ToWxColour(controls::kEdgeShadow));
  EXPECT_EQ(Pixel(picture, 39, 11), *wxWHITE);

  int clicks = 0;
  // The handler is bound on the dialog because command events pass up from the button. Only events
  // carrying the first button's id are counted.
  g.dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicks += e.GetId() == kBlueButton; });
  wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
  down.SetPosition({5, 5});
  up.SetPosition({5, 5});
  // A press and a release at (5, 5), both inside the button, make one click.
  button->ProcessWindowEvent(down);
  button->ProcessWindowEvent(up);
  EXPECT_EQ(clicks, 1);
  // Released outside: no click.
  up.SetPosition({100, 5});
  // The release at x 100 lies beyond the 40-pixel width, so the press is cancelled and the count
  // stays at 1.
  button->ProcessWindowEvent(down);
  button->ProcessWindowEvent(up);
  EXPECT_EQ(clicks, 1);
  wxKeyEvent space(wxEVT_KEY_DOWN);
  space.m_keyCode = WXK_SPACE;
  // A single Space key-down is enough to click, with no release or mouse event.
  button->ProcessWindowEvent(space);
  EXPECT_EQ(clicks, 2);
}

TEST(ColorStaticTest, TextFormShowsItsColoursAndLineFormItsPen) {
  Gallery g;
  ASSERT_TRUE(g.Complete());
  CColorStatic* text = g.text;
  // The label is far wider than the 200-pixel control, so the text is cut at the edge.
  text->SetLabel("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  text->SetTextColor(0xFFFFFF);
  text->SetBkColor(0x800000);
  wxImage picture = Drawn(text);
  // The bottom-right corner still shows the background, 0x800000 in blue-green-red order, so the
  // background fills the whole client area.
  EXPECT_EQ(Pixel(picture, 199, 19), wxColour(0, 0, 0x80));
  int white = 0;
  for (int x = 0; x < picture.GetWidth(); ++x)
    for (int y = 0; y < picture.GetHeight(); ++y) white += Pixel(picture, x, y) == *wxWHITE;
  // More than 20 white pixels show that the white text was painted over the background.
  EXPECT_GT(white, 20);

  CColorStatic* dashed = g.dashed;
  dashed->SetLineColor(0x0000FF);
  dashed->SetLineStyle(controls::kPenDash);
  dashed->SetLineMode(true);
  wxImage line = Drawn(dashed);
  const wxColour menu = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
  int red = 0, gaps = 0;
  // Row 10 is the vertical middle of the 20-pixel line sample, and x 4 to 92 stays inside its
  // 97-pixel width. Both the dashes and the gaps between them must appear there.
  for (int x = 4; x < 93; ++x) {
    const wxColour c = Pixel(line, x, 10);
    red += c == *wxRED;
    gaps += c == menu;
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(gaps, 5);  // the dashes' gaps show the menu colour
  // Row 3 lies above the line, so it shows only the menu-coloured background.
  EXPECT_EQ(Pixel(line, 50, 3), menu);
}

TEST(LineComboBoxTest, ItemsShowLinesOfTheirWidthOrStyle) {
  Gallery g;
  ASSERT_TRUE(g.Complete());
  FillLineCombo(g.widths, controls::kComboWidths, 6);
  // OnMeasureItem returns the height set by SetItemHeight in FillLineCombo.
  EXPECT_EQ(g.widths->OnMeasureItem(0), 18);
  g.widths->SetCurSel(5);
  EXPECT_EQ(g.widths->GetCurSel(), 5);

  auto drawItem = [&](int item, int flags) {
    wxBitmap bitmap(120, 18);
    {
      wxMemoryDC dc(bitmap);
      g.widths->OnDrawItem(dc, wxRect(0, 0, 120, 18), item, flags);
    }
    return bitmap.ConvertToImage();
  };
  // The function counts the rows of column 60 that have the given colour, which is the thickness
  // of the horizontal line drawn through it.
  auto rowsOf = [](const wxImage& image, const wxColour& colour) {
    int rows = 0;
    for (int y = 0; y < image.GetHeight(); ++y) rows += Pixel(image, 60, y) == colour;
    return rows;
  };
  // In the widths mode, item i draws a pen i+1 pixels wide: 6 rows for item 5 and 1 for item 0.
  EXPECT_EQ(rowsOf(drawItem(5, 0), *wxBLACK), 6);  // item 5: a pen 6 wide
  EXPECT_EQ(rowsOf(drawItem(0, 0), *wxBLACK), 1);
  wxImage selected = drawItem(2, wxODCB_PAINTING_SELECTED);
  // A selected item draws its line in white, 3 rows for item 2, over the highlight colour, which
  // row 1 shows.
  EXPECT_EQ(rowsOf(selected, *wxWHITE), 3);
  EXPECT_EQ(Pixel(selected, 60, 1), wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
}

TEST(NumSpinCtrlTest, ArrowsAndKeysStepTheBuddysValueWithinTheRange) {
  Gallery g;
  ASSERT_TRUE(g.Complete());
  CNumSpinCtrl* spin = g.spin;
  EXPECT_EQ(spin->GetValue(), 0.0);  // no buddy yet
  g.buddy->SetValue("7.25");
  spin->SetBuddy(g.buddy);  // binding applies the stored range: 0 to 100 by 1
  // The position range is (maximum - minimum) / step = (100 - 0) / 1 = 100. The buddy's 7.25
  // becomes position 7.
  EXPECT_EQ(spin->GetPositionRange(), 100);
  EXPECT_EQ(spin->GetPos(), 7);
  spin->SetRange(0, 10, 0.5);
  spin->SetDecimals(2);
  spin->SetValue(2);
  EXPECT_EQ(g.buddy->GetValue(), "2");
  // With a step of 0.5, value 2 is position (2 - 0) / 0.5 = 4.
  EXPECT_EQ(spin->GetPos(), 4);

  int spins = 0, texts = 0;
  g.dialog->Bind(wxEVT_SPIN, [&](wxSpinEvent&) { ++spins; });
  // Skip lets the buddy go on handling its own text event after it has been counted.
  g.buddy->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) {
    ++texts;
    e.Skip();
  });
  wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
  down.SetPosition({5, 2});  // the upper arrow
  spin->ProcessWindowEvent(down);
  spin->ProcessWindowEvent(up);
  EXPECT_EQ(g.buddy->GetValue(), "2.5");
  EXPECT_EQ(spin->GetPos(), 5);
  down.SetPosition({5, spin->GetClientSize().y - 2});  // the lower arrow
  spin->ProcessWindowEvent(down);
  spin->ProcessWindowEvent(up);
  EXPECT_EQ(g.buddy->GetValue(), "2");
  // Each arrow press sends one spin event to the dialog and one text event from the buddy, so two
  // presses give two of each.
  EXPECT_EQ(spins, 2);
  EXPECT_EQ(texts, 2);

  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_UP;
  // An Up key on the buddy steps the value just as the upper arrow does.
  g.buddy->ProcessWindowEvent(key);
  EXPECT_EQ(g.buddy->GetValue(), "2.5");

  g.buddy->SetValue("-40");  // typed below the minimum
  // The typed -40 is clamped to the minimum, 0.
  spin->Step(-1);
  EXPECT_EQ(g.buddy->GetValue(), "0");
  g.buddy->SetValue("99");
  // The typed 99 is beyond the maximum, so one step up lands on 10.
  spin->Step(1);
  EXPECT_EQ(g.buddy->GetValue(), "10");
  g.buddy->SetValue("not a number");
  // Text that is not a number counts as 0, so one step up gives 0.5.
  spin->Step(1);
  EXPECT_EQ(g.buddy->GetValue(), "0.5");

  // A range without width or a step of 0 never divides by zero.
  spin->SetRange(5, 5, 0);
  // The minimum and maximum are both 5 and the step is 0, so the value stays at 5.
  spin->SetValue(5);
  spin->Step(1);
  EXPECT_EQ(g.buddy->GetValue(), "5");
}

TEST(SevenSegDisplayTest, PaintsLitAndUnlitSegmentsInTheirColours) {
  Gallery g;
  ASSERT_TRUE(g.Complete());
  CSevenSegDisplay* display = g.display;  // 252 x 50: t 3, L 17, pitch 29
  display->SetText("-");
  EXPECT_EQ(display->GetText(), "-");
  wxImage picture = Drawn(display);
  // At a pitch of 29, 252 pixels hold 8 cells. Text is right-aligned, so "-" falls in the last
  // cell, which starts at x0 = 7 * 29 = 203.
  const int x0 = 7 * 29, t = 3, L = 17;
  EXPECT_EQ(Pixel(picture, x0 + 10, L + 3 * t), wxColour(0xFF, 0, 0));  // the middle segment, lit
  EXPECT_EQ(Pixel(picture, x0 + 10, t), wxColour(0x55, 0, 0));         // the top segment, unlit
  // Cell 3 starts at x 87 and is not reached by the one-character text, so it shows only the black
  // background.
  EXPECT_EQ(Pixel(picture, 3 * 29 + 10, t), *wxBLACK);                  // a cell no character reaches
  display->SetValue(12.5);
  // SetValue formats the number with two decimals, so 12.5 becomes "12.50".
  EXPECT_EQ(display->GetText(), "12.50");
}

TEST(MemDCTest, DrawsOffScreenAndCopiesAtTheEnd) {
  wxBitmap target(40, 30);
  wxMemoryDC dc(target);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  {
    // The rectangle lies inside the 40 by 30 target, and the target is a memory DC, so CMemDC
    // draws into a buffer of its own.
    CMemDC memory(dc, wxRect(10, 5, 20, 20));
    ASSERT_TRUE(memory.IsMemory());
    memory.DC().SetBrush(*wxRED_BRUSH);
    memory.DC().SetPen(*wxRED_PEN);
    memory.DC().DrawRectangle(10, 5, 20, 20);  // the target's coordinates
    // The target is deselected so that it can be read, then reselected at 387, so the copy made
    // when CMemDC goes out of scope has a DC to land in.
    dc.SelectObject(wxNullBitmap);
    // Drawing still sits in the buffer, so the target is unchanged until CMemDC goes out of scope.
    EXPECT_EQ(Pixel(target.ConvertToImage(), 15, 10), *wxWHITE);  // nothing yet on the target
    dc.SelectObject(target);
  }
  dc.SelectObject(wxNullBitmap);
  wxImage image = target.ConvertToImage();
  // After the copy, points inside the rectangle are red, while x 5, left of it, stays white.
  EXPECT_EQ(Pixel(image, 15, 10), *wxRED);
  EXPECT_EQ(Pixel(image, 5, 10), *wxWHITE);

  testsupport::TempDir dir;
  wxPrintData data;
  data.SetFilename(dir.file("memdc.ps"));
  data.SetPrintMode(wxPRINT_MODE_FILE);
  wxPostScriptDC printer(data);
  CMemDC straight(printer, wxRect(0, 0, 10, 10));
  // A PostScript DC gets no buffer: CMemDC draws straight through the printer's own DC, as the
  // address check shows.
  EXPECT_FALSE(straight.IsMemory());
  EXPECT_EQ(&straight.DC(), &printer);
}

// A readout that a following trace sets on every poll keeps each text as
// given, in each of its looks, and sends no event, as a text box's
// ChangeValue sends none.
TEST(ReadoutFieldTest, ShowsEachTextWithoutAnEvent) {
  wxFrame frame(nullptr, wxID_ANY, "readouts");
  const long styles[] = {wxALIGN_RIGHT, wxALIGN_CENTRE_HORIZONTAL | wxBORDER_NONE, wxALIGN_LEFT};
  for (long style : styles) {
    // Each field is a child of the frame and is destroyed with it.
    auto* field = new CReadoutField(&frame, wxID_ANY, style);
    int events = 0;
    field->Bind(wxEVT_TEXT, [&events](wxCommandEvent&) { ++events; });
    frame.Show();
    // The list includes a repeated value and an empty text, so setting an unchanged text or
    // clearing the field must not send an event either.
    for (const char* utf8 : {"1234", "-12.5", "-12.5", "", "3,5 \xC2\xB0", "-"}) {
      const wxString text = wxString::FromUTF8(utf8);
      SCOPED_TRACE(utf8);
      field->ChangeValue(text);
      EXPECT_EQ(field->GetValue(), text);
    }
    // The counter belongs to this field alone, so a failure names the style that sent events.
    EXPECT_EQ(events, 0) << "style " << style;
  }
}
