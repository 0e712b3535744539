#pragma once
#include <QtGlobal>

namespace fenmark::palette {

// One palette for the whole app: deep green, white and a gold accent.
constexpr quint32 GREEN = 0x0B4D2C;
constexpr quint32 GREEN_DARK = 0x063A20;
constexpr quint32 GREEN_LIGHT = 0x2F7A4E;
constexpr quint32 WHITE = 0xFFFFFF;
constexpr quint32 GOLD = 0xC9A227;
constexpr quint32 GOLD_LIGHT = 0xE8CE6B;
constexpr quint32 INK = 0x1B1B1B;
constexpr quint32 GREY = 0x8A8F8C;
constexpr quint32 GREY_LIGHT = 0xE9ECEA;
constexpr quint32 RED = 0xC0392B;

} // namespace fenmark::palette
