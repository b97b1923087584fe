// The typed members of the graph control's dispatch interface, generated
// from the same property table as the control itself. A host class derives
// from GrafelMembers<Host> and offers
//
//   platform::dispatch::DispatchObject& GrafelDispatch();
//
// (the control it hosts); it then has GetX()/SetX() for every property X
// and one member per method. Each member is exactly one dispatch call; a
// failing call throws platform::dispatch::DispatchException.
#pragma once

#include <cstdint>
#include <string>

#include "dispatch/dispatch.h"
#include "grafel/grafelids.h"
#include "wintypes.h"

namespace grafel {

using OLE_COLOR = uint32_t;

namespace wrap {

namespace pd = platform::dispatch;

// The result is requested as the given variant type; each typed getter below reads the matching
// field.
inline pd::Variant Get(pd::DispatchObject& o, int32_t id, pd::VarType type) {
  return pd::InvokeHelper(o, id, pd::InvokeKind::PropertyGet, type);
}
// The new value is the only argument, and the result type is Empty, so nothing is read back.
inline void Put(pd::DispatchObject& o, int32_t id, pd::Variant value) {
  pd::InvokeHelper(o, id, pd::InvokeKind::PropertyPut, pd::VarType::Empty, {std::move(value)});
}

inline std::string GetText(pd::DispatchObject& o, int32_t id) { return Get(o, id, pd::VarType::Bstr).bstr(); }
// A null pointer is sent as an empty string, so the control cannot tell null from "".
inline void PutText(pd::DispatchObject& o, int32_t id, const char* v) { Put(o, id, pd::Variant::Bstr(v ? v : "")); }
inline LONG GetLong(pd::DispatchObject& o, int32_t id) { return Get(o, id, pd::VarType::I4).i4(); }
inline void PutLong(pd::DispatchObject& o, int32_t id, LONG v) { Put(o, id, pd::Variant::I4(v)); }
// The variant boolean becomes TRUE or FALSE; PutBool turns any nonzero BOOL into true.
inline BOOL GetBool(pd::DispatchObject& o, int32_t id) { return Get(o, id, pd::VarType::Bool).boolean() ? TRUE : FALSE; }
inline void PutBool(pd::DispatchObject& o, int32_t id, BOOL v) { Put(o, id, pd::Variant::Bool(v != 0)); }
// Colors travel as I4, and the casts both ways keep all 32 bits.
inline OLE_COLOR GetColor(pd::DispatchObject& o, int32_t id) {
  return static_cast<OLE_COLOR>(Get(o, id, pd::VarType::I4).i4());
}
inline void PutColor(pd::DispatchObject& o, int32_t id, OLE_COLOR v) { Put(o, id, pd::Variant::I4(static_cast<int32_t>(v))); }
inline float GetFloat(pd::DispatchObject& o, int32_t id) { return Get(o, id, pd::VarType::R4).r4(); }
inline void PutFloat(pd::DispatchObject& o, int32_t id, float v) { Put(o, id, pd::Variant::R4(v)); }

// Each method's result is requested as I4 and returned as LONG; arguments go in the order given.
inline LONG Call(pd::DispatchObject& o, int32_t id, std::initializer_list<pd::Variant> args) {
  return pd::InvokeHelper(o, id, pd::InvokeKind::Method, pd::VarType::I4, args).i4();
}

}  // namespace wrap

// Map each type name in the property table to a getter return type and a setter parameter type. A
// table type without a pair here, or without a matching wrap::Get/Put helper, fails to compile.
#define GRAFEL_WRAP_GET_Text std::string
#define GRAFEL_WRAP_SET_Text const char*
#define GRAFEL_WRAP_GET_Long LONG
#define GRAFEL_WRAP_SET_Long LONG
#define GRAFEL_WRAP_GET_Bool BOOL
#define GRAFEL_WRAP_SET_Bool BOOL
#define GRAFEL_WRAP_GET_Color OLE_COLOR
#define GRAFEL_WRAP_SET_Color OLE_COLOR
#define GRAFEL_WRAP_GET_Float float
#define GRAFEL_WRAP_SET_Float float

// Host must derive from GrafelMembers<Host> and provide GrafelDispatch; Target looks up the
// dispatch object again on every call.
template <class Host>
class GrafelMembers {
 public:
// Pastes the table's type name into both the C++ types and the helper names, so Long gives GetLong
// and PutLong with LONG values.
#define GRAFEL_WRAP_MEMBERS(Type, Name, DispId)                                                      \
  GRAFEL_WRAP_GET_##Type Get##Name() { return wrap::Get##Type(Target(), DispId); }                 \
  void Set##Name(GRAFEL_WRAP_SET_##Type value) { wrap::Put##Type(Target(), DispId, value); }
// Default, Family and Number are ignored here; ordinary and extra properties get the same getter
// and setter pair.
#define GRAFEL_PROPERTY(Type, Name, DispId, Default, Family, Number) GRAFEL_WRAP_MEMBERS(Type, Name, DispId)
#define GRAFEL_EXTRA_PROPERTY(Type, Name, DispId) GRAFEL_WRAP_MEMBERS(Type, Name, DispId)
#include "grafel/grafel_properties.def"
#undef GRAFEL_WRAP_MEMBERS

