// What the harnesses of the KVETO readers share: the fuzzer's bytes as the
// KVETO file ship.kvt in the scratch folder, open on the reader's unit, with
// the message and error units open and no pause, the reader's call made, an
// orderly end of the run taken as an expected outcome, and every unit and
// error state cleared for the next input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "harness.hpp"
#include "platform/fio.hpp"

namespace fuzz {

/// Writes DATA as ship.kvt, opens it on unit KV (messages on unit MSG, errors
/// on unit 6) and calls READ() while it is open.
template <class Read>
void read_kveto(const std::uint8_t* data, std::size_t size, int kv, int msg, Read read) {
    namespace fio = plat::fio;
    const Scratch scratch;
    write_input("ship.kvt", data, size);
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    (void)fio::open({.unit = msg, .file = "msg.txt", .status = "REPLACE"});
    (void)fio::open({.unit = 6, .file = "err.txt", .status = "REPLACE"});
    if (fio::open({.unit = kv, .file = "ship.kvt", .status = "OLD", .action = "READ"}) == 0) {
        try {
            read();
        } catch (const ExpectedExit&) {
        }
    }
    frame::ERRCLR();
    fio::close_all();
}

}  // namespace fuzz
