# The test sources that are compiled alone when the test executables are
# built in unity mode (DORVAK_UNITY_TESTS, which scripts/run-tests.sh turns
# on): a source that defines, in its unnamed namespace or at file scope, a
# name that another test source of its folder also defines cannot share a
# translation unit with it.  Today none does: a source whose helpers would
# clash keeps its helpers and cases in a namespace named after the file.
# Every test source of a folder compiles in one translation unit with any of
# the others (checked with all of them together: scripts/unity-check.py),
# and the build puts them four to a unit, which halves the time their
# compilation takes with the sanitizers.
#
# A new test source that clashes with another of its folder in the unity
# build (an error "redefinition of", "conflicts with a previous
# declaration") takes a namespace or names of its own, or a line here.
set(DORVAK_TESTS_COMPILED_ALONE
)
