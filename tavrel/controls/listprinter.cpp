#include "listprinter.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dcps.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/generic/dcpsg.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/core/controlsids.h"
#include "dccanvas.h"
#include "printarea.h"
#include "textfile.h"

namespace {

std::string TextOf(const char* text, size_t maxBytes) {
  if (!text) return {};
  return platform::CutUtf8(std::string(text, strnlen(text, maxBytes + 1)), maxBytes);
}

controls::PrintTime Now() {
  const wxDateTime now = wxDateTime::Now();
  return {now.GetYear(), now.GetMonth() + 1, now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond()};
}

// Keeps a window disabled while the print dialog and the spooling run.
class DisabledOwner {
 public:
  explicit DisabledOwner(wxWindow* owner) : owner_(owner && owner->IsEnabled() ? owner : nullptr) {
    if (owner_) owner_->Disable();
  }
  ~DisabledOwner() {
    if (owner_) owner_->Enable();
  }

 private:
  wxWindow* owner_;
};

bool g_cancelled = false;  // one listing prints at a time

}  // namespace

void CListPrinter::Prepare(const char* title, const char* subTitle1, const char* subTitle2, const char* subTitle3,
                           const char* headingRows, int sectionCount, int lineCount, int separatorInterval) {
  using namespace controls;
  m_document = ListDocument{};
  m_document.title = TextOf(title, kTitleChars);
  m_document.subTitles = {TextOf(subTitle1, kSubTitleChars), TextOf(subTitle2, kSubTitleChars),
                          TextOf(subTitle3, kSubTitleChars)};
  const int sections = std::clamp(sectionCount, 0, kMaxSections);
  for (int s = 0; s < sections; ++s)
    m_document.headings.push_back(headingRows ? TextOf(headingRows + s * kHeadingChars, kHeadingChars - 1) : "");
  m_document.separatorInterval = separatorInterval;
  m_lineCount = lineCount;

  std::vector<char> buffer(kLineBufferChars);
  for (int s = 0; s < sections; ++s) {
    std::vector<std::string> lines;
    while (static_cast<int>(lines.size()) < kMaxSectionLines) {
      std::fill(buffer.begin(), buffer.end(), '\0');
      int length = 0;
      if ((GetLine(buffer.data(), &length, kLineBufferChars, s) & 0xFFFF) == 0) break;
      const size_t stored = strnlen(buffer.data(), kLineBufferChars);
      const size_t used = length >= 0 && static_cast<size_t>(length) < stored ? length : stored;
      lines.push_back(platform::CutUtf8(std::string(buffer.data(), used), used));
    }
    m_document.sections.push_back(std::move(lines));
  }
}

int CListPrinter::Print(wxWindow* owner, const char* title, const char* subTitle1, const char* subTitle2,
                        const char* subTitle3, const char* headingRows, int sectionCount, int lineCount,
                        int separatorInterval) {
  g_cancelled = false;
  DisabledOwner disabled(owner);
  Prepare(title, subTitle1, subTitle2, subTitle3, headingRows, sectionCount, lineCount, separatorInterval);
  m_dialogData.SetCollate(true);
  m_dialogData.EnableSelection(false);
  m_dialogData.SetNoCopies(1);
  m_dialogData.SetAllPages(true);
  CListPrintout printout(m_document, owner);
  controls::PrintThroughDialog(owner, printout, m_dialogData, PrintFileOffered());
  m_document.printed = printout.Document().printed;
  return 1;
}

bool CListPrinter::PrintToFile(const wxString& path, const char* title, const char* subTitle1,
                               const char* subTitle2, const char* subTitle3, const char* headingRows,
                               int sectionCount, int lineCount, int separatorInterval) {
  g_cancelled = false;
  Prepare(title, subTitle1, subTitle2, subTitle3, headingRows, sectionCount, lineCount, separatorInterval);
  CListPrintout printout(m_document);
  const bool printed = PrintToPostScriptFile(printout, path);
  m_document.printed = printout.Document().printed;
  return printed;
}

bool PrintToPostScriptFile(wxPrintout& printout, const wxString& path) {
  wxPrintData data;
  data.SetPrintMode(wxPRINT_MODE_FILE);
  data.SetFilename(path);
  data.SetPaperId(wxPAPER_A4);
  data.SetOrientation(wxPORTRAIT);
  wxPostScriptDC dc(data);
  if (!dc.IsOk()) return false;
  printout.SetUp(dc);
  printout.OnPreparePrinting();
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  printout.GetPageInfo(&minPage, &maxPage, &from, &to);
  if (maxPage < 1) return false;
  printout.OnBeginPrinting();
  bool ok = printout.OnBeginDocument(minPage, maxPage);
  for (int page = minPage; ok && page <= maxPage && printout.HasPage(page); ++page) {
    dc.StartPage();
    ok = printout.OnPrintPage(page);
    dc.EndPage();
  }
  if (ok) printout.OnEndDocument();
  printout.OnEndPrinting();
  return ok && wxFileName::GetSize(path) > 0;
}

