// Placing the graphs, their side columns and scale labels in design units.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model.h"
#include "truncate.h"

namespace grafel {

namespace {

// Height of one framed division in design units; every analog extent in LayoutFramed is a multiple
// or half of it.
constexpr int32_t kD = kFramedDivision;

// True only when one value is strictly positive and the other strictly negative; a zero on either
// side gives false.
bool DifferentSigns(float p, float n) { return (p > 0 && n < 0) || (p < 0 && n > 0); }

// For example, number 3 gives "Ch3 0".
std::string ChLabel(int number) { return "Ch" + std::to_string(number) + " 0"; }

// Lines of a text split at line feeds; the rest after the last line feed
// is one more line.
std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
    lines.push_back(text.substr(start, lf - start));
  // The remainder is always added, so an empty text yields one empty line and "a\nb\n" yields "a",
  // "b" and an empty last line.
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

// Refills each analog graph's scale labels with blanks, then the channel caption. The framed
// layout (DispForm nonzero) gets two entries when a limit is 0 and three otherwise; the column
// layout always gets three. LayoutFramed places them by that count and appends one more.
void GrafelModel::BuildScaleLabels() {
  const bool column = p_.DispForm == 0;
  for (stGraphInfo& g : graphs_) {
    if (!g.hasContent || g.digital) continue;
    for (auto& label : g.labels) label.clear();
    int count = 0;
    const float P = g.physMax, N = g.physMin;
    if (N == 0) {
      g.labels[static_cast<size_t>(count++)] = " ";
      if (column) g.labels[static_cast<size_t>(count++)] = " ";
    } else if (P == 0) {
      if (column) g.labels[static_cast<size_t>(count++)] = " ";
      g.labels[static_cast<size_t>(count++)] = " ";
    } else {
      g.labels[static_cast<size_t>(count++)] = " ";
      g.labels[static_cast<size_t>(count++)] = " ";
    }
    g.labels[static_cast<size_t>(count++)] = ChLabel(g.number);
    g.labelCount = count;
  }
}

// Label top and bottom y of an analog graph, both layouts.
void GrafelModel::SetGraphLabelGeometry(stGraphInfo& g) const {
  const float P = g.physMax, N = g.physMin;
  const double h = g.bottom - g.top;
  // N == 0 is tested before P == 0, so zero-to-positive ranges label the upper half,
  // zero-to-negative ranges the lower half, and two zero limits the upper half.
  if (N == 0) {
    g.labelTopY = g.top;
    g.labelBottomY = g.middle;
  } else if (P == 0) {
    g.labelTopY = g.middle;
    g.labelBottomY = g.bottom;
  } else if (DifferentSigns(P, N)) {
    g.labelTopY = g.top;
    g.labelBottomY = g.bottom;
  } else if (P < 0) {
    g.labelBottomY = g.bottom;
    g.labelTopY = g.bottom - TruncToInt32(h * (N - P) / N);
  } else {
    // Likewise P 10, N 2 and h 100 give labelBottomY = top + 80.
    g.labelTopY = g.top;
    g.labelBottomY = g.top + TruncToInt32(h * (P - N) / P);
  }
}

// Physical range per 60 units of height, e.g. limits 10 and -10 over height 240 give 20 / 240 * 60
// = 5; a zero height gives 0 instead of dividing.
float GrafelModel::DivisionValue(const stGraphInfo& g) const {
  const int32_t height = g.bottom - g.top;
  if (height == 0) return 0.0f;
  return (g.physMax - g.physMin) / static_cast<float>(height) * 60.0f;
}

// Slots of digital or empty graphs keep their old values.
void GrafelModel::ComputeDivisionValues() {
  for (const stGraphInfo& g : graphs_)
    if (g.hasContent && !g.digital) layout_.divisionValues[static_cast<size_t>(g.number - 1)] = DivisionValue(g);
}

void GrafelModel::LayoutColumns() {
  // Absent title or sample text takes default-constructed metrics instead of a measurement.
  const FontMetrics title = p_.TitleText.empty() ? FontMetrics{} : MeasureFont(p_.TitleFontSize);
  const FontMetrics sample = p_.SampleText.empty() ? FontMetrics{} : MeasureFont(p_.SampleFontSize);
  const FontMetrics a = MeasureFont(p_.XYTxtFontSize);
  const FontMetrics b = MeasureAxisFont(p_.XYTxtFontSize);

  // n counts graphs with content; the flags decide which optional columns and rows exist.
  int32_t n = 0;
  bool someText = false, someDim = false, someDigital = false;
  for (const stGraphInfo& g : graphs_) {
    if (!g.hasContent) continue;
    ++n;
    someText |= !p_.S(Family::YText, g.number).empty();
    someDim |= p_.L(Family::YDim, g.number) != 0;
    someDigital |= g.digital != 0;
  }

  // 1-4: heights.
  const int32_t available = p_.Takasa - kTopMargin - kBottomMargin;
  const int32_t heading = std::max(title.height, sample.height);
  const int32_t bands = kAxisBand * n;
  // No X label row when SubXAxisText is 0, one row when SubXAxisMode is nonzero (only the last
  // graph carries them, see step 11), otherwise one per graph.
  const int32_t xLabels = p_.SubXAxisText == 0 ? 0 : p_.SubXAxisMode != 0 ? b.height : b.height * n;
  const int32_t xText = p_.XText.empty() ? 0 : a.height;
  // One gap between neighbouring graphs, plus one below the heading and one above the X text when
  // they exist.
  const int32_t gaps = kGraphGap * (n - 1) + (heading ? kGraphGap : 0) + (xText ? kGraphGap : 0);
  // Whatever height the fixed rows leave is shared evenly; the integer division drops the
  // remainder.
  const int32_t graphHeight = (available - heading - bands - xLabels - xText - gaps) / n;
  const int32_t firstTop = heading == 0 ? kTopMargin : kTopMargin + heading + kGraphGap;
  layout_.lineTop = layout_.lineBottom = firstTop;
  layout_.xTextPos.y = p_.Takasa - kBottomMargin - a.height;
  // The column layout has no graph area of its own: the whole height serves
  // the level cursors and the background.
  layout_.graphAreaHeight = p_.Takasa;

  // 5: text columns from the left.
  const int32_t c0 = kLeftMargin;
  // Pack columns add a.height per digital channel beyond the first, only with Y text and all three
  // conditions; otherwise c1 equals c0.
  const bool packColumns =
      someText && p_.ColumCount != p_.AnrgCount && p_.DigiPack != 0 && p_.DpackTextEnabel != 0;
  const int32_t c1 = packColumns ? c0 + a.height * (p_.DigiCount - 1) : c0;
  // Absent text or unit columns take no width, so the column edges collapse onto each other.
  const int32_t c2 = someText ? c1 + a.height + a.width : c1;
  const int32_t c3 = someDim ? c2 + b.height + b.width : c2;
  layout_.columnPack = c0;
  layout_.columnText = c1;
  layout_.columnUnit = c2;
  layout_.columnLabel = c3;

  // 6: label edge and data area.
  int32_t longest = 0;
  for (const stGraphInfo& g : graphs_) {
    if (!g.hasContent || g.digital) continue;
    // Widest analog label in character columns; digital "ChN" labels reserve at least 3.
    for (int i = 0; i < g.labelCount; ++i) longest = std::max(longest, TextColumns(g.labels[static_cast<size_t>(i)]));
  }
  if (someDigital && p_.DigiPack != 0 && p_.DpackTextEnabel != 0 && p_.DpackMinTEnabel != 0)
    longest = std::max(longest, 3);
  layout_.labelEdge = c3 + b.width * longest + b.width;
  layout_.dataLeft = layout_.labelEdge + kDataGap;

  // 7: right edge, leaving room for the time unit.
  const bool unit = p_.GrpDim != 0;
  // Only GrpDim 1 to 4 names a unit (e.g. 2 picks timeUnits_[1]); other nonzero values still
  // reserve two widths but no text width.
  const std::string unitText = p_.GrpDim >= 1 && p_.GrpDim <= 4 ? timeUnits_[static_cast<size_t>(p_.GrpDim - 1)] : "";
  layout_.rightEdge = p_.Haba - kRightMargin - (unit ? b.width * TextColumns(unitText) : 0);
  layout_.dataRight = layout_.rightEdge - (unit ? 2 * b.width : 0);
  layout_.dataWidth = layout_.dataRight - layout_.dataLeft;
  layout_.xTextPos.x = layout_.dataRight - a.width * TextColumns(p_.XText);

  // 8-10: each graph with content.
  const int32_t pitch =
      graphHeight + kAxisBand + kGraphGap + (p_.SubXAxisText != 0 && p_.SubXAxisMode == 0 ? b.height : 0);
  int32_t k = 0;
  int32_t highest = 0;
  for (stGraphInfo& g : graphs_) {
    if (!g.hasContent) continue;
    // graphs_ is in ascending number order, so highest ends as the last graph with content.
    highest = g.number;
    g.top = firstTop + k * pitch;
    g.bottom = g.top + graphHeight;
    g.left = layout_.dataLeft;
    g.right = layout_.dataRight;
    g.middle = (g.top + g.bottom) / 2;
    ++k;
    if (!g.digital) {
      const float P = g.physMax, N = g.physMin;
      const double h = g.bottom - g.top;
      // y of physical 0: bottom for a zero minimum, middle for symmetric limits, top for a zero
      // maximum, proportional for other mixed signs (P 30, N -10, h 100 give top + 75), else an
      // edge.
      if (N == 0) g.zeroY = g.bottom;
      else if (-N == P) g.zeroY = g.middle;
      else if (P == 0) g.zeroY = g.top;
      else if (DifferentSigns(P, N)) g.zeroY = g.top + TruncToInt32(h * P / (P - N));
      else g.zeroY = P < 0 ? g.top : g.bottom;
      // The middle is the reference only for asymmetric mixed-sign ranges with ScaleThrx 0.
      g.referenceY = DifferentSigns(P, N) && N != 0 && -N != P && P != 0 && p_.ScaleThrx == 0 ? g.middle : g.zeroY;
      g.bandY = g.referenceY + kAxisBand;
      SetGraphLabelGeometry(g);
      const auto len = [&](int i) { return TextColumns(g.labels[static_cast<size_t>(i)]); };
      // With the three labels BuildScaleLabels gives this layout, the blanks right-align one
      // column before labelEdge and the caption sits two columns before it, centred on zeroY.
      g.labelPos[0] = {layout_.labelEdge - b.width * (len(0) + 1), g.labelTopY - b.height / 2};
      g.labelPos[1] = {layout_.labelEdge - b.width * (len(1) + 1), g.labelBottomY - b.height / 2};
      g.labelPos[2] = {layout_.labelEdge - 2 * b.width, g.zeroY - b.height / 2};
      if (someDim) {
        g.labels[3] = UnitText(g.number);
        g.labelPos[3] = {c2, g.top + b.width * TextColumns(g.labels[3])};
      }
      g.packCount = 0;
      continue;
    }
    // Digital graph.
    g.referenceY = g.bottom;
    g.bandY = g.bottom + kAxisBand;
    g.packCount = 0;
    g.labelCount = 0;
    for (auto& t : g.packTexts) t.clear();
    for (auto& t : g.labels) t.clear();
    if (p_.DigiPack == 0 || p_.DpackTextEnabel == 0) continue;
    // One pack entry per marked signal, default "ChN:"; x steps by a.height per signal number, so
    // unmarked signals leave empty columns.
    for (int m = 1; m <= kDigitalSignalCount; ++m) {
      if (!g.digitalMarks[static_cast<size_t>(m - 1)]) continue;
      const size_t i = static_cast<size_t>(g.packCount++);
      g.packTexts[i] = "Ch" + std::to_string(m) + ":";
      g.packPos[i] = {c0 + a.height * (m - 1), g.bottom};
    }
    const std::vector<std::string> lines = SplitTextLines(p_.S(Family::YText, g.number));
    // Y text lines replace defaults in order; surplus lines are dropped, e.g. marks 1 and 3 with
    // text "A" give "A" and "Ch3:".
    for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(g.packCount); ++i) g.packTexts[i] = lines[i];
    if (p_.DpackMinTEnabel != 0) {
      for (int m = 1; m <= kDigitalSignalCount; ++m) {
        if (!g.digitalMarks[static_cast<size_t>(m - 1)]) continue;
        const size_t i = static_cast<size_t>(g.labelCount++);
        g.labels[i] = "Ch" + std::to_string(m);
        g.labelPos[i] = {layout_.labelEdge - 3 * b.width, -(b.height / 2)};
      }
    }
  }

