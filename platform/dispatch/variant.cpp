/*
 * Implements a small tagged value over a std::variant whose alternative index doubles as its type
 * tag, and the coercion table between those types. Each factory stores one alternative, and type()
 * maps the index back to VarType. ChangeType first reads through a reference, then handles
 * identity, then dispatches on target and source; text goes through local helpers that trim blanks
 * and reject trailing garbage.
 */
#include "dispatch/variant.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::dispatch {

const char* VarTypeName(VarType type) {
  switch (type) {
    case VarType::Empty: return "VT_EMPTY";
    case VarType::I4: return "VT_I4";
    case VarType::R4: return "VT_R4";
    case VarType::Bstr: return "VT_BSTR";
    case VarType::Bool: return "VT_BOOL";
    case VarType::ByRefI4: return "VT_BYREF|VT_I4";
  }
  return "VT_?";
}

Variant Variant::I4(int32_t value) {
  Variant v;
  v.value_ = value;
  return v;
}
Variant Variant::R4(float value) {
  Variant v;
  v.value_ = value;
  return v;
}
Variant Variant::Bool(bool value) {
  Variant v;
  v.value_ = value;
  return v;
}
Variant Variant::Bstr(std::string value) {
  Variant v;
  v.value_ = std::move(value);
  return v;
}
Variant Variant::ByRefI4(int32_t* target) {
  Variant v;
  v.value_ = target;
  return v;
}

VarType Variant::type() const {
  // Indices follow the declaration order of value_: 0 monostate, 1 int32_t, 2 float, 3 string, 4
  // bool, 5 int32_t*, so reordering value_ changes every answer here.
  switch (value_.index()) {
    case 1: return VarType::I4;
    case 2: return VarType::R4;
    case 3: return VarType::Bstr;
    case 4: return VarType::Bool;
    case 5: return VarType::ByRefI4;
    default: return VarType::Empty;
  }
}

namespace {

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool ParseDouble(const std::string& text, double& out) {
  std::string t = Trimmed(text);
  if (t.empty()) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  // True only when strtod consumed the whole trimmed text without a range error, so "1.5x" fails
  // and so does "1e999".
  return end && *end == '\0' && errno == 0;
}

// Text to number: decimal integers exactly, otherwise through a real.
HRESULT TextToI4(const std::string& text, int32_t& out) {
  std::string t = Trimmed(text);
  errno = 0;
  char* end = nullptr;
  long long n = std::strtoll(t.c_str(), &end, 10);
  // Only a text that is wholly a decimal integer takes this exact path; "12.7" stops strtoll at
  // '.' and falls through to the real path, giving 13.
  if (!t.empty() && end && *end == '\0') {
    if (errno != 0 || n < INT32_MIN || n > INT32_MAX) return DISP_E_OVERFLOW;
    out = static_cast<int32_t>(n);
    return S_OK;
  }
  double d = 0;
  if (!ParseDouble(t, d)) return DISP_E_TYPEMISMATCH;
  // nearbyint follows the current rounding mode, by default to nearest with ties to even, so "2.5"
  // gives 2 and "3.5" gives 4.
  d = std::nearbyint(d);
  // Written as a negated range test so that a NaN, which compares false both ways, is also
  // reported as overflow.
  if (!(d >= INT32_MIN && d <= INT32_MAX)) return DISP_E_OVERFLOW;
  out = static_cast<int32_t>(d);
  return S_OK;
}

HRESULT TextToBool(const std::string& text, bool& out) {
  std::string t = Trimmed(text);
  // Case is ignored after trimming, so "TRUE" and " false " both match.
  if (strcasecmp(t.c_str(), "True") == 0) return out = true, S_OK;
  if (strcasecmp(t.c_str(), "False") == 0) return out = false, S_OK;
  double d = 0;
  if (!ParseDouble(t, d)) return DISP_E_TYPEMISMATCH;
  out = d != 0.0;
  return S_OK;
}

std::string RealToText(float value) {
  char buf[32];
  // Nine significant digits let any float read back to the same value, so 0.1f gives
  // "0.100000001".
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
  return buf;
}

}  // namespace

HRESULT Variant::ChangeType(VarType to, Variant& out) const {
  const VarType from = type();
  // The target is read once and converted as an I4, so a reference to 7 converted to Bstr gives
  // "7"; a null pointer fails before any read.
  if (from == VarType::ByRefI4 && to != VarType::ByRefI4) {
    int32_t* target = byrefI4();
    if (!target) return E_POINTER;
    return I4(*target).ChangeType(to, out);
  }
  // For ByRefI4 this copies the pointer, not the integer.
  if (from == to) {
    out = *this;
    return S_OK;
  }
  switch (to) {
    case VarType::Empty:
      out = Variant();
      return S_OK;
    case VarType::I4:
      switch (from) {
        case VarType::Empty: out = I4(0); return S_OK;
        case VarType::Bool: out = I4(boolean() ? -1 : 0); return S_OK;
        case VarType::R4: {
          double d = std::nearbyint(static_cast<double>(r4()));
          if (!(d >= INT32_MIN && d <= INT32_MAX)) return DISP_E_OVERFLOW;
          out = I4(static_cast<int32_t>(d));
          return S_OK;
        }
        case VarType::Bstr: {
          int32_t n = 0;
          HRESULT hr = TextToI4(bstr(), n);
          // out is left untouched on failure, so callers must check the result before reading out.
          if (Succeeded(hr)) out = I4(n);
          return hr;
        }
        default: return DISP_E_TYPEMISMATCH;
      }
    case VarType::R4:
      switch (from) {
        case VarType::Empty: out = R4(0.0f); return S_OK;
        case VarType::Bool: out = R4(boolean() ? -1.0f : 0.0f); return S_OK;
        case VarType::I4: out = R4(static_cast<float>(i4())); return S_OK;
        case VarType::Bstr: {
          double d = 0;
          if (!ParseDouble(bstr(), d)) return DISP_E_TYPEMISMATCH;
          out = R4(static_cast<float>(d));
          return S_OK;
        }
        default: return DISP_E_TYPEMISMATCH;
      }
    case VarType::Bool:
      switch (from) {
        case VarType::Empty: out = Bool(false); return S_OK;
        case VarType::I4: out = Bool(i4() != 0); return S_OK;
        case VarType::R4: out = Bool(r4() != 0.0f); return S_OK;
        case VarType::Bstr: {
          bool b = false;
          HRESULT hr = TextToBool(bstr(), b);
          if (Succeeded(hr)) out = Bool(b);
          return hr;
        }
        default: return DISP_E_TYPEMISMATCH;
      }
    case VarType::Bstr:
      switch (from) {
        case VarType::Empty: out = Bstr(""); return S_OK;
        case VarType::I4: out = Bstr(std::to_string(i4())); return S_OK;
        case VarType::R4: out = Bstr(RealToText(r4())); return S_OK;
        case VarType::Bool: out = Bstr(boolean() ? "True" : "False"); return S_OK;
        default: return DISP_E_TYPEMISMATCH;
      }
    case VarType::ByRefI4:
      return DISP_E_TYPEMISMATCH;
  }
  return DISP_E_TYPEMISMATCH;
}

}  // namespace platform::dispatch
