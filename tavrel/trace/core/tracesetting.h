// CTraceSetting: the trace definitions of the installation ("Kemrin.INI":
// analog and digital signal tables per trace-enabled inverter type, limits,
// the maximum-frequency code), the user's graph preferences and
// automatic-trace settings ("LoaderSetting.INI"), signal lookups, trigger
// level conversions and the drive link operations around a trace start.
// The signal tables belong to the view that reads them; each operation is
// handed the table it works on.
#pragma once

#include <cstdint>
#include <string>

#include "trace/core/choicelist.h"
#include "trace/core/inverterselect.h"
#include "trace/core/tracefile.h"
#include "trace/core/tracerecords.h"
#include "tracvel.h"

namespace trace {

inline constexpr int kAnalogSignals = 50;      // definitions per inverter type
inline constexpr int kListedSignals = 32;      // definitions the signal lists walk
inline constexpr int kDigitalBlocks = 16;
inline constexpr int kDigitalSignals = 30;     // per block
inline constexpr int kSignalNameChars = 128;
inline constexpr int kFormulaChars = 32;
inline constexpr int kBlockNameChars = 32;
inline constexpr int kLineStyles = 10;         // graph channels 1-8, XY grid, auxiliary grid
inline constexpr int kLineStyleXYGrid = 8;
inline constexpr int kLineStyleAuxGrid = 9;
inline constexpr double kRangeSwitchDriveMax = 7200.0;  // drive maxima above it use the second range

#pragma pack(push, 1)

struct stAnalogSignalDef {
  uint8_t byIndex;
  int32_t nMaxCommData;
  char szFormula[kFormulaChars];
  int16_t nSign;
  char szName[kSignalNameChars];
  uint8_t byFncKind;
  uint8_t byFncNo;
  int16_t nDataFormat;
  char szFormula2[kFormulaChars];
  int16_t nUnitNo;
  float fMaxValue;
  float fMaxValue2;
  float fMinValue;
  int16_t nFilled;
};

struct stDigitalSignalDef {
  char szName[kSignalNameChars];
  uint8_t byFncKind;
  uint8_t byFncNo;
  uint8_t byFileNo;
  uint8_t byBitPosi;
  int16_t nDataFormat;
  int32_t nBlockNo;
};

struct stDigitalBlockDef {
  int32_t nSignals;
  char szBlockName[kBlockNameChars];
  stDigitalSignalDef signals[kDigitalSignals];
};

struct stDigitalSignalTable {
  int32_t nBlocks;
  stDigitalBlockDef blocks[kDigitalBlocks];
};

#pragma pack(pop)

// A view's analog table: 50 definitions for each of the 5 inverter types.
using AnalogSignalTable = stAnalogSignalDef[kInverterTypes][kAnalogSignals];
// A view's digital table: one per inverter type.
using DigitalSignalTables = stDigitalSignalTable[kInverterTypes];

struct stLineStyle {
  int32_t color;      // 0x00BBGGRR
  int32_t penKind;    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
  int32_t thickness;  // pixels
};

struct stAutoTraceSetting {
  int32_t mode = 0;
  int32_t on = 0;
  int32_t interval = 0;
  int32_t saveOn = 0;
  std::string saveFile;
};

// What GetSignalInfo reports of a signal. formula is written only when the
// signal's formula is not an "Nmax" formula without '/'.
struct SignalInfo {
  int32_t maxCommData = 0;
  std::string formula;
  int16_t sign = 0;
  std::string name;
  std::string formula2;
  int16_t unitNo = 0;
  float scaleMax = 0;
  float scaleMin = 0;
  int16_t dataFormat = 0;
};

// The value that replaces "Nmax" for a drive maximum: the maximum itself,
// or the program's default where there is none (0, not a number, or no
// 16-bit value).
uint16_t ScalingMaximum(double driveMax);
// The value that replaces "Nmax" in the conversion of an analog slot of a
// trace: the maximum of the drive the channel was recorded from (dHistMax);
// for a trace that does not carry it (files of earlier versions) the first
// channel's, else its nDriveMax, else the default.
uint16_t ChannelScalingMaximum(const stTraceInfo& info, int slot);
// A trace starts with the drive maxima its request read: each channel's in
// dHistMax, the first's in nDriveMax.
void KeepDriveMaxima(stTraceInfo& info, const stMultiInvTraceCommand& request);

// The trigger levels the settings sheet offers an analog slot: from its
// signal's lowest value to its highest (of either range, for a signal with
// a second range). False when the installation defines no signal at the
// slot's list position (table: the view's, slot's inverter type).
bool SignalLevelRange(const stAnalogSignalDef* table, int listIndex, double* lowest, double* highest);

// Outputs of the value operations.
struct ValueText {
  std::string text;
  std::string unit;
  uint16_t flags = 0;  // attribute flags: bit 0 known, bit 1 hex, bit 2 signed, high byte decimals
};

class CTraceSetting {
 public:
  // ---- installation settings ("Kemrin.INI") ----
  // Fills the tables of the enabled inverter types (the caller zeroed it).
  int ReadAnalogSignals(int mode, AnalogSignalTable& table);
  void ReadDigitalSignals(DigitalSignalTables* tables);
  int GetRealTrgTraceDataNum();
  int GetRealMaxTraceByteSize();
  int GetHistMaxData(int inverterType);
  int IsHistEnabled(int inverterType);
  void ReadMaxFrequencySetting(stMultiInvTraceCommand& command);
  std::string GetUnitName(int unitNo);
  // "" for unit 0, else GetUnitName.
  std::string UnitText(int unitNo);

