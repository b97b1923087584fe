// The value type of dispatch calls: the handful of variant types that our
// interfaces use, with the conversions between them that a dispatch
// implementation applies to arguments and results.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "dispatch/hresult.h"
#include "wintypes.h"

namespace platform::dispatch {

// The component model's type numbers; ByRefI4 is VT_BYREF | VT_I4.
enum class VarType : uint16_t { Empty = 0, I4 = 3, R4 = 4, Bstr = 8, Bool = 11, ByRefI4 = 0x4003 };

TAVREL_EXPORT const char* VarTypeName(VarType type);

class TAVREL_EXPORT Variant {
 public:
  Variant() = default;
  static Variant I4(int32_t value);
  static Variant R4(float value);
  static Variant Bool(bool value);
  static Variant Bstr(std::string value);
  static Variant ByRefI4(int32_t* target);

  VarType type() const;
  bool empty() const { return type() == VarType::Empty; }

  // Typed access; only valid for the variant's own type.
  int32_t i4() const { return std::get<int32_t>(value_); }
  float r4() const { return std::get<float>(value_); }
  bool boolean() const { return std::get<bool>(value_); }
  const std::string& bstr() const { return std::get<std::string>(value_); }
  int32_t* byrefI4() const { return std::get<int32_t*>(value_); }

  // The value converted to another type the way arguments are coerced:
  // numbers and flags convert freely (true is -1 as a number), texts parse
  // as numbers or "True"/"False", a reference converts through its target.
  // DISP_E_TYPEMISMATCH when a text does not parse or a value cannot be a
  // reference, DISP_E_OVERFLOW when a real does not fit into 32 bits.
  HRESULT ChangeType(VarType to, Variant& out) const;

  friend bool operator==(const Variant& a, const Variant& b) { return a.value_ == b.value_; }

 private:
  std::variant<std::monostate, int32_t, float, std::string, bool, int32_t*> value_;
};

}  // namespace platform::dispatch
