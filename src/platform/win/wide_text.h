// The program's texts are code page 1251; Windows' own calls take UTF-16. These convert at that
// seam, whatever code page the machine is set to.
#pragma once

#include <string>
#include <string_view>

namespace win {

std::wstring Wide(std::string_view cp1251);
// Characters code page 1251 does not have become '?'.
std::string Narrow(std::wstring_view utf16);

}  // namespace win
