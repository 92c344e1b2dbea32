#pragma once

#include <QString>

// Draws the main screens, each over a fresh demo store, into PNG files without showing a
// window. Throws the first failure, after which nothing more is written; files written before
// it stay.
namespace CorvexaPreviewRenderer {

inline constexpr int kWidth = 1440;
inline constexpr int kHeight = 930;

// Writes "Overview.png", "Settings.png", "Products.png", "Updates.png", "News.png" and
// "Welcome.png" into `directory`, creating it (and its parents) when missing.
void render(const QString& directory);

} // namespace CorvexaPreviewRenderer
