#!/usr/bin/env python3
"""Writes the whole-run timing fixtures of bench/data/runs/: one folder per case
with its system file (INFILE.DAT) and answers (DORVAK.INP), each made from a
system file of the project by changing named fields of its line
characteristic (see README.md).  Run from anywhere: python3 make-fixtures.py"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))

HEAD = """@BATCH ON
N                            ' Long-term simulation ?
3                            ' Number of degrees of freedom (3 or 6)
REPORT.DAT
N                            ' Append data to file if it already exists ?
{title}
Timing run of the line tables
READ SYSTEM
MOORING SYSTEM
/
Return
"""
CURRENT = """DEFINE ENVIRONMENT
Current
0.8                          ' Current speed (m/s): on the vessel
0                            ' Current direction (deg)
1                            ' Number of current depths, NLCUR
0 0.8 0                      ' ZLEV, CURVEL, CURDIR at depth 1
Return                       ' leave the environment menu
N                            ' Print environment data to file ?
"""
CHAR = """CHARACTERISTICS
{line}Y                            ' Print ?
N                            ' Results to file ?
N                            ' Plot on screen ?
N                            ' Plot to file ?
"""


def read(rel):
    with open(os.path.join(TOP, rel)) as f:
        return f.read()


def set_char(text, lichar=None, linpty=None, icurli=None, anbot=None, fric=None):
    """The system file TEXT with fields of its line characteristic(s) changed
    (every characteristic, or the one numbered LICHAR).  The fields are found
    by position: the rows after LINE CHARACTERISTIC DATA that are not
    comments are lichar; linpty npocha nvl; nseg ibotco icurli; anbot tpx3
    x3ganc tmax fric."""
    lines = text.split("\n")
    out = []
    i = 0
    while i < len(lines):
        out.append(lines[i])
        if lines[i].strip().startswith("LINE CHARACTERISTIC DATA"):
            rows = []
            i += 1
            while len(rows) < 4:
                if lines[i].strip().startswith("'"):
                    out.append(lines[i])
                else:
                    rows.append(len(out))
                    out.append(lines[i])
                i += 1
            num = int(out[rows[0]].split()[0])
            if lichar is None or num == lichar:
                def put(r, k, v):
                    f = out[r].split()
                    f[k] = str(v)
                    out[r] = " " + " ".join(f)
                if linpty is not None: put(rows[1], 0, linpty)
                if icurli is not None: put(rows[2], 2, icurli)
                if anbot is not None: put(rows[3], 0, anbot)
                if fric is not None: put(rows[3], 4, fric)
            continue
        i += 1
    return "\n".join(out)


def drop_line(text, iline, lichar):
    """TEXT without the LINE DATA group of line ILINE and the LINE
    CHARACTERISTIC DATA group LICHAR (with its BUOY DATA, which stay)."""
    groups = re.split(r"(?m)^(?= *(?:LINE DATA|LINE CHARACTERISTIC DATA|BUOY DATA|END)\b)", text)
    keep = []
    for g in groups:
        body = [l for l in g.split("\n")[1:] if l.strip() and not l.strip().startswith("'")]
        if g.lstrip().startswith("LINE DATA") and int(body[0].split()[0]) == iline:
            continue
        if g.lstrip().startswith("LINE CHARACTERISTIC DATA") and int(body[0].split()[0]) == lichar:
            continue
        keep.append(g)
    return "".join(keep)


def renumber_line(text, old, new):
    """TEXT with line OLD's LINE DATA group numbered NEW (its lichar too)."""
    return re.sub(r"(LINE DATA\s*\n(?: *'.*\n)*)\s*%d\s+%d\b" % (old, old),
                  lambda m: m.group(1) + " %d %d" % (new, new), text)


def single_line(nanswers):
    return "SINGLE LINE COMPUTATION\n" + "/\n" * nanswers


def write(case, infile, answers, note):
    d = os.path.join(HERE, case)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "INFILE.DAT"), "w") as f:
        f.write(infile)
    with open(os.path.join(d, "DORVAK.INP"), "w") as f:
        f.write(answers)
    with open(os.path.join(d, "NOTE"), "w") as f:
        f.write(note.strip() + "\n")


# A current that turns and weakens with depth, as tests/app/current_on_lines
# defines it (1.5, 1.0 and 0.5 m/s at 0, 100 and 300 m towards 90, 60 and
# 30 degrees).
TURNING = """DEFINE ENVIRONMENT
Current
0.5                          ' Current speed (m/s): on the vessel
90                           ' Current direction (deg)
3                            ' Number of current depths, NLCUR
0 1.5 90                     ' ZLEV, CURVEL, CURDIR at depth 1
100 1.0 60                   ' ZLEV, CURVEL, CURDIR at depth 2
300 0.5 30                   ' ZLEV, CURVEL, CURDIR at depth 3
Return                       ' leave the environment menu
N                            ' Print environment data to file ?
"""


def char_run(case, infile, title, ntables, current, lines_printed, note):
    a = HEAD.format(title=title)
    if current == "turning":
        a += TURNING
    elif current:
        a += CURRENT
    a += single_line(2 * ntables)
    for l in lines_printed:
        # A system of one line is not asked for the line's number.
        a += CHAR.format(line="" if l is None else "%d                            ' Line number\n" % l)
    a += "Terminate\n"
    write(case, infile, a, note)


