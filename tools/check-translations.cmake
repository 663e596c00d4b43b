# The command line's catalogs are whole: each .ts file is exactly what lupdate makes of it from
# the texts marked in the sources (so no text was added, changed or dropped without the catalog
# following), and lrelease finds every message translated. Run by the tests as
#   cmake -DSETTINGS=<build>/translation-settings.cmake -DWORK=<scratch folder> -P this file
# where SETTINGS sets LUPDATE, LRELEASE, TS_FILES, SOURCES and LUPDATE_OPTIONS as the build uses
# them.
include(${SETTINGS})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(ts ${TS_FILES})
  get_filename_component(name ${ts} NAME)
  set(updated ${WORK}/${name})
  file(COPY_FILE ${ts} ${updated})
  execute_process(COMMAND ${LUPDATE} ${LUPDATE_OPTIONS} ${SOURCES} -ts ${updated}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "lupdate failed on ${name}:\n${out}")
  endif()
  file(READ ${ts} checkedIn)
  file(READ ${updated} fromSources)
  if(NOT checkedIn STREQUAL fromSources)
    execute_process(COMMAND diff -u ${ts} ${updated} OUTPUT_VARIABLE difference)
    message(SEND_ERROR "${name} does not hold the texts the sources mark: build the target "
                       "update_translations and translate what it adds.\n${difference}")
  endif()

  execute_process(COMMAND ${LRELEASE} ${ts} -qm ${WORK}/${name}.qm
                  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT status EQUAL 0 OR NOT report MATCHES "\\([0-9]+ finished and 0 unfinished\\)"
     OR report MATCHES "untranslated")
    message(SEND_ERROR "${name} has messages without a translation:\n${report}")
  else()
    message(STATUS "${name}: ${report}")
  endif()
endforeach()
