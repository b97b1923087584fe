// The control's member properties as a struct with one named member per
// property, and the table that describes them (dispatch id, type, saved
// name, default, family) for dispatch, persistence and defaults. Both come
// from grafel_properties.def.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace grafel {

enum class PropType : uint8_t { Text, Long, Bool, Color, Float };

// Numbered families of properties (YBias stands for Y1Bias to Y8Bias).
enum class Family : uint8_t {
#define GRAFEL_FAMILY(Name) Name,
#include "grafel/grafel_properties.def"
  Count
};

#define GRAFEL_CTYPE_Text std::string
#define GRAFEL_CTYPE_Long int32_t
#define GRAFEL_CTYPE_Bool int32_t
#define GRAFEL_CTYPE_Color int32_t
#define GRAFEL_CTYPE_Float float

struct GrafelProperties {
#define GRAFEL_PROPERTY(Type, Name, DispId, Default, Fam, Number) GRAFEL_CTYPE_##Type Name = Default;
#include "grafel/grafel_properties.def"

  // Member n of a family (1-based). A number that the family does not have
  // reaches a scratch cell that reads 0 (or "") and absorbs writes.
  int32_t& L(Family family, int n);
  int32_t L(Family family, int n) const;
  float& F(Family family, int n);
  float F(Family family, int n) const;
  std::string& S(Family family, int n);
  const std::string& S(Family family, int n) const;

 private:
  int32_t scratchLong_ = 0;
  float scratchFloat_ = 0;
  std::string scratchText_;
};

struct PropertyInfo {
  int32_t dispid;
  const char* name;
  const char* savedName;
  PropType type;
  Family family;
  int8_t number;
  int32_t GrafelProperties::*longMember;
  float GrafelProperties::*floatMember;
  std::string GrafelProperties::*textMember;
  int32_t defaultLong;
  float defaultFloat;
  const char* defaultText;
};

inline constexpr int32_t kMemberPropertyCount = 365;

// Every member property, in the order in which the property set is saved.
std::span<const PropertyInfo> AllProperties();
// The member property with the dispatch id, or null.
const PropertyInfo* FindProperty(int32_t dispid);
// The member of a family, or null when the family has no member n.
const PropertyInfo* FamilyMember(Family family, int n);

// Sets one property back to its default.
void ResetProperty(GrafelProperties& props, const PropertyInfo& info);

}  // namespace grafel
