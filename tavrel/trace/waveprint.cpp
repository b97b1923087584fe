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

// The page's texts print no smaller than this on a narrow paper, as a
// listing's do; what is still too wide then wraps.
constexpr double kLeastPagePoints = 7.0;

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

void CWavePrint::PrintPage(wxDC& dc, int page) {
  const wxSize sheet = dc.GetSizeMM();
  PrintPage(dc, page, platform::ui::PrintableArea(dc), trace::SpacingForPaper(std::min(sheet.x, sheet.y)));
}

void CWavePrint::PrintPage(wxDC& dc, int page, const wxRect& printable, const trace::PageSpacing& spacing) {
  pd::ViewObject* view = m_graph->GetViewObject();
  if (view == nullptr) return;
  wxBusyCursor wait;

  std::string title;
  LoadTitle(title);
  const wxString pageText = trace::PageNumberText(page, std::max(m_pageCount, 1));
  // The page is laid out in the part of the sheet the printer prints on,
  // every position from its top-left corner. In a preview the context is
  // scaled to the printer's page: lay out in the printer's units.
  const platform::ui::PrintableAreaOrigin origin(dc, printable);
  const wxSize device = origin.LogicalSize();
  const int room = device.x - spacing.left;
  const trace::PageTexts texts = Texts(title);
  FitPageTexts(dc, room, texts, pageText);
  const trace::PageTextRows rows =
      trace::BreakPageTexts(texts, room, [&dc](const std::string& t) { return dc.GetTextExtent(wxString::FromUTF8(t)).x; });
  const int L = dc.GetTextExtent(texts.header1.empty() ? wxString("X") : wxString::FromUTF8(texts.header1)).GetHeight();
  const wxSize pageSize = dc.GetTextExtent(pageText);
  const trace::PageRows counts = rows.Rows();
  const trace::PrintPageLayout p =
      trace::LayoutPrintPage(device.x, device.y, m_graph->GetHaba(), m_graph->GetTakasa(), L, pageSize.x, pageSize.y,
                             trace::LegendBlockHeight(counts, L, spacing.legendGap), spacing, counts);
  const trace::PrintRect& g = p.graph;

  // An empty trace still shows its page, with a word instead of the graph.
  const uint32_t word = m_withheld != 0 ? m_withheld : m_pageCount <= 0 ? trace::kTextNothingToPrint : 0;
  if (word == 0) {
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
  DrawRows(dc, rows.title, p.textLeft, p.titleY, L);
  DrawRows(dc, rows.header1, p.textLeft, p.header1Y, L);
  DrawRows(dc, rows.header2, p.textLeft, p.header2Y, L);
  if (word != 0) PrintInFrame(dc, word, g, L);
  PrintLegends(dc, rows, p, L, spacing.legendGap);
  dc.DrawText(pageText, p.pageTextX, p.pageTextY);
}

void CWavePrint::DrawRows(wxDC& dc, const std::vector<std::string>& rows, int x, int y, int lineHeight) {
  for (const std::string& row : rows) {
    dc.DrawText(wxString::FromUTF8(row), x, y);
    y += lineHeight;
  }
}

// A word in place of the graph stands in its frame, its rows centred,
// wrapped to the frame where the paper is narrow.
void CWavePrint::PrintInFrame(wxDC& dc, uint32_t textId, const trace::PrintRect& graph, int lineHeight) {
  const int inside = graph.right - graph.left - 2 * lineHeight;
  const std::vector<std::string> rows = trace::BreakPageText(
      trace::Services().Text(textId), inside, [&dc](const std::string& t) { return dc.GetTextExtent(wxString::FromUTF8(t)).x; });
  const int height = static_cast<int>(rows.size()) * lineHeight;
  int y = graph.top + std::max((graph.bottom - graph.top - height) / 2, lineHeight);
  for (const std::string& row : rows) {
    const wxString text = wxString::FromUTF8(row);
    const int width = dc.GetTextExtent(text).x;
    dc.DrawText(text, graph.left + std::max((graph.right - graph.left - width) / 2, lineHeight), y);
    y += lineHeight;
  }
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

trace::PageTexts CWavePrint::Texts(const std::string& title) const {
  trace::PageTexts texts;
  texts.title = title;
  texts.header1 = HeaderLine1();
  texts.header2 = HeaderLine2();
  for (int ch = 0; ch < 8; ++ch)
    if (!m_names.names[ch].empty()) texts.legends[ch] = LegendText(ch);
  texts.span = SpanLine();
  texts.sampling = SamplingLine();
  return texts;
}

// The page's own texts start at the text column and must end on the
// sheet: a narrow paper prints them all smaller, by as much as the widest
// needs, never below a size still read on paper. What is still too wide
// then wraps.
void CWavePrint::FitPageTexts(wxDC& dc, int room, const trace::PageTexts& texts, const wxString& pageText) {
  int widest = dc.GetTextExtent(pageText).x;
  for (const std::string* text : {&texts.title, &texts.header1, &texts.header2, &texts.span, &texts.sampling})
    widest = std::max(widest, dc.GetTextExtent(wxString::FromUTF8(*text)).x);
  for (const std::string& legend : texts.legends)
    if (!legend.empty()) widest = std::max(widest, dc.GetTextExtent(wxString::FromUTF8(legend)).x);
  if (widest <= room || room <= 0) return;
  wxFont font = dc.GetFont();
  const double least = kLeastPagePoints * FontPointScale(dc);
  font.SetFractionalPointSize(std::max(least, font.GetFractionalPointSize() * room / widest * 0.98));
  dc.SetFont(font);
}

void CWavePrint::PrintLegends(wxDC& dc, const trace::PageTextRows& rows, const trace::PrintPageLayout& layout,
                              int lineHeight, int legendGap) {
  const trace::LegendLayout legends = trace::LayoutLegends(rows.Rows(), layout.graph.bottom, lineHeight, legendGap);
  const int x = layout.textLeft;
  for (const trace::LegendLine& line : legends.legends) {
    const std::vector<std::string>& legend = rows.legends[line.channel];
    DrawRows(dc, legend, x, line.textY, lineHeight);
    int width = 0, height = lineHeight;
    for (const std::string& row : legend) {
      const wxSize size = dc.GetTextExtent(wxString::FromUTF8(row));
      width = std::max(width, size.x);
      height = size.y;
    }
    const LinePen pen = GraphLinePen(*m_graph, line.channel);
    const wxPen previous = dc.GetPen();
    dc.SetPen(wxPen(ToColour(pen.color), static_cast<int>(pen.width * layout.scale), PenStyleOf(pen.style)));
    dc.DrawLine(x, line.sampleY + height / 2, x + width, line.sampleY + height / 2);
    dc.SetPen(previous);
  }
  DrawRows(dc, rows.span, x, legends.spanY, lineHeight);
  DrawRows(dc, rows.sampling, x, legends.samplingY, lineHeight);
}
