// Services on the mooring-system areas: MOOPTR copies the counts of MOORDIM,
// and CISET/CRSET fill the first NP values of an array after checking NP.
#include "model/moorsys.hpp"

#include <algorithm>

#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"

namespace model {

void MOOPTR() {
    MOORING_PTRS.nbuoy = MOORDIM.nbuoy();
    MOORING_PTRS.ncha = MOORDIM.ncha();
    MOORING_PTRS.nlin = MOORDIM.nlin();
}

namespace {
template <class T>
void set_array(std::span<T> a, int np, T value, int iunit, int& ierr) {
    if (np < 1) {
        frame::error_banner(iunit, frame::Banner::input_uneven, {}, {.indent = 5},
                            plat::fio::format("(A,I6)", ", NP MUST BE POSITIVE, NP = ", np));
        ierr = -1;
        return;
    }
    // Never beyond the array handed in, whatever count the caller gives.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(np), a.size());
    std::fill_n(a.begin(), n, value);
}
}  // namespace

void CISET(std::span<int> a, int np, int value, int iunit, int& ierr) { set_array(a, np, value, iunit, ierr); }
void CRSET(std::span<float> a, int np, float value, int iunit, int& ierr) { set_array(a, np, value, iunit, ierr); }

}  // namespace model
