// The installation a program runs on, and whether the run is a batch run.
// Each fact is built at its first use from the configuration, the
// command-line keys and the host texts, and kept for the run.
//
//     if (frame::BATCHM()) ...                 // the run was started with /RUN-MODE=BATCH
//     std::string inst(25, ' '), cpu(25, ' '), os(25, ' ');  int id; bool up;
//     frame::INSTNF(inst, cpu, os, id, up);
#pragma once

#include <string>

namespace frame {

/// USER := the user name, ACCOUNT := the account (first 20 characters),
/// BATCH := BATCHM().
void USRACC(std::string& user, std::string& account, bool& batch);

/// True when the configuration item LETTER-CASE has the value "UPPER"
/// (compared exactly).
bool LETCAS();

/// True when the command-line key RUN-MODE (given in full, any case) is
/// "BATCH".
bool BATCHM();

/// The installation description: INST := the configured INSTALLATION value
/// followed by a blank and the computer name (when there is room within 50
/// characters), CPU := the processor text, OSTXT := the operating-system
/// text, each cut or padded to the caller's length; ID := the host
/// identifier; UPPER := LETCAS().
void INSTNF(std::string& inst, std::string& cpu, std::string& ostxt, int& id, bool& upper);

}  // namespace frame
