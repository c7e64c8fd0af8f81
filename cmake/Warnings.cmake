# Every target of the project builds with the same strict warnings.
add_library(tressil_warnings INTERFACE)
target_compile_options(tressil_warnings INTERFACE -Wall -Wextra -Wpedantic)