  // 11: which graphs carry the X labels.
  for (stGraphInfo& g : graphs_) {
    // No graph, every graph, or only the highest-numbered graph with content carries X labels,
    // matching the rows reserved in step 1-4.
    if (p_.SubXAxisText == 0) g.xLabelFlag = 0;
    else if (p_.SubXAxisMode == 0) g.xLabelFlag = 1;
    else g.xLabelFlag = g.hasContent && g.number == highest ? 1 : 0;
  }

  // 12.
  refresh_.left = layout_.dataLeft;
}

void GrafelModel::LayoutFramed() {
  const FontMetrics b = MeasureAxisFont(p_.XYTxtFontSize);
  layout_.graphAreaHeight = p_.Takasa - b.height;
  // Digital height per amplitude step: full height minus 23 rows, over 11; FuncGrpYGraphAdjust
  // derives the same value from graphAreaHeight.
  const int32_t digitalDivision = (p_.Takasa - 23 * b.height) / 11;
  // The label area is a fixed 25 character widths, whatever the labels' lengths.
  layout_.dataLeft = 25 * b.width + kDataGap;
  layout_.dataRight = p_.Haba;
  layout_.rightEdge = p_.Haba;
  layout_.dataWidth = p_.Haba - layout_.dataLeft;
  layout_.labelEdge = layout_.dataLeft - kDataGap;

  const stGraphInfo* last = nullptr;
  const stGraphInfo* first = nullptr;
  int32_t lowestBottom = INT32_MIN;
  for (stGraphInfo& g : graphs_) {
    if (!g.hasContent) continue;
    const int n = g.number;
    g.left = layout_.dataLeft;
    g.right = p_.Haba;
    // YBias gives the reference y and YAmplitude the height in divisions; every edge below follows
    // from these two.
    g.referenceY = p_.L(Family::YBias, n);
    const int32_t a = p_.L(Family::YAmplitude, n);
    const int32_t ref = g.referenceY;
    g.xLabelFlag = 0;
    g.packCount = 0;
    if (!g.digital) {
      const float P = g.physMax, N = g.physMin;
      if (N == 0) {
        g.bottom = ref;
        g.top = ref - kD * a;
        g.middle = ref - kD / 2;
        g.zeroY = ref;
      } else if (-N == P) {
        g.middle = g.zeroY = ref;
        g.top = ref - kD / 2 - kD * (a - 1);
        g.bottom = ref + kD / 2 + kD * (a - 1);
      } else if (P == 0) {
        g.top = g.zeroY = ref;
        g.bottom = ref + kD * a;
        g.middle = ref + kD / 2;
      } else if (DifferentSigns(P, N)) {
        // u and d split one division by the range above and below zero; P 30 and N -10 give about
        // three quarters and one quarter of kD, truncated.
        const int32_t u = std::abs(TruncToInt32(static_cast<double>(kD) * P / (P - N)));
        const int32_t d = std::abs(TruncToInt32(static_cast<double>(kD) * N / (P - N)));
        // With ScaleThrx 0 the first division is centred on ref; otherwise zero sits on ref and
        // each step adds u above and d below.
        if (p_.ScaleThrx == 0) {
          g.middle = ref;
          g.top = ref - kD / 2 - u * (a - 1);
          g.bottom = ref + kD / 2 + d * (a - 1);
          g.zeroY = ref - kD / 2 + u;
        } else {
          g.zeroY = ref;
          g.top = ref - u - u * (a - 1);
          g.bottom = ref + d + d * (a - 1);
          g.middle = ref - u + kD / 2;
        }
      } else if (P < 0) {
        g.top = g.zeroY = ref;
        g.bottom = ref + kD * a;
        g.middle = ref + kD / 2;
      } else {
        g.bottom = g.zeroY = ref;
        g.top = ref - kD * a;
        g.middle = ref - kD / 2;
      }
      g.bandY = ref + kAxisBand;
      SetGraphLabelGeometry(g);

      // The per-division value is computed before the label that shows it.
      const float perDivision = DivisionValue(g);
      layout_.divisionValues[static_cast<size_t>(n - 1)] = perDivision;
      const auto xOf = [&](const std::string& text) {
        return layout_.dataLeft - b.width * TextColumns(text) - kDataGap;
      };
      const auto place = [&](int i, int32_t y) {
        g.labelPos[static_cast<size_t>(i)] = {xOf(g.labels[static_cast<size_t>(i)]), y};
      };
      // With two labels (a limit of 0) the blank goes to the top for a zero minimum or the bottom
      // for a zero maximum, and the caption to zeroY.
      if (g.labelCount == 2) {
        place(0, g.labelTopY == g.top ? g.labelTopY - b.height / 2 : g.labelBottomY - b.height / 2);
        place(1, g.zeroY - b.height / 2);
      } else {
        place(0, g.labelTopY - b.height / 2);
        place(1, g.labelBottomY - b.height / 2);
        place(2, g.zeroY - b.height / 2);
      }
      // Value with g.decimals digits (limited to 0..9) plus unit, e.g. 5 with 1 decimal and unit
      // "V" gives "5.0V"; snprintf truncates to the buffer.
      char buf[96];
      std::snprintf(buf, sizeof buf, "%.*f%s", std::clamp(g.decimals, 0, 9), static_cast<double>(perDivision),
                    UnitText(n).c_str());
      // Each call appends one label, so the count is right only when BuildScaleLabels has reset it
      // beforehand.
      const int i = g.labelCount++;
      g.labels[static_cast<size_t>(i)] = buf;
      place(i, ref + b.height);
    } else {
      g.bottom = ref;
      g.top = ref - digitalDivision * a;
      g.middle = (g.top + g.bottom) / 2;
      g.bandY = ref + kAxisBand;
      for (auto& t : g.labels) t.clear();
      g.labels[0] = " ";
      g.labelPos[0] = {layout_.dataLeft - b.width - kDataGap, g.top - b.height / 2};
      g.labels[1] = ChLabel(n);
      g.labelPos[1] = {layout_.dataLeft - b.width * TextColumns(g.labels[1]) - kDataGap, g.bottom - b.height / 2};
      g.labelCount = 2;
    }
    if (!first) first = &g;
    last = &g;
    lowestBottom = std::max(lowestBottom, g.bottom);
  }
  ComputeDivisionValues();
  // From y 0 to 20 below the lowest graph across the shared data span; without graphs with content
  // refresh_ stays as it was.
  if (last) refresh_ = DRect{last->left, 0, last->right, lowestBottom + 20};
  layout_.lineTop = layout_.lineBottom = first ? first->top : 0;
}

}  // namespace grafel
