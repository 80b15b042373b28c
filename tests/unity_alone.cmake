# The test sources that are compiled alone when the test executables are
# built in unity mode (DORVAK_UNITY_TESTS, which scripts/run-tests.sh turns
# on): a source that defines, in its unnamed namespace or at file scope, a
# name that another test source of its folder also defines cannot share a
# translation unit with it.  Today none does: a source whose helpers would
# clash keeps its helpers and cases in a namespace named after the file.
# Every test source of a folder compiles in one translation unit with any of
# the others (checked with all of them together: scripts/unity-check.py),
# and the build puts them DORVAK_UNITY_BATCH to a unit.
#
# A new test source that clashes with another of its folder in the unity
# build (an error "redefinition of", "conflicts with a previous
# declaration") takes a namespace or names of its own, or a line here.
set(DORVAK_TESTS_COMPILED_ALONE
)

# The library sources that compile alone in unity mode, for the same reason:
# each defines in its unnamed namespace a name (a constant, a helper) that
# another source of its library also defines.  The other sources of every
# library compile DORVAK_UNITY_BATCH to a unit in the test build.
# scripts/unity-check.py checks both lists.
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

# The number of sources in one translation unit.  With the sanitizers most
# of a unit's time goes to the code of what its sources share (GoogleTest's
# templates, the inline functions of the headers), which every unit compiles
# again: sixteen to a unit take about a third less CPU time than four to a
# unit (the app tests and the line-statics library compiled both ways side by
# side: 237 s against 382 s; the fuzz build's units 374 s against 573 s),
# and there are still enough units to keep the cores busy.
set(DORVAK_UNITY_BATCH 16)

# The targets of the folder FOLDER compile their sources DORVAK_UNITY_BATCH
# to a translation unit, but for those the list variable ALONE_LIST names
# (paths from the folder BASE), each compiled as its own unit.
function(dorvak_compile_in_units folder alone_list base)
  set(alone "")
  foreach(source IN LISTS ${alone_list})
    list(APPEND alone ${base}/${source})
  endforeach()
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${DORVAK_UNITY_BATCH})
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
      if(path IN_LIST alone)
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
