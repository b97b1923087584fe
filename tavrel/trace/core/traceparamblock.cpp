/*
 * Encodes a mode's wave settings into the trace parameter block and checks its triggers before a
 * start. EncodeTraceParam walks the used slots, sending digital slots to EncodeDigitalSlot and
 * analog ones to EncodeAnalogSlot, and remembers the last analog slot whose nTrgOn is exactly 1.
 * It then fills the trigger byte, the sampling byte and the pre-trigger word, and finally clears
 * the digital channels from nDigitalCh up to 7. The mode-level functions at the end fetch that
 * mode's setting and block from the store.
 */
#include "trace/core/traceparamblock.h"

#include "trace/core/traceids.h"
#include "trace/core/tracestore.h"

namespace trace {
namespace {

constexpr uint8_t kTrgSrcMask = 0x03;
constexpr uint8_t kAtrgChShift = 2;
constexpr uint8_t kAtrgChMask = 0x0C;
constexpr uint8_t kAtrgEdgBit = 0x10;
constexpr uint8_t kSmplTselMask = 0x0F;
constexpr uint8_t kCh4SrcBit = 0x20;
constexpr uint8_t kSmplOnBit = 0x40;
constexpr uint8_t kTrcRealBit = 0x80;
constexpr uint8_t kFunctionMask = 0x03;
constexpr uint8_t kFilterMask = 0xF0;
constexpr uint16_t kPreTriggerMask = 0x3FF;
constexpr int kDefaultSamplingIndex = 5;

constexpr uint8_t kTrgSrcAnalog = 1;
constexpr uint8_t kTrgSrcDigital = 2;
constexpr uint8_t kTrgSrcBoth = 3;

void SetBit(uint8_t& byte, int bit, bool on) {
  if (on) {
    byte = static_cast<uint8_t>(byte | (1u << bit));
  } else {
    byte = static_cast<uint8_t>(byte & ~(1u << bit));
  }
}

// Value bits outside mask are dropped: with mask 0xF0 and value 0x35, the low nibble of byte is
// kept and its high nibble becomes 3.
void SetField(uint8_t& byte, uint8_t mask, uint8_t value) { byte = static_cast<uint8_t>((byte & ~mask) | (value & mask)); }

// Edge mask, edge pattern, level mask, level pattern of a digital condition.
struct DigitalCondition {
  bool edgeMask, edgePattern, levelMask, levelPattern;
};
// Conditions 1 and 2 are edges with pattern 1 or 0, and 3 and 4 are levels with pattern 0 or 1.
// Any other value returns false and leaves bits untouched.
bool ConditionBits(int condition, DigitalCondition& bits) {
  switch (condition) {
    case 1: bits = {true, true, false, false}; return true;
    case 2: bits = {true, false, false, false}; return true;
    case 3: bits = {false, false, true, false}; return true;
    case 4: bits = {false, false, true, true}; return true;
    default: return false;
  }
}

void SetDigitalCondition(stTraceParam& block, int d, const DigitalCondition& c) {
  SetBit(block.b[kParamEdgeMask], d, c.edgeMask);
  SetBit(block.b[kParamEdgePattern], d, c.edgePattern);
  SetBit(block.b[kParamLevelMask], d, c.levelMask);
  SetBit(block.b[kParamLevelPattern], d, c.levelPattern);
}

void ClearDigitalChannel(stTraceParam& block, int d) {
  SetDigitalCondition(block, d, {false, false, false, false});
  block.b[ParamDigitalSourceByte(d)] = 0;
}

void ClearAnalogChannel(stTraceParam& block, int k) {
  block.b[ParamSourceNumberByte(k)] = 0;
  block.b[ParamSourceNumberByte(k) + 1] = 0;
  SetField(block.b[ParamFunctionByte(k)], kFunctionMask | kFilterMask, 0);
}

void EncodeDigitalSlot(const stWaveSetting& s, int i, int d, stTraceParam& block) {
  // A digital slot that sits in one of the four analog positions first clears that analog channel,
  // so its old source does not stay in the block.
  if (i < kAnalogCount) ClearAnalogChannel(block, i + 1);
  if (d < 0 || d >= kSlotCount) return;
  // The low nibbles of the file number and the signal are packed into one byte: file 3 with signal
  // 5 gives 0x35.
  const uint8_t selection = static_cast<uint8_t>(((s.byFileNo[i] & 0x0F) << 4) | (s.bySignalSel[i] & 0x0F));
  if (s.nTrgOn[i] == 0) {
    block.b[ParamDigitalSourceByte(d)] = selection;
    SetDigitalCondition(block, d, {false, false, false, false});
    return;
  }
  DigitalCondition bits{};
  // An unknown condition returns here, so this channel's source byte and condition bits keep their
  // previous values.
  if (!ConditionBits(s.nTrgCond[i], bits)) return;
  block.b[ParamDigitalSourceByte(d)] = selection;
  SetDigitalCondition(block, d, bits);
}

void EncodeAnalogSlot(const stWaveSetting& s, int i, stTraceParam& block) {
  const int k = i + 1;
  block.b[ParamSourceNumberByte(k)] = s.byFncNo[i];
  block.b[ParamSourceNumberByte(k) + 1] = s.byFncKind[i];
  uint8_t& byte = block.b[ParamFunctionByte(k)];
  SetField(byte, kFunctionMask, static_cast<uint8_t>(s.nChFunc[i] & 3));
  SetField(byte, kFilterMask, static_cast<uint8_t>((s.nFilter[i] & 0x0F) << 4));
}

void EncodeTriggerSource(const stWaveSetting& s, bool realTime, int analogTrigger, int analogCondition,
                         stTraceParam& block) {
  const int a = s.nAnalogCh;
  const int used = a + s.nDigitalCh;
  uint8_t& byte = block.b[kParamTrigger];
  bool analogSeen = false;
  // Every analog slot that has a trigger writes trgsrc: 1 for a historical trace, 0 for a
  // real-time one.
  for (int i = 0; i < a && i < kSlotCount; ++i) {
    if (s.nTrgOn[i] == 0) continue;
    analogSeen = true;
    SetField(byte, kTrgSrcMask, realTime ? 0 : kTrgSrcAnalog);
  }
  bool digitalSeen = false;
  for (int i = a; i < used && i < kSlotCount; ++i)
    if (i >= 0 && s.nTrgOn[i] != 0) digitalSeen = true;
  if (digitalSeen) {
    if (analogSeen) {
      // In real time, analog and digital triggers together leave the byte as it is; CheckTrigger
      // reports that case as -2.
      if (!realTime) byte = static_cast<uint8_t>(byte | kTrgSrcBoth);
    } else if (realTime) {
      SetField(byte, kTrgSrcMask | kAtrgChMask, 0);
    } else {
      SetField(byte, kTrgSrcMask, kTrgSrcDigital);
    }
  }
  if (analogTrigger >= 0) {
    // Only two bits of the slot index are kept, so slot 2 gives atrgch 0x08.
    SetField(byte, kAtrgChMask, static_cast<uint8_t>((analogTrigger & 3) << kAtrgChShift));
    // Condition 1 sets the edge bit, and every other condition clears it.
    SetField(byte, kAtrgEdgBit, analogCondition == 1 ? kAtrgEdgBit : 0);
  }
}

void EncodeCommonFields(const stWaveSetting& s, bool realTime, stTraceParam& block) {
  uint8_t& byte = block.b[kParamSampling];
  // A sampling index outside 0 to 7 leaves the previous smpltsel in place.
  if (s.nSamplingIdx >= 0 && s.nSamplingIdx <= 7) SetField(byte, kSmplTselMask, static_cast<uint8_t>(s.nSamplingIdx));
  // The block carries the mode on every start, not only after the settings
  // file was created: a drive must not be told a real-time trace is a
  // historical one because the file already existed.
  SetField(byte, kTrcRealBit, realTime ? kTrcRealBit : 0);
  byte = static_cast<uint8_t>(byte | kSmplOnBit);
  // Any digital channel clears ch4src, and exactly four analog channels set it. Other counts keep
  // its previous value.
  if (s.nDigitalCh > 0) {
    SetField(byte, kCh4SrcBit, 0);
  } else if (s.nAnalogCh == kAnalogCount) {
    SetField(byte, kCh4SrcBit, kCh4SrcBit);
  }
  // The word is little-endian, and only its low 10 bits are replaced: nPreTrigger 1500 sends 1500
  // & 0x3FF = 476, and bits 10 to 15 are kept.
  const uint16_t word = static_cast<uint16_t>(block.b[kParamPreTrigger] | (block.b[kParamPreTrigger + 1] << 8));
  const uint16_t pre = static_cast<uint16_t>((word & ~kPreTriggerMask) | (s.nPreTrigger & kPreTriggerMask));
  block.b[kParamPreTrigger] = static_cast<uint8_t>(pre & 0xFF);
  block.b[kParamPreTrigger + 1] = static_cast<uint8_t>(pre >> 8);
}

}  // namespace

// Within each 16-bit word the two bytes are swapped: k 1 to 4 maps to bytes 7, 6, 9 and 8.
int ParamFunctionByte(int k) { return 6 + ((k - 1) ^ 1); }
// k 1 maps to byte 10 and k 4 to byte 16. The byte that follows each one holds byFncKind.
int ParamSourceNumberByte(int k) { return 10 + 2 * (k - 1); }
// d 0 maps to byte 19, d 1 to byte 18, and so on up to d 7 at byte 24.
int ParamDigitalSourceByte(int d) { return 18 + (d ^ 1); }

void EncodeTraceParam(const stWaveSetting& s, bool realTime, stTraceParam& block) {
  const int a = s.nAnalogCh;
  const int used = a + s.nDigitalCh;
  int analogTrigger = -1;
  int analogCondition = 0;
  for (int i = 0; i < used && i < kSlotCount; ++i) {
    if (s.nChKind[i] == kSlotDigital) {
      // The digital channel index is the slot index minus the analog count. A digital slot placed
      // before nAnalogCh gets a negative index and is only cleared.
      EncodeDigitalSlot(s, i, i - a, block);
    } else if (i < kAnalogCount) {
      EncodeAnalogSlot(s, i, block);
      if (s.nTrgOn[i] == 1) {
        analogTrigger = i;
        analogCondition = s.nTrgCond[i];
      }
    }
  }
  EncodeTriggerSource(s, realTime, analogTrigger, analogCondition, block);
  EncodeCommonFields(s, realTime, block);
  // A count of 8, or a negative count, clears nothing.
  if (s.nDigitalCh >= 0 && s.nDigitalCh < kSlotCount)
    for (int d = s.nDigitalCh; d < kSlotCount; ++d) ClearDigitalChannel(block, d);
}

void DefaultTraceParam(bool realTime, stTraceParam& block) {
  block = stTraceParam{};
  // Sampling byte 5 | 0x20 | 0x40 gives 0x65, or 0xE5 with the real-time bit.
  block.b[kParamSampling] = static_cast<uint8_t>(kDefaultSamplingIndex | kCh4SrcBit | kSmplOnBit | (realTime ? kTrcRealBit : 0));
}

int CheckTrigger(const stWaveSetting& s, bool realTime) {
  const int a = s.nAnalogCh;
  const int used = a + s.nDigitalCh;
  bool analog = false;
  bool digital = false;
  for (int i = 0; i < used && i < kSlotCount; ++i) {
    if (i < 0 || s.nTrgOn[i] == 0) continue;
    (i < a ? analog : digital) = true;
  }
  // A historical trace accepts analog and digital triggers together. A real-time trace rejects
  // them with -2.
  if (!realTime) return analog || digital ? 0 : -1;
  if (analog && digital) return -2;
  return analog || digital ? 0 : -1;
}

void BuildTraceParamBlock(int mode) { EncodeTraceParam(*GetWaveSetting(mode), IsRealTime(mode), *GetTraceParamBlock(mode)); }

void SetTraceParamLevel(int mode, uint16_t level) {
  stTraceParam& block = *GetTraceParamBlock(mode);
  // The level is stored low byte first, like the pre-trigger word.
  block.b[kParamLevel] = static_cast<uint8_t>(level & 0xFF);
  block.b[kParamLevel + 1] = static_cast<uint8_t>(level >> 8);
}

void SetDefaultTraceParam(int mode) { DefaultTraceParam(IsRealTime(mode), *GetTraceParamBlock(mode)); }

int CheckTriggerSetting(int mode) { return CheckTrigger(*GetWaveSetting(mode), IsRealTime(mode)); }

}  // namespace trace
