/*
 * Each direction calls the Windows converter twice, first with no output buffer to learn the
 * length, then to fill a string of exactly that size.
 */
#include "platform/win/wide_text.h"

#include <windows.h>


namespace win {

constexpr UINT kCodePage = 1251;

std::wstring Wide(std::string_view text) {
  // The converter rejects a zero length as an error, so empty text returns early.
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(kCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(kCodePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  // The length is passed explicitly, so the view needs no terminator and n counts none.
  const int n = WideCharToMultiByte(kCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(kCodePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace win
