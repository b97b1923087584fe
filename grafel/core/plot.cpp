// Turning the visible window of the loaded samples into drawable geometry.
#include <algorithm>
#include <cmath>
#include <span>

#include "columns.h"
#include "jobs.h"
#include "model.h"
#include "samples.h"
#include "truncate.h"

namespace grafel {

// The scale is single precision and so is the product, as the positions
// have always been computed.
int32_t GrafelModel::SampleX(int64_t index) const {
  // Places a sample at its column. The offset from the window's first sample is multiplied by the
  // float scale, turned into a coordinate and moved right by the data area's left edge. For
  // example, with visStart_ 100, index 110, xPerSample 2.5 and dataLeft 40: 10 × 2.5 = 25.0, so
  // the point lands at x 65.
  return layout_.dataLeft + TruncToCoordinate(static_cast<float>(index - visStart_) * axis_.xPerSample);
}

// Gaps are honoured only when all three hold: TraceSelect is 1, BnCkFnc is set, and status words
// were loaded. Then any sample whose status is not 0 ends a run, both in ConvertAnalogRuns and in
// BuildDigitalPlot.
bool GrafelModel::RealTimeGaps() const { return p_.TraceSelect == 1 && p_.BnCkFnc != 0 && data_.hasStatus; }

// Caps the pieces or runs that one plot may hold. w is the number of samples across the axis, or 1
// when SampleTime is not positive. It is divided by BnCkSet + 1 and capped by the visible count,
// with a floor of 1. Example: AxisXScale 1000, SampleTime 10 and BnCkSet 4 give 101 / 5 = 20; with
// only 8 visible samples the limit is 8.
int32_t GrafelModel::PieceLimit() const {
  const int32_t w = p_.SampleTime > 0 ? p_.AxisXScale / p_.SampleTime + 1 : 1;
  const int32_t divisor = std::max(1, p_.BnCkSet + 1);
  return std::max(1, std::min(w / divisor, visCount_));
}

// A graph number outside 1..kGraphCount gets bias 0 instead of a property read.
int32_t GrafelModel::GetYBias(int n) const { return n >= 1 && n <= kGraphCount ? p_.L(Family::YBias, n) : 0; }

// A signal number outside 1..kDigitalSignalCount gets an empty label; GetLowLabel below works the
// same way.
std::string GrafelModel::GetHighLabel(int s) const {
  return s >= 1 && s <= kDigitalSignalCount ? p_.S(Family::DchLblH, s) : std::string();
}

std::string GrafelModel::GetLowLabel(int s) const {
  return s >= 1 && s <= kDigitalSignalCount ? p_.S(Family::DchLblL, s) : std::string();
}

// The record's index comes from its address, so plot must be an element of plots_. If a real-time
// conversion still holds this record, its pieces and merged lines go back to that ConvertedRuns so
// the next BuildPlot can resume. Otherwise the point arrays return to the pool. In both cases the
// record is reset, which clears InUse.
void GrafelModel::FreePlot(stPlotData& plot) {
  const auto record = static_cast<int32_t>(&plot - plots_.data());
  std::vector<ReducedLine>& lines = reduced_[static_cast<size_t>(record)];
  for (ConvertedRuns& runs : convertedRuns_) {
    if (!runs.valid || runs.plotRecord != record) continue;
    // The pieces go back to the conversion they came from, for the next,
    // and so do their merged lines.
    runs.pieces = std::move(plot.Pieces);
    runs.reduced = std::move(lines);
    // A moved-from vector is only valid, not known to be empty; clear makes it empty before the
    // record is reused.
    lines.clear();
    runs.plotRecord = -1;
    plot = stPlotData{};
    return;
  }
  lines.clear();
  // Giving the arrays back to the pool lets later Take calls reuse their memory.
  for (PlotPiece& piece : plot.Pieces) pointPool_.Give(std::move(piece.points));
  plot = stPlotData{};
}

void GrafelModel::FreePlots() {
  for (stPlotData& plot : plots_) FreePlot(plot);
}

// Returns the lowest record whose InUse is 0, or -1 when all are taken. BuildPlot then leaves that
// graph or signal without a plot.
int32_t GrafelModel::FreePlotRecord() {
  for (int k = 0; k < kPlotRecordCount; ++k)
    if (!plots_[static_cast<size_t>(k)].InUse) return k;
  return -1;
}

// The comparison is done in 64 bits so that start + window cannot overflow. Example: start 90,
// window 20 and count 100 give visCount_ 10 and TraceDatOut 100. A start at or past the count
// gives 0 or less, which every conversion below treats as nothing to draw.
int32_t GrafelModel::SetVisibleCount(int32_t count) {
  // A window cannot start before the first sample.
  visStart_ = std::max(visStart_, 0);
  if (static_cast<int64_t>(visStart_) + visWindow_ < count) visCount_ = visWindow_;
  else visCount_ = count - visStart_;
  p_.TraceDatOut = visStart_ + visCount_;
  return visCount_;
}

// All records are freed first, so a record held by a real-time conversion goes back to it before
// being handed out again. Each drawn analog graph then takes one record, and each marked digital
// signal takes one.
int32_t GrafelModel::BuildPlot() {
  FreePlots();
  // Every conversion assigns the records afresh, also when the layout is
  // not rebuilt.
  for (stGraphInfo& g : graphs_) g.plotOwners.fill(0);
  SetVisibleCount(data_.count);
  // The label offset below is added with +=. It runs only while layoutFresh_ is 1 and the display
  // form, pack and text flags are all set, so repeated conversions do not keep shifting the
  // labels.
  const bool moveLabels = layoutFresh_ == 1 && p_.DispForm == 0 && p_.DigiPack != 0 && p_.DpackTextEnabel != 0 &&
                          p_.DpackMinTEnabel != 0;
  for (stGraphInfo& g : graphs_) {
    if (!g.hasContent || !g.drawn) continue;
    if (!g.digital) {
      const int32_t k = FreePlotRecord();
      if (k < 0) continue;
      stPlotData& plot = plots_[static_cast<size_t>(k)];
      plot.InUse = 1;
      g.plotOwners[static_cast<size_t>(k)] = g.number;
      BuildAnalogPlot(plot, g);
      // lineBottom grows to the lowest plotted bottom; BuildTrgMark uses it as the trigger line's
      // end when DispForm is 0.
      layout_.lineBottom = std::max(layout_.lineBottom, g.bottom);
      continue;
    }
    // The graph's height is split evenly between its signals; the max guards against a zero count.
    // Example: top 100, bottom 400 and 3 signals give lanes 100 high.
    const int32_t signals = std::max(1, g.traceCount);
    const int32_t h = (g.bottom - g.top) / signals;
    int32_t j = 0;
    // Signals are walked from the highest number down, so the highest marked signal gets the
    // bottom lane (j 0).
    for (int s = kDigitalSignalCount; s >= 1; --s) {
      if (!g.digitalMarks[static_cast<size_t>(s - 1)]) continue;
      DRect lane;
      lane.left = g.left;
      lane.right = g.right;
      lane.bottom = g.bottom - h * j;
      // When there is more than one signal and the lane is taller than DigiBias, that gap is taken
      // from the lane's top. Example: h 100 and DigiBias 10 put lane 0 at 310..400.
      lane.top = lane.bottom - h + (g.traceCount > 1 && h > p_.DigiBias ? p_.DigiBias : 0);
      const int32_t k = FreePlotRecord();
      if (k >= 0) {
        stPlotData& plot = plots_[static_cast<size_t>(k)];
        plot.InUse = 1;
        g.plotOwners[static_cast<size_t>(k)] = s;
        BuildDigitalPlot(plot, s, g.number, lane);
        layout_.lineBottom = std::max(layout_.lineBottom, lane.bottom);
      }
      // Labels are counted from the end, so lane j 0 moves label labelCount - 1.
      const int32_t label = g.labelCount - j - 1;
      if (moveLabels && label >= 0 && label < kLabelSlots) g.labelPos[static_cast<size_t>(label)].y += lane.bottom;
      // j advances even when no record was free, so the lanes that follow keep their places.
      ++j;
    }
  }
  // The queued analog conversions run only here, after every record has been assigned; gap
  // conversions have already run inside BuildAnalogPlot.
  RunPendingConversions();
  // Must come after the loop, because the digital marks read the plotOwners and lane rectangles
  // set above.
  BuildTrgMark();
  // What this conversion did not reuse is no longer needed.
  pointPool_.Trim();
  return 1;
}

// Sets the line's style fields, then the values that map raw samples to y. The range depends on
// the signs of the limits: if both are at or above 0 it is divisor × max; if only one is above 0
// it is (max − min) × divisor; otherwise it is −min × divisor. Example: min −5, max 5 and divisor
// 2 give 20.
void GrafelModel::BuildAnalogPlot(stPlotData& plot, const stGraphInfo& g) {
  const int n = g.number;
  plot.Digital = 0;
  plot.GraphNo = n;
  plot.Rect = {g.left, g.top, g.right, g.bottom};
  plot.LineStyle = p_.L(Family::YLine, n);
  plot.LineWidth = p_.L(Family::YLnBor, n);
  plot.LineColor = TranslateColor(p_.L(Family::YLnCl, n));
  plot.Marker = p_.L(Family::YMaker, n);
  plot.DotMode = p_.L(Family::YDotCnnec, n);

  const double height = static_cast<double>(g.multiplier) * (g.bottom - g.top);
  const double M = g.physMax, m = g.physMin;
  double range;
  if (M >= 0 && m >= 0) range = g.divisor * M;
  else if (M > 0 || m > 0) range = (M - m) * g.divisor;
  else range = -m * g.divisor;
  // The per-graph bias applies only in display form 0.
  const int32_t bias = p_.DispForm == 0 ? p_.L(Family::YBias, n) : 0;
  if (RealTimeGaps()) ConvertAnalogRuns(plot, g, range, height, bias);
  else ConvertAnalog(plot, g, range, height, bias);
}

namespace {
// y of a raw value: zero-line y - trunc((v - offset) x H / R) - bias.
struct YMap {
  // y of the raw value 0 when offset is 0.
  int32_t zeroY;
  int32_t offset;
  double scale;  // H / R, or 0 for a flat line
  int32_t bias;
  // Example: zeroY 300, offset 0, scale 0.5, bias 10 and v 100 give 300 − 50 − 10 = 240; larger
  // values go up the screen.
  int32_t operator()(int32_t v) const {
    return zeroY - TruncToCoordinate((static_cast<double>(v) - offset) * scale) - bias;
  }
};

// Points converted and merged per column in one go: a part this large
// stays in the processor's cache between the two.
constexpr size_t kConvertPart = 4096;
// Lines of at least this many points are converted on threads of their
// own, when there is more than one; below it a thread costs more.
constexpr int32_t kConvertAheadFrom = 65536;

// The window's samples as points; a solid line is merged per column as it
// goes, as its draw would merge it.
template <class Samples>
void ConvertLine(const Samples& v, int32_t start, int32_t count, int32_t left, float xs, const YMap& y,
                 std::vector<DPoint>& points, std::vector<DPoint>* columns, int32_t* bottom) {
  // x counts from the run's start, which gives the same positions as SampleX when start is
  // visStart_.
  const auto* src = v.data() + start;
  const size_t n = static_cast<size_t>(count);
  size_t merged = 0;
  // points grows one part at a time, and each part is merged right after it is converted. merged
  // carries how far the merge has got, and the last part tells ReduceColumnsSoFar to finish.
  for (size_t from = 0; from < n; from += kConvertPart) {
    const size_t to = std::min(n, from + kConvertPart);
    points.resize(to);
    for (size_t k = from; k < to; ++k)
      points[k] = {left + TruncToCoordinate(static_cast<float>(k) * xs), y(RawValue(src[k]))};
    if (columns) merged = ReduceColumnsSoFar(points, merged, to == n, *columns, *bottom);
  }
}

// The plot's one piece in the memory taken for it: moved in, where a copy
// would leave the room behind and grow a fresh array point by point.
void OnePiece(stPlotData& plot, std::vector<DPoint>&& points) {
  // Any earlier pieces are dropped, so the plot is left with exactly this one.
  plot.Pieces.clear();
  plot.Pieces.push_back(PlotPiece{std::move(points)});
}

}  // namespace

// Takes one pool block sized to the visible count and sets the map's scale. Scale 0 means a zero
// range draws a flat line at zeroY − bias. The conversion itself is queued, capturing the plot by
// reference, so the record must stay in plots_ until RunPendingConversions runs it.
void GrafelModel::ConvertAnalog(stPlotData& plot, const stGraphInfo& g, double range, double height, int32_t bias) {
  if (visCount_ <= 0) return;
  OnePiece(plot, pointPool_.Take(static_cast<size_t>(visCount_)));
  plot.PieceCount = 1;
  const YMap y{g.zeroY, g.offset, range == 0 ? 0.0 : height / range, bias};
  const size_t record = static_cast<size_t>(&plot - plots_.data());
  ReducedLine* line = nullptr;
  // Only lines that are reduced on draw keep a merged record, and it is built during conversion.
  if (ReducedOnDraw(plot)) {
    reduced_[record].resize(1);
    line = &reduced_[record][0];
  }
  const SampleArray* samples = &data_.channels[static_cast<size_t>(g.channel - 1)].samples;
  pendingConversions_.push_back([this, &plot, line, samples, y, start = visStart_, count = visCount_,
                                 left = layout_.dataLeft, xs = axis_.xPerSample] {
    std::vector<DPoint>& points = plot.Pieces[0].points;
    WithSamples(*samples, [&](const auto& v) {
      if (!line) {
        ConvertLine(v, start, count, left, xs, y, points, nullptr, nullptr);
        return;
      }
      StartLine(*line, {});
      // INT32_MIN lets the first point's y set the line's greatest y.
      line->bottom = INT32_MIN;
      ConvertLine(v, start, count, left, xs, y, points, &line->columns, &line->bottom);
      // The address is taken only after ConvertLine has finished resizing, so it is the points'
      // final address.
      line->design = points.data();
      line->designCount = points.size();
      FinishMerge(*line);
    });
  });
}

// The queue is moved out and then cleared so it starts empty again. Jobs run on threads only when
// there are at least two and the window has at least 65536 samples; each job writes only its own
// record. Example: two graphs of 100000 samples run together, while one graph runs in turn.
void GrafelModel::RunPendingConversions() {
  std::vector<std::function<void()>> jobs = std::move(pendingConversions_);
  pendingConversions_.clear();
  if (jobs.size() > 1 && visCount_ >= kConvertAheadFrom) RunJobs(jobs.size(), [&](size_t j) { jobs[j](); });
  else
    for (const auto& job : jobs) job();
}

// The points of the pieces stand as they were merged, the appended ones
// aside: drawn, the piece appended to merges only those.
void GrafelModel::KeepMergedLines(const stPlotData& plot, std::vector<ReducedLine>&& lines, size_t growing,
                                  std::span<const DPoint> before) {
  // The merged lines become this record's, whatever happens below.
  std::vector<ReducedLine>& kept = reduced_[static_cast<size_t>(&plot - plots_.data())];
  kept = std::move(lines);
  if (growing >= kept.size() || growing >= plot.Pieces.size()) return;
  ReducedLine& line = kept[growing];
  const std::vector<DPoint>& points = plot.Pieces[growing].points;
  // Only the address and length of the earlier points are compared: their
  // memory may have moved with the piece's growth.
  const bool merged = line.design == before.data() && (line.designCount == before.size() ||
                                                       (line.grown && line.designCount < before.size()));
  // The line is repointed only if it was made for the growing piece as it stood and the piece has
  // not shrunk. Otherwise its design stays as it was.
  if (!merged || points.size() < before.size()) return;
  line.design = points.data();
  // Once set, grown stays set, so a line grown on an earlier poll is still recognised as grown.
  line.grown = line.grown || points.size() > before.size();
}

// Converts the visible window into pieces split at status gaps. It looks at no more samples than
// one axis width, so when SampleTime is positive the window is capped at w.
void GrafelModel::ConvertAnalogRuns(stPlotData& plot, const stGraphInfo& g, double range, double height,
                                    int32_t bias) {
  if (visCount_ <= 0) return;
  const int32_t w = p_.AxisXScale / p_.SampleTime + 1;
  const int32_t limit = PieceLimit();
  const YMap y{g.zeroY, g.offset, range == 0 ? 0.0 : height / range, bias};
  // end is the number of window samples that this conversion may look at.
  const int32_t end = std::min(visCount_, w);
  const SampleArray& array = data_.channels[static_cast<size_t>(g.channel - 1)].samples;
  ConvertedRuns& last = convertedRuns_[static_cast<size_t>(g.number - 1)];
  ConvertedRuns placed;
  placed.channel = g.channel;
  placed.type = static_cast<int32_t>(array.index());
  placed.visStart = visStart_;
  placed.limit = limit;
  placed.dataLeft = layout_.dataLeft;
  placed.xPerSample = axis_.xPerSample;
  placed.zeroY = y.zeroY;
  placed.offset = y.offset;
  placed.bias = y.bias;
  placed.scale = y.scale;
  plot.PieceCount = 1;
  bool resumed = false;
  WithSamples(array, [&](const auto& v) {
    using Sample = typename std::decay_t<decltype(v)>::value_type;
    const auto size = static_cast<int64_t>(v.size());
    // The samples from..to of the window that exist, as bytes.
    const auto bytesOf = [&](int32_t from, int32_t to) {
      // Clamped to the samples that exist. For example, with visStart_ 0, done 50 and size 40,
      // only the first 40 samples' bytes are compared and stored.
      const int64_t first = std::clamp<int64_t>(static_cast<int64_t>(visStart_) + from, 0, size);
      const int64_t last = std::clamp<int64_t>(static_cast<int64_t>(visStart_) + to, 0, size);
      return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(v.data() + first),
                                      static_cast<size_t>(last - first) * sizeof(Sample));
    };
    const auto statusOf = [&](int32_t from, int32_t to) {
      return std::span<const uint16_t>(data_.status.data() + visStart_ + from, static_cast<size_t>(to - from));
    };
    // Resuming needs all of the following: the record handed back by FreePlot (plotRecord < 0),
    // the same channel, sample type and placement, no more samples looked at than end, and
    // byte-for-byte the same samples and status words as before. Anything else converts from the
    // start.
    resumed = last.valid && last.plotRecord < 0 && !last.pieces.empty() && last.channel == placed.channel &&
              last.type == placed.type &&
              last.visStart == placed.visStart && last.dataLeft == placed.dataLeft &&
              // The piece limit grows with the window until it is full: it
              // only matters where it ended the last conversion, or where it
              // would now end it sooner.
              (last.stopped ? last.limit == placed.limit : last.pieceCount < placed.limit) &&
              last.xPerSample == placed.xPerSample && last.zeroY == placed.zeroY && last.offset == placed.offset &&
              last.bias == placed.bias && last.scale == placed.scale && last.done <= end &&
              std::ranges::equal(bytesOf(0, last.done), last.sampleBytes) &&
              std::ranges::equal(statusOf(0, last.done), last.status);
    int32_t k = 0, appended = 0;
    bool stopped = false;
    // The piece the new points go on with, as it was.
    size_t growing = 0;
    std::span<const DPoint> before;
    if (resumed) {
      // The plot takes back its earlier pieces and continues from sample done, inside the run it
      // left open.
      plot.Pieces = std::move(last.pieces);
      plot.PieceCount = last.pieceCount;
      k = last.done;
      appended = last.appended;
      stopped = last.stopped;
      growing = plot.Pieces.size() - 1;
      before = plot.Pieces.back().points;
      // Room for every sample still to come is reserved in the piece being appended to.
      plot.Pieces.back().points.reserve(plot.Pieces.back().points.size() + static_cast<size_t>(end - k));
    } else {
      // A following trace builds this every poll: the points of one piece
      // go into one block, taken once.
      OnePiece(plot, pointPool_.Take(static_cast<size_t>(end)));
    }
    for (; k < end && !stopped; ++k) {
      const int64_t index = static_cast<int64_t>(visStart_) + k;
      // Status is read by window position even for samples outside the array; those are skipped
      // without being appended.
      if (data_.status[static_cast<size_t>(index)] == 0) {
        if (index >= 0 && index < size) {
          plot.Pieces.back().points.push_back({SampleX(index), y(RawValue(v[static_cast<size_t>(index)]))});
          ++appended;
        }
        continue;
      }
      // A gap with no points since the last gap has nothing to end.
      if (appended == 0) continue;
      // Reaching the limit stops the conversion for good. The resume check then demands the same
      // limit, because the stop depends on it.
      if (plot.PieceCount >= limit) {
        stopped = true;
        break;
      }
      // Example: statuses 0 0 1 0 1 0 0 give two pieces of two points each. The lone point between
      // the gaps is cleared and its piece reused.
      if (plot.Pieces.back().points.size() > 1) {
        plot.Pieces.emplace_back();
        ++plot.PieceCount;
      } else {
        plot.Pieces.back().points.clear();  // a lone point is no line: its piece is reused
      }
      appended = 0;
    }
    if (resumed) KeepMergedLines(plot, std::move(last.reduced), growing, before);
    // Only the samples between the last done and k are appended to the saved bytes and status, so
    // the copy grows by what this poll looked at.
    const int32_t lookedAt = resumed ? last.done : 0;
    placed.done = k;
    placed.appended = appended;
    placed.stopped = stopped;
    placed.plotRecord = static_cast<int32_t>(&plot - plots_.data());
    placed.pieceCount = plot.PieceCount;
    if (resumed) {
      placed.sampleBytes = std::move(last.sampleBytes);
      placed.status = std::move(last.status);
    }
    const auto newBytes = bytesOf(lookedAt, k);
    placed.sampleBytes.insert(placed.sampleBytes.end(), newBytes.begin(), newBytes.end());
    const auto newStatus = statusOf(lookedAt, k);
    placed.status.insert(placed.status.end(), newStatus.begin(), newStatus.end());
    placed.valid = true;
  });
  if (!resumed && plot.Pieces.empty()) plot.Pieces.assign(1, PlotPiece{});
  // When not resumed, the earlier conversion's pieces are returned to the pool.
  for (PlotPiece& piece : last.pieces) pointPool_.Give(std::move(piece.points));
  // The new record replaces the old one; its plotRecord marks this record as holding the pieces.
  last = std::move(placed);
}

