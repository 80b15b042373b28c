# The test sources that are compiled alone when the test executables are
# built in unity mode (DORVAK_UNITY_TESTS, which scripts/run-tests.sh turns
# on): each of these defines, in its unnamed namespace or at file scope, a
# name that another test source of its folder also defines, so the two cannot
# share a translation unit.  Every other test source of a folder compiles in
# one translation unit with any of the others (checked with all of them
# together), and the build puts them four to a unit, which halves the time
# their compilation takes with the sanitizers.
#
# A new test source that clashes with another of its folder in the unity
# build (an error "redefinition of", "conflicts with a previous
# declaration") takes one line here, or a name of its own.
set(DORVAK_TESTS_COMPILED_ALONE
  computations/fmmoor_test.cpp
  computations/printouts_test.cpp
  computations/test_transient.cpp
  fdlines/test_grounded.cpp
  fdlines/test_linearise.cpp
  hydro/test_drift.cpp
  hydro/test_kveto_drift.cpp
  hydro/test_kveto_mass.cpp
  hydro/test_kveto_rao.cpp
  hydro/test_mass.cpp
  hydro/test_read5.cpp
  hydro/test_rwffwam.cpp
  hydro/test_symmetry.cpp
  hydro/test_wamit.cpp
  hydro/test_wddcal.cpp
  hydro/test_wind.cpp
  linestatics/buoyed_catenary_test.cpp
  linestatics/distance_mode_test.cpp
  linestatics/far_rows_test.cpp
  linestatics/fe_bottom_buoy_drag_test.cpp
  linestatics/fe_first_rows_test.cpp
  linestatics/fe_lifted_start_test.cpp
  linestatics/fe_rising_bottom_start_test.cpp
  linestatics/fe_slack_end_test.cpp
  linestatics/floating_lines_test.cpp
  linestatics/indep_catenary_test.cpp
  linestatics/lifted_lines_test.cpp
  linestatics/resting_clumps_test.cpp
  linestatics/seabed_above_fairlead_test.cpp
  linestatics/seabed_contacts_test.cpp
  linestatics/sloped_buoyed_lines_test.cpp
  linestatics/sloped_start_test.cpp
  motion/test_lfgrid.cpp
  motion/test_precal.cpp
  motion/test_stats.cpp
  motion/test_wfstat.cpp
  positioning/thrall_priority_test.cpp
  positioning/thrall_test.cpp
  presentation/test_kveto.cpp
  presentation/test_stmoor.cpp
  singleline/silico_test.cpp
  tension/test_dynten.cpp
  tension/test_element.cpp
  tension/test_maxten.cpp
  tension/test_simpledyn.cpp
)
