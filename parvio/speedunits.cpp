// Speed codes are expressed in the unit C21 chooses (0 r/min, 1 m/min, 2 Hz)
// and depend on F03 (speed in r/min), P01 (poles) and L31 (the lift speed
// in m/min that F03 stands for). When one of these changes, the speed codes
// are rescaled so that they keep their physical meaning.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "parvio/attributes.h"
#include "parvio/funcnames.h"
#include "parvio/models.h"
#include "parvio/valuechange.h"
#include "valuechecks.h"
#include "wholenumber.h"

namespace {

enum class Scope { None, AllButF03, All, F03Only };

struct Basis {
  double f = 0, p = 0, l = 0;
  int c = 0;
};

double ValueOf(const stParaSet& set, const char* name) {
  int index = srvPrd_Func_Get(&set, name);
  return index > 0 ? set.entries[index - 1].value : 0.0;
}

// The factor of a change and the codes it applies to; Scope::None when the
// change needs no rescale or its divisor is 0 (which would fill the set
// with infinities).
Scope FactorOf(const char* changed, double oldValue, const Basis& b, double& factor) {
  auto ratio = [&](double numerator, double denominator, Scope scope) {
    if (denominator == 0.0 || !std::isfinite(numerator / denominator)) return Scope::None;
    factor = numerator / denominator;
    return scope;
  };
  if (std::strcmp(changed, "F03") == 0) return b.c == 1 ? ratio(oldValue, b.f, Scope::AllButF03) : Scope::None;
  if (std::strcmp(changed, "C21") == 0) {
    int from = platform::WholeWithin<int>(oldValue);
    if (from == 0 && b.c == 1) return ratio(b.l, b.f, Scope::AllButF03);
    if (from == 0 && b.c == 2) return ratio(b.p, 120.0, Scope::AllButF03);
    if (from == 1 && b.c == 0) return ratio(b.f, b.l, Scope::AllButF03);
    if (from == 1 && b.c == 2) return ratio(b.f * b.p, b.l * 120.0, Scope::AllButF03);
    if (from == 2 && b.c == 0) return ratio(120.0, b.p, Scope::AllButF03);
    if (from == 2 && b.c == 1) return ratio(b.l * 120.0, b.f * b.p, Scope::AllButF03);
    return Scope::None;
  }
  if (std::strcmp(changed, "P01") == 0) return ratio(oldValue, b.p, b.c == 0 ? Scope::All : Scope::F03Only);
  if (std::strcmp(changed, "L31") == 0) return b.c == 1 ? ratio(b.l, oldValue, Scope::AllButF03) : Scope::None;
  return Scope::None;
}

bool InScope(const stParaEntry& e, Scope scope) {
  bool isF03 = std::strcmp(e.name, "F03") == 0;
  switch (scope) {
    case Scope::AllButF03: return !isF03;
    case Scope::All: return true;
    case Scope::F03Only: return isF03;
    default: return false;
  }
}

bool IsSpeedCandidate(const stParaEntry& e) {
  return e.attribute == kFormatSpeed && e.protect == 0 && std::strcmp(e.name, "K21") != 0 &&
         std::strcmp(e.name, "K23") != 0;
}

// A setting that is not 0 never falls below one step.
void RaiseToOneStep(double& value, double resolution) {
  if (value != 0.0 && value < resolution) value = resolution;
}

void Rescale(stParaEntry& e, double factor) {
  e.value *= factor;
  e.maxValue *= factor;
  e.minValue *= factor;
  e.factoryDefault *= factor;
  for (int v = 1; v < kParaVariantCount; ++v) e.variantDefaults[v] *= factor;
  double resolution = e.resolution;
  double value = e.value, factory = e.factoryDefault;
  RaiseToOneStep(value, resolution);
  RaiseToOneStep(factory, resolution);
  e.value = value;
  e.factoryDefault = factory;
  for (int v = 1; v < kParaVariantCount; ++v) {
    double setting = e.variantDefaults[v];
    RaiseToOneStep(setting, resolution);
    e.variantDefaults[v] = setting;
  }
}

const char* UnitOfSpeedUnit(int c, bool velmora) {
  switch (c) {
    case 0: return "r/min";
    case 1: return velmora ? "m/s" : "m/min";
    case 2: return "Hz";
    default: return nullptr;
  }
}

}  // namespace

namespace parvio {
bool FollowsSpeedUnit(const stParaEntry& e) { return IsSpeedCandidate(e); }
}  // namespace parvio

extern "C" int srvPrd_Func_Disp_RangeChg(stParaSet* set, int index, double oldValue) {
  stParaEntry* changed = ParaSetEntry(set, index);
  if (!changed) return 0;
  Basis b;
  b.f = ValueOf(*set, "F03");
  b.c = platform::WholeWithin<int>(ValueOf(*set, "C21"));
  b.p = ValueOf(*set, "P01");
  b.l = ValueOf(*set, "L31");
  double factor = 1.0;
  Scope scope = FactorOf(changed->name, oldValue, b, factor);
  if (scope == Scope::None) return 0;
  const bool unitChanged = std::strcmp(changed->name, "C21") == 0;
  const char* unit = unitChanged ? UnitOfSpeedUnit(b.c, srvPrd_IsVelmora(set) == 1) : nullptr;
  for (int i = 0; i < ParaSetEntryLimit(set); ++i) {
    stParaEntry& e = set->entries[i];
    if (!IsSpeedCandidate(e) || !InScope(e, scope)) continue;
    Rescale(e, factor);
    if (unitChanged && unit) {
      std::strncpy(e.unit, unit, sizeof e.unit - 1);
      e.unit[sizeof e.unit - 1] = '\0';
    }
  }
  return 0;
}