// Returns with the record still in use but empty when there are no visible samples, when lane A is
// missing, or when lane B is needed and missing.
void GrafelModel::BuildDigitalPlot(stPlotData& plot, int s, int graphNo, const DRect& lane) {
  const DigitalLane& a = data_.dg[static_cast<size_t>(s - 1)];
  const DigitalLane& bLane = data_.grg[static_cast<size_t>(s - 1)];
  if (visCount_ <= 0 || !a.exists || (p_.GrigeEnable != 0 && !bLane.exists)) return;
  plot.Digital = 1;
  plot.GraphNo = graphNo;
  plot.Rect = lane;
  plot.LineStyle = p_.L(Family::YLine, graphNo);
  plot.LineWidth = p_.L(Family::YLnBor, graphNo);
  plot.LineColor = graphNo >= 1 && graphNo <= kGraphCount ? TranslateColor(p_.L(Family::YLnCl, graphNo)) : 0;

  // Runs of samples to convert, as first and last sample index.
  std::vector<std::pair<int64_t, int64_t>> runs;
  const int64_t first = visStart_;
  const int64_t last = static_cast<int64_t>(visStart_) + visCount_ - 1;
  // Runs are maximal stretches of status-0 samples, at least two samples long, up to the piece
  // limit. Example: statuses 0 0 1 0 1 0 at 10..15 give the single run 10..11; the lone samples 13
  // and 15 are dropped.
  if (RealTimeGaps()) {
    const size_t limit = static_cast<size_t>(PieceLimit());
    int64_t runStart = -1;
    for (int64_t i = first; i <= last + 1; ++i) {
      const bool valid = i <= last && data_.status[static_cast<size_t>(i)] == 0;
      if (valid) {
        if (runStart < 0) runStart = i;
        continue;
      }
      if (runStart >= 0 && i - 1 > runStart) {
        runs.emplace_back(runStart, i - 1);
        if (runs.size() >= limit) break;
      }
      runStart = -1;
    }
  } else {
    // Without gaps the whole window is one run.
    runs.emplace_back(first, last);
  }
  const auto& A = a.bytes;
  const auto& B = bLane.bytes;
  const auto x = [&](int64_t k) { return SampleX(k); };
  // Half the visible count caps each list of boxes.
  const size_t boxRoom = static_cast<size_t>(visCount_ / 2);

  // Lane-B boxes.
  if (p_.GrigeEnable != 0) {
    plot.GrigeMode = 1;
    for (const auto& [f, l] : runs) {
      bool prev = false;  // the first sample of a run counts as 0
      for (int64_t k = f + 1; k <= l; ++k) {
        const bool cur = B[static_cast<size_t>(k)] != 0;
        if (cur && !prev) {
          const int32_t left = x(k - 1);
          if (left >= lane.right || plot.GrigeRects.size() >= boxRoom) break;
          DRect box{left, lane.top, x(k), lane.bottom};
          const bool clipped = box.right >= lane.right;
          if (clipped) box.right = lane.right;
          plot.GrigeRects.push_back(box);
          if (clipped) break;
        } else if (cur && prev && !plot.GrigeRects.empty()) {
          DRect& box = plot.GrigeRects.back();
          box.right = x(k);
          if (box.right >= lane.right) {
            box.right = lane.right;
            break;
          }
        }
        prev = cur;
      }
    }
    plot.GrigeRectCount = static_cast<int32_t>(plot.GrigeRects.size());
    plot.PatternFill = p_.GrdRtp;
  }

  plot.LabelMode = p_.DchLabel;
  if (plot.LabelMode != 0) {
    // State boxes: value 1 makes high boxes, value 0 low boxes.
    const auto boxes = [&](std::vector<DRect>& out, uint8_t value) {
      for (const auto& [f, l] : runs) {
        if (p_.GrigeEnable == 0) {
          bool prevMatch = false;  // before the run: 0 for high boxes, 1 for low boxes
          for (int64_t k = f; k < l; ++k) {
            const bool match = A[static_cast<size_t>(k)] == value;
            if (match && prevMatch && !out.empty()) {
              DRect& box = out.back();
              box.right = x(k + 1);
              if (box.right >= lane.right) {
                box.right = lane.right;
                break;
              }
            } else if (match) {
              const int32_t left = x(k);
              if (left >= lane.right || out.size() >= boxRoom) break;
              DRect box{left, lane.top, x(k + 1), lane.bottom};
              const bool clipped = box.right >= lane.right;
              if (clipped) box.right = lane.right;
              out.push_back(box);
              if (clipped) break;
            }
            prevMatch = match;
          }
        } else {
          bool pending = A[static_cast<size_t>(f)] == value;
          for (int64_t k = f + 1; k <= l; ++k) {
            const bool laneB = B[static_cast<size_t>(k)] != 0;
            const bool before = A[static_cast<size_t>(k - 1)] == value;
            const bool now = A[static_cast<size_t>(k)] == value;
            if (!laneB && before) {
              if ((pending || out.empty()) && out.size() < boxRoom) {
                out.push_back(DRect{x(k - 1), lane.top, x(k), lane.bottom});
                pending = false;
              } else if (!out.empty()) {
                out.back().right = x(k);
              }
            } else if (!laneB && now) {
              pending = true;
            } else if (laneB) {
              pending = now;
            }
          }
        }
      }
    };
    boxes(plot.HighRects, 1);
    boxes(plot.LowRects, 0);
    plot.HighRectCount = static_cast<int32_t>(plot.HighRects.size());
    plot.LowRectCount = static_cast<int32_t>(plot.LowRects.size());
    plot.HighLabel = GetHighLabel(s);
    plot.LowLabel = GetLowLabel(s);
    plot.HighColor = s >= 1 && s <= kDigitalSignalCount ? TranslateColor(p_.L(Family::DchColorH, s)) : kDefaultHighColor;
    plot.LowColor = s >= 1 && s <= kDigitalSignalCount ? TranslateColor(p_.L(Family::DchColorL, s)) : kDefaultLowColor;
    // A plot in label mode gets boxes and no waveform.
    return;
  }

  // Waveform.
  plot.HighLine = p_.HlblSH;
  if (plot.HighLine != 0) {
    for (const auto& [f, l] : runs) {
      int64_t begin = -1;
      for (int64_t k = f; k <= l + 1; ++k) {
        const bool high = k <= l && A[static_cast<size_t>(k)] != 0;
        if (high && begin < 0) begin = k;
        if (!high && begin >= 0) {
          plot.HighPoints.push_back({x(begin), lane.top});
          plot.HighPoints.push_back({x(k - 1), lane.top});
          begin = -1;
        }
      }
    }
    plot.HighPointCount = static_cast<int32_t>(plot.HighPoints.size());
  }
  for (const auto& [f, l] : runs) {
    // A run of n samples needs at most 2n − 1 points. Example: 3 alternating samples give a flat
    // end and a step for each change, 5 points.
    PlotPiece piece{pointPool_.Take(static_cast<size_t>(2 * (l - f + 1) - 1))};
    const auto level = [&](int64_t k) { return A[static_cast<size_t>(k)] != 0 ? lane.top : lane.bottom; };
    const int32_t x0 = x(f);
    if (x0 <= lane.right) {
      piece.points.push_back({x0, level(f)});
      // While the level holds, the last flat point is moved right instead of a new one being
      // added, so a long constant stretch stays one segment.
      bool lastIsCorner = true;  // the first point or a step point
      if (x0 < lane.right) {
        for (int64_t k = f + 1; k <= l; ++k) {
          int32_t xk = x(k);
          const bool clipped = xk > lane.right;
          if (clipped) xk = lane.right;
          const int32_t y = level(k - 1);
          if (lastIsCorner) {
            piece.points.push_back({xk, y});
            lastIsCorner = false;
          } else {
            piece.points.back().x = xk;
          }
          // Points past the lane's right edge are clipped to it and end the piece.
          if (clipped) break;
          if ((A[static_cast<size_t>(k)] != 0) != (A[static_cast<size_t>(k - 1)] != 0)) {
            piece.points.push_back({xk, level(k)});
            lastIsCorner = true;
            if (xk == lane.right) break;
          }
        }
      }
    }
    // A run that starts right of the lane still adds an empty piece, so there is one piece per
    // run.
    plot.Pieces.push_back(std::move(piece));
  }
  plot.PieceCount = static_cast<int32_t>(plot.Pieces.size());
}

