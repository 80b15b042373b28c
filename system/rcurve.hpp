// The curve groups "CURVE DATA" of the system input file, into CURVDAT.
#pragma once

namespace sysdef {

/// Reads every "CURVE DATA" group of the file open on LFU up to a record
/// "END": per curve a description (72 characters), its number of points with
/// "GLOBAL" or "LOCAL", and the numbered points x, y, z (m).  At most MXCURV
/// curves (the limit 10 of CURVDAT at most) with MXCUPT points together (500
/// at most), each with the four named integers of CURVDAT.  NCURV: the
/// curves read.  IERR 0; -1 after a failure (reported on IWUNIT; no curves
/// are then kept) and when the file holds no curve at all.
void RCURVE(int lfu, int iwunit, int mxcurv, int& ncurv, int mxcupt, int& ierr);

}  // namespace sysdef
