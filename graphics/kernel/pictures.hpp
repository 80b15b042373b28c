// Pictures, the window and viewport, the user transformation and the
// coordinate conversions.  A point in user coordinates is mapped by the
// current 4 x 4 matrix M (column by column; p' = M p) into window
// coordinates, and the device maps the window onto the viewport (NDC).
//
//     BGNPIC(1);
//     const float w[4] = {0, 100, 0, 50};  WINDW(w);
//     BGNTRN(); XLAT(10, 0); ROTAD(90, 3);  ...  ENDTRN();
//     ENDPIC();
#pragma once

#include <span>

namespace graphics {

void BGNPIC(int n);
void ENDPIC();
/// Body of ENDPIC (also used by the entry check and the device routines).
void ENDPIX();
void WINDW(std::span<const float> w);
void VPORT(std::span<const float> v);
void CLICTL(int i);
void MODTRN(int m);
void IDEN();
void XLAT(float dx, float dy);
void ROTAD(float a, int iaxis);
void COMP(std::span<const float> t);
void SAVTRN(std::span<float> t);
void BGNTRN();
void ENDTRN();
void WINNDC(float xw, float yw, float zw, float& xn, float& yn, float& zn);
void NDCWIN(float xn, float yn, float zn, float& xw, float& yw, float& zw);
void USRWIN(float xu, float yu, float zu, float& xw, float& yw, float& zw);
void WINUSR(int mode, float xw, float yw, float zw, float& xu, float& yu, float& zu);

// Internal pieces shared with the output routines.
/// Composes W (16 reals, column by column) into M by the transformation mode.
void TRNCMP(std::span<const float> w);
/// Translation matrix by (DX, DY, DZ) into W.
void XLTMAT(float dx, float dy, float dz, std::span<float> w);
/// Rotation matrix by ANGLE radians about IAXIS into W.
void ROTMAT(float angle, int iaxis, std::span<float> w);
/// Sends the window (class 4 subcode 11) to the device.
void send_window();

}  // namespace graphics
