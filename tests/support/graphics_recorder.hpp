// A recording device for the graphics tests: entered in the kernel's
// dispatch table for device code 13 (type 14), it keeps every order and
// request it is given and answers the open request with chosen class, mask
// and flags.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/kernel/devices.hpp"
#include "graphics/kernel/kstate.hpp"
#include "graphics/kernel/ordblk.hpp"

namespace graphics_test {

struct Recorded {
    std::vector<std::int32_t> words;   // the order words (function 2)
    int request = -1;                  // request number (function 4), -1 for an order
    int function = 0;
};

struct Recorder {
    std::vector<Recorded> log;
    int dclass = 4, mask = 0, flags = 1;
    std::vector<float> caps{1.0f, 1.0f, 1.0f, 0.001f, 0.001f, 1.0f, 0.001f};
    int error_word = 0;
    int input_reply = -1;                  // instance word 3 after an input request
    std::vector<std::int32_t> readback;    // integers returned by an escape read-back
    std::int32_t readback_status = 0;      // the word after them
    std::vector<std::vector<std::int32_t>> inst_log;   // instance words 1-16 of each request

    /// Orders only, as vectors of words.
    std::vector<std::vector<std::int32_t>> orders() const {
        std::vector<std::vector<std::int32_t>> r;
        for (const auto& e : log)
            if (e.function == graphics::DRV_ORDER) r.push_back(e.words);
        return r;
    }
    /// Orders of class CLS only.
    std::vector<std::vector<std::int32_t>> orders_of(int cls) const {
        std::vector<std::vector<std::int32_t>> r;
        for (const auto& o : orders())
            if (graphics::order_class(o[0]) == cls) r.push_back(o);
        return r;
    }
};

inline Recorder REC;
inline constexpr int REC_CODE = 13;
inline constexpr int REC_TYPE = 14;

inline void recorder_driver(int function) {
    using namespace graphics;
    Recorded e;
    e.function = function;
    if (function == DRV_ORDER) {
        for (int k = 1; k <= ORDBLK.NWORDS; ++k) e.words.push_back(ORDBLK.DATA(k));
    } else if (function == DRV_REQ) {
        e.request = ORDBLK.ORDER & 63;
        std::vector<std::int32_t> inst;
        for (int k = 1; k <= 16; ++k) inst.push_back(ORDBLK.INST(k));
        REC.inst_log.push_back(inst);
        for (int k = 1; k <= 8; ++k) e.words.push_back(ORDBLK.DATA(k));
        switch (e.request) {
            case RQ_INPUT:
                ORDBLK.INST(3) = REC.input_reply;
                break;
            case RQ_ESCREAD: {
                const int ni = ORDBLK.INST(2);
                for (int k = 1; k <= ni; ++k)
                    ORDBLK.DATA(k) = k <= static_cast<int>(REC.readback.size()) ? REC.readback[static_cast<std::size_t>(k - 1)] : 0;
                ORDBLK.DATA(ni + 1) = REC.readback_status;
                break;
            }
            case RQ_OPEN:
                ORDBLK.INST(4) = REC.dclass;
                ORDBLK.INST(5) = REC.mask;
                ORDBLK.INST(6) = REC.flags;
                break;
            case RQ_CAPS:
                for (int k = 1; k <= ORDBLK.INST(3) && k <= static_cast<int>(REC.caps.size()); ++k)
                    ORDBLK.set_data_real(80 + k, REC.caps[static_cast<std::size_t>(k - 1)]);
                break;
            case RQ_ERROR:
                ORDBLK.INST(1) = REC.error_word;
                REC.error_word = 0;
                break;
            default:
                break;
        }
    }
    REC.log.push_back(e);
}

/// Fresh library with the recorder entered, opened and cleared of its log.
inline void open_recorder(int dclass = 4, int mask = 0, int flags = 1) {
    REC = Recorder{};
    REC.dclass = dclass;
    REC.mask = mask;
    REC.flags = flags;
    (void)graphics::DEVREG(REC_TYPE, &recorder_driver);
    (void)graphics::DRAK();
    graphics::NITDEV(REC_CODE);
    REC.log.clear();
    REC.inst_log.clear();
}

inline float real_of(std::int32_t w) { return std::bit_cast<float>(w); }

/// Requests of number R in the log.
inline int count_requests(int r) {
    int n = 0;
    for (const auto& e : REC.log) n += e.request == r;
    return n;
}

/// A class-5 order as (subcode, x, y).
struct Pos {
    int sub;
    float x, y;
};
inline std::vector<Pos> positions() {
    std::vector<Pos> r;
    for (const auto& o : REC.orders_of(graphics::OC_POS))
        r.push_back({graphics::order_subcode(o[0]), real_of(o[1]), real_of(o[2])});
    return r;
}

}  // namespace graphics_test