# The README example's characteristic: the system read (its table made once)
# and the table made again by SINGLE LINE COMPUTATION and printed.
ex = read("examples/INFILE.DAT")
a = HEAD.format(title="README characteristic") + "Terminate\n"
write("readme_read", ex, a, "examples/INFILE.DAT read; its one table made once.")
char_run("readme_char", ex, "README characteristic", 1, False, [1],
         "examples/INFILE.DAT: its table made twice (READ SYSTEM, SINGLE LINE COMPUTATION) and printed.")

# The optimum beyond the tables with the current on the lines.
opt = set_char(read("tests/app/optimum_beyond_tables/INFILE.DAT"), icurli=1)
oa = read("tests/app/optimum_beyond_tables/DORVAK.INP")
oa = oa.replace("Return\nSINGLE LINE COMPUTATION\n" + "/\n" * 6,
                "Return\n" + CURRENT + "SINGLE LINE COMPUTATION\n" + "/\n" * 8)
assert CURRENT in oa
write("optimum_current", opt, oa,
      "tests/app/optimum_beyond_tables with icurli 1 and a current of 0.8 m/s towards North before "
      "SINGLE LINE COMPUTATION (one table per line: 8 answers).")

# Floating ropes held down by clumps under current.
fr = set_char(read("tests/app/floating_rope_run/INFILE.DAT"), icurli=1)
char_run("rope_system_current", fr, "floating ropes", 2, True, [1, 2],
         "tests/app/floating_rope_run/INFILE.DAT (both lines) with icurli 1, under 0.8 m/s towards North; "
         "both characteristics printed.")
fr2 = renumber_line(drop_line(fr, 1, 1), 2, 1)
fr2 = fr2.replace("LINE CHARACTERISTIC DATA\n 2\n", "LINE CHARACTERISTIC DATA\n 1\n")
char_run("rope_plus3_current", fr2, "floating rope +3", 1, True, [None],
         "Line 2 of tests/app/floating_rope_run (seabed rising 3 degrees, friction 0.3) alone, icurli 1, "
         "under 0.8 m/s towards North.")

# Element table under current on +5 degrees.
char_run("element_plus5_current", set_char(read("bench/data/weak_buoy_plus5.dat"), linpty=3),
         "element +5", 1, True, [None],
         "bench/data/weak_buoy_plus5.dat by the element method (linpty 3), under 0.8 m/s towards North.")

char_run("element_plus5_turning_current", set_char(read("bench/data/weak_buoy_plus5.dat"), linpty=3),
         "element +5 turning current", 1, "turning", [None],
         "bench/data/weak_buoy_plus5.dat by the element method (linpty 3), under the turning current of "
         "tests/app/current_on_lines (1.5, 1.0, 0.5 m/s at 0, 100, 300 m towards 90, 60, 30 degrees).")

# A clump line by the element method on -2 degrees, friction 1, under current:
# the README example's line 1 with a 60 kN clump at its chain-wire joint.
cl = read("bench/data/weak_buoy_minus5.dat")
cl = set_char(cl, linpty=3, anbot=-2.0, fric=1.0)
cl = re.sub(r"(BUOY DATA\s*\n(?: *'.*\n)*\s*1 1 1\s*\n(?: *'.*\n)*)\s*0\.0 10\.0", r"\1 0.0 -60.0", cl)
assert "-60.0" in cl
char_run("element_clump_minus2_current", cl, "element clump -2", 1, True, [None],
         "bench/data/weak_buoy_minus5.dat with its 10 kN buoy made a 60 kN clump, by the element method, "
         "seabed falling 2 degrees, friction 1, under 0.8 m/s towards North.")

# A buoy between clumps by the element method, still water.
char_run("element_buoy_between_clumps", read("bench/data/buoy_between_clumps_plus2.dat"),
         "buoy between clumps", 1, False, [None], "bench/data/buoy_between_clumps_plus2.dat as it is.")
char_run("element_clump_buoy_clump", read("bench/data/clump_buoy_clump_plus2.dat"),
         "clump buoy clump", 1, False, [None], "bench/data/clump_buoy_clump_plus2.dat as it is.")
# Twelve such lines under current.
char_run("twelve_clumped_buoy_current", read("tests/linestatics/data/clumped_buoy_lines.dat"),
         "twelve clumped buoy lines", 12, True, list(range(1, 13)),
         "tests/linestatics/data/clumped_buoy_lines.dat (12 lines, element method, icurli 1) under 0.8 m/s "
         "towards North; every characteristic printed.")

# Two clumps in dips on a seabed falling 5 degrees, by both methods.
tc = set_char(read("bench/data/two_clumps_plus10.dat"), anbot=-5.0)
char_run("two_clumps_minus5_catenary", tc, "two clumps -5 catenary", 1, False, [None],
         "bench/data/two_clumps_plus10.dat on a seabed falling 5 degrees (anbot -5), catenary method.")
char_run("two_clumps_minus5_element", set_char(tc, linpty=3), "two clumps -5 element", 1, False, [None],
         "bench/data/two_clumps_plus10.dat on a seabed falling 5 degrees (anbot -5), element method.")
