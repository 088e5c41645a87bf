# Checks every recorded game of the folders in FOLDERS (separated by "|")
# with the C library's rand, srand, random and srandom replaced by the
# stand-in library PRELOAD, after PROBE has shown that the stand-in is in
# force. Run by ctest with -DTUMBRA, -DPROBE, -DPRELOAD, -DFOLDERS and -DWORK.
execute_process(COMMAND "${PROBE}" RESULT_VARIABLE status OUTPUT_VARIABLE plain
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the probe failed: ${status}")
endif()
set(ENV{LD_PRELOAD} "${PRELOAD}")
execute_process(COMMAND "${PROBE}" RESULT_VARIABLE status OUTPUT_VARIABLE preloaded
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the probe failed under the stand-in: ${status} ${err}")
endif()
if(plain STREQUAL preloaded)
  message(FATAL_ERROR "the stand-in changed nothing: the C library gives ${plain} both times")
endif()
message(STATUS "seed 1 gives ${plain} from the C library, ${preloaded} from the stand-in")

string(REPLACE "|" ";" folders "${FOLDERS}")
foreach(REPLAYS IN LISTS folders)
  include("${CMAKE_CURRENT_LIST_DIR}/VerifyReplays.cmake")
endforeach()
