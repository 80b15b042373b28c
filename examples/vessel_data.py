# Writes the example vessel's hydrodynamic data (vessel.out, vessel.4,
# vessel.9) in WAMIT's output layout (length scale 1, SI units), and its wind
# and current coefficients and LF damping as a KVETO file (vessel.kvt, SI
# units): a box hull 250 m x 46 m, draft 15 m, matching the FPSO of
# INFILE.DAT.  The numbers are of our own making: hydrostatics of the box,
# simple closed-form response and drift shapes, drag of projected areas, not
# a diffraction solution.
#
#     cd examples && python3 vessel_data.py
import math, cmath
g, rho = 9.80665, 1025.0
Lb, B, T = 250.0, 46.0, 15.0
vol = Lb * B * T
M = rho * vol
Ixx, Iyy, Izz = M * (0.35 * B) ** 2, M * (0.25 * Lb) ** 2, M * (0.25 * Lb) ** 2
periods = [5.0, 8.0, 12.0, 16.0, 20.0]
heads = [0.0, 45.0, 90.0, 135.0, 180.0]
out = []
out.append(" Example vessel hydrodynamic data, written for the DORVAK example run")
out.append(" Input from Geometric Data File:         box.gdf")
out.append(" Box hull 250 m x 46 m, draft 15 m")
out.append("")
out.append(" POTEN run date and starting time:        01-Jan-2026  --  00:00:00")
out.append("    Period       Time           RAD      DIFF  (max iterations)")
for p in periods:
    out.append("   %7.4f    00:00:00         -1 (-1)  -1 (-1)" % p)
out.append("")
out.append(" Gravity:     9.80665                Length scale:        1.00000")
out.append(" Water depth:      200.00000       Water density:     1025.00000")
out.append("")
out.append(" Hydrostatic and gravitational restoring coefficients: ")
c33 = Lb * B
gmt = B * B / (12 * T) + T / 2 - 14.0
gml = Lb * Lb / (12 * T) + T / 2 - 14.0
out.append(" C(3,3),C(3,4),C(3,5):   %10.4E   0.0000       0.0000" % c33)
out.append(" C(4,4),C(4,5),C(4,6):               %10.4E   0.0000       0.0000" % (vol * gmt))
out.append("        C(5,5),C(5,6):                            %10.4E   0.0000" % (vol * gml))
out.append(" Center of Gravity  (Xg,Yg,Zg):     0.000000     0.000000    -1.000000")
out.append(" Body mass matrix (kg, kg-m, kg-m^2):")
mm = [[0.0] * 6 for _ in range(6)]
mm[0][0] = mm[1][1] = mm[2][2] = M
mm[3][3], mm[4][4], mm[5][5] = Ixx, Iyy, Izz
for r in mm:
    out.append("  " + "  ".join("%12.5E" % v for v in r))
out.append("")
added = {(1, 1): 0.05 * vol, (2, 2): 1.0 * vol, (3, 3): 1.2 * vol, (4, 4): 0.1 * Ixx / rho,
         (5, 5): 1.0 * Iyy / rho, (6, 6): 0.8 * Izz / rho, (2, 6): 0.02 * vol * Lb, (6, 2): 0.02 * vol * Lb}
for p in periods:
    out.append(" ************************************************************************")
    out.append("")
    out.append(" Wave period (sec) =  %12.6E        Wavenumber (kL) =  %12.6E" % (p, (2 * math.pi / p) ** 2 / g))
    out.append(" ------------------------------------------------------------------------")
    out.append("")
    out.append("")
    out.append("    ADDED-MASS AND DAMPING COEFFICIENTS")
    out.append("     I     J         A(I,J)         B(I,J)")
    out.append("")
    for (i, j), a in sorted(added.items()):
        out.append("  %4d  %4d   %12.6E   %12.6E" % (i, j, a, 0.1 * a * 2 * math.pi / p))
    out.append("")
open("vessel.out", "w").write("\n".join(out) + "\n")

def raos(p, b):
    w = 2 * math.pi / p
    k = w * w / g
    br = math.radians(b)
    wn3 = math.sqrt(g * c33 / (vol + 1.2 * vol))
    h = 1.0 / complex(1 - (w / wn3) ** 2, 0.2 * w / wn3)
    sinc = lambda x: 1.0 if abs(x) < 1e-9 else math.sin(x) / x
    ex = sinc(0.5 * k * Lb * math.cos(br))
    surge = 1j * math.cos(br) * math.exp(-k * T) * ex
    sway = 1j * math.sin(br) * math.exp(-k * T) * sinc(0.5 * k * B * math.sin(br))
    heave = h * ex * math.exp(-k * T / 2)
    roll = 0.5 * k * math.sin(br) * h
    pitch = -1j * k * math.cos(br) * ex * h * 0.3
    yaw = 0.05 * k * math.sin(2 * br) * 1j
    return [surge, sway, heave, roll, pitch, yaw]

