// Value attributes: how a function code's 16-bit raw word on the drive
// becomes a value in display units and a text, and back. The low byte of an
// entry's attribute names the format (scale, sign, decimal places, text
// form, packed range selector).
#pragma once

#include "parvio/paraset.h"
#include "wintypes.h"

// Display word bits.
constexpr WORD kDisplayValid = 0x0001;
constexpr WORD kDisplayHex = 0x0002;
constexpr WORD kDisplaySigned = 0x0004;
constexpr int kDisplayDecimalShift = 8;
constexpr WORD kDisplayDecimalMask = 0x0F00;
constexpr int DisplayDecimals(WORD displayWord) { return (displayWord & kDisplayDecimalMask) >> kDisplayDecimalShift; }

// Formats that other parts of the system name.
constexpr int kFormatFrequencyF03 = 22;  // scale by F03
constexpr int kFormatCapacityU98 = 19;   // scale by u98
constexpr int kFormatSpeed = 37;         // packed speed, by F03
constexpr int kFormatStepList = 10;    // whole attribute 10: only 0.75 and 1 to 15
constexpr int kFormatCapacityCode = 28;

constexpr double kF03DecadeLimit = 7200.0;  // F03 above it: formats 22 and 37 one decade coarser
constexpr double kU98DecadeLimit = 13.0;    // u98 above it: format 19 one decade coarser
constexpr int kAttributeTextChars = 20;     // room a text output must have

extern "C" {

// Decodes raw when valueOut is given (writing textOut then, when given),
// encodes value when rawOut is given, then reports the display word and
// the scale when asked, and applies the "not set" marker of cancelFlags
// 0x81. valueU97 is not used. Returns 0.
TAVREL_EXPORT int srvPrd_wZokusei_XRd(WORD attribute, WORD raw, double* valueOut, double value, WORD* rawOut,
                                      WORD* displayWordOut, double* scaleOut, char* textOut, double valueF03,
                                      int32_t valueU97, double valueU98, BYTE cancelFlags);

// Decimal places by the whole attribute word (the trace texts use it).
TAVREL_EXPORT int srvPrd_wDecimalPoint_XRd(WORD attribute, double valueF03);

// 1 for the codes whose change other codes depend on (F03, u97, u98, C21,
// P01, L31), else 0. setType is not used.
TAVREL_EXPORT int srvPrd_Fnc_isInfluenceFunc(const char* name, int setType);

// After entry index (F03, u97 or u98) changed: keeps its value in the
// header and renews the display words and scales of the entries whose
// format depends on it. 0, or -1 for an index outside 1..entryCount.
TAVREL_EXPORT int srvPrd_Fnc_Dsp_XChg(stParaSet* set, int index);

// The set's own F03, u97 and u98 (those of its entries, where it has them)
// become the values its formats scale by, and every code whose display
// follows them takes its display word and step from them: what a route
// that changed those codes without the value change (a variant reset, a
// re-target, a rebuild, a file read) leaves behind. 0, -1 without a set.
TAVREL_EXPORT int ParaSetFollowModelCodes(stParaSet* set);
}
