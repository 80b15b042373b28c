// The ASCII time-series reader: a text file of numbers in columns, each
// column one series and each row one sample, optionally headed by three lines
// (number of columns NCOL, number of rows NROW, time step SAMP) and comment
// lines (first item not a number).
//
//     plat::Array2<float> arr(501, 26);
//     std::string file = "numspe.dat";
//     int nser = 0, nsamp = 0, nskip = 0, ncol = 0, nrow = 0, ierr;
//     float samp = 0.0f;
//     dialogue::RASCIIN(-2, 1, 17, file, 501, 26, nser, nsamp, nskip, arr.all(), ncol, nrow, samp,
//                       1, ifile, 6, 20, ierr);              // learn the layout
//     nser = ncol; nsamp = nrow;
//     dialogue::RASCIIN(2, 1, 17, file, 501, 26, nser, nsamp, nskip, arr.all(), ncol, nrow, samp,
//                       1, ifile, 6, 20, ierr);              // read the values
#pragma once

#include <span>
#include <string>

namespace dialogue {

/// Reads series from the file FILE (left-adjusted in place) on unit IUNIT.
///
/// IREAD: -2 scan the layout (NSKIP, NCOL, NROW), -1 locate the first data
/// line, 1 read the head (NCOL, NROW, SAMP returned) and the data, 2 skip
/// NSKIP lines and read the data; 3 or more read the head without using it.
/// IOP 1 opens the file (existing) and closes it before returning; 0 reads
/// an already positioned unit, and a short file then ends the reading
/// silently with the unit stepped back onto the line that failed.
/// ARR holds ND1 x ND2 reals, column-major: ARR(i, j) = arr[(j-1)*ND1 + i-1]
/// is sample i of series j.  NSER > 1 reads columns 1..NSER, 1 reads the
/// values one after the other as one series, -k reads column k only, 0 only
/// with IREAD -2.  NSAMP (in/out) is lowered to what was read.
/// Messages go to SCRUNIT when SCRLEV > 0 and to REPUNIT when REPLEV >= 2.
/// IERR 0 success, 1 success with a warning (something shortened), -1 error.
void RASCIIN(int iread, int iop, int iunit, std::string& file, int nd1, int nd2, int nser, int& nsamp, int& nskip,
             std::span<float> arr, int& ncol, int& nrow, float& samp, int scrlev, int replev, int scrunit,
             int repunit, int& ierr);

}  // namespace dialogue