  // ---- user settings ("LoaderSetting.INI") ----
  void ReadLineStyles(stLineStyle styles[kLineStyles], int mode);
  void WriteLineStyles(const stLineStyle styles[kLineStyles], int mode);
  int32_t ReadBackColor(int mode);
  void WriteBackColor(int32_t color, int mode);
  std::string ReadAutoTrace(int mode, int32_t* on, int32_t* interval, int32_t* saveOn);
  void WriteAutoTrace(const stAutoTraceSetting& setting);

  // ---- signal lookups (table: the 50 definitions of one inverter type) ----
  int GetAnalogSignalCount(int inverterType) const;
  int GetSignalInfo(const stAnalogSignalDef* table, uint16_t scalingMax, int signal, SignalInfo* info);
  int GetSignalByListIndex(const stAnalogSignalDef* table, int listIndex, std::string* name);
  // The definition at a position of the signal lists (-1 when none): the
  // lists show, in table order, the definitions among the first
  // kListedSignals that the installation filled and named (a name of one
  // character or none is nothing to pick). The page's list, the signal of a
  // position and the codes the drive is sent all walk this one order.
  static int ListedDefinition(const stAnalogSignalDef* table, int listIndex);
  static bool IsListed(const stAnalogSignalDef& definition);
  // The function-code group and number of the signal at a list position;
  // false (and nothing written) when the position shows no signal.
  static bool GetListedSignalCodes(const stAnalogSignalDef* table, int listIndex, uint8_t* fncKind, uint8_t* fncNo);
  double PercentOfMaximum(const stAnalogSignalDef* table, int percent, int listIndex, std::string* unit,
                          std::string* valueText);
  // What the printed legend shows of an analog slot's trigger besides the
  // level: the unit and the signal's decimals (none for a signal without a
  // definition). False without a table.
  bool TriggerSignalOf(const stAnalogSignalDef* table, int listIndex, TriggerSignal* signal);
  uint8_t GetSignalFncKind(const stAnalogSignalDef* table, int position) const;
  uint8_t GetSignalFncNo(const stAnalogSignalDef* table, int position) const;
  int HasAlternateRange(const stAnalogSignalDef* table, int position) const;
  int IsRangeSwitchFormat(const stAnalogSignalDef* table, int position) const;
  int FindDigitalSignal(const stDigitalSignalTable& table, int fileNo, int bitPos, std::string* name,
                        std::string* blockName) const;
  void FindDigitalSelection(int slot, const stDigitalSignalTable& table, const stWaveSetting& setting,
                            int* blockPosition, int* signalPosition) const;
  void GetDigitalSignalCodes(const stDigitalSignalTable& table, int block, int signal, uint8_t* fileNo,
                             uint8_t* bitPos, uint8_t* fncKind, uint8_t* fncNo) const;
  int GetDigitalChannelBit(const stWaveSetting& setting, int slotNumber, int* fileNo, int* bitNo) const;
  void FillDigitalCombos(int slot, ChoiceList& blocks, ChoiceList& signals, const stDigitalSignalTable& table,
                         const stWaveSetting& setting) const;
  void StoreChannelDataFormat(int slot, const stAnalogSignalDef* table, int signal, stMultiInvTraceCommand& command,
                              const stWaveSetting& setting);

