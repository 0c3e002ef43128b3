# Runs one benchmark program for a moment and fails when it reports an error: the test build's check
# that every benchmark still builds and runs. Usage: cmake -DBENCH=<program> -P smoke.cmake
execute_process(COMMAND "${BENCH}" --benchmark_min_time=0.001 --benchmark_repetitions=1
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR output MATCHES "ERROR OCCURRED")
  message(FATAL_ERROR "${BENCH} failed (${result}):\n${output}\n${errors}")
endif()
