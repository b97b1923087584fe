// Value changes: range and value checks, the codes other codes depend on,
// and the header words that follow u96 and u98.
#include "parvio/valuechange.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "conversion.h"
#include "parvio/attributes.h"
#include "parvio/errors.h"
#include "parvio/funcnames.h"
#include "parvio/initdata.h"
#include "parvio/models.h"
#include "valuechecks.h"

namespace parvio {
namespace {

std::atomic<bool> g_deferHeaderUpdate{false};

constexpr double kStepListFraction = 0.75;
constexpr int kStepListMax = 15;
constexpr int kNotSetText = 999;

bool Named(const stParaEntry& e, const char* name) { return std::strcmp(e.name, name) == 0; }

// Integer part, kept inside the range of int.
long long IntegerPart(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<long long>(std::trunc(std::fmax(-9e18, std::fmin(9e18, value))));
}

bool HasNotSetMarker(const stParaEntry& e) { return (e.cancelFlags & kCancelNotSet) == kCancelNotSet; }

// The range check; a "not set" value (999 as typed) becomes 32767.0.
int CheckRange(stParaEntry& e, double& value) {
  if (value >= e.minValue && value <= e.maxValue) return kPrdOk;
  if (HasNotSetMarker(e)) {
    if (value == kValueNotSet) return kPrdOk;
    if (IntegerPart(value) == kNotSetText) {
      value = kValueNotSet;
      e.referenceValue = kValueNotSet;
      return kPrdOk;
    }
  }
  if ((e.cancelFlags & kCancelZeroAllowed) && value == 0.0) return kPrdOk;
  return kPrdValueRefused;
}

// Whole attribute 10 takes 0.75 and the integers 1 to 15 only.
bool StepListAccepts(double value) {
  if (value == kStepListFraction) return true;
  return value == std::trunc(value) && value >= 1 && value <= kStepListMax;
}

// The variant's factory settings put u96 and u98 back as well: where that
// moved the voltage class or the capacity, the codes that depend on them
// take their settings and limits, as a change of u96 or u98 gives them, so
// that no limit of the capacity left behind stays with the new one.
void FollowVariantsModel(stParaSet& set) {
  const int u96 = srvPrd_Func_Get(&set, "u96"), u98 = srvPrd_Func_Get(&set, "u98");
  if (u96 <= 0 || u98 <= 0) return;
  const stParaEntry& capacity = set.entries[u98 - 1];
  const int voltage = static_cast<int>(IntegerPart(set.entries[u96 - 1].value) & 0xF);
  const int capacityCode = EntryRaw(capacity, capacity.value, 0.0, 0.0, 0);
  if (voltage == set.voltageCode && capacityCode == set.capacityCode) return;
  if (srvPrd_Para_ChangeVoltCapa(&set, 1, voltage, capacityCode) != 0) return;
  set.voltageCode = static_cast<WORD>(voltage);
  set.capacityCode = static_cast<WORD>(capacityCode);
}

}  // namespace

bool ValueWithinLimits(const stParaEntry& e, double value) {
  // Nothing a code holds comes near this: a value beyond it is no value.
  constexpr double kMostAnyCodeHolds = 1e9;
  if (!(std::fabs(value) <= kMostAnyCodeHolds)) return false;
  if (value >= e.minValue && value <= e.maxValue) return true;
  if (HasNotSetMarker(e) && value == kValueNotSet) return true;
  return (e.cancelFlags & kCancelZeroAllowed) && value == 0.0;
}

void SetDeferHeaderUpdate(bool on) { g_deferHeaderUpdate = on; }
bool DeferHeaderUpdate() { return g_deferHeaderUpdate; }

int CheckWrite(const stParaSet& set, int forWrite, int mode, int index) {
  const stParaEntry* e = ParaSetEntry(&set, index);
  if (!e) return kPrdBadArgument;
  if (set.setType != kParaSetTypeRavo) return kPrdOk;
  if (e->protect) return kPrdProtected;
  if (forWrite != 1) return kPrdOk;
  if ((mode == 1 || mode == 2) && (e->writeClass != 0 || e->groupNo == kGroupNumberS)) return kPrdWriteModeRefused;
  if (Named(*e, "H99") && e->value == 0.0) return kPrdWriteModeRefused;
  return kPrdOk;
}

}  // namespace parvio

