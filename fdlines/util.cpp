// The frequency integration INTSP of the line model.
#include "fdlines/util.hpp"

#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"

namespace fdlines {

namespace fio = plat::fio;

void INTSP(std::span<const double> f, std::span<const double> xa, double& result, int iopt, int n, int iw,
           int& ierr) {
    if (n < 1 || f.size() < static_cast<std::size_t>(n) || xa.size() < static_cast<std::size_t>(n)) {
        ierr = -1;
        return;
    }
    if (iopt <= 1) {
        // Trapezoidal rule on the true steps: the abscissae need not be
        // equidistant (on an equidistant grid this is the uniform rule).
        double s = 0.0;
        for (int i = 1; i < n; ++i) s += 0.5 * (f[i - 1] + f[i]) * (xa[i] - xa[i - 1]);
        result = s;
        return;
    }
    if (n < 3 || n % 2 == 0) {
        fio::write(iw, "(A)", "1");
        fio::write(iw, "(/)");
        frame::error_banner(iw, frame::Banner::in_subroutine, "INTSP", {.indent = 6}, ".");
        fio::write(iw, "(6X,A)", "*** NUMBER OF INTEGRATION POINTS DO NOT ");
        fio::write(iw, "(6X,A)", "*** CORRESPOND TO INPUT SPECIFICATIONS. ");
        ierr = -1;
        return;
    }
    const double h = (xa[n - 1] - xa[0]) / static_cast<double>(static_cast<float>(n - 1));
    double s4 = 0.0, s2 = 0.0;
    for (int i = 2; i <= n - 1; i += 2) s4 += f[i - 1];
    for (int i = 3; i <= n - 2; i += 2) s2 += f[i - 1];
    result = h / 3.0 * (f[0] + f[n - 1] + 4.0 * s4 + 2.0 * s2);
}

}  // namespace fdlines
