// The product's place in the registry store: in HKEY_CURRENT_USER, key
// Software, then the maker, then the title, where the user profile keeps its
// sections. Every layer that reads or writes a profile value names it from
// here, so the key is spelled once.
#pragma once

#include <array>
#include <cstddef>

namespace platform {

namespace detail {

// The strings joined into one constant array (each without its terminator).
template <std::size_t... N>
constexpr std::array<char, (N + ...) - sizeof...(N) + 1> JoinKey(const char (&... aParts)[N]) {
    std::array<char, (N + ...) - sizeof...(N) + 1> a{};
    std::size_t nAt = 0;
    for (const char* psz : {static_cast<const char*>(aParts)...})
        for (; *psz != '\0'; ++psz)
            a[nAt++] = *psz;
    return a;
}

} // namespace detail

/// The maker and the application title the profile is kept under (cp1251 and
/// UTF-8 alike: both are ASCII).
inline constexpr char kProductMaker[] = "Vetrel Software";
inline constexpr char kProductTitle[] = "LORIN";

/// "Software\<maker>\<title>": the profile's key in the current user's hive.
inline constexpr auto kProductKey =
    detail::JoinKey("Software\\", kProductMaker, "\\", kProductTitle);
/// The profile's section "Settings" (worker count, web address).
inline constexpr auto kSettingsKey =
    detail::JoinKey("Software\\", kProductMaker, "\\", kProductTitle, "\\Settings");

} // namespace platform
