# Every target of the project builds with the same strict warnings.
add_library(tressil_warnings INTERFACE)
target_compile_options(tressil_warnings INTERFACE -Wall -Wextra -Wpedantic)

# tressil_plain_library(<target>): a library of plain logic, built as one
# unit where TRESSIL_UNITY_BUILD asks for it.
function(tressil_plain_library target)
    if(TRESSIL_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    endif()
endfunction()
