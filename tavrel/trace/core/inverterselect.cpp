/*
 * Lists the connection records as the trace windows show them, skipping unreadable, zero-station
 * or disabled records and, when asked, those whose inverter type is not trace-enabled by the ini
 * flags. Walk is the single loop behind every lookup: it numbers the listed connections 0, 1, 2 in
 * connection order. That is why FillCombo, ConnectionOfListIndex and ListIndexOfConnection agree
 * on positions whenever they get the same filter and types. FillCombo, StationOfConnection and
 * GetStationLabel reread the connection data; the index lookups use the copy read last.
 */
#include "trace/core/inverterselect.h"

#include <cstring>

#include "textformat.h"
#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"

namespace trace {

CInverterSelect::CInverterSelect() {
  TraceServices& s = Services();
  const int count = s.AppIniInt(kSectionTrace, kKeyTraceEnableNum, -1);
  // The default -1 runs no loop, leaving every type disabled; the count is capped at
  // kInverterTypeFlags.
  for (int i = 0; i < count && i < kInverterTypeFlags; ++i) {
    const std::string key = kKeyTraceEnable + std::to_string(i);
    // Only an explicit 0 disables a type; a key missing within the count reads -1 and enables it.
    traceEnabled_[i] = s.AppIniInt(kSectionTrace, key.c_str(), -1) != 0 ? 1 : 0;
  }
  connections_.readData();
}

CInverterSelect::~CInverterSelect() = default;

bool CInverterSelect::TraceEnabled(int type) const {
  // Types outside 0..kInverterTypeFlags-1 are never enabled.
  return type >= 0 && type < kInverterTypeFlags && traceEnabled_[type] == 1;
}

std::string CInverterSelect::EntryText(int connection, const stConnectedSet& record) {
  char station[16] = "";
  CConnectedSetData().getStringOfIDNumber(record.stationNo, station);
  // strnlen bounds the name by its field, so a name filling the field without a terminator is
  // still copied whole.
  std::string name(record.name, strnlen(record.name, sizeof record.name));
  return platform::Format("No.%2d[%3s] %s", connection, station, name.c_str());
}

bool CInverterSelect::IsListed(int connection, bool traceEnabledOnly, const int16_t* types, stConnectedSet& record) {
  if (connections_.getInformation(connection, &record) != 0) return false;
  if (record.stationNo == 0 || record.enabled == 0) return false;
  // Connection n's type is element n - 1; null types count as type 0.
  const int16_t type = types ? types[connection - 1] : 0;
  return !traceEnabledOnly || TraceEnabled(type);
}

template <class Visit>
int CInverterSelect::Walk(bool traceEnabledOnly, const int16_t* types, Visit visit) {
  // Counts listed connections only; the returned position is the one at which visit returned true.
  int position = -1;
  for (int n = 1; n <= kConnectionSlots; ++n) {
    stConnectedSet record{};
    if (!IsListed(n, traceEnabledOnly, types, record)) continue;
    ++position;
    if (visit(position, Listed{n, types ? types[n - 1] : int16_t{0}}, record)) return position;
  }
  return -1;
}

void CInverterSelect::FillCombo(ChoiceList& combo, bool traceEnabledOnly, const int16_t* types) {
  combo.Clear();
  connections_.readData();
  // Stays -1 when nothing is listed.
  selectedPosition_ = -1;
  Walk(traceEnabledOnly, types, [&](int position, const Listed& listed, const stConnectedSet& record) {
    combo.Append(EntryText(listed.connection, record));
    if (position == 0) {
      combo.Select(0);
      selectedPosition_ = 0;
      // When the connection data has no current connection (0), the first listed one becomes
      // current.
      selectedConnection_ = connections_.getConnectionNo();
      if (selectedConnection_ == 0) connections_.setConnectionNo(listed.connection);
    }
    // Never stops the walk, so every listed connection is appended.
    return false;
  });
}

int CInverterSelect::StationOfConnection(int connection) {
  connections_.readData();
  stConnectedSet record{};
  return connections_.getInformation(connection, &record) == 0 ? record.stationNo : 0;
}

int CInverterSelect::ConnectionOfListIndex(int position, bool traceEnabledOnly, int16_t* type, const int16_t* types) {
  if (type) *type = 0;
  int connection = 0;
  Walk(traceEnabledOnly, types, [&](int at, const Listed& listed, const stConnectedSet&) {
    // Returns 0 when the position is past the last listed entry.
    if (at != position) return false;
    connection = listed.connection;
    if (type) *type = listed.type;
    return true;
  });
  return connection;
}

int CInverterSelect::ListIndexOfConnection(int connection, bool traceEnabledOnly, int16_t* type, const int16_t* types) {
  return Walk(traceEnabledOnly, types, [&](int, const Listed& listed, const stConnectedSet&) {
    // Connection 0 matches the first listed entry, giving 0 whenever anything is listed.
    if (connection != 0 && listed.connection != connection) return false;
    if (type) *type = listed.type;
    return true;
  });
}

bool CInverterSelect::GetStationLabel(int connection, std::string& label) {
  connections_.readData();
  stConnectedSet record{};
  // Unlike the list, a record with station 0 still gets a label; only unreadable or disabled
  // records fail.
  if (connections_.getInformation(connection, &record) != 0 || record.enabled == 0) return false;
  label = EntryText(connection, record);
  return true;
}

}  // namespace trace
