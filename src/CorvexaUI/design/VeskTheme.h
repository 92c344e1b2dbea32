#pragma once

#include <QColor>
#include <array>

// The window's one dark palette and its gradients. Every colour is opaque sRGB whose components
// are the integers below divided by 255; nothing here changes at run time.
namespace VeskTheme {

// A colour with a fractional opacity, kept exact (QColor stores 16-bit channels).
[[nodiscard]] constexpr QColor rgba(int red, int green, int blue, double opacity) {
    const auto channel = [](int value) { return static_cast<ushort>(value * 0x101); };
    return QColor(QColor::Rgb, static_cast<ushort>(opacity * 0xffff + 0.5), channel(red),
                  channel(green), channel(blue));
}

inline constexpr QColor graphite{16, 18, 22};
inline constexpr QColor panel{37, 40, 45};
inline constexpr QColor panelDeep{21, 23, 28};
inline constexpr QColor border{102, 85, 56};
inline constexpr QColor text{245, 240, 229};
inline constexpr QColor secondary{186, 189, 199};
inline constexpr QColor muted{149, 154, 167};
inline constexpr QColor seafoam{89, 244, 207};
inline constexpr QColor cyan{81, 221, 255};
inline constexpr QColor blue{34, 140, 255};
inline constexpr QColor violet{171, 114, 255};
inline constexpr QColor magenta{240, 90, 218};
inline constexpr QColor orange{255, 135, 10};
inline constexpr QColor gold{232, 187, 105};
// A second name for the accent, not a colour of its own.
inline constexpr QColor green = seafoam;

inline constexpr QColor clear = rgba(0, 0, 0, 0.0);
inline constexpr QColor white{255, 255, 255};
inline constexpr QColor black{0, 0, 0};

// Values the platform gives by name rather than by number: the dark appearance's system red,
// and the dimming a disabled control gets.
inline constexpr QColor systemRed{255, 69, 58};
inline constexpr double disabledOpacity = 0.45;

struct GradientStop {
    double location;
    QColor color;
};

// Each of these runs from the top-leading to the bottom-trailing corner of what it fills.
inline constexpr std::array<GradientStop, 5> spectrum{{
    {0.0, seafoam},
    {0.25, cyan},
    {0.5, blue},
    {0.75, violet},
    {1.0, magenta},
}};

inline constexpr std::array<GradientStop, 2> card{{{0.0, panel}, {1.0, panelDeep}}};

inline constexpr std::array<GradientStop, 6> metal{{
    {0.0, rgba(232, 187, 105, 0.6)},
    {0.18, QColor(255, 240, 190)},
    {0.38, QColor(137, 99, 51)},
    {0.65, gold},
    {0.82, QColor(255, 243, 202)},
    {1.0, rgba(232, 187, 105, 0.55)},
}};

// Letter spacing shared by every text style: tighter from 20 points up.
inline constexpr double largeTextFrom = 20.0;
inline constexpr double largeTracking = -0.65;
inline constexpr double regularTracking = -0.18;

// The window backdrop: graphite under a faint cool-to-warm wash.
inline constexpr std::array<GradientStop, 3> backdropWash{{
    {0.0, rgba(34, 140, 255, 0.12)},
    {0.5, clear},
    {1.0, rgba(240, 90, 218, 0.09)},
}};

} // namespace VeskTheme
