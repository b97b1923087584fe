/*
 * Turns status codes into text from the texts CCountryInfo loads, written into the caller's buffer
 * of the given length. Positive codes, negative codes, drive status words and trace codes each map
 * to their own range of text ids. When a text is missing, a labelled hex or decimal fallback is
 * written instead. Each entry point returns 0 once something is written, and -1 otherwise.
 */
#include "parvio/errors.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "countryinfo.h"
#include "textlines.h"

namespace {

// The label text is cut to kErrorLabelChars before it goes into a fallback line.
std::string Label(CCountryInfo& country, int id) {
  return parvio::CutText(country.LoadText(id), kErrorLabelChars);
}

// Writes text id into out; false when the module or the text is missing.
bool LoadInto(CCountryInfo& country, int id, int length, char* out) {
  std::string text = country.LoadText(id);
  if (text.empty()) return false;
  parvio::CopyField(out, static_cast<size_t>(length), text);
  return true;
}

void WriteDecimalFallback(CCountryInfo& country, int code, int length, char* out) {
  std::snprintf(out, static_cast<size_t>(length), "%s = %d", Label(country, kTextDecFallbackLabel).c_str(), code);
}

}  // namespace

extern "C" int srvPrd_ErrString_Get(int code, int length, char* out) {
  if (!out || length < 1) return -1;
  // Only the low 16 bits count, taken as signed, so 0xFFFF is status -1.
  int status = static_cast<int16_t>(code);
  CCountryInfo country;
  if (status > 0) {
    if (!LoadInto(country, kTextStatusPositiveBase + status, length, out))
      std::snprintf(out, static_cast<size_t>(length), "%s = 0x%04X",
                    Label(country, kTextHexFallbackLabel).c_str(), static_cast<unsigned>(status));
  } else {
    // Negative statuses count up from their own base, so -3 loads text kTextStatusNegativeBase +
    // 3.
    if (!LoadInto(country, kTextStatusNegativeBase - status, length, out))
      WriteDecimalFallback(country, status, length, out);
  }
  return 0;
}

extern "C" int srvPrd_ErrStringGet(int code, WORD statusWord, int length, char* out) {
  if (static_cast<int16_t>(code) != 0) return srvPrd_ErrString_Get(code, length, out);
  if (!out || length < 1) return -1;
  // The top three bits of the status word give class 0 to 7; for example 0x4000 is class 2. Class
  // 0 falls back to the alarm bit 0x0004, and with neither set nothing is written.
  int statusClass = (statusWord >> 13) & 0x7;
  int id;
  if (statusClass > 0) id = kTextDriveStatusClassBase + statusClass;
  else if (statusWord & 0x0004) id = kTextDriveAlarm;
  else return -1;
  CCountryInfo country;
  // Without its text the status word itself is the most telling thing to show.
  if (!LoadInto(country, id, length, out))
    std::snprintf(out, static_cast<size_t>(length), "%s = 0x%04X", Label(country, kTextHexFallbackLabel).c_str(),
                  static_cast<unsigned>(statusWord));
  return 0;
}

extern "C" int srvPrd_ErrString_Get_Trc(int code, int length, char* out) {
  if (!out || length < 1) return -1;
  int status = static_cast<int16_t>(code);
  // -1 has its own text; any other status uses its absolute value, so 5 and -5 share one text.
  int id = status == -1 ? kTextTraceStatusMinus1 : kTextTraceStatusBase + (status < 0 ? -status : status);
  CCountryInfo country;
  if (!LoadInto(country, id, length, out)) WriteDecimalFallback(country, status, length, out);
  return 0;
}
