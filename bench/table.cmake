libration_bench(table)
target_compile_definitions(table_bench PRIVATE LIBRATION_CLI="$<TARGET_FILE:libration-cli>")
add_dependencies(table_bench libration-cli)
