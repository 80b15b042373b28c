// The reporter ERRLAB and the frequency integration INTSP of the line model.
#include "fdlines/util.hpp"

#include "platform/fio.hpp"

namespace fdlines {

namespace fio = plat::fio;

void ERRLAB(std::string_view name, int label, int unit, int& ierr) {
    fio::write(unit, "()");
    if (ierr > 0) {
        fio::write(unit, "(3X,A,A,A)", "*** WARNING FROM ROUTINE - ", name, " -      ***");
        fio::write(unit, "(3X,A,I4,A,I5,A)", "*** AT OR NEAR LABEL ", label, ", IERR =", ierr, "   ***");
    } else if (ierr < 0) {
        fio::write(unit, "(3X,A,A,A)", "*** ERROR RETURN FROM ROUTINE - ", name, " - ***");
        fio::write(unit, "(3X,A,I4,A,I5,A)", "*** AT OR NEAR LABEL ", label, ", IERR =", ierr, "   ***");
    } else {
        fio::write(unit, "(3X,A,A,A)", "*** ERROR RETURN FROM ROUTINE - ", name, " - ***");
        fio::write(unit, "(3X,A,I4,A,I5,A)", "*** AT OR NEAR LABEL ", label, ", IERR =", 0, "?  ***");
        fio::write(unit, "(3X,A)", "*** NB - IERR DECREMENTED TO -1          ***");
        ierr = -1;
    }
    fio::write(unit, "()");
}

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
        fio::write(iw, "(6X,A)", "*** ERROR IN SUBROUTINE INTSP.");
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