r4, r9 = [], []
for p in periods:
    w = 2 * math.pi / p
    refl = (w * w * T / g) / (1 + w * w * T / g)
    for b in heads:
        for m, z in enumerate(raos(p, b), 1):
            mod = abs(z)
            ph = math.degrees(cmath.phase(z)) if mod > 0 else 0.0
            r4.append("  %12.6E  %12.6E %5d  %12.6E  %12.6E  %12.6E  %12.6E" % (p, b, m, mod, ph, z.real, z.imag))
        br = math.radians(b)
        drift = [0.5 * B * refl * math.cos(br) * abs(math.cos(br)), 0.5 * Lb * refl * math.sin(br) ** 2,
                 0.0, 0.0, 0.0, 0.02 * Lb * Lb * refl * math.sin(2 * br)]
        for m, f in enumerate(drift, 1):
            ph = 0.0 if f >= 0 else 180.0
            r9.append("  %12.6E  %12.6E  %12.6E %5d  %12.6E  %12.6E  %12.6E  %12.6E" % (p, b, b, m, abs(f), ph, f, 0.0))
open("vessel.4", "w").write("\n".join(r4) + "\n")
open("vessel.9", "w").write("\n".join(r9) + "\n")

# Wind and current coefficients (KVETO records, SI units N, Nm, m/s):
# force = C(direction) * speed**2.  Wind: rows over the direction the wind
# comes from, 0 (on the bow) to 180 degrees; current: rows over the direction
# the water flows towards, 0 (flowing aft to fore) to 180 degrees; the program
# mirrors both to the full circle.  Drag of the projected areas with constant
# coefficients: wind (air 1.226 kg/m3) on 1380 m2 frontal and 5500 m2 lateral
# area above the water line, centre of effort 14 m above it; current (water
# 1025 kg/m3) on the 250 m x 15 m lateral area, with a surge coefficient of
# 60000 N/(m/s)2 (form drag and friction), centre of effort 7.5 m below the
# water line; yaw moments of the form Cn sin(2 angle).
# The roll and pitch moments are those of the force at its centre of effort
# about the vessel's origin on the water line, in the program's axes (x
# forward, y to starboard, z downwards): M = r x F with r = (0, 0, z), so
# roll = -z Fy and pitch = z Fx, z = -14 m for the wind (above the water
# line) and +7.5 m for the current.  A wind from starboard pushes the vessel
# to port (Fy < 0) and heels it to port (roll < 0, starboard up).
wind_x, wind_y, wind_n, wind_z = 0.5 * 1.226 * 0.8 * 1380, 0.5 * 1.226 * 0.9 * 5500, 42.0e3, -14.0
cur_x, cur_y, cur_n, cur_z = 60.0e3, 0.5 * rho * 0.7 * Lb * T, 19.2e6, 7.5
def num(v):
    return "%.5g" % (0.0 if abs(v) < 1e-3 else v)
def kv_row(ident, d, c):
    return ("%d %s " % (ident, num(d))) + " ".join(num(v) for v in c)
kv = ["' Example vessel: wind and current coefficients (KVETO records),",
      "' written by vessel_data.py.  Units N, Nm, m/s: component k of the",
      "' force is C(k) * speed**2; six values per row: surge, sway, heave,",
      "' roll, pitch, yaw.  Record identifiers stand in columns 1 to 5.",
      "' Wind rows (24101..): direction the wind comes from, 0 (bow) to 180 deg.",
      "' Current rows (23101..): direction the water flows towards, 0 to 180",
      "' deg; linear coefficients (23201..) zero.  Linear LF damping of the",
      "' vessel's own velocity (23601..23606: surge, sway, heave, roll, pitch,",
      "' yaw; N s/m, N m s).",
      "20000 Example FPSO 250 m x 46 m: wind coefficients from projected areas",
      "23000 Example FPSO 250 m x 46 m: current coefficients from projected areas",
      "23100 13 2"]
dirs = [15.0 * i for i in range(13)]
for i, d in enumerate(dirs, 1):
    t = math.radians(d)
    fx, fy = cur_x * math.cos(t), cur_y * math.sin(t)
    kv.append(kv_row(23100 + i, d, [fx, fy, 0.0, -cur_z * fy, cur_z * fx, -cur_n * math.sin(2 * t)]))
kv.append(kv_row(23201, 0.0, [0.0] * 6))
kv.append(kv_row(23202, 180.0, [0.0] * 6))
# The linear LF damping matrix, six values a row, so that a run of 6 degrees
# of freedom reads it as well (a run of 3 keeps rows and columns 1, 2 and 6):
# about 5 % of critical damping of the moored vessel's surge, sway and yaw
# modes, and 5 % of critical of the free heave, roll and pitch modes
# (0.1 sqrt(C m), the stiffness C of the hydrostatics above, the mass m with
# the added mass of the longest period).
def five_percent(c, m):
    return 0.1 * math.sqrt(c * m)
lin = [1.0e6, 1.5e6, five_percent(rho * g * c33, M + rho * added[(3, 3)]),
       five_percent(rho * g * vol * gmt, Ixx + rho * added[(4, 4)]),
       five_percent(rho * g * vol * gml, Iyy + rho * added[(5, 5)]), 8.0e9]
kv.append("23600 0 0 0")
for i in range(6):
    kv.append("%d " % (23601 + i) + " ".join("%.1E" % lin[i] if j == i else "0.0" for j in range(6)))
kv.append("24100 13")
for i, d in enumerate(dirs, 1):
    t = math.radians(d)
    fx, fy = -wind_x * math.cos(t), -wind_y * math.sin(t)
    kv.append(kv_row(24100 + i, d, [fx, fy, 0.0, -wind_z * fy, wind_z * fx, -wind_n * math.sin(2 * t)]))
open("vessel.kvt", "w").write("\n".join(kv) + "\n")
