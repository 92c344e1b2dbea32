#pragma once

#include <QImage>

// The four packaged concept images, each with its pictures inside the crop rectangles the
// artwork views use.
namespace ConceptSheets {

[[nodiscard]] QImage productArtwork();
[[nodiscard]] QImage welcomeArtwork();
[[nodiscard]] QImage updateArtwork();
[[nodiscard]] QImage studioArtwork();

} // namespace ConceptSheets
