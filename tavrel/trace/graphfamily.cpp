/*
 * Reaches the graph control's numbered property families by name and number rather than through
 * the typed members. GraphFamilyId expands the control's property table into one comparison per
 * numbered entry. IdOf turns an unknown member into the same exception a failing dispatch call
 * raises. The Get and Set helpers each send one call through CGrafel::GrafelDispatch. The
 * remaining helpers combine such calls: trigger marks, line styles, and a vertical fit whose
 * results are written back into the wave settings.
 */
#include "trace/graphfamily.h"

#include "trace/core/graphwindow.h"
#include "trace/core/triggersource.h"

namespace trace {

int32_t GraphFamilyId(std::string_view family, int number) {
// Each table row becomes one if statement, and the first row matching both the number and the
// stringized family wins. Rows with Number 0 never match. For example, ("YBias", 3) returns the
// DispId of the row declared with family YBias and number 3.
#define GRAFEL_PROPERTY(Type, Name, DispId, Default, Family, Number) \
  if (Number != 0 && number == Number && family == #Family) return DispId;
#include "grafel/grafel_properties.def"
#undef GRAFEL_PROPERTY
  return -1;
}

namespace {

int32_t IdOf(std::string_view family, int number) {
  const int32_t id = GraphFamilyId(family, number);
  constexpr auto kMemberNotFound = static_cast<platform::dispatch::HRESULT>(0x80020003);
  // An unknown family or number throws here, so id -1 is never sent to the control.
  if (id < 0) throw platform::dispatch::DispatchException(kMemberNotFound, id);
  return id;
}

}  // namespace

void SetGraphLong(CGrafel& graph, std::string_view family, int number, int32_t value) {
  grafel::wrap::PutLong(graph.GrafelDispatch(), IdOf(family, number), value);
}

int32_t GetGraphLong(CGrafel& graph, std::string_view family, int number) {
  return grafel::wrap::GetLong(graph.GrafelDispatch(), IdOf(family, number));
}

void SetGraphBool(CGrafel& graph, std::string_view family, int number, bool value) {
  // The bool is passed to the control as its TRUE/FALSE integer form.
  grafel::wrap::PutBool(graph.GrafelDispatch(), IdOf(family, number), value ? TRUE : FALSE);
}

void SetGraphFloat(CGrafel& graph, std::string_view family, int number, float value) {
  grafel::wrap::PutFloat(graph.GrafelDispatch(), IdOf(family, number), value);
}

float GetGraphFloat(CGrafel& graph, std::string_view family, int number) {
  return grafel::wrap::GetFloat(graph.GrafelDispatch(), IdOf(family, number));
}

void SetGraphText(CGrafel& graph, std::string_view family, int number, const std::string& text) {
  grafel::wrap::PutText(graph.GrafelDispatch(), IdOf(family, number), text.c_str());
}

void SetTriggerMarks(CGrafel& graph, const stWaveSetting& setting, int analogChannel) {
  // The analog trigger channel is set first. Digital mark m (1..kSlotCount) then takes marks[m -
  // 1], so mark 1 reads marks[0].
  graph.SetTrgANCh(analogChannel);
  const std::array<bool, kSlotCount> marks = DigitalTriggerMarks(setting, analogChannel);
  for (int m = 1; m <= kSlotCount; ++m) SetGraphBool(graph, "TrgDMak", m, marks[static_cast<size_t>(m - 1)]);
}

void ApplyGraphLineStyles(CGrafel& graph, const stLineStyle* styles) {
  // The two grid styles come from the kLineStyleXYGrid and kLineStyleAuxGrid entries, and channel
  // line n takes styles[n - 1]. The array must therefore reach all of these indices.
  graph.SetAxisLine(styles[kLineStyleXYGrid].penKind);
  graph.SetAxisBorder(styles[kLineStyleXYGrid].thickness);
  graph.SetAxisColor(static_cast<grafel::OLE_COLOR>(styles[kLineStyleXYGrid].color));
  graph.SetSubXAxisLn(styles[kLineStyleAuxGrid].penKind);
  graph.SetSubXAxisBo(styles[kLineStyleAuxGrid].thickness);
  graph.SetSubXAxisCl(static_cast<grafel::OLE_COLOR>(styles[kLineStyleAuxGrid].color));
  for (int n = 1; n <= kSlotCount; ++n) {
    SetGraphLong(graph, "YLine", n, styles[n - 1].penKind);
    SetGraphLong(graph, "YLnBor", n, styles[n - 1].thickness);
    SetGraphLong(graph, "YLnCl", n, static_cast<int32_t>(styles[n - 1].color));
  }
}

void FitGraphVertically(CGrafel& graph, stWaveSetting& wave, const std::function<bool(int slot, SignalInfo*)>& signalOf,
                        const std::function<void(int slot, int reduce)>& applyRange) {
  // The graph computes the fit itself; the loop then reads back its bias and amplitude. Zoom is
  // stored as amplitude minus 1, the inverse of the +1 used when zoom is sent, so amplitude 3
  // becomes nZoom 2.
  graph.FuncGrpYGraphAdjust();
  for (int n = 1; n <= kSlotCount; ++n) {
    wave.nYPos[n - 1] = static_cast<int16_t>(GetGraphLong(graph, "YBias", n));
    wave.nZoom[n - 1] = static_cast<int16_t>(GetGraphLong(graph, "YAmplitude", n) - 1);
  }
  for (int slot = 0; slot < kAnalogCount; ++slot) {
    SignalInfo signal;
    // Only analog slots with a known signal get a new reduction. Other slots keep the value they
    // had.
    if (wave.nChKind[slot] != kSlotAnalog || !signalOf(slot, &signal)) continue;
    const int reduce = ReductionOfFit(GetGraphFloat(graph, "AxisYPScale", slot + 1),
                                      GetGraphFloat(graph, "AxisYNScale", slot + 1), signal.scaleMax, signal.scaleMin);
    wave.nYReduce[slot] = static_cast<int16_t>(reduce);
    // The range shown becomes the one the stored reduction stands for, computed from the signal's
    // full range, rather than the exact fitted scales read above.
    applyRange(slot, reduce);
  }
}

}  // namespace trace
