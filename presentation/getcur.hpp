// The curve selection (GETCUR) and the curve file (STCUDA).
//
// A curve is a sequence of nodes with consecutive numbers and global
// coordinates (x, y, z; z as the model holds vertical coordinates, the
// line statics' depths for a mooring line).  GETCUR lets the user choose a
// mooring line in its present static configuration (its nodes from the
// anchor, node 1, to the fairlead) or a predefined curve of CURVDAT, and a
// range of its nodes; STCUDA writes chosen mooring-line pieces as "CURVE
// DATA" groups that SYSTEM READ reads back as predefined curves.
//
//     presentation::Curve c;
//     int mpt = 8331, st = 0;
//     presentation::GETCUR(0, {x, y, z, heading}, 5, mpt, c, work, 6, st);
//     // c.np points in work[0 .. 3 c.np - 1]
#pragma once

#include <array>
#include <span>
#include <string>

namespace presentation {

/// What GETCUR returns besides the points.
struct Curve {
    int first = 1;        ///< node number of the curve's first node
    int np = 0;           ///< number of nodes chosen
    int start = 1;        ///< node number of the first chosen node
    float slen = 0.0f;    ///< length along the curve from its first node to the start node, m
    std::string text = std::string(72, ' ');  ///< describing text, 72 characters
};

/// ITYPE 0 asks "WHAT TYPE OF CURVE ?", any other value takes a mooring
/// line.  VESSEL: x, y, z (m) and heading (rad) of the present position.
/// MPT: room left in PTS, in points (reduced by the points taken).  IMSG the
/// message unit.  ISTAT 0, or -1 after any failure or a cancelled choice
/// (the line "***** ERROR IN ROUTINE GETCUR *****" on IMSG).
void GETCUR(int itype, std::span<const float, 4> vessel, int& mpt, Curve& curve, std::span<float> pts, int imsg,
            int& istat);

/// Writes mooring-line pieces to a curve file (default "CURVFI.DAT", file
/// unit IUNIT(9), message unit IUNIT(2)), one "CURVE DATA" group per piece
/// and one "END" at the end.  ISTAT 0, or -1 after a failure (the file is
/// then closed with its "END").
void STCUDA(std::span<const int> iunit, int& mpt, std::span<float> pts, std::span<const float, 4> vessel, int& istat);

}  // namespace presentation
