#pragma once

// The maker's website: used when the bundle names none, and for the website pages of backends
// that have no website of their own.
inline constexpr auto kBuiltInWebsiteURL = "https://www.quandrel.example/";
