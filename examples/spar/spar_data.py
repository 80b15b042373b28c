# Writes the wave-frequency motion transfer functions of the example spar
# (spar.4) and the run log that goes with them (spar.out), in WAMIT's output
# layout (length scale 1, SI units): a vertical cylinder of 10 m diameter and
# 110 m draft in 320 m of water.  The numbers are of our own making, simple
# closed-form shapes, not a diffraction solution:
#   surge and sway: the hull follows the water particles in long waves and
#     feels the waves' decay over its draft in short ones,
#     (1 - exp(-k T)) / (k T) along the wave direction;
#   pitch and roll: 0.1 k times that, about the axis across the waves;
#   heave: exp(-k T) through a heave resonance at 28 s with 5 % damping;
#   yaw: none.
# The hull is the same seen from every side, so the table covers 0 to 90
# degrees of wave heading and the program mirrors it to the full circle.
#
#     cd examples/spar && python3 spar_data.py
import math, cmath
g, rho, depth = 9.80665, 1025.0, 320.0
T = 110.0
w3 = 2 * math.pi / 28.0
periods = [4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 14.0, 16.0, 18.0, 20.0, 25.0]
heads = [0.0, 45.0, 90.0]

out = [" Example spar, written for the DORVAK example jobs by spar_data.py",
       " Vertical cylinder 10 m x 110 m draft; closed-form response shapes",
       "",
       " Gravity:     %.5f                Length scale:        1.00000" % g,
       " Water depth:      %.5f       Water density:     %.5f" % (depth, rho),
       ""]
open("spar.out", "w").write("\n".join(out) + "\n")

def raos(p, b):
    w = 2 * math.pi / p
    k = w * w / g
    br = math.radians(b)
    follow = (1 - math.exp(-k * T)) / (k * T)
    tilt = 0.1 * k * follow
    heave = math.exp(-k * T) / complex(1 - (w / w3) ** 2, 0.1 * w / w3)
    return [complex(follow * math.cos(br)), complex(follow * math.sin(br)), heave,
            complex(-tilt * math.sin(br)), complex(tilt * math.cos(br)), 0j]

rows = []
for p in periods:
    for b in heads:
        for m, z in enumerate(raos(p, b), 1):
            mod = abs(z)
            ph = math.degrees(cmath.phase(z)) if mod > 0 else 0.0
            rows.append("  %12.6E  %12.6E %5d  %12.6E  %12.6E  %12.6E  %12.6E" % (p, b, m, mod, ph, z.real, z.imag))
open("spar.4", "w").write("\n".join(rows) + "\n")
