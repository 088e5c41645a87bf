# Checks every recorded game of this folder with `tumbra --replay F --verify`:
# each must still end as its last line says. Run by ctest with
# -DTUMBRA=<program> -DREPLAYS=<this folder> -DWORK=<a folder for the log>.
file(GLOB replays "${REPLAYS}/*.tumbra-replay")
list(SORT replays)
if(NOT replays)
  message(FATAL_ERROR "no replay in ${REPLAYS}")
endif()
set(failed 0)
foreach(replay IN LISTS replays)
  get_filename_component(name "${replay}" NAME)
  execute_process(COMMAND "${TUMBRA}" --replay "${replay}" --verify
                  WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0)
    message(STATUS "${name}: ${out}")
  else()
    message(SEND_ERROR "${name}: exit ${status}: ${out} ${err}")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()
if(failed GREATER 0)
  message(FATAL_ERROR "${failed} replays no longer end as recorded")
endif()
