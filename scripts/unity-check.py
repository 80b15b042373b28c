#!/usr/bin/env python3
"""Finds the sources that cannot share a translation unit in the unity build
of the tests (DORVAK_UNITY_TESTS): test sources and library sources.

For every test executable and every library it compiles (syntax only) one
translation unit holding all its sources but those of tests/unity_alone.cmake,
with the compiler command of a configured build (its compile_commands.json),
and names each source the compiler reports an error in: a source that defines
a name another one of its folder also defines.  Such a source takes a line in
tests/unity_alone.cmake (or a name of its own).  Exit code 1 when there is one.

    JOBS=3 python3 scripts/unity-check.py [BUILD_DIR]     (default build/test)
"""
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "test"))
tests = os.path.join(root, "tests")
alone_text = open(os.path.join(tests, "unity_alone.cmake")).read()
def listed(name, base):
    block = re.search(r"set\(%s\n(.*?)\)" % name, alone_text, re.S).group(1)
    return {os.path.join(base, a) for a in re.findall(r"^\s+(\S+\.cpp)\s*$", block, re.M)}
alone = listed("DORVAK_TESTS_COMPILED_ALONE", tests) | listed("DORVAK_LIBRARIES_COMPILED_ALONE", root)
outside = tuple(os.path.join(root, d) + "/" for d in ("tests", "bench", "fuzz", "build"))

by_target = collections.defaultdict(list)
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    source = entry["file"]
    match = re.search(r"-o (\S+)", entry["command"])
    if not match or "/CMakeFiles/" not in match.group(1):
        continue
    target = match.group(1).split("/CMakeFiles/")[1].split(".dir/")[0]
    if "/Unity/unity_" in source:
        # a unit of a unity build: the sources it includes
        path = os.path.join(build, source)
        included = re.findall(r'^#include "(.+)"', open(path).read(), re.M)
    else:
        included = [source]
    for s in included:
        test_source = s.startswith(tests + "/")
        library_source = s.startswith(root + "/") and not s.startswith(outside)
        if (test_source or library_source) and s.endswith(".cpp") and s not in alone:
            by_target[target].append((s, entry["command"]))

def check(target, entries, scratch):
    sources = sorted({s for s, _ in entries})
    if len(sources) < 2:
        return target, sources, []
    unit = os.path.join(scratch, target + ".cpp")
    with open(unit, "w") as f:
        f.writelines('#include "%s"\n' % s for s in sources)
    command = re.sub(r" -o \S+", "", entries[0][1])
    command = re.sub(r" -c \S+", "", command)
    result = subprocess.run("%s -fsyntax-only -c %s" % (command, unit), shell=True, cwd=build,
                            capture_output=True, text=True)
    return target, sources, sorted(set(re.findall(r"^(/\S+?):\d+:\d+: error", result.stderr, re.M)))


clashes = set()
jobs = int(os.environ.get("JOBS", os.cpu_count() or 1))
with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for target, sources, bad in pool.map(lambda kv: check(kv[0], kv[1], scratch), sorted(by_target.items())):
        print("%s: %d sources, %s" % (target, len(sources), ", ".join(bad) if bad else "none clash"))
        clashes.update(bad)
for c in sorted(clashes):
    print("clashes:", os.path.relpath(c, tests if c.startswith(tests + "/") else root))
sys.exit(1 if clashes else 0)
