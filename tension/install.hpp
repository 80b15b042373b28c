// Hands the line tension statistics to the mooring system computations,
// which stand above them: the MAXIMUM/MINIMUM LINE TENSIONS items of the
// MOORING SYSTEM COMPUTATION menu and the dynamic tension of the transient
// tension presentation.
//
//     tension::install_line_tensions();   // before the menu runs; cheap, repeatable
#pragma once

namespace tension {

/// Installs MAXTEN as the line tension items and DYNTEN (simplified dynamic
/// model, no LF/WF combination, 3600 s) as the transient's dynamic tension.
void install_line_tensions();

}  // namespace tension
