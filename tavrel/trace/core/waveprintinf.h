// CWavePrintInf: the header of a printed trace page. It takes a copy of
// the trace library's print record of the trace kind (file name, time
// stamp, machine type, span and sampling texts, trigger lines) and formats
// the header lines from it.
#pragma once

#include <cstdint>
#include <string>

#include "tracvel.h"

class CWavePrintInf {
 public:
  // kind: 1 the real-time trace, any other value the historical.
  explicit CWavePrintInf(int32_t kind);
  virtual ~CWavePrintInf() = default;

  void SetKind(int32_t kind) { m_kind = kind; }
  int32_t GetKind() const { return m_kind; }
  // The page title of the kind.
  void LoadTitle(std::string& title) const;

  const stWaveInfForPrint& Record() const { return m_record; }
  const std::string& HeaderLine1() const { return m_header1; }  // file name
  const std::string& HeaderLine2() const { return m_header2; }  // time stamp
  const std::string& HeaderLine3() const { return m_header3; }  // machine type
  // The record's trigger flag of channel 0..7 (its first graph block read
  // as eight 16-bit values) and the channel's trigger condition text.
  int16_t TriggerFlag(int channel) const;
  std::string TriggerLine(int channel) const;
  std::string SpanText() const;
  std::string SamplingText() const;

 protected:
  stWaveInfForPrint m_record{};
  std::string m_header1;
  std::string m_header2;
  std::string m_header3;
  int32_t m_kind = 0;
};
