// CWavePrint: one printed page of a trace graph. It makes a second graph
// control beside the view's, copies the view's graph into it, moves it to
// the page's time window and draws it into the printer's device context,
// with the title, the header lines, a legend per named channel, the span
// and sampling lines and the page number around it. One object lives for
// one page.
#pragma once

#include <wx/dc.h>

#include <array>
#include <memory>
#include <string>

#include "trace/core/waveprintinf.h"
#include "trace/core/waveprintlayout.h"

class CGrafel;
class wxWindow;

// The eight channel names of a printed page, channel 1 first; an empty
// name gets no legend.
struct stChannelNames {
  std::array<std::string, 8> names;
};

class CWavePrint : public CWavePrintInf {
 public:
  // kind: 1 real-time, else historical; parent: the view; source: the
  // view's graph.
  CWavePrint(int32_t kind, wxWindow* parent, CGrafel& source);
  ~CWavePrint() override;

  // Moves the page's graph to page (1 is the first): 0 moved, 1 error,
  // 2 outside the data (the graph then keeps the screen's window).
  int32_t ShowPage(int page);
  void SetChannelNames(const stChannelNames& names) { m_names = names; }
  void GetChannelNames(stChannelNames& names) const { names = m_names; }
  void SetPageCount(int32_t count) { m_pageCount = count; }
  int32_t GetPageCount() const { return m_pageCount; }
  void SetPageWidth(int32_t width) { m_pageWidth = width; }
  // The page prints the text textId in place of the graph.
  void WithholdGraph(uint32_t textId) { m_withheld = textId; }
  int32_t GetPageWidth() const { return m_pageWidth; }

  // Prints the page into dc in its device units, with the font selected
  // there, laid out in the printable area of dc's sheet with every position
  // from its top-left corner, spaced for dc's sheet. A page count of 0
  // prints the frame and says that there is nothing to print.
  void PrintPage(wxDC& dc, int page);
  // The same in a printable area given in dc's device units, with the
  // spacing of the paper printed on.
  void PrintPage(wxDC& dc, int page, const wxRect& printable, const trace::PageSpacing& spacing);

  static std::string ClipLegendText(const std::string& text);
  // Appends ":" and, for a channel whose print record flag is set, the
  // trigger word and the channel's trigger condition.
  void AppendTriggerText(int channel, int16_t flag, std::string& text) const;

  CGrafel& Graph() { return *m_graph; }

 private:
  void CopyProperties(CGrafel& source);
  void PrintLegends(wxDC& dc, const trace::PageTextRows& rows, const trace::PrintPageLayout& layout, int lineHeight,
                    int legendGap);
  void PrintInFrame(wxDC& dc, uint32_t textId, const trace::PrintRect& graph, int lineHeight);
  std::string LegendText(int channel) const;
  std::string SpanLine() const;
  std::string SamplingLine() const;
  trace::PageTexts Texts(const std::string& title) const;
  static void FitPageTexts(wxDC& dc, int room, const trace::PageTexts& texts, const wxString& pageText);
  static void DrawRows(wxDC& dc, const std::vector<std::string>& rows, int x, int y, int lineHeight);

  std::unique_ptr<CGrafel> m_graph;
  int32_t m_pageCount = 0;
  int32_t m_pageWidth = 0;
  uint32_t m_withheld = 0;
  stChannelNames m_names;
};
