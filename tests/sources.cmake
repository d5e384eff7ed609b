# The test programs' sources, relative to tests/: the native build and the
# WebAssembly one (web/CMakeLists.txt) build the same suites from these lists.
set(TEST_SUPPORT_SOURCES support/fake_platform.cpp support/temp_folder.cpp)
# A Linux process's own: starting programs for the cli tests, small threads.
set(TEST_SUPPORT_NATIVE_SOURCES support/process.cpp support/stack_thread.cpp)
set(ENGINE_TEST_SOURCES
    engine/calc_test.cpp engine/dialogs_test.cpp engine/dispatcher_test.cpp engine/driver_test.cpp
    engine/errors_test.cpp engine/eval_core_test.cpp engine/eval_format_test.cpp
    engine/eval_functions_test.cpp engine/eval_model_test.cpp engine/eval_preprocess_test.cpp
    engine/files_test.cpp
    engine/limits_test.cpp support/locale_env.cpp engine/memory_files_test.cpp engine/numbers_test.cpp
    engine/radix_test.cpp
    engine/scanner_test.cpp engine/shown_text_test.cpp engine/smoke_test.cpp engine/stores_test.cpp)
# glibc's own: its allocator settings, and a missing converter shown by taking
# its iconv_open over; and threads beside the file services.
set(ENGINE_TEST_NATIVE_SOURCES engine/file_text_test.cpp engine/process_memory_test.cpp
    engine/replace_file_test.cpp)
# The rooms above the engine, one program each: the windows' rules, the graph's
# model, the pictures.
set(RULES_TEST_SOURCES rules/calculator_test.cpp rules/calculator_view_test.cpp rules/gate_test.cpp
    rules/input_history_test.cpp rules/kept_session_test.cpp rules/squeeze_test.cpp
    support/locale_env.cpp)
set(GRAPH_TEST_SOURCES
    graph/graph_grid_test.cpp graph/graph_plot_test.cpp graph/graph_regressions_test.cpp
    graph/graph_view_test.cpp support/locale_env.cpp)
set(PICTURES_TEST_SOURCES pictures/svg_test.cpp support/locale_env.cpp)
