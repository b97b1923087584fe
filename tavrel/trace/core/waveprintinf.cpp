/*
 * The constructor copies the trace library's print record for the kind once and formats the three
 * header lines from it. Every accessor reads that copy, so a later SetKind changes only the title
 * LoadTitle gives, not the record or the header lines.
 */
#include "trace/core/waveprintinf.h"

#include <cstring>

#include "textformat.h"
#include "trace/core/traceids.h"
#include "trace/core/tracerecords.h"
#include "trace/core/traceservices.h"

namespace {

// The record's text fields may fill their whole array without a terminator, so strnlen stops at N.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

std::string HeaderLine(uint32_t textId, const std::string& value) {
  // The text of textId gets the field's value as its one %s argument.
  return platform::CheckedFormat(trace::Services().Text(textId), "%s", "s", value.c_str());
}

}  // namespace

CWavePrintInf::CWavePrintInf(int32_t kind) : m_kind(kind) {
  getWaveInfForPrint(static_cast<short>(kind), &m_record);
  m_header1 = HeaderLine(trace::kTextPrintFileName, FieldText(m_record.fileName));
  m_header2 = HeaderLine(trace::kTextPrintTimeStamp, FieldText(m_record.timeStamp));
  m_header3 = HeaderLine(trace::kTextPrintMachine, FieldText(m_record.machineType));
}

void CWavePrintInf::LoadTitle(std::string& title) const {
  title = trace::Services().Text(trace::IsRealTime(m_kind) ? trace::kTextRealTitle : trace::kTextHistTitle);
}

int16_t CWavePrintInf::TriggerFlag(int channel) const {
  // A channel outside 0..7 reads as having no trigger flag.
  if (channel < 0 || channel >= trace::kSlotCount) return 0;
  int16_t flags[trace::kSlotCount];
  static_assert(sizeof flags == sizeof m_record.graphRecord1);
  // The block is copied out byte for byte into int16 values rather than read through a cast; the
  // assert keeps the sizes equal.
  std::memcpy(flags, m_record.graphRecord1, sizeof flags);
  return flags[channel];
}

std::string CWavePrintInf::TriggerLine(int channel) const {
  if (channel < 0 || channel >= trace::kSlotCount) return {};
  return FieldText(m_record.triggerLines[channel]);
}

std::string CWavePrintInf::SpanText() const { return FieldText(m_record.graphTitle1); }
std::string CWavePrintInf::SamplingText() const { return FieldText(m_record.graphTitle2); }
