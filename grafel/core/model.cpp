// Construction, the dispatch interface, persistence and the methods.
#include "model.h"

#include <algorithm>
#include <cmath>

namespace grafel {

namespace {

using pd::InvokeKind;
using pd::MemberInfo;
using pd::MemberKind;
using pd::ParamInfo;
using pd::Variant;
using pd::VarType;

// Colours travel as 32-bit integers; the fallback covers values outside the enum.
VarType VarTypeOf(PropType type) {
  switch (type) {
    case PropType::Text: return VarType::Bstr;
    case PropType::Bool: return VarType::Bool;
    case PropType::Float: return VarType::R4;
    case PropType::Long:
    case PropType::Color: return VarType::I4;
  }
  return VarType::I4;
}

const char* TypeNameOf(PropType type) {
  switch (type) {
    case PropType::Text: return "BSTR";
    case PropType::Long: return "long";
    case PropType::Bool: return "BOOL";
    case PropType::Color: return "OLE_COLOR";
    case PropType::Float: return "float";
  }
  return "long";
}

// A value already of the property's own type into its member.
void Store(GrafelProperties& props, const PropertyInfo& p, const Variant& value) {
  switch (p.type) {
    case PropType::Text: props.*(p.textMember) = value.bstr(); break;
    case PropType::Float: props.*(p.floatMember) = value.r4(); break;
    // Flags are kept as 0 or 1 in a long member.
    case PropType::Bool: props.*(p.longMember) = value.boolean() ? 1 : 0; break;
    case PropType::Long:
    case PropType::Color: props.*(p.longMember) = value.i4(); break;
  }
}

MemberInfo PropertyMember(int32_t id, const char* name, PropType type) {
  return MemberInfo{id, name, MemberKind::Property, VarTypeOf(type), TypeNameOf(type), {}};
}

// The result type name is "void" only for an empty result, "long" otherwise.
MemberInfo Method(int32_t id, const char* name, std::vector<ParamInfo> params, VarType result = VarType::I4) {
  return MemberInfo{id, name, MemberKind::Method, result, result == VarType::Empty ? "void" : "long",
                    std::move(params)};
}

// Members in order: table properties, the extra properties of the definition file, then the
// methods.
std::vector<MemberInfo> DispatchMembers() {
  std::vector<MemberInfo> members;
  for (const PropertyInfo& p : AllProperties()) members.push_back(PropertyMember(p.dispid, p.name, p.type));
// The definition file expands this once per entry, each adding one property member.
#define GRAFEL_EXTRA_PROPERTY(Type, Name, DispId) members.push_back(PropertyMember(DispId, #Name, PropType::Type));
#include "grafel/grafel_properties.def"
  const ParamInfo cursor{"nCursor", VarType::I4};
  const ParamInfo offset{"nOffset", VarType::I4};
  members.push_back(Method(DISPID_FuncGrpRsize, "FuncGrpRsize", {}));
  // CallMethod passes on only pStatus, the fifth parameter.
  members.push_back(Method(DISPID_FuncGrpMakeBM, "FuncGrpMakeBM",
                           {{"szObjectName", VarType::Bstr},
                            {"nBMWrite", VarType::I4},
                            {"pBitMap", VarType::Bstr},
                            {"szBitMap", VarType::Bstr},
                            {"pStatus", VarType::ByRefI4}}));
  members.push_back(
      Method(DISPID_FuncGrpPrint, "FuncGrpPrint", {{"szObjectName", VarType::Bstr}, {"pStatus", VarType::ByRefI4}}));
  members.push_back(Method(DISPID_FuncGrpDraw, "FuncGrpDraw", {{"nDispFlag", VarType::I4}}));
  members.push_back(Method(DISPID_FuncGrpRealRflash, "FuncGrpRealRflash", {}));
  members.push_back(Method(DISPID_FuncGrpCurMove, "FuncGrpCurMove", {cursor, offset}));
  members.push_back(Method(DISPID_FuncGrpErase, "FuncGrpErase", {{"nGraph", VarType::I4}}));
  members.push_back(Method(DISPID_FuncGrpXMove, "FuncGrpXMove", {{"nOffset", VarType::I4}, {"nSet", VarType::I4}}));
  members.push_back(Method(DISPID_FuncGrpYGraphAdjust, "FuncGrpYGraphAdjust", {}));
  members.push_back(Method(DISPID_FuncGrpGraphIchiReset, "FuncGrpGraphIchiReset", {{"nCh", VarType::I4}}));
  members.push_back(Method(DISPID_FuncGrpCurMoveB, "FuncGrpCurMoveB", {cursor, offset}));
  members.push_back(Method(DISPID_FuncGrpYkCurMove, "FuncGrpYkCurMove", {cursor, offset}));
  members.push_back(Method(DISPID_FuncGrpYkCurMoveB, "FuncGrpYkCurMoveB", {cursor, offset}));
  members.push_back(Method(DISPID_AboutBox, "AboutBox", {}, VarType::Empty));
  return members;
}

// DblClick takes no parameters; the three mouse events share button, shift and coordinate
// parameters.
std::vector<MemberInfo> EventMembers() {
  auto mouse = [](int32_t id, const char* name) {
    return MemberInfo{id,
                      name,
                      MemberKind::Method,
                      VarType::Empty,
                      "void",
                      {{"Button", VarType::I4}, {"Shift", VarType::I4}, {"x", VarType::I4}, {"y", VarType::I4}}};
  };
  return {MemberInfo{DISPID_DblClick, "DblClick", MemberKind::Method, VarType::Empty, "void", {}},
          mouse(DISPID_MouseDown, "MouseDown"), mouse(DISPID_MouseMove, "MouseMove"), mouse(DISPID_MouseUp, "MouseUp")};
}

// The persistence version: major 1, minor 0.
constexpr int32_t kPersistVersion = (1 << 16) | 0;
constexpr const char* kVersionEntry = "_Version";
constexpr const char* kBackColorEntry = "BackColor";

}  // namespace

// Built once on the first call and shared afterwards.
const pd::TypeInfo& GrafelModel::DispatchTypeInfo() {
  static const pd::TypeInfo info(kDispatchName, *pd::Guid::Parse(kDispatchIid), DispatchMembers());
  return info;
}

const pd::TypeInfo& GrafelModel::EventTypeInfo() {
  static const pd::TypeInfo info(kEventsName, *pd::Guid::Parse(kEventsIid), EventMembers());
  return info;
}

GrafelModel::GrafelModel(ControlSite* site, const std::string& moduleFolder, int32_t ambientBackColor)
    : site_(site ? site : &nullSite_), backColor_(ambientBackColor), ambientBackColor_(ambientBackColor) {
  // Graphs are numbered 1 to kGraphCount in array order, which the layout loops rely on.
  for (int i = 0; i < kGraphCount; ++i) graphs_[static_cast<size_t>(i)].number = i + 1;
  layout_.labelEdge = kLeftMargin;
  LoadUnitNames(moduleFolder);
}

void GrafelModel::SetContainerRect(const DRect& rect) {
  // Hidari and Ue get the left and top, Haba and Takasa the width and height; FuncGrpRsize
  // rebuilds the rectangle from them.
  p_.Hidari = rect.left;
  p_.Ue = rect.top;
  p_.Haba = rect.right - rect.left;
  p_.Takasa = rect.bottom - rect.top;
}

void GrafelModel::OnSetObjectRects(const DRect& rect) { SetContainerRect(rect); }

void GrafelModel::OnSpaceKey(bool autoRepeat) {
  // Only the column layout with IndexCtl set and a non-empty order reacts; key repeats are
  // ignored.
  if (autoRepeat || p_.DispForm != 0 || p_.IndexCtl == 0 || order_.empty()) return;
  auto select = [&](int32_t pos, int32_t flag) {
    int32_t n = order_[static_cast<size_t>(pos)];
    if (n >= 1 && n <= kGraphCount) graphs_[static_cast<size_t>(n - 1)].selected = flag;
  };
  select(orderPos_, 0);
  // Cycles: with orderLast_ 2 the position runs 0, 1, 2, 0. Entries outside 1..kGraphCount select
  // nothing.
  orderPos_ = orderPos_ >= orderLast_ ? 0 : orderPos_ + 1;
  select(orderPos_, 1);
  RepaintAll();
}

// --- Dispatch -------------------------------------------------------------

pd::HRESULT GrafelModel::Invoke(pd::DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result) {
  const MemberInfo* member = nullptr;
  // CheckCall checks the id, kind and arguments and yields the member; methods go to CallMethod
  // whatever the kind, and a put stores args[0].
  pd::HRESULT hr = DispatchTypeInfo().CheckCall(id, kind, args, &member);
  if (pd::Failed(hr)) return hr;
  if (member->kind == MemberKind::Method) return CallMethod(id, args, result);
  if (kind == InvokeKind::PropertyGet) {
    Variant value;
    hr = GetMember(id, value);
    if (pd::Succeeded(hr) && result) *result = std::move(value);
    return hr;
  }
  return PutMember(id, args[0]);
}

pd::HRESULT GrafelModel::Put(pd::DISPID id, const Variant& value) {
  // Copied because Invoke takes a mutable span.
  Variant arg = value;
  return Invoke(id, InvokeKind::PropertyPut, std::span<Variant>(&arg, 1), nullptr);
}

Variant GrafelModel::Get(pd::DISPID id) {
  Variant out;
  // A failing get is not reported; the caller receives a default-constructed Variant.
  Invoke(id, InvokeKind::PropertyGet, {}, &out);
  return out;
}

pd::HRESULT GrafelModel::GetMember(pd::DISPID id, Variant& out) const {
  // These three live outside the property table and are answered first.
  switch (id) {
    case DISPID_Zoom: out = Variant::Bool(zoom_ != 0); return pd::S_OK;
    case DISPID_MinZoomWidth: out = Variant::I4(minZoomWidth_); return pd::S_OK;
    case DISPID_BackColor: out = Variant::I4(backColor_); return pd::S_OK;
    default: break;
  }
  const PropertyInfo* p = FindProperty(id);
  if (!p) return pd::DISP_E_MEMBERNOTFOUND;
  switch (p->type) {
    case PropType::Text: out = Variant::Bstr(p_.*(p->textMember)); break;
    case PropType::Float: out = Variant::R4(p_.*(p->floatMember)); break;
    case PropType::Bool: out = Variant::Bool(p_.*(p->longMember) != 0); break;
    case PropType::Long:
    case PropType::Color: out = Variant::I4(p_.*(p->longMember)); break;
  }
  return pd::S_OK;
}

pd::HRESULT GrafelModel::PutMember(pd::DISPID id, const Variant& value) {
  switch (id) {
    // These writes count as appearance changes, forcing the next refresh to repaint everything.
    case DISPID_Zoom: zoom_ = value.boolean() ? 1 : 0; modified_ = true; ++appearanceWrites_; return pd::S_OK;
    case DISPID_MinZoomWidth: minZoomWidth_ = value.i4(); modified_ = true; ++appearanceWrites_; return pd::S_OK;
    case DISPID_BackColor: backColor_ = value.i4(); modified_ = true; ++appearanceWrites_; return pd::S_OK;
    default: break;
  }
  const PropertyInfo* p = FindProperty(id);
  if (!p) return pd::DISP_E_MEMBERNOTFOUND;
  Store(p_, *p, value);
  // The writes that do more than store.
  switch (id) {
    // Version reverts to kVersionText whatever was written.
    case DISPID_Version: p_.Version = kVersionText; break;
    case DISPID_MouseCursol: site_->SetWindowCursor(p_.MouseCursol != 0); break;
    // Writing SubXAxisWd also resets SubXAxisWdNow to it.
    case DISPID_SubXAxisWd: p_.SubXAxisWdNow = p_.SubXAxisWd; break;
    default: break;
  }
  // Every poll of a following trace writes these two.
  if (id != DISPID_TraceSTCnt && id != DISPID_CursolXdat) ++appearanceWrites_;
  // modified_ is set even for the two polled writes; only appearanceWrites_, which OnlyNewSamples
  // compares, skips them.
  modified_ = true;
  return pd::S_OK;
}

pd::HRESULT GrafelModel::CallMethod(pd::DISPID id, std::span<Variant> args, Variant* result) {
  auto arg = [&](size_t i) { return args[i].i4(); };
  int32_t r = kResultOk;
  switch (id) {
    case DISPID_FuncGrpRsize: r = FuncGrpRsize(); break;
    // These two receive only their by-reference status argument.
    case DISPID_FuncGrpMakeBM: r = FuncGrpMakeBM(args[4].byrefI4()); break;
    case DISPID_FuncGrpPrint: r = FuncGrpPrint(args[1].byrefI4()); break;
    case DISPID_FuncGrpDraw: r = FuncGrpDraw(arg(0)); break;
    case DISPID_FuncGrpRealRflash: r = FuncGrpRealRflash(); break;
    case DISPID_FuncGrpCurMove: r = FuncGrpCurMove(arg(0), arg(1)); break;
    case DISPID_FuncGrpErase: r = FuncGrpErase(arg(0)); break;
    case DISPID_FuncGrpXMove: r = FuncGrpXMove(arg(0), arg(1)); break;
    case DISPID_FuncGrpYGraphAdjust: r = FuncGrpYGraphAdjust(); break;
    case DISPID_FuncGrpGraphIchiReset: r = FuncGrpGraphIchiReset(arg(0)); break;
    case DISPID_FuncGrpCurMoveB: r = FuncGrpCurMoveB(arg(0), arg(1)); break;
    case DISPID_FuncGrpYkCurMove: r = FuncGrpYkCurMove(arg(0), arg(1)); break;
    case DISPID_FuncGrpYkCurMoveB: r = FuncGrpYkCurMoveB(arg(0), arg(1)); break;
    case DISPID_AboutBox:
      AboutBox();
      return pd::S_OK;
    default: return pd::DISP_E_MEMBERNOTFOUND;
  }
  // The method's code goes back as an I4; the dispatch call itself succeeds.
  if (result) *result = Variant::I4(r);
  return pd::S_OK;
}

// --- Persistence ----------------------------------------------------------

void GrafelModel::ResetState() {
  // painted_ is invalidated so the next refresh cannot be partial.
  for (const PropertyInfo& p : AllProperties()) ResetProperty(p_, p);
  backColor_ = ambientBackColor_;
  modified_ = false;
  painted_.valid = false;
}

pd::HRESULT GrafelModel::Load(const pd::PropertyBag& bag) {
  painted_.valid = false;
  Variant version;
  // Older versions load the same way; the entry only has to be readable.
  bag.Read(kVersionEntry, VarType::I4, version);
  Variant value;
  // A missing BackColor entry falls back to the ambient colour.
  backColor_ = pd::Succeeded(bag.Read(kBackColorEntry, VarType::I4, value)) ? value.i4() : ambientBackColor_;
  for (const PropertyInfo& p : AllProperties()) {
    // Missing entries reset to the default rather than keep the current value.
    if (pd::Succeeded(bag.Read(p.savedName, VarTypeOf(p.type), value))) Store(p_, p, value);
    else ResetProperty(p_, p);
  }
  modified_ = false;
  return pd::S_OK;
}

pd::HRESULT GrafelModel::Save(pd::PropertyBag& bag) const {
  // The version word is (1 << 16) | 0 = 65536.
  bag.Write(kVersionEntry, Variant::I4(kPersistVersion));
  bag.Write(kBackColorEntry, Variant::I4(backColor_));
  for (const PropertyInfo& p : AllProperties()) {
    Variant value;
    // Values take the form a property get returns, except flags.
    GetMember(p.dispid, value);
    // Flags are saved as numbers, like the other 32-bit cells.
    if (p.type == PropType::Bool) value = Variant::I4(p_.*(p.longMember));
    bag.Write(p.savedName, value);
  }
  return pd::S_OK;
}

// --- Methods --------------------------------------------------------------

bool GrafelModel::DivisorsUsable() const {
  // Guards the later divisions by SampleTime and the drawing sizes.
  return p_.SampleTime > 0 && p_.Haba > 0 && p_.Takasa > 0 && p_.AxKankaku >= 1 && p_.BnCkSet >= 0 && SpanUsable();
}

// With ScaleX nonzero the X span must be positive; otherwise 0 is allowed.
bool GrafelModel::SpanUsable() const { return p_.ScaleX != 0 ? p_.AxisXScale > 0 : p_.AxisXScale >= 0; }

int32_t GrafelModel::FuncGrpRsize() {
  const DRect rect{p_.Hidari, p_.Ue, p_.Hidari + p_.Haba, p_.Ue + p_.Takasa};
  // A failed move returns an error without drawing.
  if (!site_->MoveControl(rect)) return kResultError;
  if (p_.Repaint == 0) return kResultOk;
  const int32_t scaleX = p_.ScaleX;
  const int32_t datOut = p_.TraceDatOut;
  // The redraw runs with ScaleX 1 and no reload; ScaleX and TraceDatOut are restored afterwards,
  // but other state FuncGrpDraw sets, such as AxisXOffset, stays.
  p_.ScaleX = 1;
  int32_t r = FuncGrpDraw(1);
  p_.ScaleX = scaleX;
  p_.TraceDatOut = datOut;
  return r;
}

int32_t GrafelModel::FuncGrpMakeBM(int32_t* status) {
  // Only sets the status to 0 when given and reports success.
  if (status) *status = 0;
  return kResultOk;
}

int32_t GrafelModel::FuncGrpPrint(int32_t* status) {
  if (status) *status = 0;
  return kResultOk;
}

int32_t GrafelModel::FuncGrpDraw(int32_t dispFlag) {
  if (!DivisorsUsable()) return kResultError;
  if (dispFlag == 0) {
    int32_t r = LoadTraceData();
    if (r != kResultOk) return r;
  }
  if (p_.GrpShowMod != 0) {
    // Pins the window to the newest samples: 101 samples, SampleTime 10 and AxisXScale 500 give
    // offset 1000 - 500 = 500, clamped to 0..INT32_MAX.
    int64_t offset = static_cast<int64_t>(data_.count - 1) * p_.SampleTime - p_.AxisXScale;
    p_.AxisXOffset = static_cast<int32_t>(std::clamp<int64_t>(offset, 0, INT32_MAX));
  }
  // Continuing the example, visStart_ becomes 50 and visWindow_ 51.
  visStart_ = p_.AxisXOffset / p_.SampleTime;
  visWindow_ = p_.AxisXScale / p_.SampleTime + 1;
  layoutFresh_ = 1;
  {
    // The block ends busy after the layout and plot are built, before cursors and repaint.
    BusyScope busy(site_, p_.TraceBsy != 0);
    BuildLayout();
    BuildPlot();
  }
  UpdateCursorA();
  UpdateCursorB();
  UpdateLevelCursorA();
  UpdateLevelCursorB();
  backRGB_ = TranslateColor(backColor_);
  // Also records the snapshot later partial refreshes compare against.
  RepaintAll();
  return kResultOk;
}

int32_t GrafelModel::FuncGrpRealRflash() {
  // Requires TraceSelect 1 and a positive visWindow_, which FuncGrpDraw sets.
  if (p_.TraceSelect != 1) return kResultError;
  if (!DivisorsUsable() || visWindow_ <= 0) return kResultError;
  int32_t r = LoadTraceData();
  if (r != kResultOk) return r;
  // E.g. 120 samples, TraceDatOut 100 and TraceDatRFlsh 30 give 20 < 30, so nothing is redrawn.
  if (static_cast<int64_t>(data_.count) - p_.TraceDatOut < p_.TraceDatRFlsh) return kResultNothingToDo;
  AdvanceWindow();
  layoutFresh_ = 0;
  BuildPlot();
  cursorA_.shown = 0;
  // Only the strip from the previous last sample to the new one and the old cursor column are
  // invalidated.
  if (OnlyNewSamples()) {
    const int32_t lastX = LastSampleX();
    InvalidateColumns(painted_.lastX, lastX);
    InvalidateColumns(painted_.cursorX, painted_.cursorX);
    painted_.lastX = lastX;
    return kResultOk;
  }
  painted_.valid = false;
  // The column layout refreshes a fixed square from refresh_.left.
  if (p_.DispForm == 0) {
    refresh_.top = 0;
    refresh_.right = refresh_.left + kRealRefreshExtent;
    refresh_.bottom = kRealRefreshExtent;
  }
  site_->InvalidateRect(refresh_);
  return kResultOk;
}

void GrafelModel::RepaintAll() {
  site_->Repaint();
  RememberPainted();
}

void GrafelModel::RememberPainted() {
  // Fields OnlyNewSamples compares, plus the last-sample and cursor x used for strips.
  painted_ = {true, visStart_, p_.AxisXOffset, p_.Haba, p_.Takasa, appearanceWrites_, LastSampleX(), CursorAX()};
}

bool GrafelModel::OnlyNewSamples() const {
  // Partial refresh needs a snapshot, zoom off, no appearance write, and unchanged window start, X
  // offset and size.
  return painted_.valid && zoom_ == 0 && painted_.writes == appearanceWrites_ && painted_.visStart == visStart_ &&
         painted_.axisXOffset == p_.AxisXOffset && painted_.width == p_.Haba && painted_.height == p_.Takasa;
}

int32_t GrafelModel::LastSampleX() const {
  // visCount_ counts as at least 1: visStart_ 50 gives index 50 for an empty window, 59 for 10
  // samples.
  const int64_t last = static_cast<int64_t>(visStart_) + std::max(visCount_, 1) - 1;
  return SampleX(last);
}

// INT32_MIN marks a hidden cursor; InvalidateColumns ignores it.
int32_t GrafelModel::CursorAX() const { return cursorA_.shown ? cursorA_.line.x1 : INT32_MIN; }

// Full height: the strip crosses every graph and the X labels. The margin
// takes the thickest line's width and the cursor marks on either side.
void GrafelModel::InvalidateColumns(int32_t fromX, int32_t toX) {
  if (fromX == INT32_MIN || toX == INT32_MIN) return;
  constexpr int32_t kStripMargin = 12;
  // E.g. from 100 to 90 invalidates x 78 to 112, clipped to 0..Haba.
  const int32_t left = std::min(fromX, toX) - kStripMargin;
  const int32_t right = std::max(fromX, toX) + kStripMargin;
  site_->InvalidateStrip({std::max(left, 0), 0, std::min(right, p_.Haba), p_.Takasa});
}

int32_t GrafelModel::FuncGrpCurMove(int32_t cursor, int32_t offset) {
  if (p_.CursolEnable == 0) return kResultOk;
  // 0 moves cursor A by offset, -1 recomputes it, 1..kGraphCount move that graph's level cursor; a
  // disabled cursor succeeds unchanged.
  if (cursor < -1 || cursor > kGraphCount) return kResultError;
  if (p_.SampleTime <= 0) return kResultError;
  if (cursor == 0) MoveCursorA(offset);
  else if (cursor == -1) UpdateCursorA();
  else MoveCursorLevel(cursor, offset);
  RepaintAll();
  return kResultOk;
}

int32_t GrafelModel::FuncGrpCurMoveB(int32_t cursor, int32_t offset) {
  if (p_.CursolEnableB == 0) return kResultOk;
  if (cursor != 0 && cursor != -1) return kResultError;
  if (p_.SampleTime <= 0) return kResultError;
  if (cursor == 0) MoveCursorB(offset);
  else UpdateCursorB();
  RepaintAll();
  return kResultOk;
}

int32_t GrafelModel::FuncGrpYkCurMove(int32_t cursor, int32_t offset) {
  if (p_.YkCursolEnable == 0) return kResultOk;
  if (cursor != 0 && cursor != -1) return kResultError;
  // 0 moves, -1 recomputes; no SampleTime check is needed.
  if (cursor == 0) MoveLevelCursorA(offset);
  else UpdateLevelCursorA();
  RepaintAll();
  return kResultOk;
}

int32_t GrafelModel::FuncGrpYkCurMoveB(int32_t cursor, int32_t offset) {
  if (p_.YkCursolEnableB == 0) return kResultOk;
  if (cursor != 0 && cursor != -1) return kResultError;
  if (cursor == 0) MoveLevelCursorB(offset);
  else UpdateLevelCursorB();
  RepaintAll();
  return kResultOk;
}

int32_t GrafelModel::FuncGrpErase(int32_t graph) {
  // Graph 0 erases every graph.
  if (graph < 0 || graph > kGraphCount) return kResultError;
  if (graph == 0) {
    for (int n = 1; n <= kGraphCount; ++n) EraseGraphPlot(n);
  } else {
    EraseGraphPlot(graph);
  }
  RepaintAll();
  return kResultOk;
}

int32_t GrafelModel::FuncGrpXMove(int32_t offset, int32_t set) {
  if (!DivisorsUsable()) return kResultError;
  if (set == 0) {
    // Rewinds to the start and ignores offset.
    p_.AxisXOffset = 0;
  } else {
    // Offset counts samples from the first visible one: AxisXOffset 500, SampleTime 10, offset -20
    // give sample 30 and AxisXOffset 300; targets outside the data change nothing.
    int64_t first = static_cast<int64_t>(offset) + p_.AxisXOffset / p_.SampleTime;
    if (first < 0 || first > static_cast<int64_t>(data_.count) - 1) return kResultNothingToDo;
    int64_t newOffset = first * p_.SampleTime;
    if (newOffset > INT32_MAX) return kResultNothingToDo;
    p_.AxisXOffset = static_cast<int32_t>(newOffset);
  }
  visStart_ = p_.AxisXOffset / p_.SampleTime;
  const int32_t scaleX = p_.ScaleX;
  const int32_t datOut = p_.TraceDatOut;
  // As in FuncGrpRsize, ScaleX is 1 during the rebuild and both values are restored after it.
  p_.ScaleX = 1;
  layoutFresh_ = 0;
  BuildXAxis();
  BuildPlot();
  UpdateCursorA();
  UpdateCursorB();
  p_.ScaleX = scaleX;
  p_.TraceDatOut = datOut;
  // Without other changes only the strips for the new samples and the old and new cursor A columns
  // are redrawn.
  if (OnlyNewSamples()) {
    // Samples too few for the refresh of their own still joined the plot.
    const int32_t lastX = LastSampleX();
    if (lastX != painted_.lastX) InvalidateColumns(painted_.lastX, lastX);
    painted_.lastX = lastX;
    const int32_t cursorX = CursorAX();
    InvalidateColumns(painted_.cursorX, painted_.cursorX);
    InvalidateColumns(cursorX, cursorX);
    painted_.cursorX = cursorX;
    return kResultOk;
  }
  RepaintAll();
  return kResultOk;
}

int32_t GrafelModel::FuncGrpYGraphAdjust() {
  const int32_t h = MeasureAxisFont(p_.XYTxtFontSize).height;
  const int32_t H = layout_.graphAreaHeight;
  // After LayoutFramed, graphAreaHeight is Takasa minus one row, so d equals its digital division.
  const int32_t d = (H - 22 * h) / 11;
  int32_t y = H - h;
  int analogCount = 0;
  // Highest number first, each digital graph gets amplitude 1 and a bias stacked upwards from one
  // row above the bottom, d + 10 apart.
  for (int n = kGraphCount; n >= 1; --n) {
    const stGraphInfo& g = graph(n);
    if (!g.hasContent) continue;
    if (!g.digital) {
      ++analogCount;
      continue;
    }
    p_.L(Family::YBias, n) = y;
    p_.L(Family::YAmplitude, n) = 1;
    y -= d + 10;
  }
  if (analogCount == 0) return kResultOk;
  // The height above the digital stack, less one d, is split among analog graphs; factor 60 /
  // (share - 10) is 0.5 for share 130.
  const int32_t share = (y - d) / analogCount;
  const float factor = 60.0f / static_cast<float>(share - 10);

  // Upper and lower scale per analog channel; a channel whose numbers do not
  // give a finite scale (no room, a divisor of 0) keeps its scales.
  struct Scale {
    bool valid = false;
    float upper = 0, lower = 0;
  };
  // Indexed by channel number; slot 0 is unused.
  std::array<Scale, kAnalogChannelCount + 1> scales{};
  for (int k = 1; k <= kAnalogChannelCount; ++k) {
    if (p_.L(Family::ChEnable, k) == 0) continue;
    const stGraphInfo& g = graph(k);
    const float m = static_cast<float>(g.multiplier);
    const float v = static_cast<float>(g.divisor);
    const float pmax = m * p_.F(Family::ChDataMax, k) / v;
    const float pmin = m * p_.F(Family::ChDataMin, k) / v;
    Scale s;
    if (pmax >= 0 && pmin >= 0) s = {true, factor * pmax, 0.0f};
    else if (pmax < 0 && pmin < 0) s = {true, 0.0f, factor * pmin};
    else s = {true, factor * pmax, factor * pmin};
    s.valid = std::isfinite(s.upper) && std::isfinite(s.lower);
    scales[static_cast<size_t>(k)] = s;
  }

  // A gap of d separates the digital stack from the analog graphs.
  y -= d;
  for (int n = kGraphCount; n >= 1; --n) {
    const stGraphInfo& g = graph(n);
    if (!g.hasContent || g.digital) continue;
    const float M = g.physMax;
    const float m = g.physMin;
    int32_t o = 0;
    // o lifts the bias within the share by the negative part, e.g. share 130 with 30.7 and -10.2
    // gives -trunc(120 * 10 / 40) = -30.
    if (M >= 0 && m >= 0) {
      o = 0;
    } else if (M <= 0 && m <= 0) {
      o = 10 - share;
    } else if (M > 0 && m < 0) {
      const double upper = std::fabs(std::trunc(static_cast<double>(M)));
      const double lower = std::fabs(std::trunc(static_cast<double>(m)));
      const double r = upper + lower > 0 ? lower / (upper + lower) : 0.0;
      o = -static_cast<int32_t>(std::trunc((share - 10) * r));
    }
    p_.L(Family::YAmplitude, n) = 1;
    p_.L(Family::YBias, n) = y + o;
    // Graph n takes channel n's scales only with an analog channel number and a finite scale.
    if (n <= kAnalogChannelCount && scales[static_cast<size_t>(n)].valid) {
      p_.F(Family::AxisYPScale, n) = scales[static_cast<size_t>(n)].upper;
      p_.F(Family::AxisYNScale, n) = scales[static_cast<size_t>(n)].lower;
    }
    y -= share;
  }
  return kResultOk;
}

int32_t GrafelModel::FuncGrpGraphIchiReset(int32_t ch) {
  const int32_t h = MeasureAxisFont(p_.XYTxtFontSize).height;
  const int32_t H = layout_.graphAreaHeight;
  const int32_t d = (H - 22 * h) / 11;
  // a grows from graph 1: d + 1.5 rows per digital, 2d + 3 rows per analog; row 10 and d 20 give
  // 35 for digital graph 1, then 105 for analog graph 2.
  int32_t a = 0;
  for (int n = 1; n <= kGraphCount; ++n) {
    const stGraphInfo& g = graph(n);
    if (!g.hasContent) continue;
    a += g.digital ? d + (3 * h) / 2 : 2 * d + 3 * h;
    // ch 0 sets every graph; otherwise only graph ch, though all add to the total.
    if (ch == 0 || ch == n) p_.L(Family::YBias, n) = a;
  }
  return kResultOk;
}

void GrafelModel::AboutBox() { site_->ShowAboutBox(); }

}  // namespace grafel
