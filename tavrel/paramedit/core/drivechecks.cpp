/*
 * Holds the checks made before parameters go to a drive, and the messages that explain how a write
 * or an initialization ended. DriveReader bundles a code reader, an initial-data search and the
 * program folder, so the checks can run against the library version LibraryDriveReader gives or
 * any other reader. CheckInitialData, CheckDriveKind and CheckDriveMatch each read codes from the
 * station and return Pass or a refusal text. CheckDriveMatch also hands DecideVoltageMode's
 * verdict back to the caller. After a write, RefusedEntries and WriteOutcome read the per-entry
 * statuses the write left in the set and turn them, with the WriteReport counts and the typed
 * values, into one message.
 */
#include "paramedit/core/drivechecks.h"

#include <cstring>

#include "paramedit/core/host.h"
#include "paramedit/core/paramids.h"
#include "paramedit/core/valuetext.h"
#include "parvio/attributes.h"
#include "parvio/connectedset.h"
#include "parvio/errors.h"
#include "parvio/fileservices.h"
#include "parvio/funcnames.h"
#include "parvio/initdata.h"
#include "parvio/singleaccess.h"
#include "shell/core/messages.h"
#include "textformat.h"
#include "wholenumber.h"

namespace paramedit {

namespace {
// Number of version characters compared between the two definition paths.
constexpr int kVersionCharsCompared = 4;
// Search mode passed to srvPrd_File_Search.
constexpr int kInitDataSearchByVersion = 2;
// Group whose entries are not counted as refused in the modes other than 0.
constexpr int kGroupExcludedFromRefusals = 7;
// Entry statuses from -79 to -71 inclusive count as refusals; kCompareReadRefused (-74) lies
// inside this range.
constexpr int kRefusalFirst = -79;
constexpr int kRefusalLast = -71;

// Kind is bits 12 to 15 and voltage bits 0 to 3: 0xE013 gives kind 14 and voltage 3.
int KindOf(WORD word) { return (word >> 12) & 0x0F; }
int VoltageOf(WORD word) { return word & 0x0F; }

// Voltages 1 to 3 form one family and 4 to 5 another: 2 and 3 match, 3 and 4 do not, and 0 or
// values above 5 match nothing.
bool SameVoltageFamily(int a, int b) { return (a >= 1 && a <= 3 && b >= 1 && b <= 3) || (a >= 4 && a <= 5 && b >= 4 && b <= 5); }

// Only the call's return value is passed on; the per-code status it fills is dropped.
int LibraryReadCode(int station, unsigned char code, unsigned char group, int16_t* value) {
  int16_t status = 0;
  return srvPrd_Para_OneFuncComRd(static_cast<int16_t>(station), code, group, value, &status);
}

int LibraryFindInitialData(int setType, int version, char* out) {
  return srvPrd_File_Search(kInitDataSearchByVersion, setType, version, out);
}

std::string LibraryProgramFolder() {
  char folder[MAX_PATH] = "";
  srvPrd_FullPath_Get(kPathProgramFolder, folder);
  return folder;
}

// strnlen stops at room, so a field that fills its array without a terminating null is still cut
// at its size.
std::string Bounded(const char* text, size_t room) { return std::string(text, strnlen(text, room)); }

// A code the set lacks reads as 0.0.
double EntryValue(const stParaSet& set, const char* name) {
  const stParaEntry* e = ParaSetEntry(&set, srvPrd_Func_Get(&set, name));
  return e ? e->value : 0.0;
}
}  // namespace

const DriveReader& LibraryDriveReader() {
  // Built once on first use and shared by every caller.
  static const DriveReader reader{LibraryReadCode, LibraryFindInitialData, LibraryProgramFolder};
  return reader;
}

// With equal capacity, equal voltage or the same family gives mode 0 with no text, otherwise mode
// 4. With unequal capacity, equal voltage gives mode 1, the same family mode 0, otherwise mode 3.
// Example: capacities 10 and 12 with voltages 2 and 3 give {0, 0}, while voltages 2 and 2 give
// mode 1.
VoltageDecision DecideVoltageMode(WORD setCapacity, WORD driveCapacity, int setVoltage, int driveVoltage) {
  const bool sameCapacity = setCapacity == driveCapacity;
  const bool sameVoltage = setVoltage == driveVoltage;
  const bool family = SameVoltageFamily(setVoltage, driveVoltage);
  if (sameCapacity) {
    if (sameVoltage || family) return {0, 0};
    return {4, kTxtVoltageDiffers};
  }
  if (sameVoltage) return {1, kTxtCapacityDiffers};
  if (family) return {0, 0};
  return {3, kTxtCapacityVoltageDiffer};
}

// Tuning state 1 or 2 in the first state blocks every set type but 0. The second state blocks only
// elevator sets, and never the write-differ-from-factory command.
bool TuningBlocks(int command, int setType, int tuningState1, int tuningState2) {
  auto tuning = [](int state) { return state == 1 || state == 2; };
  if (setType != 0 && tuning(tuningState1)) return true;
  if (command == kCmdWriteDifferFromFactory) return false;
  return setType == kSetTypeElevator && tuning(tuningState2);
}

CheckResult CheckInitialData(int station, const stParaSet& set, const DriveReader& reader) {
  int16_t version = 0;
  // An incomplete read and any other failure give different texts, so the user can tell a partial
  // answer from none.
  const int status = reader.readCode(station, kCodeW87, kGroupW, &version);
  if (status == kStatusReadIncomplete) return CheckResult::Refuse(kTxtReadIncomplete);
  if (status != 0) return CheckResult::Refuse(kTxtDriveReadFailed);
  const std::string folder = reader.programFolder();
  char found[MAX_PATH] = "";
  if (reader.findInitialData(set.setType, static_cast<uint16_t>(version), found) != 0)
    return CheckResult::Refuse(kTxtInitialDataDiffers);
  size_t n = folder.size();
  // n is the offset of the version in both paths: the folder length, plus the prefix length for
  // elevator sets. With a folder of 10 characters and a prefix of 3, characters 13 to 16 are
  // compared.
  if (set.setType == kSetTypeElevator) n += std::strlen(kInitDataPrefix);
  // Both paths must hold the version's four characters at that place; a
  // path too short for them does not match.
  const std::string kept = Bounded(set.definitionPath, sizeof set.definitionPath);
  const std::string file = Bounded(found, sizeof found);
  // A path shorter than n plus 4 is refused before compare is called, since compare would
  // otherwise read past it.
  if (kept.size() < n + kVersionCharsCompared || file.size() < n + kVersionCharsCompared)
    return CheckResult::Refuse(kTxtInitialDataDiffers);
  if (kept.compare(n, kVersionCharsCompared, file, n, kVersionCharsCompared) != 0)
    return CheckResult::Refuse(kTxtInitialDataDiffers);
  return CheckResult::Pass();
}

CheckResult CheckDriveKind(int station, const stParaSet& set, const DriveReader& reader) {
  int16_t u96 = 0;
  const int status = reader.readCode(station, kCodeU96, kGroupU, &u96);
  if (status == kStatusReadIncomplete) return CheckResult::Refuse(kTxtReadIncomplete);
  if (status != 0) return CheckResult::Refuse(kTxtDriveReadFailed);
  // The read status is judged first, so even the simulator station must answer u96; after that it
  // passes whatever kind it reports.
  if (station == kStationSimulator) return CheckResult::Pass();
  if (KindOf(static_cast<WORD>(u96)) == kDriveKindElevator && set.setType == kSetTypeElevator)
    return CheckResult::Pass();
  return CheckResult::Refuse(kTxtDriveKindDiffers);
}

CheckResult CheckDriveMatch(int station, const stParaSet& set, VoltageDecision* decision, const DriveReader& reader) {
  // The set's u96 comes from its entry value made whole, and a missing u96 entry gives 0.
  const WORD setU96 = static_cast<WORD>(platform::WholeWithin<long long>(EntryValue(set, "u96")));
  const double u97 = EntryValue(set, "u97");
  const stParaEntry* u98Entry = ParaSetEntry(&set, srvPrd_Func_Get(&set, "u98"));
  WORD setCapacity = 0;
  // The set's capacity is decoded from u98's value through its attribute, with u97 as a parameter;
  // without a u98 entry it stays 0.
  if (u98Entry)
    srvPrd_wZokusei_XRd(u98Entry->attribute, 0, nullptr, u98Entry->value, &setCapacity, nullptr, nullptr, nullptr, 0.0,
                        platform::WholeWithin<int32_t>(u97), 0.0, 0);
  int16_t driveU96 = 0;
  int status = reader.readCode(station, kCodeU96, kGroupU, &driveU96);
  // Only an incomplete u96 read gets the write-specific text; any failure on u98 is a plain read
  // failure.
  if (status == kStatusReadIncomplete) return CheckResult::Refuse(kTxtWriteReadIncomplete);
  if (status != 0) return CheckResult::Refuse(kTxtDriveReadFailed);
  int16_t driveU98 = 0;
  if (reader.readCode(station, kCodeU98, kGroupU, &driveU98) != 0) return CheckResult::Refuse(kTxtDriveReadFailed);
  if (KindOf(static_cast<WORD>(driveU96)) != kDriveKindElevator || set.setType != kSetTypeElevator)
    return CheckResult::Refuse(kTxtDriveNotForSet);
  const VoltageDecision d = DecideVoltageMode(setCapacity, static_cast<WORD>(driveU98), VoltageOf(setU96),
                                              VoltageOf(static_cast<WORD>(driveU96)));
  // The verdict is stored only on a pass and only when a pointer is given; a pass does not mean
  // the capacities or voltages agree.
  if (decision) *decision = d;
  return CheckResult::Pass();
}

uint32_t WriteConfirmText(int writeMode) {
  switch (writeMode) {
    // Mode 0 confirms a write of changed codes, mode 1 of all codes, and any other mode a write of
    // codes that differ.
    case 0: return kTxtConfirmWriteChanged;
    case 1: return kTxtConfirmWriteAll;
    default: return kTxtConfirmWriteDiffer;
  }
}

// Returns 1-based indexes of entries whose status lies in the refusal range. In modes other than
// 0, entries with a nonzero write class or in group 7 are left out. Example: in mode 1, an entry
// with status -74 and write class 2 is not listed.
std::vector<int> RefusedEntries(const stParaSet& set, int writeMode) {
  std::vector<int> refused;
  const int count = ParaSetEntryLimit(&set);
  for (int i = 1; i <= count; ++i) {
    const stParaEntry& e = set.entries[i - 1];
    if (e.status < kRefusalFirst || e.status > kRefusalLast) continue;
    if (writeMode != 0 && (e.writeClass != 0 || e.groupNo == kGroupExcludedFromRefusals)) continue;
    refused.push_back(i);
  }
  return refused;
}

int FirstRefusedEntry(const stParaSet& set, int writeMode) {
  const std::vector<int> refused = RefusedEntries(set, writeMode);
  return refused.empty() ? 0 : refused.front();
}

// kPrdValueRefused names the first entry with exactly that status. Any other result below -40
// names the first refused entry, and anything else names none: a result of -30 gives 0.
int EntryNamedByWrite(const stParaSet& set, int writeMode, int result) {
  if (result != kPrdValueRefused) return result < -40 ? FirstRefusedEntry(set, writeMode) : 0;
  for (int i = 1; i <= ParaSetEntryLimit(&set); ++i)
    if (set.entries[i - 1].status == kPrdValueRefused) return i;
  return 0;
}

namespace {
// How far a write that broke off came: the codes the drive answered for,
// of those to be sent, and the last of them.
std::string ReachText(const stParaSet& set, const WriteReport& report) {
  // A last index the set cannot resolve is shown as ?.
  const stParaEntry* last = ParaSetEntry(&set, report.lastReached);
  const std::string name = last ? Bounded(last->name, sizeof last->name) : std::string("?");
  return platform::CheckedFormat(Text(kTxtWritePartWay),
                                 "The write ended part-way: %d of the %d codes to be written reached the drive, up "
                                 "to and including %s. The codes after it may not have been written.",
                                 "dds", report.reached, report.toSend, name.c_str());
}
}  // namespace

// The cases are tried in order and the first that applies gives the message: stopped, then
// read-back failed without or with refusals, then refusals the read-back showed, then a part-way
// break, then a plain error with or without a named code. A result of kPrdOk gives an empty
// message.
WriteMessage WriteOutcome(const stParaSet& set, int writeMode, int result, bool readBack, const WriteReport& report,
                          const std::map<std::string, std::string>& typed) {
  if (result == kPrdOk) return {};
  const std::vector<int> refused = RefusedEntries(set, writeMode);
  auto nameOf = [&](int i) { return Bounded(set.entries[i - 1].name, sizeof set.entries[i - 1].name); };
  std::string refusedNames;
  // Joins the refused code names with commas, in entry order.
  for (int i : refused) refusedNames += (refusedNames.empty() ? "" : ", ") + nameOf(i);
  const std::string refusedText =
      refused.empty() ? std::string()
                      : platform::CheckedFormat(Text(kTxtWriteRefusedCodes), "The drive did not take these codes: %s.",
                                                "s", refusedNames.c_str());
  if (result == kPrdStopped) {
    // Stopped while it ran: some codes are on the drive, others not, and
    // the user must know which the drive has already turned down.
    std::string text = Text(kTxtWriteStopped);
    // A default sentence stands in when the text resource is empty.
    if (text.empty())
      text = "The write to the drive was stopped before it ended: the codes before the stop were written, the rest "
             "were not.";
    if (!refused.empty()) text += "\n\n" + refusedText;
    return {result, kTxtWriteStopped, text};
  }
  if (report.readBackFailed && refused.empty()) {
    // The codes went to the drive; only their read-back failed, and the
    // table shows them as they were written.
    return {result, kTxtWriteReadBackFailed,
            platform::CheckedFormat(Text(kTxtWriteReadBackFailed),
                                    "The function codes were written to the drive, but reading them back failed, so "
                                    "the table shows the values as they were written, not as the drive holds "
                                    "them.\n\n%s",
                                    "s", shell::ErrorText(result).c_str())};
  }
  if (report.readBackFailed) {
    // The codes the drive refused were not written: the table shows what
    // was typed for them, and what the drive keeps instead was not read.
    const ScaleBasis basis = BasisOf(set);
    std::string codes;
    for (int i : refused) {
      // The set still holds what was typed: the read-back replaced nothing.
      const auto was = typed.find(nameOf(i));
      // The typed value is preferred; without one the set's value is shown, which the failed
      // read-back left as typed.
      const std::string value =
          was != typed.end() ? was->second : FormatField(set.entries[i - 1], EntryField::kValue, basis);
      codes += (codes.empty() ? "" : ", ") +
               platform::CheckedFormat(Text(kTxtWriteRefusedUnread), "%s (typed %s, the drive's own value not read)",
                                       "ss", nameOf(i).c_str(), value.c_str());
    }
    // taken counts the codes the drive took; 0 means every code sent was refused.
    if (report.taken == 0) {
      // Every code sent was refused: saying that codes were written would
      // send the user looking for values the drive never took.
      return {result, kTxtWriteNothingWrittenUnread,
              platform::CheckedFormat(Text(kTxtWriteNothingWrittenUnread),
                                      "No function code was written to the drive: it refused every code sent, and "
                                      "reading them back failed. The table shows them as typed, marked, and the "
                                      "drive keeps values of its own, which could not be read back: %s.\n\n%s",
                                      "ss", codes.c_str(), shell::ErrorText(result).c_str())};
    }
    return {result, kTxtWriteReadBackFailedRefused,
            platform::CheckedFormat(
                Text(kTxtWriteReadBackFailedRefused),
                "The function codes were written to the drive except those it refused, but reading them back "
                "failed, so the table shows the codes written as they were written, not as the drive holds them. "
                "The codes the drive refused were not written: the table shows them as typed, marked, and the drive "
                "keeps values of its own, which could not be read back: %s.\n\n%s",
                "ss", codes.c_str(), shell::ErrorText(result).c_str())};
  }
  if (readBack && result == kPrdDriveRefused && !refused.empty()) {
    // The read-back shows the drive's own values: the message keeps what
    // was typed for each code the drive did not take.
    const ScaleBasis basis = BasisOf(set);
    std::string codes;
    for (int i : refused) {
      const auto was = typed.find(nameOf(i));
      // After a read-back the set holds the drive's own value, which the message shows beside the
      // typed one.
      const std::string now = FormatField(set.entries[i - 1], EntryField::kValue, basis);
      codes += (codes.empty() ? "" : ", ") +
               platform::CheckedFormat(Text(kTxtWriteKeptCode), "%s (typed %s, the drive holds %s)", "sss",
                                       nameOf(i).c_str(), was == typed.end() ? "?" : was->second.c_str(), now.c_str());
    }
    return {result, kTxtWriteKeptByDrive,
            shell::ErrorText(result) + "\n\n" +
                platform::CheckedFormat(Text(kTxtWriteKeptByDrive),
                                        "The drive did not take the values typed for these codes and keeps its "
                                        "own, which the table now shows: %s.",
                                        "s", codes.c_str())};
  }
  // Refusals by the drive are left out here; a break after codes reached the drive adds how far it
  // came and which codes were refused.
  if (result != kPrdDriveRefused && report.reached > 0) {
    // The write broke off after codes had reached the drive: the failure
    // alone would hide which did, and which the drive turned down.
    std::string text = shell::ErrorText(result) + "\n\n" + ReachText(set, report);
    if (!refused.empty()) text += "\n\n" + refusedText;
    return {result, kTxtWritePartWay, text};
  }
  // Index 0 means no entry is named, and the message falls through to the error text alone.
  if (const int named = EntryNamedByWrite(set, writeMode, result))
    return {result, 0, shell::ErrorDetailMessage(shell::ErrorText(result), nameOf(named))};
  return {result, 0, shell::ErrorText(result)};
}

WriteMessage InitializedButNotRead(const std::string& code, int status, const std::string& failure) {
  return {status, kTxtInitReadBackFailed,
          platform::CheckedFormat(Text(kTxtInitReadBackFailed),
                                  "The drive was initialized (%s), but reading it back did not come through, so the "
                                  "table still shows the values it showed before, not the drive's.\n\n%s",
                                  "ss", code.c_str(), failure.c_str())};
}

WriteMessage InitializationRefused(const stParaEntry& sent, const stParaSet& set, int status) {
  // A status outside the refusal range returns an empty message, leaving other failures to the
  // caller.
  if (status < kRefusalFirst || status > kRefusalLast) return {};
  // The value is shown in the set's basis, the way the table shows it.
  const std::string value = FormatField(sent, EntryField::kValue, BasisOf(set));
  return {status, kTxtInitRefused,
          shell::ErrorText(status) + "\n\n" +
              platform::CheckedFormat(Text(kTxtInitRefused),
                                      "The drive refused %s = %s: the drive was not initialized, and the table "
                                      "shows the values it showed before.",
                                      "ss", Bounded(sent.name, sizeof sent.name).c_str(), value.c_str())};
}

std::string InitModeCodeName(int kind) {
  // Maps the three known kinds to the code the initialization sends; any other kind gives an empty
  // name.
  switch (kind) {
    case 4: return "H03";
    case 250: return "u99";
    case 251: return "n00";
    default: return {};
  }
}

}  // namespace paramedit
