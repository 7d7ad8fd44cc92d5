// Character classes of the C locale, independent of the process's locale.
#pragma once

namespace vornick {

// isspace() in the C locale: space, \t, \n, \v, \f, \r.
constexpr bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace vornick
