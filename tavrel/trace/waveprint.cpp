#include "trace/waveprint.h"

#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

#include "dispatch/dispatch.h"
#include "printarea.h"
#include "wxfontscale.h"
#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"
#include "trace/core/waveprintlayout.h"
#include "trace/grafel.h"
#include "trace/graphfamily.h"

namespace pd = platform::dispatch;

namespace {

// The page's texts print no smaller than this on a narrow paper.
constexpr double kLeastPagePoints = 5.0;

wxColour ToColour(uint32_t bgr) { return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The graph's pen kinds (solid, dash, dot, dash-dot, dash-dot-dot).
wxPenStyle PenStyleOf(int32_t kind) {
  switch (kind) {
    case 1: return wxPENSTYLE_LONG_DASH;
    case 2: return wxPENSTYLE_DOT;
    case 3: return wxPENSTYLE_DOT_DASH;
    case 4: return wxPENSTYLE_SHORT_DASH;
    default: return wxPENSTYLE_SOLID;
  }
}

struct LinePen {
  int32_t style;
  int32_t width;
  uint32_t color;
};

LinePen GraphLinePen(CGrafel& g, int channel) {
  switch (channel) {
    case 0: return {g.GetY1Line(), g.GetY1LnBor(), g.GetY1LnCl()};
    case 1: return {g.GetY2Line(), g.GetY2LnBor(), g.GetY2LnCl()};
    case 2: return {g.GetY3Line(), g.GetY3LnBor(), g.GetY3LnCl()};
    case 3: return {g.GetY4Line(), g.GetY4LnBor(), g.GetY4LnCl()};
    case 4: return {g.GetY5Line(), g.GetY5LnBor(), g.GetY5LnCl()};
    case 5: return {g.GetY6Line(), g.GetY6LnBor(), g.GetY6LnCl()};
    case 6: return {g.GetY7Line(), g.GetY7LnBor(), g.GetY7LnCl()};
    default: return {g.GetY8Line(), g.GetY8LnBor(), g.GetY8LnCl()};
  }
}

// The graphs as the window placed them: the analog ones first, then the
// digital ones, as the views number them.
std::vector<trace::PlacedGraph> PlacedGraphs(CGrafel& g) {
  const int32_t analog = std::clamp<int32_t>(g.GetAnrgCount(), 0, trace::kSlotCount);
  const int32_t all = std::clamp<int32_t>(analog + std::max<int32_t>(g.GetDigiCount(), 0), 0, trace::kSlotCount);
  std::vector<trace::PlacedGraph> graphs;
  for (int n = 1; n <= all; ++n) {
    trace::PlacedGraph p;
    p.bias = trace::GetGraphLong(g, "YBias", n);
    p.amplitude = trace::GetGraphLong(g, "YAmplitude", n);
    p.digital = n > analog;
    if (!p.digital) {
      p.upper = trace::GetGraphFloat(g, "AxisYPScale", n);
      p.lower = trace::GetGraphFloat(g, "AxisYNScale", n);
    }
    graphs.push_back(p);
  }
  return graphs;
}

}  // namespace

CWavePrint::CWavePrint(int32_t kind, wxWindow* parent, CGrafel& source)
    : CWavePrintInf(kind), m_graph(std::make_unique<CGrafel>()) {
  const int32_t left = source.GetHidari();
  const int32_t top = source.GetUe();
  // The page is laid out from the page and the graphs' places alone, not
  // from the window's size; graphs a tall window placed low make it taller.
  const int height =
      trace::PrintGraphHeight(PlacedGraphs(source), source.GetXYTxtFontSize(), source.GetScaleThrx() == 0);
  const wxRect rect(left, top, trace::kPrintGraphWidth, height);
  m_graph->Create(nullptr, 0, rect, parent, trace::kIdcPrintGraph);
  // The page's graph only draws into the printer's context: it stays out
  // of sight rather than cover the view's graph while the page is made.
  if (wxWindow* window = m_graph->GetWindow()) window->Hide();
  m_graph->SetZoom(TRUE);
  CopyProperties(source);
  m_graph->SetHaba(trace::kPrintGraphWidth);
  m_graph->SetTakasa(height);
  m_graph->FuncGrpRsize();
  m_graph->FuncGrpDraw(0);
  m_pageWidth = source.GetAxisXScale() + source.GetSampleTime();
}

CWavePrint::~CWavePrint() = default;

void CWavePrint::CopyProperties(CGrafel& source) {
  if (!source.HasControl() || !m_graph->HasControl()) return;
  pd::DispatchObject& from = source.GrafelDispatch();
  pd::DispatchObject& to = m_graph->GrafelDispatch();
  const pd::TypeInfo& info = from.GetTypeInfo();
  for (int32_t id : trace::PrintCopiedDispids()) {
    const pd::MemberInfo* member = info.FindById(id);
    if (member == nullptr) continue;
    try {
      uint32_t fixed = 0;
      pd::Variant value = trace::PrintFixedColor(id, &fixed)
                              ? pd::Variant::I4(static_cast<int32_t>(fixed))
                              : pd::InvokeHelper(from, id, pd::InvokeKind::PropertyGet, member->type);
      pd::InvokeHelper(to, id, pd::InvokeKind::PropertyPut, pd::VarType::Empty, {std::move(value)});
    } catch (const pd::DispatchException&) {
      // A property the page's graph does not take keeps its default.
    }
  }
}

int32_t CWavePrint::ShowPage(int page) {
  const int32_t offset =
      trace::PageMoveOffset(m_graph->GetAxisXOffset(), m_graph->GetSampleTime(), m_pageWidth, page);
  if (wxWindow* window = m_graph->GetWindow()) window->Refresh();
  return m_graph->FuncGrpXMove(offset, 1);
}

std::string CWavePrint::ClipLegendText(const std::string& text) { return trace::ClipLegendText(text); }

void CWavePrint::AppendTriggerText(int channel, int16_t flag, std::string& text) const {
  text += trace::TriggerSuffix(flag, trace::Services().Text(trace::kTextPrintTrigger) + " ", TriggerLine(channel));
}

void CWavePrint::PrintPage(wxDC& dc, int page) { PrintPage(dc, page, platform::ui::PrintableArea(dc)); }

void CWavePrint::PrintPage(wxDC& dc, int page, const wxRect& printable) {
  pd::ViewObject* view = m_graph->GetViewObject();
  if (view == nullptr) return;
  wxBusyCursor wait;

  std::string title;
  LoadTitle(title);
  const wxString header1 = wxString::FromUTF8(HeaderLine1());
  const wxString pageText = trace::PageNumberText(page, std::max(m_pageCount, 1));
  // The page is laid out in the part of the sheet the printer prints on,
  // every position from its top-left corner. In a preview the context is
  // scaled to the printer's page: lay out in the printer's units.
  const platform::ui::PrintableAreaOrigin origin(dc, printable);
  const wxSize device = origin.LogicalSize();
  FitPageTexts(dc, device.x - trace::kPrintLeft, title, page);
  const int L = dc.GetTextExtent(header1.empty() ? wxString("X") : header1).GetHeight();
  const wxSize pageSize = dc.GetTextExtent(pageText);
  const trace::PrintPageLayout p =
      trace::LayoutPrintPage(device.x, device.y, m_graph->GetHaba(), m_graph->GetTakasa(), L, pageSize.x, pageSize.y,
                             trace::LegendBlockHeight(m_names.names, L));
  const trace::PrintRect& g = p.graph;

  // An empty trace still shows its page, with a word instead of the graph.
  if (m_pageCount > 0) {
    // What the graph draws beyond its frame stays off the page, as a window
    // cuts off what its graph draws beyond it.
    wxDCClipper clip(dc, wxRect(g.left, g.top, g.right - g.left, g.bottom - g.top));
    view->Draw(dc, {g.left, g.top, g.right, g.bottom});
  }

  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, 0, device.x + 1, g.top);
  dc.DrawRectangle(0, g.bottom, device.x + 1, device.y - g.bottom);
  dc.SetPen(wxPen(*wxBLACK, 1));
  dc.DrawLine(g.left, g.top, g.right, g.top);
  dc.DrawLine(g.right, g.top, g.right, g.bottom);
  dc.DrawLine(g.left, g.top, g.left, g.bottom);
  dc.DrawLine(g.left, g.bottom, g.right, g.bottom);

  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const int x = trace::kPrintLeft;
  const int room = device.x - x;
  dc.DrawText(FittedText(dc, title, room), x, p.titleY);
  dc.DrawText(FittedText(dc, HeaderLine1(), room), x, p.header1Y);
  dc.DrawText(FittedText(dc, HeaderLine2(), room), x, p.header2Y);
  if (m_pageCount <= 0) {
    const wxString nothing = wxString::FromUTF8(trace::Services().Text(trace::kTextNothingToPrint));
    const wxSize size = dc.GetTextExtent(nothing);
    dc.DrawText(nothing, g.left + std::max((g.right - g.left - size.x) / 2, L),
                g.top + std::max((g.bottom - g.top - size.y) / 2, L));
  }