  // ---- value operations (channel 0..3, signal = definition position 0..49) ----
  void FillLevelList(ChoiceList& combo, const stAnalogSignalDef* table, const double driveMax[4], int channel,
                     int signal, uint16_t* flags);
  double PercentToValue(const stAnalogSignalDef* table, const double driveMax[4], int channel, int signal,
                        bool useGivenMax, float givenMax, int lowestPercent, int highestPercent, int percent,
                        ValueText* out);
  int ValueToPercent(const stAnalogSignalDef* table, const double driveMax[4], int channel, double value, int signal,
                     bool useGivenMax, float givenMax, int atMinimum, int atMaximum);
  void FormatSignalValue(const stAnalogSignalDef* table, const double driveMax[4], int channel, double value,
                         int signal, ValueText* out);
  double GetValueResolution(const stAnalogSignalDef* table, const double driveMax[4], int channel, int signal,
                            double value, bool presetOne);
  // The trigger level as the drive compares it with its samples: the raw
  // word of the level (display units) in the signal's data format with the
  // channel's drive maximum. A signal whose formula scales by the drive
  // maximum ("Nmax") counts in steps of that maximum over the formula's
  // denominator, which no data format expresses: the level is turned into
  // those steps first (with the default maximum where the channel has none,
  // as the window then shows it).
  uint16_t TriggerLevelWord(const stAnalogSignalDef* table, int signal, int dataFormat, double driveMax,
                            double level);
  static double GetComboNumber(const ChoiceList& combo, bool hex);
  static int IsHexFlag(uint16_t flags) { return (flags >> 1) & 1; }
  int SetupStationCombo(int slot, bool online, const stWaveSetting& setting, CInverterSelect& select,
                        ChoiceList& combo, const int16_t* types, int16_t* inverterType);

  // ---- drive link operations ----
  int OpenTraceLink(stMultiInvTraceCommand& command, const stWaveSetting& setting, bool allSlots);
  void CloseTraceLink(stMultiInvTraceCommand& command, bool allSlots);
  int ReadDriveMaximums(stMultiInvTraceCommand& command, const stWaveSetting& setting, bool allChannels);
  int GetStationKind(CInverterSelect& select, int connection, int16_t* w87);
  int CheckSignals(stWaveSetting& setting, int16_t* types, int* failingSlot, bool allSlots);

 private:
  static std::string Prefix(int mode);
  double SwitchedMaximum(const stAnalogSignalDef& def, double driveMax) const;

  const stAnalogSignalDef* lastTable_ = nullptr;
  int16_t analogCount_[kInverterTypes] = {};
};

// Holds what a trace window takes on the drives: the links of its trace
// command record and the inter-process trace lock. Whatever it still holds
// goes when it goes, so a window that closes in the middle of a trace
// leaves no link or lock behind.
class TraceLinkHold {
 public:
  TraceLinkHold(CTraceSetting& setting, stMultiInvTraceCommand& command) : setting_(setting), command_(command) {}
  ~TraceLinkHold() { Release(); }
  TraceLinkHold(const TraceLinkHold&) = delete;
  TraceLinkHold& operator=(const TraceLinkHold&) = delete;

  // OpenTraceLink on the record; remembered when it opened.
  int Open(const stWaveSetting& setting, bool allSlots);
  // TrgTraceLock; the status (0 taken). Remembered when taken.
  int TakeLock(int* ownerKind = nullptr);
  // Closes the links (CloseTraceLink, which releases the lock too).
  void Release();
  bool LinksOpen() const { return linksOpen_; }
  bool LockHeld() const { return lockHeld_; }

 private:
  CTraceSetting& setting_;
  stMultiInvTraceCommand& command_;
  bool linksOpen_ = false;
  bool lockHeld_ = false;
};

}  // namespace trace
