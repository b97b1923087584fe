// Line-wise reading of Parvio's comma-separated text files from memory:
// CR LF and LF both end a line, and records that span lines end with ",@".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parvio {

class TextLines {
 public:
  explicit TextLines(std::string text);
  // The file's text, or nullopt when it cannot be read.
  static std::optional<TextLines> FromFile(const std::string& path);

  // The next line with its line break ("\n") when it has one; nullopt at
  // the end of the text.
  std::optional<std::string> Next();
  // Lines joined, their line breaks kept, until the text ends with ",@"
  // (followed by a line break or the end of the text). nullopt when the text
  // ends before the record does.
  std::optional<std::string> NextRecord();
  // Everything not read yet.
  std::string Rest() const { return text_.substr(pos_); }
  size_t Position() const { return pos_; }
  void Seek(size_t pos) { pos_ = pos; }
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  std::string text_;  // line breaks normalised to "\n"
  size_t pos_ = 0;
};

// The text without its final line break.
std::string_view WithoutLineBreak(std::string_view line);

// The first maxBytes bytes of text, cut back so that no UTF-8 character is
// split.
std::string CutText(std::string_view text, size_t maxBytes);

// Copies text into a fixed field of size bytes, cut to size - 1 characters
// as CutText cuts and NUL-terminated.
void CopyField(char* field, size_t size, std::string_view text);

// Numbers of the text formats: "0x"/"0X" hexadecimal, else decimal (an
// integer field), or floating point (a number field). Leading blanks are
// skipped; anything unreadable, and a number that is not finite, reads as 0.
long long ParseInteger(const std::string& text);
double ParseNumber(const std::string& text);

}  // namespace parvio
