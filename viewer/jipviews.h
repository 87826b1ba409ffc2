// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JIP page's two view choices, shared by its model, its table texts and its pictures.
#include <cstdint>

namespace corvane {

// Values as computed, or each value relative to the control's.
enum class JipTableView : uint8_t { Values, Relative };
// The normalised curves, or each line's curve minus the control's: ΔW_OK is the L band,
// ΔW_OJ the K band.
enum class VtView : uint8_t { Vt, DeltaVt, Wok, DeltaWok, Woj, DeltaWoj };

inline constexpr bool isDeltaView(VtView v) { return v == VtView::DeltaVt || v == VtView::DeltaWok || v == VtView::DeltaWoj; }

// The same family with or without the difference from the control.
inline constexpr VtView withDelta(VtView v, bool delta)
{
    switch (v) {
    case VtView::Vt:
    case VtView::DeltaVt: return delta ? VtView::DeltaVt : VtView::Vt;
    case VtView::Wok:
    case VtView::DeltaWok: return delta ? VtView::DeltaWok : VtView::Wok;
    case VtView::Woj:
    case VtView::DeltaWoj: return delta ? VtView::DeltaWoj : VtView::Woj;
    }
    return VtView::Vt;
}

} // namespace corvane