void GrafelModel::BuildTrgMark() {
  // TraceDatOut was set by SetVisibleCount, so the mark is shown only for a trigger sample inside
  // the visible window.
  if (!(visStart_ <= p_.TrgPntX && p_.TrgPntX < p_.TraceDatOut)) {
    trg_.Shown = 0;
    return;
  }
  trg_.Shown = 1;
  const int32_t X = SampleX(p_.TrgPntX);
  if (p_.DispForm == 0) trg_.Line = {DPoint{X, layout_.lineTop}, DPoint{X, layout_.lineBottom}};
  else trg_.Line = {DPoint{X, 0}, DPoint{X, layout_.graphAreaHeight}};
  trg_.MarkCount = 0;
  const int32_t s = p_.TrgPntSize;
  const int32_t lineTop = trg_.Line[0].y;
  // The lowest top that still keeps a triangle above the line's bottom. Example: s 2 gives
  // triangles 12 high and 12 wide; a line from 50 to 300 puts lowestTop at 288.
  const int32_t lowestTop = std::max(lineTop, trg_.Line[1].y - (4 * s + 4));
  const auto mark = [&](int32_t y) {
    // Marks beyond kMaxTriggerMarks are dropped.
    if (trg_.MarkCount >= kMaxTriggerMarks) return;
    // A graph placed partly above (or below) the graph area still has its
    // mark on the trigger line: hanging from the area's edge, where it is
    // seen, and not outside it, where a window cuts it off and a printed
    // page would show it apart from the graph.
    y = std::clamp(y, lineTop, lowestTop);
    trg_.Marks[static_cast<size_t>(trg_.MarkCount++)] = {DPoint{X - (2 * s + 2), y}, DPoint{X + (2 * s + 2), y},
                                                          DPoint{X, y + 4 * s + 4}};
  };
  for (const stGraphInfo& g : graphs_) {
    if (!g.hasContent) continue;
    if (!g.digital) {
      // An analog graph gets a mark at its top when its channel is the trigger channel.
      if (g.channel == p_.TrgANCh) mark(g.top);
      continue;
    }
    for (int sig = 1; sig <= kDigitalSignalCount; ++sig) {
      // A digital signal gets a mark at the top of its lane when it is marked in the graph and its
      // TrgDMak is set. The lane is found through plotOwners, which BuildPlot filled just before.
      if (!g.digitalMarks[static_cast<size_t>(sig - 1)] || p_.L(Family::TrgDMak, sig) == 0) continue;
      for (int k = 0; k < kPlotRecordCount; ++k) {
        if (g.plotOwners[static_cast<size_t>(k)] == sig) {
          mark(plots_[static_cast<size_t>(k)].Rect.top);
          break;
        }
      }
    }
  }
}

// Graph numbers outside 1..kGraphCount are ignored. Every record owned by the graph is freed; an
// owner value is a graph or signal number, never 0. drawn is then cleared so that BuildPlot skips
// this graph.
void GrafelModel::EraseGraphPlot(int n) {
  if (n < 1 || n > kGraphCount) return;
  stGraphInfo& g = graphs_[static_cast<size_t>(n - 1)];
  if (!g.hasContent) return;
  for (int k = 0; k < kPlotRecordCount; ++k)
    if (g.plotOwners[static_cast<size_t>(k)] != 0) FreePlot(plots_[static_cast<size_t>(k)]);
  g.drawn = 0;
}

}  // namespace grafel
