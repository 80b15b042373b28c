# The slow tests, in one place.  Each entry is a regular expression that
# names tests (the full CTest names: "Suite.Test", "Prefix/Suite.Test/param",
# or a plain test's name) and the seconds it takes in the sanitized test
# build.  CTest starts the tests of a run in descending order of this cost
# (its COST property), so on a clean clone, where CTest has no times of an
# earlier run, the slow tests start first and none of them is left to run
# alone at the end while the other cores are idle.
#
# Where the cases of a suite run in one process (DORVAK_TESTS_BY_SUITE, the
# CI build), the suite's cost is the sum of its cases' (one second for a
# case not named here).
#
# A new slow test takes one line here.  The figures are CPU seconds of one
# run of the test under AddressSanitizer and UndefinedBehaviorSanitizer
# (the whole-run tests with their child runs of dorvak); they only order the
# tests, so a rough figure serves.
set(DORVAK_SLOW_TESTS
  "^RobustAnswers\\.MutatedAnswerFiles$"                                 82
  "^WeakBuoyRun\\.EveryDistanceInsideTheCharacteristicIsFound$"          70
  "^Jobs/BatchSweep\\.EveryAnswerThatDoesNotFitEndsTheRunThere/example_" 65
  "^Jobs/BatchSweep\\.EveryAnswerThatDoesNotFitEndsTheRunThere/"         40
  "^PlotWindowSizes\\."                                                  30
  "^InputFiles\\.DataFilesThatAreNotRegularFilesAreRefused$"             30
  "^FolderRun\\."                                                        20
  "^GuideQuestions\\."                                                   20
  "^benchmarks_run_once$"                                                133
  "^Robust[A-Za-z]*\\."                                                  25
  "^ClumpAtTouchDown\\."                                                 20
  "^WorkingRange\\.ElementTableOfTheDeepWaterLineFillsItsSlackEnd$"      40
  "^fuzz_replay_(rwdczvf|macro|ifile|zvf|rwfmzvf|rmaszvf)$"              20
  "^FioInput\\."                                                         10
)
