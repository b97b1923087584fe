// The checks that guard the editing window's drive commands: the tuning
// guard, the initial-data check, the drive-kind check and the drive match
// before a write (which also yields the voltage mode of the write), the
// write confirmations, the first refused code of a write, and the codes of
// the initialization-mode write. Each check says which text to show; the
// window shows it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "paramedit/core/prmdataset.h"
#include "parvio/paraset.h"

namespace paramedit {

// Drive commands of the editing view.
inline constexpr int kCmdWriteChanged = 32862;
inline constexpr int kCmdWriteAllShown = 32863;
inline constexpr int kCmdWriteDifferFromFactory = 32884;
inline constexpr int kCmdReadDrive = 32864;
inline constexpr int kCmdInitModeWrite = 32865;
inline constexpr int kCmdCompareDrive = 18827;
inline constexpr int kCmdInitializeData = 18873;
inline constexpr int kCmdConcealLevel1 = 18882;
inline constexpr int kCmdConcealLevel2 = 32883;
inline constexpr int kCmdSearch = 32922;
inline constexpr int kCmdChartInitialize = 11008;  // posted to the chart page

// Texts of the checks and commands.
inline constexpr uint32_t kTxtDriveReadFailed = 43022;
inline constexpr uint32_t kTxtInitialDataDiffers = 43023;
inline constexpr uint32_t kTxtDriveKindDiffers = 43336;
inline constexpr uint32_t kTxtWriteReadIncomplete = 14964;
inline constexpr uint32_t kTxtDriveNotForSet = 43021;
inline constexpr uint32_t kTxtCapacityDiffers = 43024;
inline constexpr uint32_t kTxtVoltageDiffers = 43025;
inline constexpr uint32_t kTxtCapacityVoltageDiffer = 43026;
inline constexpr uint32_t kTxtConfirmWriteChanged = 19022;
inline constexpr uint32_t kTxtConfirmWriteAll = 19021;
inline constexpr uint32_t kTxtConfirmWriteDiffer = 19047;
inline constexpr uint32_t kTxtInitModeConfirm = 15490;
inline constexpr uint32_t kTxtInitModePollFailed = 15491;
inline constexpr uint32_t kTxtInitModeStillBusy = 15492;
inline constexpr uint32_t kTxtInitModeGaveUp = 15493;
inline constexpr uint32_t kTxtInitModeNoCode = 14100;
inline constexpr uint32_t kTxtTuningPage1 = 27506;
inline constexpr uint32_t kTxtTuningPage2 = 27507;
inline constexpr uint32_t kTxtNoConnectionSelected = 19762;  // our own

// Codes the checks read.
inline constexpr int kDriveKindElevator = 14;
inline constexpr int kSetTypeElevator = 4;
inline constexpr unsigned char kCodeW87 = 87, kGroupW = 15;
inline constexpr unsigned char kCodeU96 = 96, kCodeU98 = 98, kGroupU = 250;
inline constexpr int kInitModeBusyBit = 0x0004;       // reply status word: still initializing
inline constexpr int kInitModePollsPerQuestion = 10;  // busy polls before the user is asked
inline constexpr int kInitModePollMs = 1000;

// A check's outcome: passed, or refused with the text to show (0: none).
struct CheckResult {
  bool passed = false;
  uint32_t textId = 0;
  static CheckResult Pass() { return {true, 0}; }
  static CheckResult Refuse(uint32_t text) { return {false, text}; }
};

// The voltage mode of a write and the question to ask first (0: none).
struct VoltageDecision {
  int mode = 0;
  uint32_t questionId = 0;
};
VoltageDecision DecideVoltageMode(WORD setCapacity, WORD driveCapacity, int setVoltage, int driveVoltage);

// The tuning guard of a drive command: true when the command must stop
// (text 28042). Tuning states of pages that do not exist are 0.
bool TuningBlocks(int command, int setType, int tuningState1, int tuningState2);

// Drive reads of the checks, through a table the tests may replace.
struct DriveReader {
  // Reads one code of a station; the status, the raw value in *value.
  int (*readCode)(int station, unsigned char code, unsigned char group, int16_t* value) = nullptr;
  // Finds the initial-data file of a set type and version (program folder
  // and name into out, MAX_PATH); its status.
  int (*findInitialData)(int setType, int version, char* out) = nullptr;
  // The program folder (with its separator).
  std::string (*programFolder)() = nullptr;
};
const DriveReader& LibraryDriveReader();

CheckResult CheckInitialData(int station, const stParaSet& set, const DriveReader& reader = LibraryDriveReader());
CheckResult CheckDriveKind(int station, const stParaSet& set, const DriveReader& reader = LibraryDriveReader());
// On a pass, *decision holds the voltage mode and the question to ask.
CheckResult CheckDriveMatch(int station, const stParaSet& set, VoltageDecision* decision,
                            const DriveReader& reader = LibraryDriveReader());

// The question before a write in a write mode (0, 1, 2).
uint32_t WriteConfirmText(int writeMode);
// The entries a drive refused in a write, in index order (1-based).
// Modes 1 and 2 count only codes of write class 0 outside group 7.
std::vector<int> RefusedEntries(const stParaSet& set, int writeMode);
// The first of them: index, or 0 when none.
int FirstRefusedEntry(const stParaSet& set, int writeMode);
// The entry a write names for its result: the first the drive refused, or,
// for a write refused because a value lies outside its code's limits, that
// code (1-based; 0 when there is none).
int EntryNamedByWrite(const stParaSet& set, int writeMode, int result);

// Texts of a write's outcome (our own): the codes whose typed values the
// drive did not take, after the read-back showed its own (%s: the list);
// one of them (its name, the value typed, the drive's); the codes written
// and their read-back failed (%s: the failure's text).
inline constexpr uint32_t kTxtWriteKeptByDrive = 19767;
inline constexpr uint32_t kTxtWriteKeptCode = 19768;
inline constexpr uint32_t kTxtWriteReadBackFailed = 19769;
// The same when the drive refused codes, which were not written (%s: the
// codes, %s: the failure's text); one of them (its name, the value typed).
inline constexpr uint32_t kTxtWriteReadBackFailedRefused = 19771;
inline constexpr uint32_t kTxtWriteRefusedUnread = 19772;
// An initialization the drive took whose read of the set failed (%s: the
// code written, %s: the failure's text).
inline constexpr uint32_t kTxtInitReadBackFailed = 19773;
// An initialization the drive refused (%s: the code, %s: the value sent).
inline constexpr uint32_t kTxtInitRefused = 19975;
// A write whose every code sent the drive refused, and whose read-back then
// failed (%s: the codes, %s: the failure's text).
inline constexpr uint32_t kTxtWriteNothingWrittenUnread = 19976;
// A write stopped while it ran; the codes the drive did not take (%s);
// a write that broke off part-way (%d the codes the drive answered for, %d
// those to be written, %s the last it answered for); the close's file that
// was not saved.
inline constexpr uint32_t kTxtWriteStopped = 19776;
inline constexpr uint32_t kTxtWriteRefusedCodes = 19777;
inline constexpr uint32_t kTxtWritePartWay = 19778;
inline constexpr uint32_t kTxtCloseNotSaved = 19779;
// A close's write that did not reach the drive.
inline constexpr uint32_t kTxtCloseNothingWritten = 19920;

// What a drive write tells when it has ended: its status (0: nothing to
// tell, as after a write that went through), the text and
// the language text it was made from (0: the status's own text).
struct WriteMessage {
  int status = 0;
  uint32_t textId = 0;
  std::string text;
};
// set: as the write (and its read-back) left it; readBack: the codes were
// to be read back; report: how the write ended beside its status; typed:
// each code's value text as the table showed it before the write, by name.
WriteMessage WriteOutcome(const stParaSet& set, int writeMode, int result, bool readBack, const WriteReport& report,
                          const std::map<std::string, std::string>& typed);

// What an initialization-mode write tells when the drive took it (code:
// the code written) and the read of the set that follows failed with
// status (failure: its text): the drive was initialized, which the table,
// still showing the values before, does not show.
WriteMessage InitializedButNotRead(const std::string& code, int status, const std::string& failure);

// What an initialization-mode write tells when the drive answered it with
// a refusal (status): the code and the value sent, and that the drive was
// not initialized. Nothing (status 0) for a status that is no refusal: the
// link's failure says nothing of what the drive did.
WriteMessage InitializationRefused(const stParaEntry& sent, const stParaSet& set, int status);

// The code an initialization-mode write of a kind sets: "H03" (4), "u99"
// (250), "n00" (251); empty for another kind.
std::string InitModeCodeName(int kind);

}  // namespace paramedit