using namespace parvio;

extern "C" int srvPrd_Para_Dat_Chg(stParaSet* set, int index, double value) {
  stParaEntry* e = ParaSetEntry(set, index);
  if (!e) return kPrdBadArgument;
  if (int status = CheckWrite(*set, 0, 0, index)) return status;
  if (!std::isfinite(value)) return kPrdValueRefused;
  if (int status = CheckRange(*e, value)) return status;
  if (e->attribute == kFormatStepList && !StepListAccepts(value)) return kPrdValueRefused;

  int result = kPrdOk;
  if (Named(*e, "u97") && value != e->value) {
    long long variant = IntegerPart(value);
    result = srvPrd_Para_ChangeInitSet(set, variant < 0 || variant > kVariantMax ? -1 : static_cast<int>(variant), 0);
    if (result == kPrdOk) FollowVariantsModel(*set);
  } else if (Named(*e, "u96")) {
    int voltage = static_cast<int>(IntegerPart(value) & 0xF);
    if (voltage != set->voltageCode) {
      if (srvPrd_Para_ChangeVoltCapa(set, 1, voltage, set->capacityCode) != 0) return kPrdValueRefused;
      set->voltageCode = static_cast<WORD>(voltage);
    }
  } else if (Named(*e, "u98")) {
    long long capacity = IntegerPart(value);
    if (capacity != set->capacityCode) {
      if (capacity < 0 || capacity > 0xFFFF ||
          srvPrd_Para_ChangeVoltCapa(set, 0, set->voltageCode, static_cast<int>(capacity)) != 0)
        return kPrdValueRefused;
      set->capacityCode = static_cast<WORD>(capacity);
    }
  }

  double old = e->value;
  e->value = value;
  srvPrd_Func_Disp_RangeChg(set, index, old);
  e->changed = e->value != e->referenceValue ? 1 : 0;
  if (!DeferHeaderUpdate() && result == kPrdOk) {
    srvPrd_Sys_Dat_Chg(set);
    srvPrd_Fnc_Dsp_XChg(set, index);
  }
  return result;
}

extern "C" int srvPrd_Para_Dat_Init(stParaSet* set, int index) {
  stParaEntry* e = ParaSetEntry(set, index);
  if (!e) return kPrdBadArgument;
  if (int status = CheckWrite(*set, 0, 0, index)) return status;
  double old = e->value;
  e->value = e->factoryDefault;
  e->changed = 1;
  e->status = 0;
  srvPrd_Func_Disp_RangeChg(set, index, old);
  srvPrd_Fnc_Dsp_XChg(set, index);
  return kPrdOk;
}

extern "C" int srvPrd_Sys_Dat_Chg(stParaSet* set) {
  if (!set) return kPrdBadArgument;
  if (int u96 = srvPrd_Func_Get(set, "u96"); u96 > 0) {
    WORD word = static_cast<WORD>(IntegerPart(set->entries[u96 - 1].value) & 0xFFFF);
    set->typeWord = static_cast<WORD>(word >> 12);
    set->voltageCode = static_cast<WORD>(word & 0xF);
  }
  if (int u98 = srvPrd_Func_Get(set, "u98"); u98 > 0) {
    const stParaEntry& e = set->entries[u98 - 1];
    set->capacityCode = EntryRaw(e, e.value, 0.0, 0.0, 0);
  }
  return kPrdOk;
}

extern "C" int srvPrd_Fnc_Chk(const stParaSet* set, int index) {
  const stParaEntry* e = ParaSetEntry(set, index);
  if (!e) return kPrdBadArgument;
  return (set->setType == kParaSetTypeRavo && e->protect) ? kPrdProtected : kPrdOk;
}
