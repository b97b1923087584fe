/*
 * Builds the member-property table at compile time by expanding grafel_properties.def once per
 * entry through the GRAFEL_INFO_ macros. It then derives two lookup arrays from that table, one by
 * dispatch id and one by family and number. FindProperty and FamilyMember range-check their
 * arguments before indexing those arrays. The L, F and S accessors go through FamilyMember and the
 * entry's member pointer to reach the field. ResetProperty writes an entry's default through
 * whichever member pointer the entry has.
 */
#include "properties.h"

#include <array>

namespace grafel {

namespace {

#define GRAFEL_INFO_Text(Name, DispId, Default, Fam, Number, Saved) \
  PropertyInfo{DispId, #Name, Saved, PropType::Text, Family::Fam, Number, nullptr, nullptr, &GrafelProperties::Name, 0, 0.0f, Default},
// Long, Bool and Color share one layout: only longMember and defaultLong are set. Code therefore
// tells the storage type by which member pointer is non-null.
#define GRAFEL_INFO_LONGLIKE(Kind, Name, DispId, Default, Fam, Number, Saved)                                       \
  PropertyInfo{DispId, #Name, Saved, PropType::Kind, Family::Fam, Number, &GrafelProperties::Name, nullptr, nullptr, \
               static_cast<int32_t>(Default), 0.0f, nullptr},
#define GRAFEL_INFO_Long(...) GRAFEL_INFO_LONGLIKE(Long, __VA_ARGS__)
#define GRAFEL_INFO_Bool(...) GRAFEL_INFO_LONGLIKE(Bool, __VA_ARGS__)
#define GRAFEL_INFO_Color(...) GRAFEL_INFO_LONGLIKE(Color, __VA_ARGS__)
#define GRAFEL_INFO_Float(Name, DispId, Default, Fam, Number, Saved) \
  PropertyInfo{DispId, #Name, Saved, PropType::Float, Family::Fam, Number, nullptr, &GrafelProperties::Name, nullptr, 0, Default, nullptr},

constexpr PropertyInfo kProperties[] = {
#define GRAFEL_PROPERTY(Type, Name, DispId, Default, Fam, Number) \
  GRAFEL_INFO_##Type(Name, DispId, Default, Fam, Number, #Name)
#define GRAFEL_PROPERTY_AS(Type, Name, DispId, Default, Fam, Number, Saved) \
  GRAFEL_INFO_##Type(Name, DispId, Default, Fam, Number, Saved)
#include "grafel/grafel_properties.def"
};

// kByDispid is sized from kMemberPropertyCount, so the table must have exactly that many entries.
static_assert(std::size(kProperties) == kMemberPropertyCount);

constexpr int kMaxFamilyNumber = 8;

// Index into kProperties by dispatch id (-1 for none).
constexpr auto kByDispid = [] {
  std::array<int16_t, kMemberPropertyCount + 1> index{};
  // A slot left at -1 marks a dispatch id with no property.
  for (auto& i : index) i = -1;
  // If two entries share a dispatch id, the later entry's index wins.
  for (size_t i = 0; i < std::size(kProperties); ++i) index[static_cast<size_t>(kProperties[i].dispid)] = static_cast<int16_t>(i);
  return index;
}();

// Index into kProperties by family and number (-1 for none).
constexpr auto kByFamily = [] {
  std::array<std::array<int16_t, kMaxFamilyNumber + 1>, static_cast<size_t>(Family::Count)> index{};
  for (auto& row : index)
    for (auto& i : row) i = -1;
  for (size_t i = 0; i < std::size(kProperties); ++i) {
    const PropertyInfo& p = kProperties[i];
    // Entries outside any family are skipped. For the rest, number must fit in
    // 0..kMaxFamilyNumber, and a duplicate keeps the later entry.
    if (p.family != Family::None) index[static_cast<size_t>(p.family)][static_cast<size_t>(p.number)] = static_cast<int16_t>(i);
  }
  return index;
}();

}  // namespace

std::span<const PropertyInfo> AllProperties() { return kProperties; }

const PropertyInfo* FindProperty(int32_t dispid) {
  // Id 0 is rejected even though the index array has a slot for it.
  if (dispid < 1 || dispid > kMemberPropertyCount) return nullptr;
  int16_t i = kByDispid[static_cast<size_t>(dispid)];
  return i < 0 ? nullptr : &kProperties[i];
}

const PropertyInfo* FamilyMember(Family family, int n) {
  // Numbers are 1-based, so row slot 0 is never reached here.
  if (family == Family::None || family >= Family::Count || n < 1 || n > kMaxFamilyNumber) return nullptr;
  int16_t i = kByFamily[static_cast<size_t>(family)][static_cast<size_t>(n)];
  return i < 0 ? nullptr : &kProperties[i];
}

int32_t& GrafelProperties::L(Family family, int n) {
  const PropertyInfo* p = FamilyMember(family, n);
  // The scratch cell is zeroed on every miss, so a read after an earlier absorbed write still
  // gives 0. For example, L(f, 9) misses because 9 exceeds kMaxFamilyNumber, and a Float member
  // misses because it has no longMember.
  if (!p || !p->longMember) return scratchLong_ = 0;
  return this->*(p->longMember);
}

int32_t GrafelProperties::L(Family family, int n) const {
  const PropertyInfo* p = FamilyMember(family, n);
  return p && p->longMember ? this->*(p->longMember) : 0;
}

float& GrafelProperties::F(Family family, int n) {
  const PropertyInfo* p = FamilyMember(family, n);
  if (!p || !p->floatMember) return scratchFloat_ = 0;
  return this->*(p->floatMember);
}

float GrafelProperties::F(Family family, int n) const {
  const PropertyInfo* p = FamilyMember(family, n);
  return p && p->floatMember ? this->*(p->floatMember) : 0.0f;
}

std::string& GrafelProperties::S(Family family, int n) {
  const PropertyInfo* p = FamilyMember(family, n);
  if (!p || !p->textMember) {
    scratchText_.clear();
    return scratchText_;
  }
  return this->*(p->textMember);
}

const std::string& GrafelProperties::S(Family family, int n) const {
  // The const overload cannot reset scratchText_, so a miss returns a shared empty string instead.
  static const std::string empty;
  const PropertyInfo* p = FamilyMember(family, n);
  return p && p->textMember ? this->*(p->textMember) : empty;
}

// The macros set exactly one member pointer per entry, so only one of these assignments runs.
void ResetProperty(GrafelProperties& props, const PropertyInfo& info) {
  if (info.textMember) props.*(info.textMember) = info.defaultText;
  if (info.longMember) props.*(info.longMember) = info.defaultLong;
  if (info.floatMember) props.*(info.floatMember) = info.defaultFloat;
}

}  // namespace grafel