CListPrintout::CListPrintout(const controls::ListDocument& document, wxWindow* abortOwner)
    : wxPrintout(controls::kSpoolDocumentName),
      m_document(document),
      m_abortOwner(abortOwner),
      m_measureBitmap(1, 1),
      m_measure(m_measureBitmap) {}

CListPrintout::~CListPrintout() { OnEndPrinting(); }

bool CListPrintout::Cancelled() { return g_cancelled; }

void CListPrintout::Cancel() { g_cancelled = true; }

// Fonts keep their size on every device when one logical unit is one screen
// pixel (the scale wx previews and prints with); the page's 0.1 mm become
// logical units by the screen's resolution.
void CListPrintout::MapPage() {
  MapScreenSizeToPaper();
  int ppiX = 0, ppiY = 0;
  GetPPIScreen(&ppiX, &ppiY);
  m_scale = ppiY > 0 ? ppiY / 254.0 : 1.0;
}

// The page is the part of the sheet the printer prints on, in 0.1 mm: its
// margins, the date's and the page number's right edge and the foot are
// measured from that part's edges, so that nothing runs into the margins a
// printer cannot print on.
wxSize CListPrintout::PrintableSize() {
  int widthMm = 0, heightMm = 0;
  GetPageSizeMM(&widthMm, &heightMm);
  const wxSize whole(widthMm * 10, heightMm * 10);
  const wxDC* dc = GetDC();
  const wxSize sheet = dc ? dc->GetSize() : wxSize();
  if (sheet.x <= 0 || sheet.y <= 0) return whole;
  const wxRect area = PrintableArea(*dc);
  return {static_cast<int>(static_cast<int64_t>(whole.x) * area.width / sheet.x),
          static_cast<int>(static_cast<int64_t>(whole.y) * area.height / sheet.y)};
}

wxRect CListPrintout::PrintableArea(const wxDC& dc) const { return platform::ui::PrintableArea(dc); }

// Texts are measured where they print, so that the right-aligned date and
// page number end where they were measured to end: another context (the
// screen) may hint the fixed-pitch font's widths to whole pixels. wx's
// PostScript file context knows no font's real widths, though; the screen
// measures what a PostScript reader then shows more faithfully.
wxDC* CListPrintout::Measure() {
  wxDC* dc = GetDC();
  if (dc && dynamic_cast<wxPostScriptDCImpl*>(dc->GetImpl())) return &m_measure;
  return dc;
}

// The page is stamped with the time printing starts, not the time the
// print dialog came up: the user may take a while to choose.
void CListPrintout::OnPreparePrinting() {
  wxDC* dc = GetDC();
  if (!dc) return;
  m_document.printed = Now();
  MapPage();
  const wxSize page = PrintableSize();
  controls::DcCanvas canvas(*dc, m_scale, Measure());
  m_list = controls::FitList(canvas, page.x, page.y, m_document);
}

bool CListPrintout::OnBeginDocument(int startPage, int endPage) {
  if (m_abortOwner) {
    auto* dialog = new wxDialog;
    if (!wxXmlResource::Get()->LoadDialog(dialog, m_abortOwner, controls::kIddAbort)) {
      delete dialog;
      return false;  // nothing is printed without the means to stop it
    }
    auto cancel = [this](wxEvent&) {
      Cancel();
      if (m_abortDialog) m_abortDialog->Destroy();
      m_abortDialog = nullptr;
    };
    dialog->Bind(wxEVT_BUTTON, cancel);
    dialog->Bind(wxEVT_CLOSE_WINDOW, cancel);
    dialog->Show();
    if (wxWindow* button = dialog->FindWindow(wxID_CANCEL)) button->SetFocus();
    m_abortDialog = dialog;
  }
  return wxPrintout::OnBeginDocument(startPage, endPage);
}

void CListPrintout::OnEndPrinting() {
  if (m_abortDialog) m_abortDialog->Destroy();
  m_abortDialog = nullptr;
}

bool CListPrintout::HasPage(int page) { return page >= 1 && page <= PageCount(); }

void CListPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  const int pages = PageCount();
  *minPage = pages ? 1 : 0;
  *maxPage = pages;
  *pageFrom = *minPage;
  *pageTo = pages;
}

bool CListPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc || Cancelled() || !HasPage(page)) return false;
  MapPage();
  const platform::ui::PrintableAreaOrigin origin(*dc, PrintableArea(*dc));
  controls::DcCanvas canvas(*dc, m_scale, Measure());
  controls::DrawListPage(canvas, m_list, m_document, page - 1);
  if (m_abortDialog) wxSafeYield(m_abortDialog, true);
  return !Cancelled();
}
