/*
 * Holds the analog meter page's data: the items offered in the application settings, each side's
 * choices from the user settings, and one monitor request that reads both chosen items. The
 * constructor loads the period, then the items, then the user values; items come first because
 * each stored selection is checked against the item count. BuildCodeList turns the current
 * selection into a request, Read sends it, and ConvertMeterReply turns the raw words into display
 * values, taking F03 first when a relative format needs it. SaveSettings writes the choices back.
 */
#include "monitor/core/metermntdata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "monitor/core/metergeometry.h"
#include "parvio/attributes.h"
#include "parvio/funcnames.h"
#include "shell/core/appsettings.h"
#include "textformat.h"

namespace monitor {

namespace {

const char* const kSideSuffix[kMeterSides] = {"Left", "Right"};

std::string Cut(std::string text, size_t chars) {
  if (text.size() > chars) text.resize(chars);
  return text;
}

// Parses text as "%lf" into value; leaves it as it was when nothing parses.
void ParseDouble(const std::string& text, double& value) {
  double parsed = 0;
  if (std::sscanf(text.c_str(), "%lf", &parsed) == 1) value = parsed;
}

// ItemKey(3, "_Name") gives "No3_Name", and UserKey("CurMinVal", 1) gives "CurMinValRight".
std::string ItemKey(int number, const char* suffix) { return platform::Format("No%d%s", number, suffix); }
std::string UserKey(const char* key, int side) { return std::string(key) + kSideSuffix[side]; }

// The value of a raw word in format, with F03 for the formats that need it.
bool ConvertRaw(int format, int16_t raw, double f03, double* value) {
  double converted = 0;
  // Only the format's low byte and the word's bits read as unsigned reach the conversion. A
  // nonzero return leaves *value as it was.
  if (srvPrd_wZokusei_XRd(static_cast<WORD>(format & 0xFF), static_cast<WORD>(raw), &converted, 0, nullptr,
                          nullptr, nullptr, nullptr, f03, 0, 0, 0) != 0)
    return false;
  *value = converted;
  return true;
}

}  // namespace

int DecimalsOfFormat(int format) {
  switch (format) {
    case 3: case 4: return 1;
    case 5: case 6: case 12: case 13: case 22: case 24: case 37: return 2;
    case 7: case 8: return 3;
    default: return 0;
  }
}

double ResolutionOfFormat(int format) {
  const int decimals = DecimalsOfFormat(format);
  // Format 5 has two decimals, so its step is 0.01; an unlisted format steps by 1.
  return decimals == 0 ? 1.0 : std::pow(10.0, -decimals);
}

void MeterRequest::AddCode(const std::string& name) {
  if (count >= kMeterRequestCapacity) return;
  // The number follows the first letter, so "F03" gives 3 and "M09" gives 9. A name of one letter
  // or none gives 0. A full request drops further names silently.
  codes[count] = name.size() > 1 ? static_cast<BYTE>(std::atoi(name.c_str() + 1)) : 0;
  BYTE group = 0;
  // The group is written only when the letter resolves; otherwise the slot keeps its value, which
  // is 0 in a fresh request, and the code still counts.
  if (!name.empty() && srvPrd_getAdrH(static_cast<unsigned char>(name[0]), &group) == 0) groups[count] = group;
  ++count;
}

MeterRequest BuildMeterRequest(const MeterItem& left, const MeterItem& right) {
  MeterRequest request;
  request.leftFormat = left.format;
  request.rightFormat = right.format;
  // F03 leads so that its word is converted before the values scaled by it. The request uses at
  // most three of the six slots.
  if (left.format == kMeterFormatRelativeF03 || right.format == kMeterFormatRelativeF03) {
    request.AddCode("F03");
    request.f03Requested = 1;
  }
  request.AddCode(left.code);
  request.AddCode(right.code);
  return request;
}

int ConvertMeterReply(const MeterRequest& request, double* left, double* right) {
  if (request.replyCount < request.count) return -1;
  int next = 0;
  double f03 = 0;
  bool f03Ok = true;
  // With F03 the values are F03, left and right in slots 0 to 2; without it, left and right sit in
  // slots 0 and 1.
  if (request.f03Requested) f03Ok = ConvertRaw(kMeterF03Format, request.values[next++], 0, &f03);
  int result = 0;
  // A failed F03 skips the left value whatever its format, but skips the right only when the
  // right's own format is the relative one.
  if (request.f03Requested && !f03Ok) {
    result = -1;
  } else {
    // A failed conversion of the left or right word leaves that value unchanged and does not
    // affect the result.
    ConvertRaw(request.leftFormat, request.values[next], f03, left);
  }
  // This advances whether or not the left was converted, so the right always reads its own slot.
  ++next;
  if (request.rightFormat == kMeterFormatRelativeF03 && !f03Ok) {
    result = -1;
  } else {
    ConvertRaw(request.rightFormat, request.values[next], f03, right);
  }
  return result;
}

double AlertValueOf(double shownMinimum, double shownMaximum, int alertPercent) {
  // A shown range of 0 to 200 at 75 percent gives 150.
  return shownMinimum + (shownMaximum - shownMinimum) * alertPercent / 100;
}

MeterSideState SideStateOf(const MeterItem& item, const MeterUserValues& user) {
  MeterSideState side;
  side.itemMinimum = item.minimum;
  side.itemMaximum = item.maximum;
  // Each end is limited to the item's range. A stored 50 to 30 on an item of 0 to 100 fails the
  // test below and shows 0 to 100.
  side.shownMinimum = meter::LimitTo(user.shownMinimum, item.minimum, item.maximum);
  side.shownMaximum = meter::LimitTo(user.shownMaximum, item.minimum, item.maximum);
  // A stored range that is empty or turned round shows the item's whole
  // range rather than a dial without a scale.
  if (!(side.shownMinimum < side.shownMaximum)) {
    side.shownMinimum = item.minimum;
    side.shownMaximum = item.maximum;
  }
  side.itemDecimals = DecimalsOfFormat(item.format);
  side.maxDecimals = side.itemDecimals;
  side.resolution = ResolutionOfFormat(item.format);
  // Decimals cannot exceed the format's: a stored 3 on format 5 gives 2. A stored alert of 0
  // percent becomes 1.
  side.valueDecimals = std::clamp(user.valueDecimals, 0, side.itemDecimals);
  side.scaleDecimals = std::clamp(user.scaleDecimals, 0, side.maxDecimals);
  side.alertPercent = std::clamp(user.alertPercent, 1, 100);
  side.alertValue = AlertValueOf(side.shownMinimum, side.shownMaximum, side.alertPercent);
  return side;
}

CMeterMntData::CMeterMntData(monitor::DriveAccess* access) : CDMInterface(access) { LoadSettings(); }

void CMeterMntData::LoadSettings() {
  const int period = ReadAppIniInt(kMeterSection, "Elapse", kMeterDefaultPeriodMs);
  // A period below 100 ms, such as 50, is raised to 100.
  m_period = period < kMeterMinPeriodMs ? kMeterMinPeriodMs : period;
  LoadItems();
  for (int side = 0; side < kMeterSides; ++side) LoadUserValues(side);
}

void CMeterMntData::LoadItems() {
  // A negative count gives no items. Keys start at No1, which is stored at index 0, and a missing
  // or unreadable minimum or maximum stays 0.
  const int count = std::clamp(ReadAppIniInt(kMeterSection, "NumOfItem", kMeterDefaultItemCount), 0,
                               kMeterMaxItemCount);
  m_items.assign(static_cast<size_t>(count), MeterItem{});
  for (int n = 1; n <= count; ++n) {
    MeterItem& item = m_items[static_cast<size_t>(n - 1)];
    item.code = Cut(ReadAppIniString(kMeterSection, ItemKey(n, "").c_str()), kMeterCodeChars);
    item.name = Cut(ReadAppIniString(kMeterSection, ItemKey(n, "_Name").c_str()), kMeterNameChars);
    item.format = ReadAppIniInt(kMeterSection, ItemKey(n, "_Format").c_str(), kMeterDefaultFormat);
    item.unit = Cut(ReadAppIniString(kMeterSection, ItemKey(n, "_Unit").c_str()), kMeterUnitChars);
    ParseDouble(ReadAppIniString(kMeterSection, ItemKey(n, "_MinVal").c_str()), item.minimum);
    ParseDouble(ReadAppIniString(kMeterSection, ItemKey(n, "_MaxVal").c_str()), item.maximum);
  }
}

void CMeterMntData::LoadUserValues(int side) {
  MeterUserValues& user = m_user[side];
  // An unreadable limit keeps the value the side already had. SelectItem comes last and turns an
  // index outside the loaded items into 0.
  ParseDouble(ReadSettingString(kMeterSection, UserKey("CurMinVal", side).c_str()), user.shownMinimum);
  ParseDouble(ReadSettingString(kMeterSection, UserKey("CurMaxVal", side).c_str()), user.shownMaximum);
  user.valueDecimals = ReadSettingInt(kMeterSection, UserKey("CurNumSyosu", side).c_str(), 0);
  user.scaleDecimals = ReadSettingInt(kMeterSection, UserKey("CurRangeNumSyosu", side).c_str(), 0);
  user.alertPercent =
      ReadSettingInt(kMeterSection, UserKey("CurAlertPer", side).c_str(), kMeterDefaultAlertPercent);
  user.peakNeedle = ReadSettingInt(kMeterSection, UserKey("CurMaxNeedle", side).c_str(), 0);
  SelectItem(side, ReadSettingInt(kMeterSection, UserKey("CurSelectCmbItem", side).c_str(), 0));
}

bool CMeterMntData::SaveSettings() const {
  bool kept = true;
  // A failed write loses nothing when the file already gives, as the next
  // opening reads it, what would have been written.
  auto writeDouble = [&kept](const std::string& key, double value) {
    // Values are stored with three decimals, so 12.3456 is written and compared as 12.346. When
    // the write fails, both texts are parsed before comparing, so an equal value written
    // differently still counts as kept.
    const std::string text = platform::Format("%.3f", value);
    if (WriteSettingString(kMeterSection, key.c_str(), text.c_str())) return;
    double wanted = 0, held = 0;
    ParseDouble(text, wanted);
    ParseDouble(ReadSettingString(kMeterSection, key.c_str()), held);
    if (held != wanted) kept = false;
  };
  auto writeInt = [&kept](const std::string& key, int value, int def) {
    // An int counts as kept when the write succeeds or when the file, read with the same default,
    // already gives that value.
    if (!WriteSettingInt(kMeterSection, key.c_str(), value) && ReadSettingInt(kMeterSection, key.c_str(), def) != value)
      kept = false;
  };
  for (int side = 0; side < kMeterSides; ++side) writeDouble(UserKey("CurMinVal", side), m_user[side].shownMinimum);
  for (int side = 0; side < kMeterSides; ++side) writeDouble(UserKey("CurMaxVal", side), m_user[side].shownMaximum);
  for (int side = 0; side < kMeterSides; ++side) writeInt(UserKey("CurNumSyosu", side), m_user[side].valueDecimals, 0);
  for (int side = 0; side < kMeterSides; ++side)
    writeInt(UserKey("CurRangeNumSyosu", side), m_user[side].scaleDecimals, 0);
  for (int side = 0; side < kMeterSides; ++side)
    writeInt(UserKey("CurAlertPer", side), m_user[side].alertPercent, kMeterDefaultAlertPercent);
  for (int side = 0; side < kMeterSides; ++side) writeInt(UserKey("CurMaxNeedle", side), m_user[side].peakNeedle, 0);
  for (int side = 0; side < kMeterSides; ++side)
    writeInt(UserKey("CurSelectCmbItem", side), m_user[side].selectedItem, 0);
  return kept;
}

const MeterItem* CMeterMntData::SelectedItem(int side) const {
  const int index = m_user[side].selectedItem;
  // This also returns null when there are no items, since index 0 is then out of range.
  if (index < 0 || index >= ItemCount()) return nullptr;
  return &m_items[static_cast<size_t>(index)];
}

void CMeterMntData::SelectItem(int side, int index) {
  m_user[side].selectedItem = index >= 0 && index < ItemCount() ? index : 0;
}

void CMeterMntData::BuildCodeList() {
  const MeterItem* left = SelectedItem(kMeterLeft);
  const MeterItem* right = SelectedItem(kMeterRight);
  // Without both items the request is empty, and Read then returns 0 without reaching the drive.
  m_request = left && right ? BuildMeterRequest(*left, *right) : MeterRequest{};
}

int CMeterMntData::Read(int16_t station, MeterRequest& request) {
  if (request.count == 0) return 0;
  const int status = ReadMonFuncCodes(station, request.count, request.codes, request.groups, &request.replyCount,
                                      &request.replyStatus, request.values, request.statuses);
  // Any nonzero status is reported as -1.
  return status == 0 ? 0 : -1;
}

int CMeterMntData::ReadFromDrive() {
  // The request is rebuilt on each call, so a changed selection takes effect at the next read.
  BuildCodeList();
  return Read(m_station, m_request);
}

int CMeterMntData::ConvertValues(double* left, double* right) const {
  return ConvertMeterReply(m_request, left, right);
}

}  // namespace monitor
