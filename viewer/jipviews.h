#pragma once
// The JIP page's two view choices, shared by its model, its table texts and its pictures.
#include <cstdint>

namespace corvane {

// Values as computed, or each value relative to the control's.
enum class JipTableView : uint8_t { Values, Relative };
// The normalised curves, or each line's curve minus the control's.
enum class VtView : uint8_t { Vt, DeltaVt };

} // namespace corvane