  LONG FuncGrpRsize() { return wrap::Call(Target(), DISPID_FuncGrpRsize, {}); }
  // Null strings go out as empty strings; pStatus is passed by reference, so the control can write
  // a status back through it.
  LONG FuncGrpMakeBM(const char* szObjectName, LONG nBMWrite, const char* pBitMap, const char* szBitMap,
                     LONG* pStatus) {
    using V = platform::dispatch::Variant;
    return wrap::Call(Target(), DISPID_FuncGrpMakeBM,
                      {V::Bstr(szObjectName ? szObjectName : ""), V::I4(nBMWrite), V::Bstr(pBitMap ? pBitMap : ""),
                       V::Bstr(szBitMap ? szBitMap : ""), V::ByRefI4(pStatus)});
  }
  LONG FuncGrpPrint(const char* szObjectName, LONG* pStatus) {
    using V = platform::dispatch::Variant;
    return wrap::Call(Target(), DISPID_FuncGrpPrint, {V::Bstr(szObjectName ? szObjectName : ""), V::ByRefI4(pStatus)});
  }
  // Call1 and Call2 send their LONG arguments as I4 values in order.
  LONG FuncGrpDraw(LONG nDispFlag) { return Call1(DISPID_FuncGrpDraw, nDispFlag); }
  LONG FuncGrpRealRflash() { return wrap::Call(Target(), DISPID_FuncGrpRealRflash, {}); }
  LONG FuncGrpCurMove(LONG nCursor, LONG nOffset) { return Call2(DISPID_FuncGrpCurMove, nCursor, nOffset); }
  LONG FuncGrpErase(LONG nGraph) { return Call1(DISPID_FuncGrpErase, nGraph); }
  LONG FuncGrpXMove(LONG nOffset, LONG nSet) { return Call2(DISPID_FuncGrpXMove, nOffset, nSet); }
  LONG FuncGrpYGraphAdjust() { return wrap::Call(Target(), DISPID_FuncGrpYGraphAdjust, {}); }
  LONG FuncGrpGraphIchiReset(LONG nCh) { return Call1(DISPID_FuncGrpGraphIchiReset, nCh); }
  LONG FuncGrpCurMoveB(LONG nCursor, LONG nOffset) { return Call2(DISPID_FuncGrpCurMoveB, nCursor, nOffset); }
  LONG FuncGrpYkCurMove(LONG nCursor, LONG nOffset) { return Call2(DISPID_FuncGrpYkCurMove, nCursor, nOffset); }
  LONG FuncGrpYkCurMoveB(LONG nCursor, LONG nOffset) { return Call2(DISPID_FuncGrpYkCurMoveB, nCursor, nOffset); }
  // The result type is Empty, so no result is read.
  void AboutBox() {
    platform::dispatch::InvokeHelper(Target(), DISPID_AboutBox, platform::dispatch::InvokeKind::Method,
                                     platform::dispatch::VarType::Empty);
  }

 private:
  // Casts this to Host, which is valid only because Host derives from this class.
  platform::dispatch::DispatchObject& Target() { return static_cast<Host*>(this)->GrafelDispatch(); }
  LONG Call1(int32_t id, LONG a) { return wrap::Call(Target(), id, {platform::dispatch::Variant::I4(a)}); }
  LONG Call2(int32_t id, LONG a, LONG b) {
    return wrap::Call(Target(), id, {platform::dispatch::Variant::I4(a), platform::dispatch::Variant::I4(b)});
  }
};

}  // namespace grafel
