// The fixed external force: one static force that the user fixes on the
// vessel, with the point where it acts.  The environmental force model adds it
// to the external forces; the printouts show it.
//
// The store holds 6 force components (forces along global X, Y, Z in N, then
// moments about the vessel's X, Y, Z axes in Nm) and a point of attack (x, y,
// z in vessel axes, m), all zero at program start.  A caller with 3 degrees of
// freedom works with 3 components (surge, sway, yaw: components 1, 2 and 6 of
// the store) and a point of 2 (x, y).
//
//     std::array<float, 3> f{1.0e5f, 0.0f, 0.0f};
//     std::array<float, 2> p{50.0f, 0.0f};
//     model::set_fixedforce(std::span<const float>(f), std::span<const float>(p));
//     std::array<float, 6> g;
//     model::get_fixedforce(std::span<float>(g));            // (1e5, 0, 0, 0, 0, 0)
//     if (frame::ERRGET()) ...                                 // wrong number of components
#pragma once

#include <optional>
#include <span>

namespace model {

/// Stores the force (6 or 3 components) and the point of attack (3 or 2
/// components), each when given.  The application error flag is cleared
/// first; a force or point of another size is reported through ERRTXT
/// (severity 1, which sets the flag) and not stored (a force already stored
/// by the same call stays).
void set_fixedforce(std::optional<std::span<const float>> force,
                    std::optional<std::span<const float>> point = std::nullopt);

/// Copies the stored force (6 components, or components 1, 2 and 6 into an
/// array of 3) and the point (3, or x and y into an array of 2) into the
/// arrays given.  The application error flag is cleared first; an array of
/// another size is reported through ERRTXT (severity 1) and left unwritten.
void get_fixedforce(std::optional<std::span<float>> force, std::optional<std::span<float>> point = std::nullopt);

}  // namespace model
