# One warnings setting for every target of the project.
function(lx_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wsuggest-override -Wnon-virtual-dtor -Wold-style-cast -Wformat=2)
  if(LX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
