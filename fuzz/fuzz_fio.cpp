// Fuzz harness of the record I/O runtime: the first line of the bytes is a
// run-time format, the rest the records of a file.  The file is read with
// the format into a list of mixed items (integers, reals of both kinds, a
// complex, a logical, fixed and growable texts), the items are written back
// with the same format, and the file is read again list-directed.
#include <complex>
#include <string>
#include <string_view>

#include "harness.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"

namespace fio = plat::fio;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Scratch scratch;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const auto nl = all.find('\n');
    std::string fmt(all.substr(0, nl == std::string_view::npos ? all.size() : nl));
    if (fmt.size() > 400) return 0;
    const std::string_view body = nl == std::string_view::npos ? std::string_view() : all.substr(nl + 1);
    fuzz::write_input("RECORDS.DAT", reinterpret_cast<const std::uint8_t*>(body.data()), body.size());

    int i = 0;
    short h = 0;
    long long q = 0;
    float r = 0;
    double d = 0;
    std::complex<float> c;
    bool l = false;
    plat::Text<12> t;
    std::string g;
    int arr[3] = {0, 0, 0};
    try {
        if (fio::open({.unit = 30, .file = "RECORDS.DAT", .status = "OLD"}) == 0) {
            (void)fio::read(30, fmt, i, r, d, t, l, h, c, q, arr, g);
            (void)fio::rewind(30);
            (void)fio::read(30, "*", i, r, d, t, l, h, c, q, arr);
            (void)fio::read(30, "*", g, i);
            (void)fio::close(30);
        }
        std::string out;
        (void)fio::write_str(out, fmt, i, r, d, t, l, h, c, q, arr, g);
        std::string recs[3];
        (void)fio::write_str(std::span<std::string>(recs), fmt, i, r, d, l, t);
        (void)fio::read_str(std::string_view(body.substr(0, 200)), fmt, i, r, d, t, l);
    } catch (const fuzz::ExpectedExit&) {
    }
    (void)fio::close(30);
    return 0;
}
