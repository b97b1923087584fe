// What the auto-tuning pages decide without a window: their tables from
// "Kemrin.INI" ("TuningAll", the mode section "AutoTun" or "MgTune" and the
// motor sections), the codes they request from the drive and how, the
// command word of a start, and what a finished tuning takes into the set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "paramedit/core/valuetext.h"
#include "parvio/paraset.h"

namespace paramedit {

inline constexpr int kTuningKindAuto = 0;
inline constexpr int kTuningKindMagneticPole = 1;
inline constexpr int kTuningCodesMax = 33;
inline constexpr int kTuningItemsMax = 4;
inline constexpr int kTuningStatusNamesMax = 33;
inline constexpr int kTuningRequestMax = 210;
inline constexpr int kTuningBlockCodes = 21;
inline constexpr int kTuningElapseDefault = 1000;
inline constexpr int kTuningMotorsDefault = 4;
inline constexpr int kTuningItemsDefault = 4;
inline constexpr int kTuningStatusNamesDefault = 31;
inline constexpr int kTuningCodesDefault = 10;
inline constexpr int kRadioLinkKept1 = 256;
inline constexpr int kRadioLinkKept2 = 512;

// One code the page uses.
struct TuningCode {
  std::string name;
  std::string unit;
  std::string code;        // function-code name, "P06"
  uint8_t attribute = 0;   // low byte of the set entry's attribute
  int requestPosition = -1;
  int entryIndex = 0;      // 1-based index in the set; 0: the set has no such code
  bool listed = false;     // an item whose value selects a text
};

// The page's settings of one kind ("TuningAll" and the mode section).
struct TuningSettings {
  std::string modeSection;
  int elapseMs = kTuningElapseDefault;
  TuningCode frequency;
  TuningCode status;
  TuningCode alarm;  // our own: the alarm code read when the status returns to 0
  std::string runStatus;  // our own: a code that reads non-zero while the drive runs
  std::string modeCaption;
  std::string paramCaption;
  std::vector<std::string> modeChoices;
  std::vector<std::string> motorNames;
  std::vector<std::string> statusNames;
  int itemCount = kTuningItemsDefault;
};

// The settings of one motor of a kind.
struct MotorSettings {
  std::string section;
  std::string commandCode;
  std::vector<TuningCode> tuningCodes;
  std::vector<TuningCode> items;
};

std::string ModeSection(int kind);
std::string MotorSection(int kind, int motor);  // motor 0-based
// Counts are clamped to what the page can show.
TuningSettings LoadTuningSettings(int kind, int setType);
MotorSettings LoadMotorSettings(int kind, int motor);
// Item n's (1-based) text for value v from a section; "" when none.
std::string ItemListText(const std::string& section, int item, int value);

// Finds each code's entry in the set by name (attribute, entry index).
void LookUpEntries(const stParaSet& set, TuningSettings& settings, MotorSettings& motor);

// Whether a tuning code or item of the motor has no entry in the set.
bool LacksAnyCode(const MotorSettings& motor);
// The codes and items the set lacks take their form from the definition of
// the drive's own version: the drive's word then reads as the drive means
// it (an offset of 111.1 deg, not a bare word 0x457). They stay without an
// entry, so nothing is taken into the set for them.
void TakeFormsTheSetLacks(const stParaSet& driveDefinition, MotorSettings& motor);

// Code number and group of a code text ("P06": 6, group of 'P'); false for
// texts shorter than two characters.
bool CodeToRequest(const std::string& code, uint8_t* number, uint8_t* group);

// The command word of a start: the mode list's position OR the link value.
int CommandWord(int modePosition, int radioValue);

// A monitor read's per-code status: the code's value is there.
inline constexpr int16_t kTuningValueValid = 0x80;

// A list of codes read in blocks of 21 with the monitor read.
struct RequestList {
  std::vector<uint8_t> codes, groups;
  std::vector<int16_t> values, statuses;
  // Adds the code when it gives a request; its position in the list, or -1.
  int Add(const std::string& code);
  int16_t Value(int position) const;
  size_t Size() const { return codes.size(); }
};
using BlockReader = std::function<int(int station, int n, const uint8_t* codes, const uint8_t* groups, int* count,
                                      int16_t* replyStatus, int16_t* values, int16_t* statuses)>;
BlockReader LibraryBlockReader();
// Reads the list; false when a block fails or answers another count.
bool ReadRequestList(RequestList& list, int station, const BlockReader& reader = LibraryBlockReader());

// The display text and value of a raw word with an attribute, the formats
// that depend on F03 and u98 scaled by the values given.
std::string DisplayText(uint8_t attribute, uint16_t raw, double* value = nullptr, double f03 = 0, double u98 = 0);

// A raw word the drive answered, as the table shows a value of the code:
// decoded by the drive's own F03 and u98, by which the drive scales its
// words (by any other a capacity of 18.6 kW would read 1.86), and shown
// in the form the set's give the code. Its value in *value.
std::string DriveFigureText(uint8_t attribute, uint16_t raw, const ScaleBasis& drive, const ScaleBasis& set,
                            double* value = nullptr);

// Checks of a start against y99 (the loader link function): 0 when it may
// go on, else the text to show.
uint32_t CheckLinkChoice(int radioValue, int y99);

// The values a finished tuning takes: for each tuning code whose text is
// not empty and whose raw word differs from the word before, its entry and
// new value.
struct TakenValue {
  int entryIndex = 0;
  double value = 0;
};
std::vector<TakenValue> ChangedTuningValues(const MotorSettings& motor, const std::vector<uint16_t>& before,
                                            const std::vector<uint16_t>& after, double f03 = 0, double u98 = 0);
// The tuning codes the drive is asked for that the set lacks: whether the
// tuning found a new value for them or the one they had, the data cannot
// take it.
std::vector<std::string> TunedCodesTheSetLacks(const MotorSettings& motor);

// Widths in pixels of the grid's columns 1 to 3 (56 %, 22 %, 22 % of the
// window's width; the column that reaches 100 % takes the rest).
std::vector<int> TuningColumnWidths(int windowWidth);

// Texts of the pages.
inline constexpr uint32_t kTxtTuningName = 28021;
inline constexpr uint32_t kTxtTuningBefore = 28022;
inline constexpr uint32_t kTxtTuningAfter = 28023;
inline constexpr uint32_t kTxtTuningStartQuestion = 28029;
inline constexpr uint32_t kTxtTuningEnded = 28030;
inline constexpr uint32_t kTxtTuningCommFailed = 28039;
inline constexpr uint32_t kTxtTuningStopped = 28040;
inline constexpr uint32_t kTxtTuningNotElevator = 28069;
inline constexpr uint32_t kTxtTuningNoMode = 28071;
inline constexpr uint32_t kTxtTuningLinkRefused = 28072;
inline constexpr uint32_t kTxtTuningNotTaken = 28074;
inline constexpr uint32_t kTxtTuningLinkHeld = 28075;
inline constexpr uint32_t kTxtTuningKindDiffers = 28076;
inline constexpr uint32_t kTxtTuningNoAnswer = 43332;
inline constexpr uint32_t kTxtTuningAlarm = 19766;    // our own: the tuning ended with an alarm
inline constexpr uint32_t kTxtTuningDriveRuns = 19764;  // our own: the drive runs
inline constexpr uint32_t kTxtTuningNotInData = 19770;  // our own: tuned codes the data lacks (%s)

}  // namespace paramedit