  PrintLegends(dc, g.bottom, L, p.scale, room);
  dc.DrawText(pageText, p.pageTextX, p.pageTextY);
}

std::string CWavePrint::LegendText(int channel) const {
  std::string text = ClipLegendText("CH" + std::to_string(channel + 1) + ":" + m_names.names[channel]);
  AppendTriggerText(channel, TriggerFlag(channel), text);
  return text;
}

std::string CWavePrint::SpanLine() const { return trace::Services().Text(trace::kTextPrintSpan) + " " + SpanText(); }

std::string CWavePrint::SamplingLine() const {
  return trace::Services().Text(trace::kTextPrintSampling) + " " + SamplingText();
}

// The page's own texts start at the text column and must end on the
// sheet: a narrow paper prints them all smaller, by as much as the widest
// needs, never below a size still read on paper.
void CWavePrint::FitPageTexts(wxDC& dc, int room, const std::string& title, int page) const {
  std::vector<std::string> texts{title, HeaderLine1(), HeaderLine2(), SpanLine(), SamplingLine(),
                                 trace::PageNumberText(page, std::max(m_pageCount, 1))};
  for (int ch = 0; ch < 8; ++ch)
    if (!m_names.names[ch].empty()) texts.push_back(LegendText(ch));
  int widest = 0;
  for (const std::string& text : texts) widest = std::max(widest, dc.GetTextExtent(wxString::FromUTF8(text)).x);
  if (widest <= room || room <= 0) return;
  wxFont font = dc.GetFont();
  const double least = kLeastPagePoints * FontPointScale(dc);
  font.SetFractionalPointSize(std::max(least, font.GetFractionalPointSize() * room / widest * 0.98));
  dc.SetFont(font);
}

