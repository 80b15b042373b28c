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
  app/test_display_lost.cpp
  app/test_element_method_sea.cpp
  app/test_environment_file_runs.cpp
  app/test_example_vessel_six_dof.cpp
  app/test_fairlead_below_seabed_run.cpp
  app/test_file_name_runs.cpp
  app/test_folder_and_file_writes.cpp
  app/test_guide_questions.cpp
  app/test_input_files.cpp
  app/test_interface_file.cpp
  app/test_interface_kinds.cpp
  app/test_killed_run.cpp
  app/test_line_geometry_runs.cpp
  app/test_longterm_example.cpp
  app/test_mooring_computation_runs.cpp
  app/test_mooring_item_failures.cpp
  app/test_plot_files_run.cpp
  app/test_positioning_example.cpp
  app/test_precalculation_run.cpp
  app/test_print_draw_store_run.cpp
  app/test_spar_examples.cpp
  app/test_system_runs.cpp
  app/test_text_defaults.cpp
  app/test_transient_run.cpp
  app/test_vessel_motion_point.cpp
  app/test_vessel_response.cpp
  app/test_whole_run.cpp
  app/test_window_run.cpp
  app/test_writer_refusals.cpp
  dialogue/questions_test.cpp
  drivers/test_hplot.cpp
  environment/test_extfor.cpp
  environment/test_fmenv.cpp
  environment/test_forces.cpp
  environment/test_gust_variance.cpp
  environment/test_sea_state.cpp
  environment/test_wavfor.cpp
  frame/test_dvkerr.cpp
  frame/test_files_of_other_runs.cpp
  frame/test_hostsvc_frame.cpp
  frame/test_long_names_and_reasons.cpp
  frame/test_numutil.cpp
  frame/test_status.cpp
  frame/test_write_failures.cpp
  frame/test_writers_meeting_at_the_open.cpp
  graphics/kernel/test_pictures.cpp
  layers/test_layers.cpp
  platform/test_fio_output.cpp
  shell/test_keys.cpp
  system/test_mod_cha.cpp
  system/test_mod_lin.cpp
  system/test_mod_sea_along_heading.cpp
  system/test_mod_seg.cpp
  system/test_mod_sys.cpp
  system/test_mod_thr.cpp
  system/test_read_rmoor.cpp
  system/test_robust_envfile.cpp
  system/test_robust_readers.cpp
)

# The library sources that compile alone in unity mode, for the same reason:
# each defines in its unnamed namespace a name (a constant, a helper) that
# another source of its library also defines.  The other sources of every
# library compile four to a unit in the test build.  scripts/unity-check.py
# checks both lists.
set(DORVAK_LIBRARIES_COMPILED_ALONE
  computations/eqpos.cpp
  computations/move.cpp
  computations/mstatf.cpp
  dialogue/vornkey.cpp
  drivers/hpgl2.cpp
  drivers/hplot.cpp
  drivers/postscript.cpp
  drivers/svg.cpp
  drivers/vplot.cpp
  frame/install.cpp
  graphics/devices/paint.cpp
  graphics/devices/wscdrv.cpp
  graphics/devices/xscreen.cpp
  hydro/rdraco_old.cpp
  hydro/rmakvt.cpp
  hydro/rwacof.cpp
  hydro/rwckvt.cpp
  hydro/rwdczvf.cpp
  hydro/rwffwam.cpp
  hydro/rwfmkvt.cpp
  hydro/rwfmtra.cpp
  hydro/rwfmzvf.cpp
  hydro/rwinco.cpp
  hydro/symex.cpp
  hydro/symmetry.cpp
  hydro/wamit.cpp
  hydro/zvf.cpp
  hydro/zvf_read.cpp
  linestatics/cablefe/eqnumb.cpp
  linestatics/cablefe/numhelp.cpp
  linestatics/catenary/seabed.cpp
  linestatics/catenary/shot.cpp
  motion/modal.cpp
  platform/fio_format.cpp
  platform/os_newfile.cpp
  positioning/optfor.cpp
  positioning/thrall.cpp
  presentation/distgeo.cpp
  presentation/getcur.cpp
  presentation/pdssys.cpp
  presentation/prsys.cpp
  system/modthr.cpp
  system/sysinp.cpp
  system/systm.cpp
  tension/interp.cpp
)
