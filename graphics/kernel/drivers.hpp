// The drivers that live in the kernel: the storage device (code 0), the
// command-file device (code 8) and the stubs that stand for device types
// without a driver.
#pragma once

#include <string_view>

namespace graphics {

/// Storage device: opens with device class 1 and discards every order.
void STODRV(int function);
/// Command-file device: records every order in 280-word records on unit 8.
void CMFDRV(int function);
/// Common body of the absent-driver stubs, NAME the four-character name.
void absent_driver(std::string_view name, int function);
/// The four-character stub name of DEVICE_TYPE (1-62), blank when the type
/// has a driver of its own.
[[nodiscard]] std::string_view stub_name(int device_type);

}  // namespace graphics
