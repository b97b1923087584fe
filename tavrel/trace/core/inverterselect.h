// The stations of the connection list as the trace windows list them
// ("No.%2d[%3s] %s": connection number, station text, name), optionally
// only those whose inverter type may trace, and the translations between a
// list position, a connection number, its station and its inverter type.
#pragma once

#include <cstdint>
#include <string>

#include "parvio/connectedset.h"
#include "trace/core/choicelist.h"
#include "trace/core/tracestore.h"

namespace trace {

// Inverter types of connections 1..32 (element n - 1 for connection n).
using ConnectionTypes = int16_t[kConnectionSlots];

class CInverterSelect {
 public:
  // Reads the trace-enabled flags of "Kemrin.INI" and the connection file.
  CInverterSelect();
  virtual ~CInverterSelect();

  // Fills and selects the list; types may be null (every connection type 0).
  void FillCombo(ChoiceList& combo, bool traceEnabledOnly, const int16_t* types);
  // Station number of a connection, 0 when the record cannot be read
  // (reads the connection file again).
  int StationOfConnection(int connection);
  // Connection number at a list position, 0 when there is none; type out
  // (may be null) gets its inverter type.
  int ConnectionOfListIndex(int position, bool traceEnabledOnly, int16_t* type, const int16_t* types);
  // List position of a connection (0: the first listed), -1 when not listed.
  int ListIndexOfConnection(int connection, bool traceEnabledOnly, int16_t* type, const int16_t* types);
  // The entry text of an enabled connection; false without one.
  bool GetStationLabel(int connection, std::string& label);

  int SelectedPosition() const { return selectedPosition_; }
  int SelectedConnection() const { return selectedConnection_; }
  bool TraceEnabled(int inverterType) const;

  // The entry text of a connection record.
  static std::string EntryText(int connection, const stConnectedSet& record);

 private:
  struct Listed {
    int connection = 0;
    int16_t type = 0;
  };
  // Walks the listed connections of the copy read last; stops when visit
  // returns true; returns the position visited last or -1.
  template <class Visit>
  int Walk(bool traceEnabledOnly, const int16_t* types, Visit visit);
  bool IsListed(int connection, bool traceEnabledOnly, const int16_t* types, stConnectedSet& record);

  int32_t traceEnabled_[kInverterTypeFlags] = {};
  CConnectedSetData connections_;
  int selectedPosition_ = -1;
  int selectedConnection_ = 0;
};

}  // namespace trace
