/*
 * Splits text held in memory into lines and into records ended by ",@", and holds helpers that cut
 * UTF-8 text to a byte limit and read numbers from text fields. The constructor turns each CR LF
 * into LF once, so Next and NextRecord only look for '\n', and both advance the one cursor pos_.
 */
#include "textlines.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "textfile.h"

namespace parvio {

TextLines::TextLines(std::string text) {
  text_.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR not followed by LF stays in the text.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text_ += text[i];
  }
}

std::optional<TextLines> TextLines::FromFile(const std::string& path) {
  std::optional<std::string> text = platform::ReadWholeFile(path);
  if (!text) return std::nullopt;
  return TextLines(std::move(*text));
}

std::optional<std::string> TextLines::Next() {
  if (pos_ >= text_.size()) return std::nullopt;
  size_t end = text_.find('\n', pos_);
  end = end == std::string::npos ? text_.size() : end + 1;
  std::string line = text_.substr(pos_, end - pos_);
  pos_ = end;
  return line;
}

std::optional<std::string> TextLines::NextRecord() {
  std::string record;
  while (std::optional<std::string> line = Next()) {
    record += *line;
    std::string_view body = WithoutLineBreak(record);
    // The test runs on the whole record, so "a,b\n" then "c,@\n" return "a,b\nc,@\n".
    if (body.size() >= 2 && body.substr(body.size() - 2) == ",@") return record;
  }
  // An unfinished record is consumed, leaving the cursor at the end.
  return std::nullopt;
}

std::string_view WithoutLineBreak(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string CutText(std::string_view text, size_t maxBytes) {
  return std::string(text.substr(0, platform::Utf8CutLength(text, maxBytes)));
}

void CopyField(char* field, size_t size, std::string_view text) {
  if (size == 0) return;
  // size - 1 leaves room for the NUL; size 1 gives an empty field.
  size_t n = platform::Utf8CutLength(text, size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

namespace {

const char* SkipBlanks(const std::string& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

bool IsHexPrefixed(const char* p) {
  const char* q = (*p == '-' || *p == '+') ? p + 1 : p;
  return q[0] == '0' && (q[1] == 'x' || q[1] == 'X');
}

}  // namespace

long long ParseInteger(const std::string& text) {
  const char* p = SkipBlanks(text);
  // strtoll stops at the first character it cannot read: " 0x1F" gives 31 and "12abc" gives 12.
  return std::strtoll(p, nullptr, IsHexPrefixed(p) ? 16 : 10);
}

double ParseNumber(const std::string& text) {
  const char* p = SkipBlanks(text);
  if (IsHexPrefixed(p)) return static_cast<double>(std::strtoll(p, nullptr, 16));
  // from_chars reads the C form whatever the process locale says, and a
  // number with an exponent whole ("1e5" is not 1).
  if (*p == '+') ++p;
  double value = 0.0;
  const std::from_chars_result read = std::from_chars(p, p + std::strlen(p), value);
  // What is no finite number ("1e999", "nan", "inf") reads as any other
  // text that is no number: 0, never some other number.
  if (read.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

}  // namespace parvio