// A text that is wider than the room even at the least size loses its
// end, rather than print past the sheet's edge.
wxString CWavePrint::FittedText(wxDC& dc, const std::string& text, int room) {
  wxString shown = wxString::FromUTF8(text);
  if (room <= 0) return {};
  while (!shown.empty() && dc.GetTextExtent(shown).x > room) shown.RemoveLast();
  return shown;
}

void CWavePrint::PrintLegends(wxDC& dc, int graphBottom, int lineHeight, double scale, int room) {
  const trace::LegendLayout legends = trace::LayoutLegends(m_names.names, graphBottom, lineHeight);
  const int x = trace::kPrintLeft;
  for (const trace::LegendLine& line : legends.legends) {
    const wxString shown = FittedText(dc, LegendText(line.channel), room);
    dc.DrawText(shown, x, line.textY);
    const LinePen pen = GraphLinePen(*m_graph, line.channel);
    const wxPen previous = dc.GetPen();
    dc.SetPen(wxPen(ToColour(pen.color), static_cast<int>(pen.width * scale), PenStyleOf(pen.style)));
    const wxSize size = dc.GetTextExtent(shown);
    dc.DrawLine(x, line.sampleY + size.y / 2, x + size.x, line.sampleY + size.y / 2);
    dc.SetPen(previous);
  }
  dc.DrawText(FittedText(dc, SpanLine(), room), x, legends.spanY);
  dc.DrawText(FittedText(dc, SamplingLine(), room), x, legends.samplingY);
}
