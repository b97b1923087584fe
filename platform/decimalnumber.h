// Numbers as parameter files hold them and people type them: the decimal
// form alone, read alike whatever the locale.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The number a text holds in decimal form: blanks or tabs around it, an
// optional sign, digits with at most one decimal point among them (one
// digit at least). An exponent ("1e1"), a hexadecimal number, "inf" and
// "nan" are no such form, nor is a number beyond what a double holds.
std::optional<double> DecimalNumber(std::string_view text);

}  // namespace platform
