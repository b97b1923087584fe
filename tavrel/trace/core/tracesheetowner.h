// What the settings sheet, its pages and the line dialog need of the trace
// window that owns them: the window's signal tables, drive maxima, line
// styles and whether it has a station link. TraceWindowTables is the
// plain holder a trace window keeps (and tests use).
#pragma once

#include "trace/core/traceids.h"
#include "trace/core/tracesetting.h"

namespace trace {

class TraceSheetOwner {
 public:
  virtual ~TraceSheetOwner() = default;
  virtual int Mode() const = 0;
  // The 50 analog definitions and the digital table of an inverter type;
  // a type outside 0..4 gives type 0's.
  virtual const stAnalogSignalDef* AnalogTable(int inverterType) const = 0;
  virtual const stDigitalSignalTable& DigitalTable(int inverterType) const = 0;
  // Drive maxima of analog channels 1..4, for the percent conversions.
  virtual const double* DriveMaxima() const = 0;
  // The window's kLineStyles line styles of its mode, changed in place.
  virtual stLineStyle* LineStyles() = 0;
  // False while the window shows a loaded file without stations: the
  // signal lists stay empty and the sheet refuses OK.
  virtual bool HasStationLink() const = 0;
  // The historical window's sample capacity.
  virtual int SampleCapacity() const = 0;
};

// The inverter type whose tables serve slot s: the slot's type, or type 0
// when the slot has no connection.
int SlotTableType(const stWaveSetting& setting, int slot);

// Gives every analog slot in use that the settings hold no codes for
// (group 0 and number 0: a default never stored) the function-code group
// and number of the signal the sheet shows for it. Codes the settings hold
// are what the drive is sent, whatever signal list position they stand at.
void FillMissingSignalCodes(stWaveSetting& setting, const TraceSheetOwner& owner);

class TraceWindowTables : public TraceSheetOwner {
 public:
  explicit TraceWindowTables(int mode) : mode_(mode) {}

  // Reads the signal tables of "Kemrin.INI" and the line styles of the mode.
  void Load();

  int Mode() const override { return mode_; }
  const stAnalogSignalDef* AnalogTable(int inverterType) const override;
  const stDigitalSignalTable& DigitalTable(int inverterType) const override;
  const double* DriveMaxima() const override { return driveMax; }
  stLineStyle* LineStyles() override { return lineStyles; }
  bool HasStationLink() const override { return stationLink; }
  int SampleCapacity() const override { return capacity; }

  CTraceSetting setting;
  AnalogSignalTable analog{};
  DigitalSignalTables digital{};
  double driveMax[kAnalogCount] = {};
  stLineStyle lineStyles[kLineStyles] = {};
  bool stationLink = true;
  int capacity = kDefaultHistMaxData;

 private:
  int mode_;
};

}  // namespace trace
