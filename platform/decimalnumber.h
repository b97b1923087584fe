// Numbers as parameter files hold them and people type them: the decimal
// form alone, read alike whatever the locale, and the hexadecimal form of
// a code shown as a word.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The number a text holds in decimal form: blanks or tabs around it, an
// optional sign, digits with at most one decimal point among them (one
// digit at least). An exponent ("1e1"), a hexadecimal number, "inf" and
// "nan" are no such form, nor is a number beyond what a double holds. A
// zero is 0 whatever its sign: "-0" is no other number, and would be
// written back as "-0.00".
std::optional<double> DecimalNumber(std::string_view text);

// The word a text holds in hexadecimal form, as a code shown as a word is
// typed: blanks or tabs around it, an optional "0x" or "0X", then
// hexadecimal digits alone (one at least) of a value that 16 bits hold. A
// sign, a fraction or anything after the digits makes it none, so that
// "1Azz" is no 0x1A and "-1" or "FFFFFFFF" no word that wraps.
std::optional<unsigned> HexadecimalWord(std::string_view text);

}  // namespace platform
