// Output primitives and attributes: lines, polygons, text, numbers and
// markers inside a picture, and the attribute routines (character size,
// shear, rotation, justification, font, language, escape character,
// software or device characters, marker size, colour) with their inquiries.
// Attributes reach the device lazily: a change is marked and the next
// primitive that needs it sends the order first.
//
//     BGNPIC(1);
//     LINE(0, 0, 0); LINE(1, 1, 1);            // move, draw
//     CSIZES(0.02f, 0.03f); CHARC("Tension*NkN");
//     const float x[4] = {...}, y[4] = {...}; POLY(x, y, 4, 6);
//     MSIZE(0.01f); MARKER(3);
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace graphics {

void LINE(float x, float y, int ivis);
void LINE3(float x, float y, float z, int ivis);
void LINER(float dx, float dy, int ivis);
void POLY(std::span<const float> x, std::span<const float> y, int n, int istyle);
void CHARC(std::string_view text);
void CHARI(int ival, int nch);
void CHARF(float rval, int nch, int ndec);
void MARKER(int n);
void CSIZES(float w, float h);
void CSHEA(float s);
void CROTA(float a);
void CJUST(float h, float v);
void CFONT(int n);
void CLANG(int n);
void MSIZE(float s);
void SOFCHA(int i);
void CESCAP(char ch);
void COTIND(int i);
void COTRGB(int i, std::span<const float> r, std::span<const float> g, std::span<const float> b, int n);
void DATCHR(std::span<std::int32_t> idata, int ni, std::span<float> rdata, int nr);
void DATCXC(std::string_view text, float& wmax, int& nlines);
void DATMAR(float& s);
void DATUSR(float& x, float& y, float& z);

// Number conversion of CHARI and CHARF (also used by the presentation layer).
/// IVAL right-aligned in NCH characters, NCH asterisks when it does not fit.
[[nodiscard]] std::string int_text(int ival, int nch);
/// RVAL in fixed-point form with NDEC decimals in NCH characters.
[[nodiscard]] std::string fixed_text(float rval, int nch, int ndec);

}  // namespace graphics
