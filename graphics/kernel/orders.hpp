// The kernel's order senders: they fill ORDBLK and hand it to the current
// device through DEVDSP (see ordblk.hpp for the orders and requests).
//
//     ORDPAR(OC_SET, S_LSTYLE, 1);                 // solid lines
//     const float p[3] = {x, y, z};
//     ORDDAT(OC_POS, P_DRAW, p, 3);                // draw to (x, y, z)
//     ORDBLK.INST(1) = 0; DEVREQ(1, 64 + RQ_ERROR); // ask the error word
#pragma once

#include <cstdint>
#include <span>

namespace graphics {

/// Sends the order held in ORDBLK.DATA to the current device (error 004 when
/// there is none, error 023 when the driver reports a status).
void SNDORD();
/// Order word CLASS + 16 x SUBCODE + 256 x N (class 5: no N) with N integer
/// data words; sent.
void ORDDAT(int cls, int subcode, std::span<const std::int32_t> data, int n);
/// The same with N real data words.
void ORDDAT(int cls, int subcode, std::span<const float> data, int n);
/// One-word order CLASS + 16 x VALUE; sent.
void ORDVAL(int cls, int value);
/// One-word order CLASS + 16 x SUBCODE + 256 x PARAMETER; sent.
void ORDPAR(int cls, int subcode, int parameter);
/// Control request with order number 256 x N + R (R = 64 + request), through
/// DEVDSP function 4; the caller sets the instance words and reads replies.
void DEVREQ(int n, int r);
/// Asks the device's error word (request 3) and returns it.
[[nodiscard]] int DEVERR();

}  // namespace graphics
